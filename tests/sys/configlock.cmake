# The configuration folder's lock: waiting, the program holder, killed holders.
q905_test(sys_configlock_tests ${CMAKE_CURRENT_LIST_DIR}/ConfigLockTest.cpp
  LIBS q905_sys q905_test_main_core)
