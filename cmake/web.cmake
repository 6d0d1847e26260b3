# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The web backend: the game in a web page (emscripten). The data files are built by a
# native build first (scripts/build-web.sh) and go into the program; the top file includes
# nothing else for the web build.
set(ZARVOK_WEB_DATA "" CACHE PATH "Directory holding Data1.dat, epic2.sbm and epic4.sbm")
if(NOT EMSCRIPTEN OR NOT EXISTS "${ZARVOK_WEB_DATA}/Data1.dat")
  message(FATAL_ERROR "ZARVOK_WEB needs emcmake and ZARVOK_WEB_DATA (see scripts/build-web.sh)")
endif()
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS src/machine/web/*.cpp)
add_executable(zarvok ${WEB_SOURCES})
target_link_libraries(zarvok PRIVATE zarvok_game)
set(web_libraries)
set(web_library_options)
foreach(name page sound sound_choice touch pads app look controls)
  list(APPEND web_libraries ${CMAKE_SOURCE_DIR}/src/machine/web/${name}.js)
  list(APPEND web_library_options "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/machine/web/${name}.js")
endforeach()
set(web_data)
set(web_embed)
foreach(name Data1.dat epic2.sbm epic4.sbm)
  list(APPEND web_data ${ZARVOK_WEB_DATA}/${name})
  list(APPEND web_embed "SHELL:--embed-file ${ZARVOK_WEB_DATA}/${name}@/${name}")
endforeach()
# The game's loops wait deep inside its calls: ASYNCIFY lets those waits yield to the browser.
# The memory grows for the picture in the VGA look, as large as the canvas on the screen.
target_link_options(zarvok PRIVATE -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1
                    "-sASYNCIFY_IMPORTS=zarvok_page_wait,zarvok_page_halt"
                    -sENVIRONMENT=web ${web_library_options} ${web_embed})
# Debian's emscripten finds its node modules only through NODE_PATH when it optimises.
set_target_properties(zarvok PROPERTIES SUFFIX ".js"
                                        LINK_DEPENDS "${web_libraries};${web_data}"
                                        CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
# The page's runs worker (zarvok-runs.js, zarvok-runs.wasm): a program of its own, the headless
# machine and the game, which replays the runs the page keeps while the page's machine plays the
# live game (src/machine/web/runs/). Its machine ends a replay by throwing (machine::ProgramExit),
# so it is built with WebAssembly's exceptions, from sources of its own; the page's program has
# none.
file(GLOB WEB_RUNS_SOURCES CONFIGURE_DEPENDS src/machine/web/runs/*.cpp)
set(web_runs_script ${CMAKE_SOURCE_DIR}/src/machine/web/runs/worker.js)
add_executable(zarvok-runs ${MACHINE_SOURCES} ${GAME_SOURCES} ${WEB_RUNS_SOURCES})
target_include_directories(zarvok-runs PRIVATE src)
target_compile_definitions(zarvok-runs PRIVATE ZARVOK_VERSION="${PROJECT_VERSION}")
target_compile_options(zarvok-runs PRIVATE -fwasm-exceptions)
target_link_options(zarvok-runs PRIVATE -fwasm-exceptions --no-entry -sENVIRONMENT=worker
                    -sALLOW_MEMORY_GROWTH=1 "-sEXPORTED_FUNCTIONS=_malloc,_free"
                    "SHELL:--pre-js ${web_runs_script}" ${web_embed})
set_target_properties(zarvok-runs PROPERTIES SUFFIX ".js"
                                             LINK_DEPENDS "${web_runs_script};${web_data}"
                                             CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
# The page's own files: no code of any other origin, and none inline (its
# Content-Security-Policy allows only these).
configure_file(web/index.html ${CMAKE_BINARY_DIR}/index.html @ONLY)
set(web_files ${CMAKE_BINARY_DIR}/index.html)
foreach(name start.js zarvok.css controls.css recording.js board.js best.js speaker.js host.json)
  configure_file(web/${name} ${CMAKE_BINARY_DIR}/${name} COPYONLY)
  list(APPEND web_files ${CMAKE_BINARY_DIR}/${name})
endforeach()
# The installable app: its manifest, its icons (drawn by the native build, see
# scripts/build-web.sh; 180 pixels for an iPhone's home screen) and the service worker that keeps
# all of it for playing offline.
configure_file(web/manifest.webmanifest ${CMAKE_BINARY_DIR}/manifest.webmanifest COPYONLY)
list(APPEND web_files ${CMAKE_BINARY_DIR}/manifest.webmanifest)
set(web_icons)
foreach(size 180 192 512)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icon-${size}.png
                     COMMAND ${CMAKE_COMMAND} -E copy ${ZARVOK_WEB_DATA}/icon-${size}.png
                             ${CMAKE_BINARY_DIR}/icon-${size}.png
                     DEPENDS ${ZARVOK_WEB_DATA}/icon-${size}.png)
  list(APPEND web_icons ${CMAKE_BINARY_DIR}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js
                   COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/web/sw.js
                           -DDIR=${CMAKE_BINARY_DIR} -P ${CMAKE_SOURCE_DIR}/web/stamp-worker.cmake
                   DEPENDS zarvok zarvok-runs ${web_icons} ${web_files} ${CMAKE_SOURCE_DIR}/web/sw.js
                           ${CMAKE_SOURCE_DIR}/web/stamp-worker.cmake)
add_custom_target(zarvok_app ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.js)
# The page in each browser engine, one after another (tests/web/run.sh installs their drivers
# first), on a desktop of its own (tests/web/session.sh): played with the keyboard and mouse, at the
# common screen sizes, with touches alone on a phone-sized screen, with a pad alone, offline, with
# recordings made in the page, played by the native program (its build: ZARVOK_NATIVE_DIR) and in
# the page again, and with the best runs the page keeps, proven by the native program too.
enable_testing()
set(ZARVOK_NATIVE_DIR ${CMAKE_SOURCE_DIR}/build CACHE PATH "A native build holding zarvok")
foreach(engine chromium firefox webkit)
  add_test(NAME web_${engine}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/web/session.sh node
                   ${CMAKE_SOURCE_DIR}/tests/web/suite.mjs ${engine} ${CMAKE_BINARY_DIR}
                   ${ZARVOK_NATIVE_DIR} ${CMAKE_BINARY_DIR}/e2e-shots)
  set_tests_properties(web_${engine} PROPERTIES TIMEOUT 1500 RUN_SERIAL TRUE LABELS "web;slow")
endforeach()
