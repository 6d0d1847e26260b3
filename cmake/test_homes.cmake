# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Every test that may start the program has a home, a settings folder and a data folder (where
# the runs are kept) of its own, made afresh for each CTest run, so that a developer's settings
# and runs never change a test and no test writes into a home directory.
if(ZARVOK_TESTS)
  get_property(all_tests DIRECTORY PROPERTY TESTS)
  add_test(NAME test_homes COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/test-homes)
  set_tests_properties(test_homes PROPERTIES FIXTURES_SETUP test_homes)
  foreach(test ${all_tests})
    set(home ${CMAKE_BINARY_DIR}/test-homes/${test})
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT HOME=${home}
                                                          XDG_CONFIG_HOME=${home}/.config
                                                          XDG_DATA_HOME=${home}/.local/share)
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED test_homes)
  endforeach()
endif()
