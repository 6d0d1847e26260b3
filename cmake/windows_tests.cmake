# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The tests of the cross build for Windows: they run under Wine (tests/windows/run.sh), not
# through CTest. The game's and the machine layer's tests are the native build's list
# (cmake/unit_tests.cmake) less those that test POSIX itself: the data files as devices, FIFOs,
# sockets, links, file modes and other users' files, with fork (bad_files); a full file system
# mounted for the test, file-size limits and programs saving at once, by fork (screenshot_save);
# a link to the settings file (settings_link); renameat2 refused by a seccomp filter, with fork
# (refused_rename); the XDG user-dirs file that names the pictures
# folder on POSIX desktops (pictures_folder); the asset builder, a tool of the build machine, run
# through popen and its wait status (assets); the data files held in memory, which answer as
# glibc's stream calls do for the native benchmarks, fuzz targets and soak (Windows' C library
# has no stream over memory: the core's files there are temporary files) (memory_files).
if(ZARVOK_TESTS)
  find_package(GTest REQUIRED)
  set(posix_only shell/bad_files machine/picture/screenshot_save machine/os/settings_link
                 machine/os/refused_rename machine/os/pictures_folder tools/assets
                 machine/memory_files)
  set(sources ${ZARVOK_TEST_SOURCES})
  foreach(name ${posix_only})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/tests/${name}_test.cpp)
  endforeach()
  # The operating system's services as Windows gives them, in a program of their own.
  set(os_sources ${sources})
  list(FILTER os_sources INCLUDE REGEX "/tests/machine/os/")
  list(FILTER sources EXCLUDE REGEX "/tests/machine/os/")
  add_executable(zarvok_tests ${sources})
  add_executable(zarvok_windows_tests ${os_sources})
  foreach(program zarvok_tests zarvok_windows_tests)
    target_include_directories(${program} PRIVATE tests/support)
    target_link_libraries(${program} PRIVATE zarvok_game GTest::gtest GTest::gtest_main)
    target_compile_definitions(${program} PRIVATE ZARVOK_DATA_DIR="${CMAKE_BINARY_DIR}")
    add_dependencies(${program} zarvok_data)
    zarvok_test_program(${program})
  endforeach()
  # The bot's games, to compare with the native build's seed by seed.
  set_target_properties(bench_outcome PROPERTIES EXCLUDE_FROM_ALL OFF)
endif()
