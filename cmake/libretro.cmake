# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The libretro core: the game as one file for RetroArch and every libretro frontend
# (zarvok_libretro.so, or .dll for Windows), with its data files inside and only libretro's
# calls exported; it links the machine layer and the game as every program does. libretro.h is
# Debian's (retroarch-dev), included where it is installed. The core's description for frontends
# (zarvok_libretro.info), the test frontend of tests/libretro and the core's unit tests, and its
# benchmark of save states.
if(NOT ZARVOK_LIBRETRO)
  return()
endif()
find_path(ZARVOK_LIBRETRO_INCLUDE libretro.h PATHS /usr/include/libretro-common
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT ZARVOK_LIBRETRO_INCLUDE)
  message(FATAL_ERROR "the libretro core needs libretro.h: Debian's retroarch-dev "
                      "(bash scripts/deps.sh libretro)")
endif()
find_package(Threads REQUIRED)

# The data files as a source file of the build directory.
set(ZARVOK_LIBRETRO_DATA ${CMAKE_BINARY_DIR}/libretro/data_files_embedded.cpp)
add_custom_command(OUTPUT ${ZARVOK_LIBRETRO_DATA}
                   COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR} -DOUTPUT=${ZARVOK_LIBRETRO_DATA}
                           -P ${CMAKE_SOURCE_DIR}/src/machine/libretro/embed_data_files.cmake
                   DEPENDS ${ZARVOK_DATA} ${CMAKE_SOURCE_DIR}/src/machine/libretro/embed_data_files.cmake)

# The core's own files, for the core itself and for the fuzz target of its save states.
file(GLOB LIBRETRO_SOURCES CONFIGURE_DEPENDS src/machine/libretro/*.cpp)
add_library(zarvok_libretro_objects OBJECT ${LIBRETRO_SOURCES} ${ZARVOK_LIBRETRO_DATA})
target_include_directories(zarvok_libretro_objects PUBLIC ${ZARVOK_LIBRETRO_INCLUDE})
target_link_libraries(zarvok_libretro_objects PUBLIC zarvok_game)
# They, the machine layer and the game (for the core as for every other program of the build):
# position-independent, their names kept inside the core, a section a function so that the
# core's link leaves out what it never calls (the headless backend, for one).
foreach(library zarvok_libretro_objects zarvok_machine zarvok_game)
  set_target_properties(${library} PROPERTIES POSITION_INDEPENDENT_CODE ON
                        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_compile_options(${library} PRIVATE -ffunction-sections -fdata-sections)
endforeach()

add_library(zarvok_libretro SHARED $<TARGET_OBJECTS:zarvok_libretro_objects>)
set_target_properties(zarvok_libretro PROPERTIES PREFIX "" LINKER_LANGUAGE CXX)
target_link_libraries(zarvok_libretro PRIVATE zarvok_game Threads::Threads)
if(NOT WIN32)
  target_link_options(zarvok_libretro PRIVATE -Wl,--gc-sections
                      -Wl,--version-script=${CMAKE_SOURCE_DIR}/src/machine/libretro/exports.map)
  set_property(TARGET zarvok_libretro APPEND PROPERTY LINK_DEPENDS
               ${CMAKE_SOURCE_DIR}/src/machine/libretro/exports.map)
  if(NOT (ZARVOK_SANITIZE OR ZARVOK_FUZZ))
    target_link_options(zarvok_libretro PRIVATE -Wl,-z,defs)
  endif()
  if(ZARVOK_LIBRETRO_PORTABLE AND NOT (ZARVOK_SANITIZE OR ZARVOK_FUZZ))
    # A handheld's system has an older C++ runtime than the one built with, if any: the core
    # carries its own. Windows' builds carry theirs already (cmake/flags.cmake).
    target_link_options(zarvok_libretro PRIVATE -static-libstdc++)
    # And an older glibc: the calls newer than its architecture's first glibc are bound to
    # their first versions (src/machine/libretro/glibc/baseline.cpp; not under the sanitizers,
    # which catch the calls of today's versions).
    set(glibc_base_aarch64 GLIBC_2.17)
    set(stat_version_aarch64 0)
    set(glibc_base_x86_64 GLIBC_2.2.5)
    set(stat_version_x86_64 1)
    set(base ${glibc_base_${CMAKE_SYSTEM_PROCESSOR}})
    if(base)
      target_sources(zarvok_libretro PRIVATE src/machine/libretro/glibc/baseline.cpp)
      set_source_files_properties(src/machine/libretro/glibc/baseline.cpp PROPERTIES
        COMPILE_DEFINITIONS "ZARVOK_GLIBC_BASE=\"${base}\";ZARVOK_STAT_VERSION=${stat_version_${CMAKE_SYSTEM_PROCESSOR}}")
      foreach(call pthread_create pthread_join pthread_once fstat stat lstat)
        target_link_options(zarvok_libretro PRIVATE -Wl,--wrap=${call})
      endforeach()
      target_link_options(zarvok_libretro PRIVATE -Wl,--push-state,--no-as-needed -l:libpthread.so.0
                          -Wl,--pop-state)
    endif()
  endif()
endif()

# The description frontends read, and where Debian's RetroArch looks for both.
configure_file(packaging/libretro/zarvok_libretro.info.in ${CMAKE_BINARY_DIR}/zarvok_libretro.info
               @ONLY)
if(NOT WIN32)
  include(GNUInstallDirs)
  install(TARGETS zarvok_libretro LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/libretro)
  install(FILES ${CMAKE_BINARY_DIR}/zarvok_libretro.info
          DESTINATION ${CMAKE_INSTALL_DATADIR}/libretro/info)
endif()

# The test frontend: the core loaded as a frontend loads it, driven frame by frame and compared
# with the headless machine linked into it. The cross builds make it too, to run it under qemu
# and Wine (tests/libretro/run.sh).
if(ZARVOK_TESTS OR CMAKE_CROSSCOMPILING)
  file(GLOB frontend_sources CONFIGURE_DEPENDS tests/libretro/*.cpp)
  list(FILTER frontend_sources EXCLUDE REGEX "core_library_(posix|windows)[.]cpp$")
  if(WIN32)
    list(APPEND frontend_sources tests/libretro/core_library_windows.cpp)
  else()
    list(APPEND frontend_sources tests/libretro/core_library_posix.cpp)
  endif()
  add_executable(zarvok_libretro_frontend ${frontend_sources})
  target_include_directories(zarvok_libretro_frontend PRIVATE ${ZARVOK_LIBRETRO_INCLUDE})
  target_link_libraries(zarvok_libretro_frontend PRIVATE zarvok_game Threads::Threads
                                                         ${CMAKE_DL_LIBS})
  add_dependencies(zarvok_libretro_frontend zarvok_libretro zarvok_data)
  # Optimised as the build is, unlike the other test programs: it takes a checksum of every
  # picture of thousands of frames, which without optimisation triples the checks' time.
  if(ZARVOK_TESTS AND NOT CMAKE_CROSSCOMPILING)
    # The core's own pieces that need no frontend, by room as the other tests.
    file(GLOB core_test_sources CONFIGURE_DEPENDS tests/machine/libretro/*_test.cpp)
    add_executable(zarvok_libretro_tests ${core_test_sources} src/machine/libretro/retro_keys.cpp)
    target_include_directories(zarvok_libretro_tests PRIVATE ${ZARVOK_LIBRETRO_INCLUDE})
    target_link_libraries(zarvok_libretro_tests PRIVATE zarvok_machine GTest::gtest
                                                        GTest::gtest_main)
    gtest_discover_tests(zarvok_libretro_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS libretro)
    zarvok_test_program(zarvok_libretro_tests)
    set(frontend_run $<TARGET_FILE:zarvok_libretro_frontend> $<TARGET_FILE:zarvok_libretro>)
    # The native program, where it is built, for its --results of the core's kept runs.
    set(native $<$<TARGET_EXISTS:zarvok>:--native$<SEMICOLON>$<TARGET_FILE:zarvok>>)
    add_test(NAME libretro_core COMMAND ${frontend_run} --scratch ${CMAKE_BINARY_DIR}/libretro-scratch
             "${native}" COMMAND_EXPAND_LISTS WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    add_test(NAME libretro_hour COMMAND ${frontend_run} hour WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(libretro_core PROPERTIES TIMEOUT 600 LABELS libretro)
    set_tests_properties(libretro_hour PROPERTIES TIMEOUT 600 LABELS "libretro;slow")
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/libretro-scratch)
  endif()
endif()

# The core's benchmarks (bench/libretro.sh): its save states against the run's length, and the
# core at 60 frames a second in real time; the core loaded through the test frontend.
if(ZARVOK_BENCH AND NOT WIN32)
  foreach(bench states pace)
    add_executable(bench_libretro_${bench} bench/libretro_${bench}.cpp
                   tests/libretro/core_library.cpp tests/libretro/core_library_posix.cpp
                   tests/libretro/test_frontend.cpp)
    target_include_directories(bench_libretro_${bench} PRIVATE tests/libretro
                                                               ${ZARVOK_LIBRETRO_INCLUDE})
    target_link_libraries(bench_libretro_${bench} PRIVATE zarvok_machine ${CMAKE_DL_LIBS})
    add_dependencies(bench_libretro_${bench} zarvok_libretro)
  endforeach()
endif()
