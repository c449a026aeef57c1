# The command line of q905: start words and options.
q905_test(app_start_tests ${CMAKE_CURRENT_LIST_DIR}/StartOptionsTest.cpp
  LIBS q905_app_start q905_test_main_core)
