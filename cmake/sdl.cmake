# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The SDL backend: the window, keyboard, mouse and sound card of the real program.
if(ZARVOK_SDL)
  find_package(SDL2 REQUIRED)
  find_package(Threads REQUIRED)
  file(GLOB SDL_SOURCES CONFIGURE_DEPENDS src/machine/sdl/*.cpp)
  add_library(zarvok_sdl STATIC ${SDL_SOURCES})
  target_link_libraries(zarvok_sdl PUBLIC zarvok_machine SDL2::SDL2 Threads::Threads)
  # ALSA's library only to keep it quiet: SDL loads it by itself where it is installed.
  find_package(ALSA)
  if(ALSA_FOUND)
    target_link_libraries(zarvok_sdl PRIVATE ALSA::ALSA)
    target_compile_definitions(zarvok_sdl PRIVATE ZARVOK_HAVE_ALSA)
  endif()
  if(WIN32)
    # zarvok.exe is a Windows program: started from Explorer, no console window opens.
    # zarvok-console.exe is the same program for the console, which cmd.exe waits for and whose
    # status it passes on (scripts, --play ... --headless). SDL2main's WinMain hands main() the
    # wide command line as UTF-8 (SDL_main.h renames main for it). Both carry the icon, the
    # version and the manifest (packaging/windows).
    configure_file(packaging/windows/zarvok.manifest.in ${CMAKE_BINARY_DIR}/zarvok.manifest @ONLY)
    configure_file(packaging/windows/zarvok.rc.in ${CMAKE_BINARY_DIR}/zarvok.rc @ONLY)
    set_source_files_properties(${CMAKE_BINARY_DIR}/zarvok.rc PROPERTIES OBJECT_DEPENDS
      "${ZARVOK_HOST_DATA}/zarvok.ico;${CMAKE_BINARY_DIR}/zarvok.manifest")
    add_executable(zarvok WIN32 src/program/main.cpp ${CMAKE_BINARY_DIR}/zarvok.rc)
    add_executable(zarvok-console src/program/main.cpp ${CMAKE_BINARY_DIR}/zarvok.rc)
    target_compile_definitions(zarvok-console PRIVATE $<$<COMPILE_LANGUAGE:RC>:ZARVOK_CONSOLE>)
    foreach(program zarvok zarvok-console)
      target_link_libraries(${program} PRIVATE zarvok_game zarvok_sdl SDL2::SDL2main)
      target_compile_options(${program} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-includeSDL_main.h>)
      add_dependencies(${program} zarvok_data)
    endforeach()
  else()
    add_executable(zarvok src/program/main.cpp)
    target_link_libraries(zarvok PRIVATE zarvok_game zarvok_sdl)
    add_dependencies(zarvok zarvok_data)
  endif()
endif()
