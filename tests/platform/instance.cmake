# One running copy per user: lock file, local socket, runtime folder rules.
q905_test(platform_instance_tests ${CMAKE_CURRENT_LIST_DIR}/SingleInstanceTest.cpp
  LIBS q905_platform q905_test_main_core Qt6::Network)
