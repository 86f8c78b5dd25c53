#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Usage: scripts/install-deps.sh [extra-package ...]
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
    nlohmann-json3-dev libglm-dev libspdlog-dev libfmt-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    clang-format python3
    libboost-graph-dev # benchmark baseline only; never linked into the game
    libnanoflann-dev   # k-d tree baseline of the range-query benchmark only
    fonts-dejavu-core
    xvfb # xvfb-run: the window tests (a recorded window session replayed headless) run without a display
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
