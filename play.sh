#!/usr/bin/env bash
# Builds the game if needed and plays it: a window when there is a display, otherwise a headless run.
# Extra arguments go to the game, e.g. ./play.sh --scene level_1
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/brindlemoor "$@"
