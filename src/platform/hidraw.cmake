# The hidraw + libudev HID controller.
list(APPEND Q905_PLATFORM_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/HidrawController.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/HidrawNode.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/KeyboardNodes.cpp
)
list(APPEND Q905_PLATFORM_LIBS q905_device PkgConfig::UDEV)
