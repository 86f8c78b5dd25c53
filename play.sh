#!/usr/bin/env bash
# Builds the game if needed and plays it: a window when there is a display, otherwise a headless run
# that ends with the summary line. With no arguments the game opens its default scene (the one
# `brindlemoor` opens without --scene); arguments go to the game, e.g. ./play.sh --scene level_1 --touch
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target brindlemoor
exec build/release/brindlemoor "$@"
