# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The fuzz targets and the longest input each is given (-max_len), for fuzz/run.sh and
# bench/speed.sh.
# shellcheck shell=bash
fuzz_targets=(loaders program options recording page_input page_runs board_request unserialize
              controls)
# a whole picture; the longest seed; a long command line; the longest recording seed; 300 page
# events; a few runs of the longest recording seed; a request's fields and an upload's parts; a
# save state of half a minute of play; the lines of every game key at their longest, twice
declare -A fuzz_max_len=([loaders]=33000 [program]=9000 [options]=256 [recording]=24000
                         [page_input]=3900 [page_runs]=16000 [board_request]=4096
                         [unserialize]=6000 [controls]=4096)
