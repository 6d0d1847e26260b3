#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Prints the install prefix of a library cross-built for Windows from Debian's source package,
# building it first when it is not there yet: once per library version and compiler version, in
# ${XDG_CACHE_HOME:-$HOME/.cache}/zarvok/windows/<name>-<version>-<compiler version>/.
#   prefix.sh sdl2         SDL2 as static libraries (SDL2, and SDL2main: WinMain to main)
#   prefix.sh googletest   GoogleTest and GoogleMock as static libraries (the tests)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
toolchain=$(cd "$here/../../cmake" && pwd)/mingw-w64-x86_64.cmake
case "${1:-}" in
sdl2) package=libsdl2 version=2.26.5+dfsg-1
      options=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF) ;;
googletest) package=googletest version=1.12.1-0.2
            options=(-DBUILD_GMOCK=ON -DINSTALL_GTEST=ON) ;;
*) echo "usage: prefix.sh sdl2|googletest" >&2; exit 2 ;;
esac
# The compiler's version as Debian built it (its -dumpversion says only "12-posix").
compiler=$(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix 2>/dev/null) ||
    { echo "prefix.sh: no gcc-mingw-w64-x86-64-posix (bash scripts/deps.sh windows)" >&2; exit 1; }
cache=${XDG_CACHE_HOME:-$HOME/.cache}/zarvok/windows
prefix="$cache/$1-$version-mingw-gcc-$compiler"
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

echo "prefix.sh: building $1 $version for Windows (once; kept in $prefix)" >&2
mkdir -p "$cache"
work=$(mktemp -d "$cache/.work-$1.XXXXXX")
trap 'rm -rf "$work"' EXIT
source=$(bash "$here/debian-source.sh" "$package=$version" "$work")
# Without build paths in the objects: the same library from any work directory.
cmake -S "$source" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$work/prefix" \
    -DCMAKE_C_FLAGS="-ffile-prefix-map=$work=." -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$work=." \
    "${options[@]}" >&2
cmake --build "$work/build" -j"$(nproc)" >&2
cmake --install "$work/build" >&2
# What is linked in carries its licences into the zip (NOTICES.txt): Debian's account of them.
mkdir -p "$work/prefix/share/licenses"
cp "$source/debian/copyright" "$work/prefix/share/licenses/debian-copyright"
touch "$work/prefix/.complete"
rm -rf "$prefix"
mv "$work/prefix" "$prefix"
echo "$prefix"
