#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Builds the web version and serves it at http://127.0.0.1:8000/ (another port: PORT=8080).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh
exec node web/serve.mjs build-web "${PORT:-8000}"
