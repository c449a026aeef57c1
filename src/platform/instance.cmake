# One running copy per user: a lock file and a local socket in the runtime folder.
list(APPEND Q905_PLATFORM_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SingleInstance.cpp)
list(APPEND Q905_PLATFORM_LIBS Qt6::Network)
