# The hidraw + libudev controller: enumeration on this machine and one node
# emulated over a socket pair.
q905_test(platform_hidraw_tests ${CMAKE_CURRENT_LIST_DIR}/HidrawTest.cpp
  LIBS q905_platform q905_device q905_emulator q905_test_main_core)
q905_test(platform_keyboard_nodes_tests ${CMAKE_CURRENT_LIST_DIR}/KeyboardNodesTest.cpp
  LIBS q905_platform q905_device q905_emulator q905_test_main_core)
