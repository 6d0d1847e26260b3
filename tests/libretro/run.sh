#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The libretro core beyond the native build's own tests (CTest runs the test frontend there): the
# arm64 core (scripts/libretro/build-arm64.sh) under qemu-aarch64 and the Windows core
# (build-windows/, from scripts/build-windows.sh, made here when missing) under Wine, each with
# the test frontend built beside it: its checks (under Wine all but the wrong calls and the
# damaged states, which would take a minute of Wine to tell what the other builds tell), and the
# checksums of a fixed session, which must be the x86-64 core's; then the native core in Debian's
# RetroArch (retroarch.sh, and its best runs: retroarch_best.sh). Needs the
# native build in build/ configured with ZARVOK_LIBRETRO=ON (test.sh's); its screenshots stay in
# build/libretro-retroarch and build/libretro-retroarch-best.
#   bash tests/libretro/run.sh
set -euo pipefail
if [ -z "${DISPLAY_FOR_WINE:-}" ]; then
    DISPLAY_FOR_WINE=1 exec bash "$(dirname "$0")/../e2e/x_server.sh" bash "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/windows/wine.sh
source "$here/../windows/wine.sh"
cd "$root"
bash scripts/deps.sh libretro
began=$EPOCHREALTIME
grep -q '^ZARVOK_LIBRETRO:BOOL=ON' build/CMakeCache.txt 2>/dev/null ||
    fail "build/ is not configured with -DZARVOK_LIBRETRO=ON"
cmake --build build -j"$(nproc)" --target zarvok_libretro zarvok_libretro_frontend >/dev/null
reference=$(cd build && ./zarvok_libretro_frontend ./zarvok_libretro.so checksums | grep -v '^ok')

echo "== arm64 core under qemu-aarch64"
bash scripts/libretro/build-arm64.sh >/dev/null
arm64=(qemu-aarch64 -L /usr/aarch64-linux-gnu ./zarvok_libretro_frontend ./zarvok_libretro.so)
mkdir -p build-arm64/scratch
(cd build-arm64 && "${arm64[@]}" --scratch scratch) || fail "the test frontend's checks on arm64"
sums=$(cd build-arm64 && "${arm64[@]}" checksums | grep -v '^ok')
[ "$sums" = "$reference" ] || fail "arm64's checksums differ from x86-64's: $sums / $reference"
echo "ok: the same checksums as the x86-64 core"
glibc=$(aarch64-linux-gnu-objdump -T build-arm64/zarvok_libretro.so | grep -o 'GLIBC_[0-9.]*' |
    sort -uV | tail -n 1)
echo "ok: the arm64 core asks for glibc ${glibc#GLIBC_} at least"

echo "== Windows core under Wine"
if grep -q '^ZARVOK_LIBRETRO:BOOL=ON' "$windows/CMakeCache.txt" 2>/dev/null; then
    cmake --build "$windows" -j"$(nproc)" --target zarvok_libretro zarvok_libretro_frontend >/dev/null
else
    bash scripts/build-windows.sh >/dev/null
fi
# (a prefix of its own: test.sh runs this beside the Windows build's tests)
ZARVOK_WINE_PREFIX=$windows/wine-prefix-libretro wine_start
mkdir -p "$windows/libretro-scratch"
(cd "$windows" && wine ./zarvok_libretro_frontend.exe zarvok_libretro.dll headless states \
    recordings best keyboard-thread data-files retroarch-environment retroarch-keys \
    --scratch libretro-scratch) || fail "the test frontend's checks on Windows"
sums=$(cd "$windows" && wine ./zarvok_libretro_frontend.exe zarvok_libretro.dll checksums |
    tr -d '\r' | grep -v '^ok')
[ "$sums" = "$reference" ] || fail "Windows's checksums differ from x86-64's: $sums / $reference"
echo "ok: the same checksums as the x86-64 core"

echo "== RetroArch"
ZARVOK_RETROARCH_DISPLAY=1 dbus-run-session -- bash "$here/retroarch.sh" build \
    "$root/build/libretro-retroarch" || fail "RetroArch"
ZARVOK_RETROARCH_DISPLAY=1 dbus-run-session -- bash "$here/retroarch_best.sh" build \
    "$root/build/libretro-retroarch-best" || fail "RetroArch: the best runs"

echo "tests/libretro: $(python3 -c "print(round($EPOCHREALTIME - $began))") s"
echo "all libretro core tests passed"
