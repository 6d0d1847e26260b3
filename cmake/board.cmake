# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# zarvok-board: the verified scores server (src/board), linked with the game and the headless
# machine that replays every upload; its libraries are Debian's (scripts/deps.sh board).
if(NOT ZARVOK_BOARD)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(BOARD_LIBS REQUIRED IMPORTED_TARGET cpp-httplib libpqxx libsodium sqlite3)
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
