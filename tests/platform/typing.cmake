# Typing with XTest into a Qt window on a private X server; the test starts
# its own QApplication once the server runs, so it brings its own main.
q905_test(platform_typing_tests ${CMAKE_CURRENT_LIST_DIR}/XTestTypingTest.cpp
  LIBS q905_platform q905_test_xvfb Qt6::Widgets Qt6::Test PkgConfig::X11)
