# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The house's habits, checked by the suite (tests/style): every C++ file of the tree formatted as
# .clang-format says, and the include rules of HACKING.md. They read the source, not a build: the
# normal build runs them, the sanitizer build need not again.
if(NOT ZARVOK_TESTS OR ZARVOK_SANITIZE)
  return()
endif()
add_test(NAME clang_format COMMAND bash ${CMAKE_SOURCE_DIR}/tests/style/format.sh
                                   ${CMAKE_SOURCE_DIR})
add_test(NAME include_rules COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/style/include_rules.py
                                    ${CMAKE_SOURCE_DIR})
set_tests_properties(clang_format include_rules PROPERTIES LABELS style)
