#!/usr/bin/env bash
# Installs the Debian 12 packages that building, playing and testing Zarvok need, if missing.
set -euo pipefail
packages=(g++ cmake make pkg-config libsdl2-dev libgtest-dev libbenchmark-dev xvfb xauth xdotool
          clang libclang-rt-14-dev libx11-dev zlib1g-dev python3)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
