# Key name tables: scan codes, usages, virtual keys, X keycodes.
q905_test(sys_keynames_tests
  ${CMAKE_CURRENT_LIST_DIR}/KeyNamesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyNamesXKeycodesTest.cpp
  LIBS q905_sys q905_test_main_core)
