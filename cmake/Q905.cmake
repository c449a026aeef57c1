# Helpers shared by every folder's CMakeLists.

# q905_library(NAME SOURCES...): a static library of one src folder.
# Its folder's parent (src/) is on the include path, so headers are
# included as "sys/Ini.h", "device/HidController.h" and so on.
function(q905_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
  set_target_properties(${name} PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
endfunction()

# q905_test(NAME [SERIAL] [SLOW] [BUS] SOURCES... LIBS libs...): one GoogleTest
# executable registered with CTest. GUI code runs on the offscreen platform.
# SERIAL tests run alone, for those that time what a person would see.
# Labels: "x11" for the tests that start a private X server (they link
# q905_test_xvfb), "slow" for SLOW ones (the journeys, tests of several
# seconds), so "ctest -LE slow" is the quick loop. BUS tests run under a
# session bus of their own (dbus-run-session), labelled "dbus".
function(q905_test name)
  cmake_parse_arguments(T "SERIAL;SLOW;BUS" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    Q905_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  set_target_properties(${name} PROPERTIES AUTOMOC ON RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  set(serial FALSE)
  if(T_SERIAL)
    set(serial TRUE)
  endif()
  set(labels "")
  if(q905_test_xvfb IN_LIST T_LIBS)
    list(APPEND labels x11)
  endif()
  if(T_SLOW)
    list(APPEND labels slow)
  endif()
  if(T_BUS)
    # The discovery reads the property when it is set up.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "dbus-run-session;--")
    list(APPEND labels dbus)
  endif()
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" RUN_SERIAL ${serial}
    DISCOVERY_TIMEOUT 60)
  # The discovery script would split a list of labels into properties, so
  # they are set on its test list (NAME_TESTS) once CTest has read it.
  if(labels)
    set(label_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
    file(WRITE "${label_file}"
      "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${labels}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${label_file}")
  endif()
endfunction()
