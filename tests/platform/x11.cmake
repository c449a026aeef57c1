q905_test(platform_x11_tests X11WindowTest.cpp
  LIBS q905_platform q905_test_xvfb q905_test_main_core PkgConfig::X11)
