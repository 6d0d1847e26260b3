# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The SDL backend's tests and the real program in a real window, on a virtual X server
# (xvfb-run).
if(NOT (ZARVOK_SDL AND ZARVOK_TESTS))
  return()
endif()
find_package(X11 REQUIRED)
find_package(ZLIB REQUIRED)
file(GLOB SDL_TEST_SOURCES CONFIGURE_DEPENDS tests/machine/sdl/*.cpp)
# The window's settings, what it says of the best runs and its controls screen need no window:
# zarvok_tests has them.
list(FILTER SDL_TEST_SOURCES EXCLUDE REGEX
     "/(window_settings|best_overlay|controls_screen)_test[.]cpp$")
add_executable(zarvok_sdl_tests ${SDL_TEST_SOURCES})
target_link_libraries(zarvok_sdl_tests PRIVATE zarvok_sdl zarvok_game GTest::gtest
                                               GTest::gtest_main X11::X11 ZLIB::ZLIB)
target_include_directories(zarvok_sdl_tests PRIVATE tests/support)
target_compile_definitions(zarvok_sdl_tests PRIVATE ZARVOK_DATA_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(zarvok_sdl_tests zarvok_data)
zarvok_test_program(zarvok_sdl_tests)
find_program(XVFB Xvfb)
if(NOT XVFB)
  add_test(NAME zarvok_sdl_tests COMMAND zarvok_sdl_tests)
  set_tests_properties(zarvok_sdl_tests PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy"
                                                   LABELS "window;slow")
  return()
endif()
# Each runs on a virtual X server of its own, so they run side by side: most of their time is
# spent waiting on the game's real clock, not computing. COST starts the longest first.
set(ZARVOK_X_SERVER bash ${CMAKE_SOURCE_DIR}/tests/e2e/x_server.sh)
add_test(NAME zarvok_sdl_tests COMMAND ${ZARVOK_X_SERVER} $<TARGET_FILE:zarvok_sdl_tests>)
set_tests_properties(zarvok_sdl_tests PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 300
                                                 COST 40 LABELS "window;slow")

# A script of tests/e2e run on a virtual X server of its own, with the build directory and any
# further arguments.
function(zarvok_window_script name)
  add_test(NAME ${name} COMMAND ${ZARVOK_X_SERVER} bash ${CMAKE_SOURCE_DIR}/tests/e2e/${name}.sh
                                ${CMAKE_BINARY_DIR} ${ARGN})
endfunction()

# The real program from the title to the farewell, played with xdotool; its screenshots stay in
# build/e2e-shots.
zarvok_window_script(play_in_window ${CMAKE_BINARY_DIR}/e2e-shots)
set_tests_properties(play_in_window PROPERTIES TIMEOUT 240 COST 45 LABELS "window;slow")
# The real program recorded while played with xdotool, and played back without a window and in
# one; its recordings and screenshots stay in build/e2e-recording.
zarvok_window_script(record_and_play ${CMAKE_BINARY_DIR}/e2e-recording)
set_tests_properties(record_and_play PROPERTIES TIMEOUT 240 COST 110 LABELS "window;slow")
# The player's runs kept while xdotool plays in the window (and in a second one at once), the
# table they make in --best, the notice and F1 over the picture, and what keeps nothing.
zarvok_window_script(best_runs)
set_tests_properties(best_runs PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy"
                                          COST 105 LABELS "window;slow")
# Bad recordings refused by the real program: one line, status 2, no window, nothing written.
zarvok_window_script(bad_recordings)
set_tests_properties(bad_recordings PROPERTIES TIMEOUT 180 ENVIRONMENT "SDL_AUDIODRIVER=dummy"
                                                COST 35 LABELS "window;slow")
# The real program the hard ways: standard streams closed, full or broken, a file-size limit, a
# window resized far beyond the screen; its window's settings kept, and damaged or unwritable.
zarvok_window_script(standard_streams)
set_tests_properties(standard_streams PROPERTIES TIMEOUT 180 COST 70 LABELS "window;slow")
zarvok_window_script(huge_window)
set_tests_properties(huge_window PROPERTIES TIMEOUT 180 COST 12 LABELS window)
zarvok_window_script(settings)
set_tests_properties(settings PROPERTIES TIMEOUT 180 COST 100 LABELS "window;slow")
# The keys of the player's choice: bound on the controls screen, kept, refused, played with and
# played back, and the game's own keys again.
zarvok_window_script(controls)
set_tests_properties(controls PROPERTIES TIMEOUT 240 COST 60 LABELS "window;slow")
# Signals, with an X server of its own, to freeze it.
add_test(NAME signals COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/signals.sh ${CMAKE_BINARY_DIR})
set_tests_properties(signals PROPERTIES TIMEOUT 120 COST 25 LABELS "window;slow")
# FIFOs named like the data files: the real program must neither hang nor replace them.
zarvok_window_script(fifo_data_files)
set_tests_properties(fifo_data_files PROPERTIES TIMEOUT 90 COST 8 LABELS window)
# Flooded with keys, mouse, focus changes, resizes and fullscreen toggles for 30 s, then quit
# with its own keys.
zarvok_window_script(window_abuse)
set_tests_properties(window_abuse PROPERTIES TIMEOUT 240 COST 45 LABELS "window;slow")
