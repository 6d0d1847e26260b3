#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The executables' PE headers: zarvok.exe is a Windows (GUI) program, zarvok-console.exe a console
# one, and each imports only DLLs that Windows has itself (those of a fresh Wine prefix's
# system32): no C or C++ runtime, thread library or SDL of ours beside it.
#   pe.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/windows/wine.sh
source "$here/wine.sh"
wine_start
system32=$WINEPREFIX/drive_c/windows/system32
objdump=x86_64-w64-mingw32-objdump
for pair in zarvok.exe:"Windows GUI" zarvok-console.exe:"Windows CUI"; do
    exe=${pair%%:*} kind=${pair#*:}
    header=$($objdump -p "$windows/$exe")
    subsystem=$(sed -n 's/^Subsystem[[:space:]]*[0-9a-f]*[[:space:]]*(\(.*\))$/\1/p' <<<"$header")
    [ "$subsystem" = "$kind" ] || fail "$exe: subsystem '$subsystem', not '$kind'"
    mapfile -t dlls < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$header" | sort -fu)
    [ "${#dlls[@]}" -gt 0 ] || fail "$exe: no imports found"
    for dll in "${dlls[@]}"; do
        [ -n "$(find "$system32" -maxdepth 1 -iname "$dll" | head -n 1)" ] ||
            fail "$exe imports $dll, which Windows does not have"
    done
    echo "$exe: $kind subsystem; imports only Windows' own ${dlls[*]}"
done
