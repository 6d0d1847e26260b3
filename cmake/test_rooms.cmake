# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Run after a test program is built (cmake -P): writes OUTPUT, a CTest script that labels each of
# the program's tests by its room, the folder of TESTS its source file sits in. The game's four
# rooms are one, `game`; tests/machine and everything under it is `machine`, as are the files
# served from memory; any other folder is its own name (tests/tools: `tools`). The program says
# where each test is defined (GoogleTest's JSON listing), so a file moved or added is labelled
# by where it is now; CTest says which of its tests runs which (a suite may span rooms, as a
# fixture shared by several does).
#   cmake -DPROGRAM=... -DTESTS=... -DBUILD=... -DCTEST=... -DOUTPUT=... -P test_rooms.cmake
set(listing ${OUTPUT}.json)
execute_process(COMMAND ${PROGRAM} --gtest_list_tests --gtest_output=json:${listing}
                OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${PROGRAM} could not list its tests")
endif()
file(READ ${listing} json)
file(REMOVE ${listing})

function(room_of file out)
  file(RELATIVE_PATH path ${TESTS} ${file})
  if(path MATCHES "^(field|shell|screen|input)/")
    set(room game)
  elseif(path MATCHES "^(machine|memfiles)/")
    set(room machine)
  elseif(path MATCHES "^([^/]+)/")
    set(room ${CMAKE_MATCH_1})
  else()
    message(FATAL_ERROR "${file} is not in a room of ${TESTS}")
  endif()
  set(${out} ${room} PARENT_SCOPE)
endfunction()

# Each list is read once into its own string: a look-up in a string parses all of it.
string(JSON suites GET "${json}" testsuites)
string(JSON suite_count LENGTH "${suites}")
math(EXPR last "${suite_count} - 1")
foreach(s RANGE ${last})
  string(JSON suite GET "${suites}" ${s})
  string(JSON suite_name GET "${suite}" name)
  string(JSON cases GET "${suite}" testsuite)
  string(JSON case_count LENGTH "${cases}")
  math(EXPR last_case "${case_count} - 1")
  foreach(c RANGE ${last_case})
    string(JSON name GET "${cases}" ${c} name)
    string(JSON file GET "${cases}" ${c} file)
    room_of(${file} "room_of_${suite_name}.${name}")
  endforeach()
endforeach()

execute_process(COMMAND ${CTEST} --show-only=json-v1 WORKING_DIRECTORY ${BUILD}
                OUTPUT_VARIABLE ctest RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "CTest could not list the tests of ${BUILD}")
endif()
set(script "# Made by cmake/test_rooms.cmake from ${PROGRAM}\n")
string(JSON tests GET "${ctest}" tests)
string(JSON test_count LENGTH "${tests}")
math(EXPR last "${test_count} - 1")
foreach(t RANGE ${last})
  string(JSON test GET "${tests}" ${t})
  string(JSON command ERROR_VARIABLE no_command GET "${test}" command)
  if(no_command)
    continue()
  endif()
  string(JSON program GET "${command}" 0)
  string(JSON filter ERROR_VARIABLE no_filter GET "${command}" 1)
  if(NOT program STREQUAL PROGRAM OR NOT filter MATCHES "^--gtest_filter=(.*)")
    continue()
  endif()
  set(gtest_name ${CMAKE_MATCH_1})
  string(JSON name GET "${test}" name)
  if(NOT DEFINED "room_of_${gtest_name}" OR name MATCHES "]==]")
    message(FATAL_ERROR "no room known for the test ${name}")
  endif()
  string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES LABELS "
                       "${room_of_${gtest_name}})\n")
endforeach()
file(WRITE ${OUTPUT} "${script}")
