#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Runs a test program with ZARVOK_BOARD_TEST_FULL_FOLDER naming a file system of 1 MiB: a tmpfs
# mounted in a mount namespace of this script's own (a user namespace too when not run as
# root), so that nothing outside sees it and it goes when the test ends.
#   full_folder.sh PROGRAM [ARGS...]
set -euo pipefail
if [ "${1:-}" = --inside ]; then
    shift
    dir=$(mktemp -d /tmp/zarvok-full.XXXXXX)
    mount -t tmpfs -o size=1m,mode=0700 zarvok-full "$dir"
    status=0
    ZARVOK_BOARD_TEST_FULL_FOLDER=$dir "$@" || status=$?
    umount "$dir"
    rmdir "$dir"
    exit "$status"
fi
if [ "$(id -u)" = 0 ]; then
    exec unshare --mount --propagation private bash "$0" --inside "$@"
fi
exec unshare --user --map-root-user --mount --propagation private bash "$0" --inside "$@"
