#!/usr/bin/env bash
# Builds the game if needed and plays it: a window when there is a display, otherwise a headless run
# that ends with the summary line. With no arguments it opens the Sandbox scene (until the menu
# exists); arguments go to the game instead, e.g. ./play.sh --scene level_1 --touch
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target brindlemoor
if [[ $# -eq 0 ]]; then set -- --scene Sandbox; fi
exec build/release/brindlemoor "$@"
