# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Reliability: the board watch, the fuzz targets, their replays and the soak.
if(ZARVOK_TESTS OR ZARVOK_FUZZ)
  # The watch sees the game's own calls through the linker: nothing of the game is changed.
  add_library(zarvok_watch OBJECT tests/watch/board_watch.cpp tests/watch/dial_watch.cpp)
  target_include_directories(zarvok_watch PUBLIC tests)
  target_link_libraries(zarvok_watch PUBLIC zarvok_game)
  foreach(symbol _ZN4Wall4moveEv _ZN4Wall8walldoneEi _ZN8Segments8addscoreEv
                 _ZN7Painter7FadeOutEv _Z4GamePfS_Pc _Z7OptionsPc _ZN8Segments4showEi
                 _ZN8Segments4hideEi)
    target_link_options(zarvok_watch INTERFACE -Wl,--wrap=${symbol})
  endforeach()

  set(FUZZ_TARGETS loaders program options recording page_input board_request)
  set(FUZZ_loaders_SOURCES fuzz/loaders_fuzz.cpp)
  set(FUZZ_loaders_LIBS zarvok_game zarvok_memfiles)
  set(FUZZ_program_SOURCES fuzz/program_fuzz.cpp fuzz/program_script.cpp)
  set(FUZZ_program_LIBS zarvok_watch zarvok_memfiles)
  set(FUZZ_options_SOURCES fuzz/options_fuzz.cpp)
  set(FUZZ_options_LIBS zarvok_machine)
  set(FUZZ_recording_SOURCES fuzz/recording_fuzz.cpp)
  set(FUZZ_recording_LIBS zarvok_game)
  set(FUZZ_page_input_SOURCES fuzz/page_input_fuzz.cpp src/machine/web/page_input.cpp)
  set(FUZZ_page_input_LIBS zarvok_machine)
  # The board's own reading of a request: plain code, without the HTTP library under it.
  set(FUZZ_board_request_SOURCES fuzz/board_request_fuzz.cpp src/board/http/request_reading.cpp
                                 src/board/service/names.cpp src/board/http/html.cpp)
  set(FUZZ_board_request_LIBS zarvok_machine)
  if(ZARVOK_LIBRETRO)
    # The libretro core's save states: the core's own files, linked in whole.
    list(APPEND FUZZ_TARGETS unserialize)
    set(FUZZ_unserialize_SOURCES fuzz/unserialize_fuzz.cpp)
    set(FUZZ_unserialize_LIBS zarvok_libretro_objects Threads::Threads)
  endif()
  foreach(target ${FUZZ_TARGETS})
    set(sources ${FUZZ_${target}_SOURCES} fuzz/workdir.cpp)
    set(kinds)
    if(ZARVOK_FUZZ)
      add_executable(fuzz_${target} ${sources})
      target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
      list(APPEND kinds fuzz_${target})
    endif()
    if(ZARVOK_TESTS)
      # The same target without libFuzzer: replays the corpus and every finding's input.
      add_executable(fuzz_${target}_replay ${sources} fuzz/replay_main.cpp)
      list(APPEND kinds fuzz_${target}_replay)
      set(inputs ${CMAKE_SOURCE_DIR}/fuzz/corpus/${target})
      if(EXISTS ${CMAKE_SOURCE_DIR}/fuzz/regressions/${target})
        list(APPEND inputs ${CMAKE_SOURCE_DIR}/fuzz/regressions/${target})
      endif()
      add_test(NAME fuzz_${target}_replay COMMAND fuzz_${target}_replay ${inputs})
      set_tests_properties(fuzz_${target}_replay PROPERTIES LABELS fuzz)
    endif()
    foreach(kind ${kinds})
      target_include_directories(${kind} PRIVATE fuzz tests)
      target_link_libraries(${kind} PRIVATE ${FUZZ_${target}_LIBS})
      target_compile_definitions(${kind} PRIVATE ZARVOK_DATA_DIR="${CMAKE_BINARY_DIR}")
      add_dependencies(${kind} zarvok_data)
    endforeach()
  endforeach()
endif()

if(ZARVOK_TESTS)
  file(GLOB SOAK_SOURCES CONFIGURE_DEPENDS tests/soak/*.cpp)
  add_executable(zarvok_soak ${SOAK_SOURCES})
  target_link_libraries(zarvok_soak PRIVATE zarvok_watch zarvok_memfiles)
  target_compile_definitions(zarvok_soak PRIVATE ZARVOK_DATA_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(zarvok_soak zarvok_data)
  # A hundred random games under the board watch in every build; test.sh soaks longer.
  add_test(NAME soak COMMAND zarvok_soak 100)
  set_tests_properties(soak PROPERTIES TIMEOUT 300 LABELS soak)
endif()
