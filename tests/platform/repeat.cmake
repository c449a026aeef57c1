# Keyboard repeat settings over XKB, with a private X server.
q905_test(platform_repeat_tests ${CMAKE_CURRENT_LIST_DIR}/XkbRepeatTest.cpp
  LIBS q905_platform q905_test_xvfb q905_test_main_core PkgConfig::X11)
