#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Makes what is handed out of the last commit, in build-deb/: zarvok-<version>.tar.gz, the
# exact source (git archive), and from a copy of that source the Debian packages
# zarvok_<version>_<arch>.deb, zarvok-export_<version>_<arch>.deb,
# libretro-zarvok_<version>_<arch>.deb (the libretro core, for RetroArch) and
# zarvok-board_<version>_<arch>.deb (the scores server and its service). Installs the build
# dependencies first (apt-get; sudo when not root). Prints the names of the files made.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh package
out=$PWD/build-deb
rm -rf "$out"
mkdir -p "$out"
archive=$(bash scripts/source-archive.sh "$out")
version=$(basename "$archive" .tar.gz)
version=${version#zarvok-}
tar -xzf "$archive" -C "$out"
(cd "$out/zarvok-$version" && dpkg-checkbuilddeps 2>/dev/null) || {
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    (cd "$out/zarvok-$version" && DEBIAN_FRONTEND=noninteractive $sudo apt-get build-dep -y \
        --no-install-recommends ./)
}
(cd "$out/zarvok-$version" && dpkg-buildpackage -us -uc -b -j"$(nproc)") >"$out/build.log" 2>&1 || {
    tail -n 40 "$out/build.log" >&2
    exit 1
}
ls "$out"/zarvok-"$version".tar.gz "$out"/zarvok_"$version"_*.deb "$out"/zarvok-export_"$version"_*.deb \
    "$out"/libretro-zarvok_"$version"_*.deb "$out"/zarvok-board_"$version"_*.deb
