#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Every C++ file of the tree is formatted as .clang-format says, by the clang-format CI has:
# Debian 12's, version 14 (another version formats some lines differently). The build
# directories (build*/, as .gitignore has them) are not the tree's.
#   format.sh SOURCE_DIR
set -euo pipefail
cd "$1"
format=clang-format-14
command -v "$format" >/dev/null || {
    echo "format: $format is missing (bash scripts/deps.sh test)"
    exit 1
}
mapfile -d '' files < <(find . \( -path './build*' -o -path ./.git \) -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' \) -printf '%P\0' | sort -z)
[ ${#files[@]} -gt 0 ] || { echo "format: no C++ file in $PWD"; exit 1; }
if said=$("$format" --dry-run -Werror "${files[@]}" 2>&1); then
    exit 0
fi
# clang-format names each place it would change, FILE:LINE:COLUMN: error: ...; one line a file.
unformatted=$(sed -n 's/^\([^ :]*\):[0-9]*:[0-9]*: error: .*\[-Wclang-format-violations\]$/\1/p' \
    <<<"$said" | uniq)
if [ -z "$unformatted" ]; then
    echo "format: $format failed:"
    echo "$said"
    exit 1
fi
while read -r file; do
    echo "format: $file is not formatted as .clang-format says ($format -i $file)"
done <<<"$unformatted"
exit 1
