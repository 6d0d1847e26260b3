# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The unit and whole-program tests on the headless machine, by room as src/ is (tests/field,
# tests/shell, tests/machine/recording, ...); the fixtures that several rooms share are in
# tests/support. The Windows build takes the same list (cmake/windows_tests.cmake).
set(ZARVOK_TEST_ROOMS field shell screen input machine machine/headless machine/controls
                      machine/results machine/runs
                      machine/recording machine/picture machine/os tools)
set(ZARVOK_TEST_SOURCES)
foreach(room ${ZARVOK_TEST_ROOMS})
  file(GLOB room_sources CONFIGURE_DEPENDS tests/${room}/*_test.cpp)
  list(APPEND ZARVOK_TEST_SOURCES ${room_sources})
endforeach()
list(APPEND ZARVOK_TEST_SOURCES tests/support/program_fixture.cpp
                                tests/support/recording_fixture.cpp)
# The window's settings file read and written, what the window says of the best runs, and its
# controls screen, which need no window.
list(APPEND ZARVOK_TEST_SOURCES tests/machine/sdl/window_settings_test.cpp
                                src/machine/sdl/window_settings.cpp
                                tests/machine/sdl/best_overlay_test.cpp
                                src/machine/sdl/best_overlay.cpp src/machine/sdl/best_text.cpp
                                src/machine/sdl/text_layer.cpp src/machine/sdl/port_font.cpp
                                tests/machine/sdl/controls_screen_test.cpp
                                src/machine/sdl/controls_screen.cpp)

# A test program's own code is compiled without optimisation: the code under test, in the
# libraries, keeps the build's, and the tests compile in about half the time (they are most of
# what a build compiles) and step cleanly in a debugger.
function(zarvok_test_program target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

if(ZARVOK_TESTS AND NOT WIN32)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(zarvok_tests ${ZARVOK_TEST_SOURCES})
  target_include_directories(zarvok_tests PRIVATE tests/support)
  target_link_libraries(zarvok_tests PRIVATE zarvok_game GTest::gtest GTest::gtest_main)
  target_compile_definitions(zarvok_tests PRIVATE ZARVOK_DATA_DIR="${CMAKE_BINARY_DIR}"
                                                  ZARVOK_MKASSETS="$<TARGET_FILE:mkassets>")
  add_dependencies(zarvok_tests zarvok_data mkassets)
  gtest_discover_tests(zarvok_tests DISCOVERY_TIMEOUT 60)
  zarvok_test_program(zarvok_tests)
  # Its tests span rooms: each is labelled by the room its source file sits in, once the program
  # is built and its tests are known (cmake/test_rooms.cmake). CTest lists them from a directory
  # of their own, which no other program's discovery writes into while it reads.
  get_property(test_files DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  list(GET test_files -1 zarvok_tests_file)
  set(rooms ${CMAKE_BINARY_DIR}/test-rooms)
  file(WRITE ${rooms}/CTestTestfile.cmake "include([[${zarvok_tests_file}]])\n")
  add_custom_command(TARGET zarvok_tests POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:zarvok_tests>
                             -DTESTS=${CMAKE_SOURCE_DIR}/tests -DBUILD=${rooms}
                             -DCTEST=${CMAKE_CTEST_COMMAND} -DOUTPUT=${rooms}/labels.cmake
                             -P ${CMAKE_SOURCE_DIR}/cmake/test_rooms.cmake)
  file(WRITE ${rooms}/include.cmake "include([[${rooms}/labels.cmake]] OPTIONAL)\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${rooms}/include.cmake)

  # The web backend's speaker feed, input events and picture in the VGA look, and the runs
  # worker's look over the page's runs, tested natively (the page is a recorder there).
  add_executable(zarvok_web_tests tests/machine/web/audio_test.cpp src/machine/web/audio.cpp
                                  tests/machine/web/page_input_test.cpp
                                  src/machine/web/page_input.cpp
                                  tests/machine/web/vga_canvas_test.cpp
                                  src/machine/web/vga_canvas.cpp
                                  tests/machine/web/runs_look_test.cpp
                                  src/machine/web/runs/look.cpp)
  target_include_directories(zarvok_web_tests PRIVATE tests/support)
  target_link_libraries(zarvok_web_tests PRIVATE zarvok_machine GTest::gtest GTest::gtest_main)
  gtest_discover_tests(zarvok_web_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS web)
  # When the page's audio context rests between sounds (src/machine/web/sound.js), in node on a
  # virtual clock: where node is installed (the web build's tests need it anyway).
  find_program(ZARVOK_NODE node)
  if(ZARVOK_NODE)
    add_test(NAME web_sound_rests
             COMMAND ${ZARVOK_NODE} ${CMAKE_SOURCE_DIR}/tests/machine/web/sound_test.mjs)
    set_tests_properties(web_sound_rests PROPERTIES LABELS web)
  endif()

  if(ZARVOK_EXPORT)
    # Clips of a recorded run read back by ffprobe and ffmpeg.
    add_executable(zarvok_export_tests tests/export/export_test.cpp
                                       tests/support/recording_fixture.cpp)
    target_include_directories(zarvok_export_tests PRIVATE tests/support)
    target_link_libraries(zarvok_export_tests PRIVATE zarvok_game GTest::gtest GTest::gtest_main)
    target_compile_definitions(zarvok_export_tests PRIVATE
                               ZARVOK_DATA_DIR="${CMAKE_BINARY_DIR}"
                               ZARVOK_EXPORT_PROGRAM="$<TARGET_FILE:zarvok-export>")
    add_dependencies(zarvok_export_tests zarvok-export)
    gtest_discover_tests(zarvok_export_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
                                                                  LABELS export)
    zarvok_test_program(zarvok_export_tests)
  endif()

  # The files handed out: one version everywhere, each clean by its own checker.
  add_test(NAME packaging COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/packaging_test.sh
                                  ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
  set_tests_properties(packaging PROPERTIES LABELS packaging)
endif()
