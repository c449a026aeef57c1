# Writes text/TextIds.h: enum class TextId with a named id for each text
# table entry, from tables/ids.txt ("NNN Name" lines, '#' comments).
# Stops the build unless every entry is named exactly once, in order, with
# a distinct C++ identifier.
# The header checks the count against the table layout.
# Included at configure time with NAMES (ids.txt) and OUTPUT (TextIds.h) set.

cmake_policy(SET CMP0057 NEW)
file(STRINGS "${NAMES}" lines)
set(expected 0)
set(seen "")
set(body "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*(#.*)?$")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9][0-9][0-9]) ([A-Z][A-Za-z0-9]*)$")
    message(FATAL_ERROR "${NAMES}: \"${line}\" is not \"NNN Name\"")
  endif()
  set(number "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  math(EXPR id "1${number} - 1000")
  if(NOT id EQUAL expected)
    message(FATAL_ERROR "${NAMES}: entry ${number} found where ${expected} was expected")
  endif()
  if(name IN_LIST seen)
    message(FATAL_ERROR "${NAMES}: the name ${name} is given twice")
  endif()
  list(APPEND seen "${name}")
  string(APPEND body "  ${name} = ${id},\n")
  math(EXPR expected "${expected} + 1")
endforeach()

set(text "#pragma once\n// Generated from src/text/tables/ids.txt by GenerateTextIds.cmake; edit the list instead.\n\n#include \"text/TextTableFormat.h\"\n\n")
string(APPEND text "namespace q905 {\n\n// The entries of the text tables, by name.\nenum class TextId : int {\n${body}};\n\n")
string(APPEND text "static_assert(${expected} == TEXT_ENTRY_COUNT, \"src/text/tables/ids.txt: a name for every text table entry expected\");\n\n")
string(APPEND text "constexpr int TextIndex(TextId id) { return static_cast<int>(id); }\n\n}  // namespace q905\n")

# Written only when it changes, so a touched list rebuilds nothing needlessly.
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
