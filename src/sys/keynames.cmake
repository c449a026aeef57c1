# Key name tables: scan codes, virtual keys and X keycodes.
set(Q905_SYS_KEYNAME_SOURCES KeyNames.cpp ScanCodeTable.cpp VirtualKeys.cpp XKeycodes.cpp)
