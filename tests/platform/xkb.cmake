# Localised key names from xkbcommon, with fixed layouts and a private X server.
q905_test(platform_xkb_tests ${CMAKE_CURRENT_LIST_DIR}/XkbKeyNamesTest.cpp
  LIBS q905_platform q905_test_xvfb q905_test_main_core PkgConfig::X11)
