#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Fetches one version of a Debian 12 source package and unpacks it, with an apt state of its
# own in WORKDIR (its own sources list, lists and cache): the system's apt configuration is
# neither read for sources nor changed. apt checks the index's signature against Debian's
# archive keyring and the files' hashes against the index; dpkg-source applies Debian's patches.
# Prints the unpacked source directory.
#   debian-source.sh PACKAGE=VERSION WORKDIR
set -euo pipefail
spec=$1 work=$2
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
work=$(cd "$work" && pwd)
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[ -r "$keyring" ] || { echo "debian-source.sh: no $keyring (bash scripts/deps.sh windows)" >&2; exit 1; }
echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main" >"$work/apt/sources.list"
options=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
         -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
         -o Acquire::Languages=none -q)
# apt downloads as its own user when it can: let it write where it downloads.
if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then
    chown _apt "$work/apt/lists/partial" "$work/src"
fi
apt-get "${options[@]}" update >&2
(cd "$work/src" && apt-get "${options[@]}" source --download-only "$spec" >&2)
package=${spec%%=*} version=${spec#*=}
dsc="$work/src/${package}_${version#*:}.dsc"
[ -f "$dsc" ] || { echo "debian-source.sh: apt fetched no $dsc" >&2; exit 1; }
rm -rf "$work/src/unpacked"
dpkg-source --no-copy -x "$dsc" "$work/src/unpacked" >&2
echo "$work/src/unpacked"
