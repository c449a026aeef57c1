# Localised key names from xkbcommon with the X server's layout.
list(APPEND Q905_PLATFORM_SOURCES XkbKeyNames.cpp)
list(APPEND Q905_PLATFORM_LIBS PkgConfig::XKBCOMMON PkgConfig::X11)
