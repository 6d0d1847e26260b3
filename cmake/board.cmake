# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# zarvok-board: the verified scores server (src/board), linked with the game and the headless
# machine that replays every upload; its libraries are Debian's (scripts/deps.sh board).
if(NOT ZARVOK_BOARD)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(BOARD_LIBS REQUIRED IMPORTED_TARGET cpp-httplib libpq libpqxx libsodium
                  sqlite3)
find_package(nlohmann_json 3.11 REQUIRED)

# Everything but main(), for the program and its tests.
file(GLOB_RECURSE BOARD_SOURCES CONFIGURE_DEPENDS src/board/*.cpp)
list(REMOVE_ITEM BOARD_SOURCES ${CMAKE_SOURCE_DIR}/src/board/main.cpp)
add_library(zarvok_board STATIC ${BOARD_SOURCES})
target_link_libraries(zarvok_board PUBLIC zarvok_game PkgConfig::BOARD_LIBS
                                          nlohmann_json::nlohmann_json)
add_executable(zarvok-board src/board/main.cpp)
target_link_libraries(zarvok-board PRIVATE zarvok_board)
# The workers replay where the game's data files are: beside the program, until they are built
# into it.
add_dependencies(zarvok-board zarvok_data)
# Installed, the program finds the data files where its configuration says (`game`): the
# package's board.conf names share/zarvok-board.
include(GNUInstallDirs)
install(TARGETS zarvok-board RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ZARVOK_DATA} DESTINATION ${CMAKE_INSTALL_DATADIR}/zarvok-board)
install(FILES packaging/zarvok-board.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(ZARVOK_TESTS)
  # The board's pieces one by one, and its storage against SQLite (and PostgreSQL when the run
  # has one).
  file(GLOB BOARD_UNIT_SOURCES CONFIGURE_DEPENDS tests/board/unit/*_test.cpp)
  add_executable(zarvok_board_tests ${BOARD_UNIT_SOURCES} tests/board/board_server.cpp)
  # The real server, as a client sees it: the API, the pages, the pages kept in memory, the
  # proof, the bad requests, the faults.
  add_executable(zarvok_board_api_tests tests/board/api_test.cpp tests/board/pages_test.cpp
                                        tests/board/cache_test.cpp tests/board/proof_test.cpp
                                        tests/board/hostile_test.cpp tests/board/faults_test.cpp
                                        tests/board/board_server.cpp tests/board/made_runs.cpp
                                        tests/board/run_maker.cpp tests/board/crafted.cpp)
  foreach(t zarvok_board_tests zarvok_board_api_tests)
    target_include_directories(${t} PRIVATE tests/board)
    target_link_libraries(${t} PRIVATE zarvok_board GTest::gtest GTest::gtest_main)
    target_compile_definitions(${t} PRIVATE ZARVOK_DATA_DIR="${CMAKE_BINARY_DIR}"
                                            ZARVOK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                            ZARVOK_BOARD_PROGRAM="$<TARGET_FILE:zarvok-board>"
                                            ZARVOK_PROGRAM="${CMAKE_BINARY_DIR}/zarvok")
    add_dependencies(${t} zarvok-board zarvok_data)
    zarvok_test_program(${t})
  endforeach()
  set(board_postgres bash ${CMAKE_SOURCE_DIR}/tests/board/postgres.sh run)
  add_test(NAME board_units COMMAND zarvok_board_tests)
  add_test(NAME board_units_postgres COMMAND ${board_postgres} $<TARGET_FILE:zarvok_board_tests>)
  add_test(NAME board_api COMMAND zarvok_board_api_tests)
  add_test(NAME board_api_postgres
           COMMAND ${board_postgres} $<TARGET_FILE:zarvok_board_api_tests>)
  # The full folder: a small file system of its own, mounted in a mount namespace of the test's.
  add_test(NAME board_full_folder
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/board/full_folder.sh
                   $<TARGET_FILE:zarvok_board_api_tests> --gtest_filter=Faults.AFullFolder*)
  set_tests_properties(board_units board_units_postgres board_api board_api_postgres
                       board_full_folder PROPERTIES LABELS board TIMEOUT 600)
  # The proof takes every recording the other tests leave: theirs are made first.
  set_tests_properties(board_api board_api_postgres PROPERTIES DEPENDS
                       "record_and_play;libretro_core" COST 60)
endif()

if(ZARVOK_BENCH)
  # bench/board.sh's tools: runs made to order, replays timed, a database filled, loads.
  add_executable(bench_board_load bench/board_load.cpp tests/board/run_maker.cpp)
  target_include_directories(bench_board_load PRIVATE tests/board)
  target_link_libraries(bench_board_load PRIVATE zarvok_board)
  add_dependencies(bench_board_load zarvok-board zarvok_data)
endif()
