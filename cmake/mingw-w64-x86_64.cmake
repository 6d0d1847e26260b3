# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Cross-building for 64-bit Windows with Debian's MinGW-w64 compilers, the posix-thread ones
# (the win32-thread ones have no std::thread). scripts/build-windows.sh passes the install
# prefixes of the SDL2 (and GoogleTest) it built in ZARVOK_WINDOWS_PREFIXES.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZARVOK_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZARVOK_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZARVOK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZARVOK_MINGW}-windres)
set(CMAKE_AR ${ZARVOK_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${ZARVOK_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries, headers and CMake packages from the compiler's sysroot and from the prefixes
# named in ZARVOK_WINDOWS_PREFIXES (a list), never from the build machine's /usr. A prefix that
# is also a root is searched as it stands, not re-rooted under the sysroot.
set(CMAKE_FIND_ROOT_PATH /usr/${ZARVOK_MINGW} ${ZARVOK_WINDOWS_PREFIXES})
list(APPEND CMAKE_PREFIX_PATH ${ZARVOK_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
