#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Writes zarvok-<version>.tar.gz, the exact source of the last commit (git archive), into the
# directory given, and prints its path. Everything handed out points to this file.
#   source-archive.sh DIR
set -euo pipefail
out=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(zarvok VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "source-archive.sh: no version in CMakeLists.txt" >&2; exit 1; }
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "source-archive.sh: note: uncommitted changes are not in it (the last commit is)" >&2
fi
git archive --format=tar.gz --prefix="zarvok-$version/" -o "$out/zarvok-$version.tar.gz" HEAD
echo "$out/zarvok-$version.tar.gz"
