#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The Debian packages as a player gets them: scripts/package.sh builds them, lintian passes them
# (warnings fail), apt-get installs the game's, /usr/games/zarvok starts for a normal user from a
# home of its own (the title shows, F12 lands in the pictures folder, Q gives the farewell and
# status 0), man zarvok renders, and apt-get purge leaves no file of the package behind; the
# libretro core's package installed too is found by Debian's RetroArch, and purged as cleanly;
# the board's package installed: its user, its files, its service unit passed by
# `systemd-analyze verify`, and its program started as the unit starts it (these machines run
# no systemd) serving the boards and taking a run, then purged as cleanly.
# Skipped, with a line that says why, without root or password-less sudo, or when a zarvok
# package is already installed (it would be replaced).
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif sudo -n true 2>/dev/null; then
    sudo="sudo -n"
else
    echo "package test skipped: it installs a package, which needs root or password-less sudo"
    exit 0
fi
for p in zarvok zarvok-export libretro-zarvok zarvok-board; do
    if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        echo "package test skipped: a $p package is installed already ($(dpkg-query -W -f='${Version}' "$p"))"
        exit 0
    fi
done

bash scripts/package.sh
lintian --fail-on error,warning build-deb/zarvok_*.deb build-deb/zarvok-export_*.deb \
    build-deb/libretro-zarvok_*.deb build-deb/zarvok-board_*.deb
echo "ok: lintian passes the packages"

work=$(mktemp -d)
chmod 755 "$work"
files="$work/files"
board=
cleanup() {
    [ -z "$board" ] || $sudo kill "$board" 2>/dev/null || true
    # Each on its own: apt-get purges nothing when it is named a package it no longer knows.
    for p in zarvok libretro-zarvok zarvok-board; do
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y "$p" >/dev/null 2>&1 || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    ./build-deb/zarvok_*.deb >/dev/null
dpkg -L zarvok | while read -r f; do [ -d "$f" ] || echo "$f"; done >"$files"
for f in /usr/games/zarvok /usr/lib/games/zarvok/zarvok /usr/share/games/zarvok/Data1.dat \
         /usr/share/applications/zarvok.desktop /usr/share/icons/hicolor/512x512/apps/zarvok.png \
         /usr/share/man/man6/zarvok.6.gz /usr/share/doc/zarvok/copyright; do
    grep -qx "$f" "$files" || { echo "FAIL: the package holds no $f"; exit 1; }
done
# ldd fails on the package's directories and text files: only what it says of the rest counts.
linked=$(dpkg -L zarvok | xargs -r ldd 2>/dev/null || true)
if grep -q libavcodec <<<"$linked"; then
    echo "FAIL: the game's package links FFmpeg's libraries"
    exit 1
fi

# A normal user: nobody, or whoever runs this through sudo; a home of its own.
home=$work/home
mkdir -p "$home/Pictures"
cp tests/packaging/package_play.sh "$work/"
if [ -z "$sudo" ]; then
    chown -R nobody:nogroup "$home"
    as_user=(runuser -u nobody --)
else
    as_user=()
fi
"${as_user[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/games HOME="$home" \
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$work/package_play.sh"

man_page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings zarvok 2>"$work/man.err" | col -b)
[ ! -s "$work/man.err" ] || { echo "FAIL: man zarvok: $(cat "$work/man.err")"; exit 1; }
grep -q '^ZARVOK(6)' <<<"$man_page" && grep -q 'turn the fort' <<<"$man_page" ||
    { echo "FAIL: man zarvok shows no page"; exit 1; }
echo "ok: man zarvok renders"

$sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y zarvok >/dev/null
left=$(while read -r f; do if [ -e "$f" ]; then echo "$f"; fi; done <"$files")
[ -z "$left" ] || { echo "FAIL: left behind by apt-get purge: $left"; exit 1; }
echo "ok: apt-get purge left no file of the package"

# The libretro core: where Debian's RetroArch looks, found there by it, and purged cleanly.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    ./build-deb/libretro-zarvok_*.deb >/dev/null
dpkg -L libretro-zarvok | while read -r f; do [ -d "$f" ] || echo "$f"; done >"$files"
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for f in "/usr/lib/$triplet/libretro/zarvok_libretro.so" /usr/share/libretro/info/zarvok_libretro.info \
         /usr/share/doc/libretro-zarvok/copyright; do
    grep -qx "$f" "$files" || { echo "FAIL: the core's package holds no $f"; exit 1; }
done
cp tests/packaging/package_retroarch.sh tests/libretro/retroarch_lib.sh "$work/"
"${as_user[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" \
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" dbus-run-session -- \
    bash "$work/package_retroarch.sh"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y libretro-zarvok >/dev/null
left=$(while read -r f; do if [ -e "$f" ]; then echo "$f"; fi; done <"$files")
[ -z "$left" ] || { echo "FAIL: left behind by apt-get purge: $left"; exit 1; }
echo "ok: apt-get purge left no file of the core's package"

# The board: its package installed, its files and its user, its unit verified by systemd's own
# checker, and its program started as the unit starts it, with the unit's user, working and
# state directory and umask (systemd would make the state directory; here it is made as systemd
# makes it), on a free port (--port 0 added to the unit's line, which wins over the file's).
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    ./build-deb/zarvok-board_*.deb >/dev/null
dpkg -L zarvok-board | while read -r f; do [ -d "$f" ] || echo "$f"; done >"$files"
unit=$(grep '/zarvok-board\.service$' "$files") || { echo "FAIL: the board's package has no service unit"; exit 1; }
for f in /usr/bin/zarvok-board /etc/zarvok-board/board.conf /usr/share/zarvok-board/Data1.dat \
         /usr/share/man/man1/zarvok-board.1.gz /usr/share/doc/zarvok-board/copyright; do
    grep -qx "$f" "$files" || { echo "FAIL: the board's package holds no $f"; exit 1; }
done
getent passwd zarvok-board >/dev/null || { echo "FAIL: no user zarvok-board"; exit 1; }
verified=$(systemd-analyze verify "$unit" 2>&1) && [ -z "$verified" ] ||
    { echo "FAIL: systemd-analyze verify $unit: $verified"; exit 1; }
echo "ok: the board's package: its files, its user, its unit verified"
setting() { sed -n "s/^$1=//p" "$unit" | tail -n 1; }
user=$(setting User) group=$(setting Group) dir=$(setting WorkingDirectory)
state=/var/lib/$(setting StateDirectory) mask=$(setting UMask)
read -r -a line <<<"$(setting ExecStart)"
$sudo install -d -m "$(setting StateDirectoryMode)" -o "$user" -g "$group" "$state"
: >"$work/board.out"
# (setpriv, as systemd, becomes the user and runs the program in its own process: it is the
# program that the test stops.)
$sudo setpriv --reuid="$user" --regid="$group" --init-groups -- env -i PATH=/usr/bin:/bin \
    bash -c 'umask "$1" && cd "$2" && shift 2 && exec "$@"' _ "$mask" "$dir" \
    "${line[@]}" --port 0 >"$work/board.out" 2>"$work/board.err" &
board=$!
port=
for _ in $(seq 100); do
    port=$(sed -n 's/.*http:\/\/127\.0\.0\.1:\([0-9]*\)\/.*/\1/p' "$work/board.out")
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { echo "FAIL: the board did not start: $(cat "$work/board.err")"; exit 1; }
url=http://127.0.0.1:$port
[ "$(curl -s "$url/api/health")" = '{"ok":true}' ] || { echo "FAIL: $url/api/health"; exit 1; }
# A run of the fuzz corpus, replayed by the board's workers with the package's data files.
HOME=$work/home zarvok-board submit fuzz/corpus/recording/a-game-with-screenshots --to "$url" \
    --name Packaged >"$work/submit.out" 2>&1 || { echo "FAIL: submit: $(cat "$work/submit.out")"; exit 1; }
curl -sf "$url/boards/average/all" | grep -q '<a href="/players/Packaged">Packaged</a>' ||
    { echo "FAIL: the run is not on the board's page"; exit 1; }
[ "$($sudo stat -c %U "$state/board.sqlite")" = "$user" ] ||
    { echo "FAIL: the database is not in $state, the user's"; exit 1; }
$sudo kill -TERM "$board"
wait "$board" || { echo "FAIL: the board did not stop cleanly: $(cat "$work/board.err")"; exit 1; }
board=
echo "ok: zarvok-board served as the unit starts it ($user, $state), and a run went on its board"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y zarvok-board >/dev/null
left=$(while read -r f; do if [ -e "$f" ]; then echo "$f"; fi; done <"$files")
[ -z "$left" ] || { echo "FAIL: left behind by apt-get purge: $left"; exit 1; }
[ ! -e "$state" ] || { echo "FAIL: apt-get purge left $state"; exit 1; }
echo "ok: apt-get purge left no file of the board's package"
