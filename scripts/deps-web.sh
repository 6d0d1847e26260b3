#!/usr/bin/env bash
# Installs the Debian 12 packages that the web version and its browser test need, if missing.
set -euo pipefail
packages=(cmake make g++ emscripten nodejs chromium)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A node from elsewhere (a newer nodejs package) is as good as Debian's.
if command -v node >/dev/null && command -v npm >/dev/null; then
    kept=()
    for p in "${missing[@]}"; do [ "$p" = nodejs ] || kept+=("$p"); done
    missing=("${kept[@]+"${kept[@]}"}")
elif ! printf '%s\n' "${missing[@]}" | grep -qx nodejs; then
    missing+=(npm)
fi
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
