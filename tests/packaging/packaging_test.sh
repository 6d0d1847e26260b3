#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# What is handed out with the program agrees with it and passes its format's checker: the
# version of project() in CMakeLists.txt is the one of debian/changelog, of the AppStream
# release and of the manual pages, all of one date; the manual pages render without a warning,
# the metadata validates (appstreamcli fails on warnings too), and so does the desktop entry.
#   packaging_test.sh SOURCE_DIR VERSION
set -uo pipefail
src=$1 version=$2
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

changelog=$(head -n 1 "$src/debian/changelog")
[[ "$changelog" == "zarvok ($version) "* ]] || fail "debian/changelog is at \"$changelog\", not $version"
changelog_date=$(date -u -d "$(sed -n 's/^ -- .*>  //p' "$src/debian/changelog" | head -n 1)" +%F)

release=$(grep -o '<release [^>]*>' "$src/packaging/zarvok.metainfo.xml" | head -n 1)
[[ "$release" == *"version=\"$version\""* ]] || fail "the AppStream release is $release, not $version"
[[ "$release" == *"date=\"$changelog_date\""* ]] ||
    fail "the AppStream release is not dated $changelog_date (debian/changelog): $release"

for page in zarvok.6 zarvok-export.1 zarvok-board.1; do
    th=$(grep '^\.TH ' "$src/packaging/$page")
    [[ "$th" == *"\"Zarvok $version\""* ]] || fail "$page is of another version: $th"
    [[ "$th" == *" $changelog_date "* ]] || fail "$page is not dated $changelog_date: $th"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$src/packaging/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
done

appstreamcli validate --no-net "$src/packaging/zarvok.metainfo.xml" >"${TMPDIR:-/tmp}/as.$$" 2>&1 ||
    fail "appstreamcli: $(cat "${TMPDIR:-/tmp}/as.$$")"
rm -f "${TMPDIR:-/tmp}/as.$$"
desktop=$(desktop-file-validate "$src/packaging/zarvok.desktop" 2>&1) && [ -z "$desktop" ] ||
    fail "desktop-file-validate: $desktop"

[ "$failed" -eq 0 ] && echo "ok: version $version of $changelog_date everywhere; man, AppStream and desktop entry clean"
exit "$failed"
