# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Data files served from memory (tests/memfiles): the benchmark, the fuzz targets and the soak
# run the game many times a second, and its picture is opened once per row. They choose the
# machine's files in memory as the game's data files; the game is not changed.
if(ZARVOK_TESTS OR ZARVOK_FUZZ OR ZARVOK_BENCH)
  add_library(zarvok_memfiles OBJECT tests/memfiles/memfiles.cpp)
  target_include_directories(zarvok_memfiles PUBLIC tests/memfiles)
  target_link_libraries(zarvok_memfiles PUBLIC zarvok_machine)
endif()

# The bot's games, seed by seed (bench/outcome.cpp): bench/speed.sh compares two builds of the game
# with it, tests/windows/run.sh this build and the cross build for Windows. Built when asked for.
add_executable(bench_outcome EXCLUDE_FROM_ALL bench/outcome.cpp bench/play.cpp bench/bench_bot.cpp)
target_link_libraries(bench_outcome PRIVATE zarvok_game)
add_dependencies(bench_outcome zarvok_data)
