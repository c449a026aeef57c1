q905_test(platform_x11_tests X11WindowTest.cpp
  LIBS q905_platform q905_test_xvfb q905_test_main_core PkgConfig::X11)
q905_test(platform_program_tests ProgramPathsTest.cpp LIBS q905_platform q905_test_main_core)
q905_test(platform_x11_watcher_tests X11ClientWatcherTest.cpp
  LIBS q905_platform q905_test_xvfb q905_test_main_core PkgConfig::X11)
