# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# zarvok-export: a recording made into a video clip, through FFmpeg's libraries (a program of
# its own, so that the game does not depend on them).
if(ZARVOK_EXPORT)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale)
  file(GLOB EXPORT_SOURCES CONFIGURE_DEPENDS src/export/*.cpp)
  add_executable(zarvok-export ${EXPORT_SOURCES})
  target_link_libraries(zarvok-export PRIVATE zarvok_game PkgConfig::FFMPEG)
  add_dependencies(zarvok-export zarvok_data)
endif()
