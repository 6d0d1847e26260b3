# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Benchmarks: bench/run.sh builds them and makes the figures of docs/performance.md; not part
# of the tests.

# The sounds of a game at level 1 for the browser benchmark's least page (bench/browsers.sh
# builds it in build/, as it builds the native program there), in every build but only when asked.
add_executable(bench_level_sounds EXCLUDE_FROM_ALL bench/level_sounds.cpp)
target_link_libraries(bench_level_sounds PRIVATE zarvok_game)

if(ZARVOK_BENCH)
  find_package(benchmark REQUIRED)
  add_executable(bench_games bench/games.cpp bench/play.cpp bench/bench_bot.cpp)
  target_link_libraries(bench_games PRIVATE zarvok_game zarvok_memfiles benchmark::benchmark)
  target_compile_definitions(bench_games PRIVATE ZARVOK_DATA_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(bench_games zarvok_data)
  add_executable(bench_speaker bench/speaker.cpp)
  target_link_libraries(bench_speaker PRIVATE zarvok_machine benchmark::benchmark)
  add_executable(bench_buzz bench/buzz.cpp)
  target_link_libraries(bench_buzz PRIVATE zarvok_game)
  add_dependencies(bench_buzz zarvok_data)
  # The runs folder after many games, kept as the window keeps them.
  add_executable(bench_runs bench/runs_folder.cpp bench/bench_bot.cpp)
  target_link_libraries(bench_runs PRIVATE zarvok_game)
  add_dependencies(bench_runs zarvok_data)
  if(ZARVOK_SDL)
    find_package(X11 REQUIRED)
    if(NOT X11_XTest_FOUND)
      message(FATAL_ERROR "the benchmarks need the X test extension (libxtst-dev)")
    endif()
    add_executable(bench_ticks bench/ticks.cpp)
    target_link_libraries(bench_ticks PRIVATE zarvok_sdl)
    add_executable(bench_keys bench/keys.cpp)
    target_link_libraries(bench_keys PRIVATE X11::X11 X11::Xtst)
    add_executable(bench_startup bench/startup.cpp)
    add_executable(bench_audio bench/audio.cpp)
    target_link_libraries(bench_audio PRIVATE zarvok_sdl)
  endif()
endif()
