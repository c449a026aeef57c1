# The fault table: every operation under every fault switch of the emulator.
q905_test(e2e_fault_tests FaultTableTest.cpp
  LIBS q905_session q905_keyboard q905_update q905_emulator q905_device q905_test_main_core Qt6::Core)
