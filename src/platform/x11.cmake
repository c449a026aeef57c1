# X11 window helpers.
list(APPEND Q905_PLATFORM_SOURCES X11Window.cpp)
list(APPEND Q905_PLATFORM_LIBS PkgConfig::X11)
