#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The cross-built unit tests under Wine: the game's and the machine layer's (zarvok_tests.exe,
# those that do not depend on POSIX by nature) and the operating system's services as Windows
# gives them (zarvok_windows_tests.exe). Each must pass whole.
#   unit_tests.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/windows/wine.sh
source "$here/wine.sh"
wine_start
log=$(mktemp)
at_exit 'rm -f "$log"'
for program in zarvok_tests zarvok_windows_tests; do
    status=0
    (cd "$windows" && wine "./$program.exe" --gtest_brief=1) >"$log" 2>&1 || status=$?
    tr -d '\r' <"$log" | grep -v '^\[ *OK *\]' | tail -n 40
    [ "$status" -eq 0 ] || fail "$program.exe under Wine: status $status"
    echo "$program.exe under Wine: $(tr -d '\r' <"$log" | grep -o '[0-9]* tests\? from [0-9]* test suites\? ran' | head -n 1), all passed"
done
