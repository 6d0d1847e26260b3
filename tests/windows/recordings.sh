#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Every recording in the tree (fuzz/corpus/recording, fuzz/regressions/recording), the recordings
# the native tests left in build/ (if any), and damaged ones made from a good one, each played
# with --play FILE --headless by the native build (build/zarvok) and by the Windows build
# (build-windows/zarvok-console.exe under Wine), from the directory holding the data files: the
# same standard output (score, screenshots and frame checksums), the same standard error and the
# same exit status, line ends aside. One line per recording goes to TABLE: its status, score,
# last frame's checksum and screenshots in the native run, and whether Windows's run was the same.
#   recordings.sh TABLE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/windows/wine.sh
source "$here/wine.sh"
table=$1
wine_start
work=$(mktemp -d)
at_exit 'rm -rf "$work"'
mkdir "$work/game" "$work/recordings"
cp "$native"/Data1.dat "$native"/epic2.sbm "$native"/epic4.sbm "$work/game/"
cmp -s "$native/Data1.dat" "$windows/Data1.dat" || fail "the two builds' Data1.dat differ"

recordings=()
for file in "$root"/fuzz/corpus/recording/* "$root"/fuzz/regressions/recording/* \
    "$native"/e2e-recording/*.zrec; do
    [ -f "$file" ] || continue
    name=$(basename "$file")
    case "$file" in "$native"/*) name=e2e-$name ;; esac
    cp "$file" "$work/recordings/$name"
    recordings+=("$name")
done

# Damaged recordings, made from the one with screenshots as tests/e2e/bad_recordings.sh makes
# them from its own (FIFOs and devices are left to it: they are POSIX's).
good=$work/recordings/a-game-with-screenshots
[ -f "$good" ] || fail "no fuzz/corpus/recording/a-game-with-screenshots"
PYTHONPATH="$root/tests/e2e" python3 - "$good" "$work/recordings" <<'PY'
import sys
from zrec import chunk, enc, header_end, last_chunk
good = open(sys.argv[1], 'rb').read()
out = sys.argv[2] + '/bad-'
header = header_end(good)

def flip(name, where, value=None, mask=None):
    data = bytearray(good)
    data[where] = value if mask is None else data[where] ^ mask
    open(out + name, 'wb').write(data)

def end_after(name, calls, micros):
    start, recs, last = last_chunk(good)
    open(out + name, 'wb').write(good[:start] + chunk(recs[:last] + bytes([10]) + enc(calls) +
                                                      enc(micros) + bytes([0, 0])))

open(out + 'picture', 'wb').write(b'\x89PNG\r\n\x1a\n\0\0\0\rIHDR')
open(out + 'empty', 'wb').write(b'')
open(out + 'text', 'wb').write(b'ZVKREC notes\n')
open(out + 'text-crlf', 'wb').write(b'ZVKREC\r\nnotes\r\n')
open(out + 'cut-at-ctrl-z', 'wb').write(good[:good.index(b'\x1a', header)])
open(out + 'after', 'wb').write(good + b'\0')
flip('version', 8, 7)
flip('header', 14, mask=1)
flip('record', header + 6, mask=8)
flip('length', header + 1, mask=32)
end_after('week', 1, 8 * 86400 * 1000000)
end_after('calls', 1 << 57, 1000)
PY
mkdir "$work/recordings/bad-directory"
truncate -s 40M "$work/recordings/bad-huge"
for name in picture empty text text-crlf cut-at-ctrl-z after version header record length week \
    calls directory huge missing; do
    recordings+=("bad-$name")
done

# The data files changed under a good recording.
variants=(plain data1-longer epic4-missing)

# Plays $2 in the given build ($1: native or windows) with the data files as variant $3; what it
# wrote, CR bytes taken out, and its status go to $work/out.$1.
play() {
    rm -rf "$work/run" && cp -r "$work/game" "$work/run"
    case "$3" in
    data1-longer) printf x >>"$work/run/Data1.dat" ;;
    epic4-missing) rm "$work/run/epic4.sbm" ;;
    esac
    local status=0
    if [ "$1" = native ]; then
        (cd "$work/run" && timeout 120 "$native/zarvok" --play "../recordings/$2" --headless) \
            >"$work/stdout" 2>"$work/stderr" || status=$?
    else
        # The program reads the data files beside it: it goes where they are.
        cp "$windows/zarvok-console.exe" "$work/run/"
        (cd "$work/run" && timeout 120 wine ./zarvok-console.exe \
            --play "../recordings/$2" --headless) >"$work/stdout" 2>"$work/stderr" || status=$?
    fi
    {
        echo "status $status"
        echo "-- stdout"
        tr -d '\r' <"$work/stdout"
        echo "-- stderr"
        tr -d '\r' <"$work/stderr"
    } >"$work/out.$1"
}

failed=0
check() { # $1 recording, $2 variant
    play native "$1" "$2"
    play windows "$1" "$2"
    local label=$1
    [ "$2" = plain ] || label="$1 ($2)"
    local status score frame shots same=same
    status=$(head -n 1 "$work/out.native" | cut -d' ' -f2)
    score=$(sed -n 's/^score \([0-9]*\)$/\1/p' "$work/out.native")
    frame=$(sed -n 's/^frame \([0-9a-f]*\)$/\1/p' "$work/out.native")
    shots=$(grep -c '^screenshot .*: frame ' "$work/out.native" || true)
    if ! cmp -s "$work/out.native" "$work/out.windows"; then
        same=DIFFERENT
        failed=1
        echo "FAIL: $label: the builds differ:" >&2
        diff "$work/out.native" "$work/out.windows" | head -n 20 >&2 || true
    fi
    printf '%s|%s|%s|%s|%s|%s\n' "$label" "$status" "${score:--}" "${frame:--}" "$shots" "$same" \
        >>"$table"
    echo "$label: status $status, score ${score:--}, frame ${frame:--}, $shots screenshots: $same"
}
for r in "${recordings[@]}"; do
    check "$r" plain
done
for v in "${variants[@]:1}"; do
    check a-game-with-screenshots "$v"
done
exit "$failed"
