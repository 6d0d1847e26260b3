#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Bad recordings given to the real program: each is refused with one line on stderr naming the
# problem and the byte where it was found, status 2, no window (the display is taken away: a
# program that tried to open one would say so and end with 1) and nothing written. The good
# recording they are made from comes from a run in a window ended by SIGTERM: run this under an
# X server.
#   bad_recordings.sh GAME_DIR
set -euo pipefail
game=$(cd "$1" && pwd)/zarvok
work=$(mktemp -d)
logs=$(mktemp -d)
trap 'rm -rf "$work" "$logs"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
mkdir "$work/game"
cp "$1"/Data1.dat "$1"/epic2.sbm "$1"/epic4.sbm "$work/game/"
cd "$work/game"

SDL_AUDIODRIVER=dummy "$game" --record ../good.zrec >/dev/null 2>&1 &
pid=$!
timeout 30 xdotool search --sync --name '^Zarvok$' >/dev/null || fail "no window"
sleep 1
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 143 ] || fail "the recorded run ended with $status, not by SIGTERM"
"$game" --play ../good.zrec --headless >/dev/null || fail "the good recording does not play"
header=$((12 + $(od -An -tu2 -j10 -N2 ../good.zrec)))

# Copies the good recording with byte $2 set to $3 (decimal), or appends bytes with $2 = end.
derive() {
    python3 - ../good.zrec "$@" <<'PY'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
out, where, value = sys.argv[2], sys.argv[3], sys.argv[4]
if where == 'end':
    data += bytes([int(value)])
else:
    data[int(where)] = int(value) if value[0] != '^' else data[int(where)] ^ int(value[1:])
open(out, 'wb').write(data)
PY
}
printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR' >../picture.zrec
: >../empty.zrec
echo 'ZVKREC notes' >../text.zrec
derive ../version.zrec 8 7
derive ../header.zrec 14 ^1
derive ../record.zrec $((header + 6)) ^8
derive ../after.zrec end 0
mkdir ../directory.zrec
size=$(stat -c %s ../good.zrec)

cases=(
    "picture.zrec|not a Zarvok recording (byte 0)"
    "empty.zrec|not a Zarvok recording (byte 0)"
    "text.zrec|not a Zarvok recording (byte 6)"
    "version.zrec|recording format version 7, this program plays version 1 (byte 8)"
    "header.zrec|damaged header: wrong checksum (byte $((header - 4)))"
    "record.zrec|damaged record: wrong checksum (byte $header)"
    "after.zrec|damaged record: bytes after the end marker (byte $size)"
    "missing.zrec|cannot open it: No such file or directory (byte 0)"
    "directory.zrec|cannot read it: Is a directory (byte 0)"
    "good.zrec Data1.dat|Data1.dat differs from the one it was recorded with (byte $((13 + $(od -An -tu1 -j12 -N1 ../good.zrec))))"
    "good.zrec epic4.sbm|epic4.sbm is missing (byte $((13 + 26 + $(od -An -tu1 -j12 -N1 ../good.zrec))))"
)
for c in "${cases[@]}"; do
    file=${c%%|*}
    expected="zarvok: cannot play ../${file%% *}: ${c#*|}"
    cp -p Data1.dat ../Data1.keep
    cp -p epic4.sbm ../epic4.keep
    case "$file" in
    *Data1.dat) printf x >>Data1.dat ;;
    *epic4.sbm) rm epic4.sbm ;;
    esac
    before=$(ls -lA --time-style=full-iso . ..)
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$game" --play "../${file%% *}" >"$logs/out" \
        2>"$logs/err" || status=$?
    [ "$status" -eq 2 ] || fail "$file: status $status, not 2 ($(cat "$logs/err"))"
    [ "$(cat "$logs/err")" = "$expected" ] || fail "$file: said '$(cat "$logs/err")', not '$expected'"
    [ -s "$logs/out" ] && fail "$file: wrote on stdout"
    [ "$(ls -lA --time-style=full-iso . ..)" = "$before" ] ||
        fail "$file: something was written: $(diff <(echo "$before") <(ls -lA --time-style=full-iso . ..))"
    cp -p ../Data1.keep Data1.dat
    cp -p ../epic4.keep epic4.sbm
    echo "$file: $expected"
done
