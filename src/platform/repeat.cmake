# Keyboard repeat delay and speed of the X server (XKB).
list(APPEND Q905_PLATFORM_SOURCES XkbRepeat.cpp)
list(APPEND Q905_PLATFORM_LIBS PkgConfig::X11)
