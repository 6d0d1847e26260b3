#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Installs the Debian 12 packages that the web version and its browser test need, if missing.
# Node.js and npm are the machine's own when it has them, else Debian's.
set -euo pipefail
packages=(cmake make g++ emscripten chromium)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
bash "$(dirname "$0")/install-missing.sh" "${packages[@]}"
