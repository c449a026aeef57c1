# X11 window helpers.
list(APPEND Q905_PLATFORM_SOURCES X11Window.cpp)
list(APPEND Q905_PLATFORM_LIBS PkgConfig::X11)
# Programs starting: the window manager's client list, or the /proc scan.
list(APPEND Q905_PLATFORM_SOURCES ProgramPaths.cpp ProcFolder.cpp ProcScanWatcher.cpp X11ClientWatcher.cpp)
