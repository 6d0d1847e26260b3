#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# How much memory zarvok-export takes for a long still picture, and whether its progress moves:
# a recording of the title left alone for MINUTES (a real run of two seconds in a window under a
# virtual X server, its end marker moved MINUTES later) exported to .webm, its peak resident
# memory taken by /usr/bin/time, the progress bar's readings counted.
#   bash bench/export_memory.sh [MINUTES [BUILD_DIR]]   (default 60, build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60}
build=${2:-build-bench}
if [ "$build" = build-bench ]; then
    cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVOK_EXPORT=ON \
        -DZARVOK_TESTS=OFF >/dev/null
    cmake --build build-bench -j"$(nproc)" --target zarvok zarvok-export zarvok_data >/dev/null
fi
build=$(cd "$build" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$build"
xvfb-run -a bash -c '
    SDL_AUDIODRIVER=dummy ./zarvok --record "$1" >/dev/null 2>&1 &
    timeout 20 xdotool search --sync --name "^Zarvok$" >/dev/null
    sleep 2
    kill -TERM $!
    wait $! || true' - "$work/short.zrec"
python3 - "$work/short.zrec" "$work/long.zrec" "$minutes" <<'PY'
import struct, sys, zlib
def varint(b, i):
    v = s = 0
    while True:
        x = b[i]; i += 1; v |= (x & 0x7f) << s; s += 7
        if not x & 0x80: return v, i
def enc(v):
    out = bytearray()
    while v >= 0x80: out.append((v & 0x7f) | 0x80); v >>= 7
    return bytes(out + bytes([v]))
data = open(sys.argv[1], 'rb').read()
pos = 12 + struct.unpack_from('<H', data, 10)[0]
while pos < len(data):
    start, n = pos, struct.unpack_from('<I', data, pos)[0]
    pos += 8 + n
recs, i = data[start + 4:start + 4 + n], 0
while i < len(recs):
    last, kind = i, recs[i]
    _, i = varint(recs, i + 1); _, i = varint(recs, i)
    for _ in range({5: 2, 6: 2, 7: 1, 10: 1}.get(kind, 0)): _, i = varint(recs, i)
    i += kind in (1, 2, 3, 4, 5, 10)
body = recs[:last] + bytes([10, 1]) + enc(int(sys.argv[3]) * 60 * 10**6) + bytes([0, 0])
body = struct.pack('<I', len(body)) + body
open(sys.argv[2], 'wb').write(data[:start] + body + struct.pack('<I', zlib.crc32(body)))
PY
/usr/bin/time -f '%M %e' -o "$work/time" ./zarvok-export "$work/long.zrec" "$work/long.webm" \
    2>"$work/err" || true
read -r kb seconds <"$work/time"
readings=$(tr '\r' '\n' <"$work/err" | grep -c '%' || true)
echo "a still of $minutes minutes to .webm: peak $((kb / 1024)) MB resident, $seconds s," \
    "$readings progress readings; $(tr '\r' '\n' <"$work/err" | grep 'frames' || tail -n 1 "$work/err")"
