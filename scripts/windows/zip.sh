#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Packs the cross-built programs into OUT_DIR/zarvok-<version>-windows-x64.zip, one folder
# zarvok-<version>/ holding zarvok.exe and zarvok-console.exe (without symbols and debug sections),
# the data files, and README.txt, COPYING.txt, NOTICES.txt (the licences of what is linked in)
# and SOURCE.txt in Windows' line ends. Every entry has the last commit's time and the same
# permissions, in a fixed order, so the same build gives the same zip. Prints the zip's path.
#   zip.sh BUILD_DIR SDL_PREFIX OUT_DIR
set -euo pipefail
build=$(cd "$1" && pwd) sdl=$2 out=$(cd "$3" && pwd)
cd "$(dirname "$0")/../.."
version=$(sed -n 's/^project(zarvok VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dir="$stage/zarvok-$version"
mkdir "$dir"

for program in zarvok zarvok-console; do
    x86_64-w64-mingw32-strip --strip-all -o "$dir/$program.exe" "$build/$program.exe"
done
cp "$build/Data1.dat" "$build/epic2.sbm" "$build/epic4.sbm" "$dir/"

# Texts for Notepad: CR LF line ends.
crlf() { sed 's/\r*$/\r/'; }
sed "s/@VERSION@/$version/g" packaging/windows/README.txt.in | crlf >"$dir/README.txt"
crlf <COPYING >"$dir/COPYING.txt"
sdl_version=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")/\1/p' "$sdl/lib/cmake/SDL2/SDL2ConfigVersion.cmake")
mingw_version=$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)
gcc_version=$(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix)
licence() {
    printf '\n\n==== %s ====\n\n' "$1"
    shift
    cat "$@"
}
{
    sed -e "s/@VERSION@/$version/g" -e "s/@SDL_VERSION@/$sdl_version/g" \
        -e "s/@MINGW_VERSION@/$mingw_version/g" -e "s/@GCC_VERSION@/$gcc_version/g" \
        packaging/windows/NOTICES.txt.in
    licence "1. SDL2 $sdl_version: its LICENSE.txt, then Debian's copyright file of libsdl2" \
        "$sdl/share/licenses/SDL2/LICENSE.txt" "$sdl/share/licenses/debian-copyright"
    licence "2. MinGW-w64 runtime and winpthreads: Debian's copyright file of mingw-w64" \
        /usr/share/doc/mingw-w64-x86-64-dev/copyright
    licence "3. GCC runtime libraries: Debian's copyright file of gcc-mingw-w64" \
        /usr/share/doc/gcc-mingw-w64-base/copyright
} | crlf >"$dir/NOTICES.txt"

commit=$(git rev-parse HEAD 2>/dev/null || echo "")
{
    echo "Zarvok $version for Windows: where its source is"
    echo
    echo "The exact source of this version is zarvok-$version.tar.gz, handed out beside this"
    echo "zip, wherever you found it (scripts/build-windows.sh makes both)."
    [ -z "$commit" ] || echo "It is commit $commit of Zarvok's git repository."
    echo "It builds this zip with: bash scripts/build-windows.sh"
    echo
    echo "The libraries linked in come from Debian 12's source packages libsdl2 ($sdl_version),"
    echo "mingw-w64 ($mingw_version) and gcc-mingw-w64 ($gcc_version)."
} | crlf >"$dir/SOURCE.txt"

# The same bytes for the same build: the commit's time (or a fixed one), no owners, fixed order.
epoch=$(git log -1 --format=%ct 2>/dev/null || echo 1767225600)
chmod 755 "$dir"
find "$dir" -type f -exec chmod 644 {} +
find "$dir" -exec touch -h -d "@$epoch" {} +
zip_path="$out/zarvok-$version-windows-x64.zip"
rm -f "$zip_path"
(cd "$stage" && find "zarvok-$version" | LC_ALL=C sort | TZ=UTC zip -q -X -9 -@ "$zip_path")
echo "$zip_path"
