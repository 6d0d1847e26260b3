#!/usr/bin/env bash
# The web version's test: builds it (scripts/build-web.sh), installs the browser driver
# (playwright-core, from package-lock.json) and runs the end-to-end test in Debian's chromium
# through CTest of the web build. Screenshots are kept in build-web/e2e-shots.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/build-web.sh
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
rm -rf build-web/e2e-shots
ctest --test-dir build-web --output-on-failure
