# The command line of q905: start words and options.
q905_test(app_start_tests ${CMAKE_CURRENT_LIST_DIR}/StartOptionsTest.cpp
  LIBS q905_app_start q905_test_main_core)
# The platform choice, and the one line of a start without any display.
target_sources(app_start_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DisplayPlatformTest.cpp)
add_test(NAME q905_without_display
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM $<TARGET_FILE:q905>)
set_tests_properties(q905_without_display PROPERTIES
  PASS_REGULAR_EXPRESSION "^q905 needs an X11 display; under Wayland it runs through XWayland\n$")
