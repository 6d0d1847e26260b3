# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The machine layer: the core, its rooms, the operating system's services and the headless
# backend.
file(GLOB MACHINE_SOURCES CONFIGURE_DEPENDS src/machine/*.cpp src/machine/os/*.cpp src/machine/controls/*.cpp
     src/machine/core/*.cpp src/machine/recording/*.cpp src/machine/results/*.cpp
     src/machine/runs/*.cpp src/machine/picture/*.cpp src/machine/headless/*.cpp)
if(WIN32)
  file(GLOB MACHINE_OS_SOURCES CONFIGURE_DEPENDS src/machine/os/windows/*.cpp)
else()
  file(GLOB MACHINE_OS_SOURCES CONFIGURE_DEPENDS src/machine/os/posix/*.cpp)
endif()
list(APPEND MACHINE_SOURCES ${MACHINE_OS_SOURCES})
add_library(zarvok_machine STATIC ${MACHINE_SOURCES})
target_include_directories(zarvok_machine PUBLIC src)
target_compile_definitions(zarvok_machine PRIVATE ZARVOK_VERSION="${PROJECT_VERSION}")

# The game, and the one place that ties it to the machine (src/program/game.cpp).
file(GLOB GAME_SOURCES CONFIGURE_DEPENDS src/shell/*.cpp src/field/*.cpp src/screen/*.cpp
     src/input/*.cpp src/program/*.cpp)
list(REMOVE_ITEM GAME_SOURCES ${CMAKE_SOURCE_DIR}/src/program/main.cpp)
add_library(zarvok_game STATIC ${GAME_SOURCES})
target_link_libraries(zarvok_game PUBLIC zarvok_machine)
