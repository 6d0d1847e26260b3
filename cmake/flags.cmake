# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The flags every target gets: Windows' static runtimes, and the sanitizer and fuzzing builds.

# Windows: cross-built with cmake/mingw-w64-x86_64.cmake (scripts/build-windows.sh). Every
# program carries the C and C++ runtimes and winpthreads inside, so that it imports only
# Windows' own DLLs and starts from an empty folder; no link time goes into its header.
if(WIN32)
  enable_language(RC)
  add_link_options(-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp)
endif()

# The sanitizer and fuzzing builds.
set(ZARVOK_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
                           -fno-sanitize-recover=undefined)
if(ZARVOK_SANITIZE)
  # -O1, as the sanitizers' authors advise: it keeps the checks and the stack traces whole and
  # compiles in three quarters of -O2's time.
  add_compile_options(${ZARVOK_SANITIZER_FLAGS} -O1)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's flow analysis sees uninitialised members in libstdc++ (std::regex) once the
    # sanitizers instrument it; the normal build keeps the warning.
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  add_library(zarvok_sanitizer_defaults OBJECT tests/sanitizer/library_leaks.cpp)
  link_libraries(zarvok_sanitizer_defaults)
endif()
if(ZARVOK_FUZZ)
  # The fuzzer is guided by the code whose decisions follow from its input: the game's logic,
  # the picture loader, the key translation, the script reader; not by drawing and the
  # harnesses (fuzz/unguided.txt), nor by the compares of the machine core's clock arithmetic.
  add_compile_options(-fsanitize=fuzzer-no-link ${ZARVOK_SANITIZER_FLAGS}
                      -fsanitize-coverage-ignorelist=${CMAKE_SOURCE_DIR}/fuzz/unguided.txt)
  add_link_options(-fsanitize=address,undefined)
  file(GLOB core_files CONFIGURE_DEPENDS src/machine/core/*.cpp)
  set_source_files_properties(${core_files} src/machine/headless/headless.cpp
    PROPERTIES COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
endif()
