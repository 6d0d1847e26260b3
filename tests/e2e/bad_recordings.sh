#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Bad recordings given to the real program (and to zarvok-export when it was built): each is
# refused with one line on stderr naming the problem and the byte where it was found, status 2,
# no window (the display is taken away: a program that tried to open one would say so and end
# with 1) and nothing written; the endless and the huge ones under a memory limit. What --results
# proves of each, and of the good, cut and out-of-step ones and the fuzz targets' recordings,
# agrees with its headless playback. --record refuses every name where a file is, the same way.
# The good recording they are made from comes from a run in a window ended by SIGTERM: run this
# under an X server.
#   bad_recordings.sh GAME_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd) # zrec.py: a recording's bytes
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
bash "$here/game_window.sh" 30 >/dev/null || fail "no window"
sleep 1
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 143 ] || fail "the recorded run ended with $status, not by SIGTERM"
"$game" --play ../good.zrec --headless >/dev/null || fail "the good recording does not play"
header=$((12 + $(od -An -tu2 -j10 -N2 ../good.zrec)))

# Copies the good recording with byte $2 set to $3 (decimal), or appends bytes with $2 = end;
# with $2 = last, its end marker put $3 calls and $4 microseconds after the record before it;
# with $2 = commands, its header followed by screenshot commands up to $3 bytes.
derive() {
    PYTHONPATH="$here" python3 - ../good.zrec "$@" <<'PY'
import sys
from zrec import chunk, enc, header_end, last_chunk, varint
data = bytearray(open(sys.argv[1], 'rb').read())
out, where, value = sys.argv[2], sys.argv[3], sys.argv[4]
header = header_end(data)
if where == 'end':
    data += bytes([int(value)])
elif where == 'last':
    start, recs, last = last_chunk(data)
    data = data[:start] + chunk(recs[:last] + bytes([10]) + enc(int(value)) +
                                enc(int(sys.argv[5])) + bytes([0, 0]))
    print(start + 4 + last)  # where the end marker is
elif where == 'flood':
    # $3 screenshots recorded at the end marker's call, in a chunk of their own before it.
    start, recs, last = last_chunk(data)
    calls, j = varint(recs, last + 1)
    micros, j = varint(recs, j)
    data = data[:start] + (chunk(recs[:last]) if last else b'')
    data += chunk(bytes([8]) + enc(calls) + enc(micros) + bytes([8, 0, 0]) * (int(value) - 1) +
                  bytes([10, 0, 0]) + recs[j:])
elif where == 'commands':
    # A screenshot at call 1000000, then more at the same call: read whole, then out of step.
    data = data[:header] + chunk(bytes([8]) + enc(1000000) + bytes([0]))
    more = chunk(bytes([8, 0, 0]) * 1400)
    data += more * ((int(value) - len(data)) // len(more))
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
derive ../length.zrec $((header + 1)) ^32
endat=$(derive ../week.zrec last 1 $((8 * 86400 * 1000000)))
derive ../calls.zrec last $((1 << 57)) 1000 >/dev/null
mkdir ../directory.zrec
mkfifo ../fifo.zrec
size=$(stat -c %s ../good.zrec)
head -c "$header" ../good.zrec >../huge.zrec
truncate -s 8G ../huge.zrec
truncate -s 1G ../zeros.zrec

# What --results --json proves of FILE agrees with its headless playback, its state STATE.
agreed() {
    env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 python3 "$here/results_agree.py" "$game" "$1" \
        "$2" >/dev/null || fail "--results and --play --headless of $1 disagree"
}

cases=(
    "picture.zrec|not a Zarvok recording (byte 0)"
    "empty.zrec|not a Zarvok recording (byte 0)"
    "text.zrec|not a Zarvok recording (byte 6)"
    "version.zrec|recording format version 7, this program plays version 1 (byte 8)"
    "header.zrec|damaged header: wrong checksum (byte $((header - 4)))"
    "record.zrec|damaged record: wrong checksum (byte $header)"
    "after.zrec|damaged record: bytes after the end marker (byte $size)"
    "length.zrec|damaged record: bad chunk length (byte $header)"
    "week.zrec|damaged record (byte $endat)"
    "calls.zrec|damaged record (byte $endat)"
    "fifo.zrec|cannot read it: a FIFO, not a file (byte 0)"
    "huge.zrec|too long for a recording (8589934592 bytes, at most 33554432) (byte 33554432)"
    "zeros.zrec|not a Zarvok recording (byte 0)"
    "missing.zrec|cannot open it: No such file or directory (byte 0)"
    "directory.zrec|cannot read it: a directory, not a file (byte 0)"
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
    env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$game" --play "../${file%% *}" >"$logs/out" \
        2>"$logs/err" || status=$?
    [ "$status" -eq 2 ] || fail "$file: status $status, not 2 ($(cat "$logs/err"))"
    [ "$(cat "$logs/err")" = "$expected" ] || fail "$file: said '$(cat "$logs/err")', not '$expected'"
    [ -s "$logs/out" ] && fail "$file: wrote on stdout"
    [ "$(ls -lA --time-style=full-iso . ..)" = "$before" ] ||
        fail "$file: something was written: $(diff <(echo "$before") <(ls -lA --time-style=full-iso . ..))"
    # What it proves: nothing, said the same way, with the state and the byte for programs.
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$game" --results "../${file%% *}" --json \
        >"$logs/out" 2>"$logs/err" || status=$?
    [ "$status" -eq 2 ] || fail "--results $file: status $status, not 2 ($(cat "$logs/err"))"
    [ "$(cat "$logs/err")" = "$expected" ] || fail "--results $file: said '$(cat "$logs/err")'"
    state=$(python3 -c 'import json, sys; r = json.load(sys.stdin); assert not r["games"]
print(r["recording"]["state"], r["recording"]["byte"])' <"$logs/out") ||
        fail "--results $file: $(cat "$logs/out")"
    byte=${expected##*(byte }
    case "$file" in
    good.zrec*) [ "$state" = "other data files ${byte%)}" ] ;;
    *) [ "$state" = "damaged ${byte%)}" ] ;;
    esac || fail "--results $file: $state"
    # And the headless playback's status agrees.
    case "$file" in
    good.zrec*) agreed "../${file%% *}" "other data files" ;;
    *) agreed "../${file%% *}" damaged ;;
    esac
    cp -p ../Data1.keep Data1.dat
    cp -p ../epic4.keep epic4.sbm
    echo "$file: $expected; --results: $state"
done

# Under a memory limit: an endless device, a huge file and a file of zeros are refused (status 2,
# read no further than their header), a valid recording just under the longest a recording may be
# is read whole and played until it goes out of step (status 3); none is a crash.
# (AddressSanitizer reserves terabytes of address space: in the sanitizer build the files are
# given without the limit.)
derive ../commands.zrec commands $((32 * 1024 * 1024 - 4096))
export=$(dirname "$game")/zarvok-export
limit=400000
# grep reads all of ldd's output: with -q it could stop early and ldd die of SIGPIPE.
ldd "$game" | grep libasan >/dev/null && limit=unlimited
for file in /dev/zero ../huge.zrec ../zeros.zrec ../commands.zrec; do
    expected=2
    [ "$file" = ../commands.zrec ] && expected=3
    for program in "$game --play $file --headless" "$game --results $file --json" \
        "$export $file ../clip.webm"; do
        [ -x "${program%% *}" ] || continue
        status=0
        (ulimit -v $limit && exec timeout 60 $program) >"$logs/out" 2>"$logs/err" || status=$?
        [ "$status" -eq "$expected" ] ||
            fail "$program under $limit KB: status $status, not $expected ($(tail -c 300 "$logs/err"))"
        [ "$status" -eq 2 ] && [ -e ../clip.webm ] && fail "$program: a clip was made"
        ls -A .. | grep -q '\.part$' && fail "$program: a part of a clip was left"
        rm -f ../clip.webm
        echo "$program under $limit KB: status $status: $(head -n 1 "$logs/err")"
    done
done

# What each recording that plays proves agrees with its headless playback: the good one, one cut
# short (its end marker's chunk cut off, as a program killed outright leaves it), the one that
# goes out of step, and every recording of the fuzz targets' corpus and regressions.
head -c $((size - 2)) ../good.zrec >../cut.zrec
fuzz=$here/../../fuzz
for c in "../good.zrec|whole" "../cut.zrec|cut" "../commands.zrec|out of step" \
    "$fuzz/corpus/recording/a-game-with-screenshots|whole" \
    "$fuzz/corpus/recording/ended-by-sigterm|whole" \
    "$fuzz/corpus/recording/killed-outright|cut" \
    "$fuzz/corpus/recording/damaged-record|damaged" \
    "$fuzz/regressions/recording/an-end-2-to-the-57-calls-later|damaged" \
    "$fuzz/regressions/recording/an-end-2-to-the-58-microseconds-later|damaged" \
    "$fuzz/regressions/recording/an-end-8-days-and-2-to-the-44-calls-later|damaged"; do
    agreed "${c%%|*}" "${c#*|}"
    echo "--results of $(basename "${c%%|*}"): ${c#*|}, as its headless playback"
done
[ "$(ls "$fuzz/corpus/recording" "$fuzz/regressions/recording" | grep -cv -e '^$' -e ':$')" -eq 7 ] ||
    fail "a recording of fuzz/ is not in the list above"

# --record makes its file only where no file is: a data file, an earlier recording, a device or
# the terminal is refused before any window, and left as it was.
sum() { md5sum Data1.dat ../good.zrec; }
kept=$(sum)
for target in Data1.dat ../good.zrec /dev/null /dev/stdout; do
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$game" --record "$target" >"$logs/out" \
        2>"$logs/err" || status=$?
    expected="zarvok: cannot record to $target: a file of that name is there already (a recording is never written over one: name a new file)"
    [ "$status" -eq 2 ] || fail "--record $target: status $status, not 2 ($(cat "$logs/err"))"
    [ "$(cat "$logs/err")" = "$expected" ] || fail "--record $target: said '$(cat "$logs/err")'"
    [ -s "$logs/out" ] && fail "--record $target: wrote on stdout"
    echo "--record $target: refused"
done
[ "$(sum)" = "$kept" ] || fail "--record changed a file"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --record $'new\e[2J/r.zrec' 2>"$logs/err" || status=$?
[ "$status" -eq 2 ] && [ "$(cat "$logs/err")" = \
    'zarvok: cannot record to new\x1B[2J/r.zrec: No such file or directory' ] ||
    fail "a name with an escape: status $status, said '$(cat -v "$logs/err")'"
echo "a name with an escape: refused, escaped in its message"

# A recording that cannot be written (a file-size limit of nothing stands for a full disk): the
# game plays on to its end, says at once that writing failed and at the end where the recording
# stops, and ends with status 1.
# (Its output goes through pipes: the limit would hold for files it writes to as well.)
(ulimit -f 0 && exec "$game" --record ../full.zrec) > >(cat >"$logs/out") 2> >(cat >"$logs/err") &
pid=$!
window=$(bash "$here/game_window.sh" 30) || fail "no window"
xdotool windowfocus --sync "$window"
sleep 2 && xdotool key x && sleep 3 && xdotool key q
status=0
timeout 30 tail --pid="$pid" -f /dev/null || fail "the run with a full disk did not end"
wait "$pid" || status=$?
sleep 0.5 # the pipes' readers
[ "$status" -eq 1 ] || fail "a full disk: status $status, not 1 ($(cat "$logs/err"))"
[ "$(head -n 1 "$logs/err")" = "zarvok: cannot write the recording ../full.zrec: File too large" ] ||
    fail "a full disk: first said '$(head -n 1 "$logs/err")'"
[ "$(tail -n 1 "$logs/err")" = \
    "zarvok: the recording is incomplete: it stops 0.00 s into the run, after byte 0" ] ||
    fail "a full disk: at the end said '$(tail -n 1 "$logs/err")'"
grep -q 'Where walls are only as strong' "$logs/out" || fail "a full disk: the game did not play on"
echo "a full disk: played on, said where the recording stops, status 1"

# A recording of 1200 screenshots at one moment: a playback in a window writes none of them, and
# with --screenshots one for each picture shown while they play: one, or a few where a busy
# machine (a sanitizer build beside other builds) shows another picture meanwhile; never a
# directory full.
derive ../flood.zrec flood 1200
"$game" --play ../flood.zrec --headless | grep -c '^screenshot ' | grep -qx 1200 ||
    fail "the flood does not hold 1200 screenshots"
for option in "" --screenshots; do
    rm -rf ../shots && mkdir ../shots
    status=0
    ZARVOK_SCREENSHOT_DIR=../shots timeout 30 "$game" --play ../flood.zrec $option \
        >/dev/null 2>"$logs/err" || status=$?
    [ "$status" -eq 0 ] || fail "the flood ${option:-alone}: status $status ($(cat "$logs/err"))"
    count=$(ls ../shots | wc -l)
    if [ -n "$option" ]; then
        [ "$count" -ge 1 ] && [ "$count" -le 10 ]
    else
        [ "$count" -eq 0 ]
    fi || fail "the flood ${option:-alone}: $count screenshots"
    echo "1200 recorded screenshots played ${option:-without --screenshots}: $count written"
done
