#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Installs the Debian 12 packages that building, playing and testing Zarvok need, if missing.
set -euo pipefail
packages=(g++ cmake make pkg-config libsdl2-dev libgtest-dev libbenchmark-dev xvfb xauth xdotool
          clang libclang-rt-14-dev libx11-dev zlib1g-dev libasound2-dev python3
          # zarvok-export and its tests: FFmpeg's libraries, and its tools to read clips back
          libavformat-dev libavcodec-dev libavutil-dev libswscale-dev ffmpeg)
bash "$(dirname "$0")/install-missing.sh" "${packages[@]}"
