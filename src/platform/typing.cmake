# Typing a string into the focused window with XTest key events.
list(APPEND Q905_PLATFORM_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/XTestTyping.cpp)
list(APPEND Q905_PLATFORM_LIBS PkgConfig::XTST PkgConfig::X11 PkgConfig::XKBCOMMON)
