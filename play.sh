#!/usr/bin/env bash
# Builds the game if needed and plays it: with no arguments the level menu in a window when there is
# a display, otherwise a headless run in which the built-in player plays level_1 to its end and the
# summary line is printed (a menu has nothing for it to play). Arguments go to the game instead,
# e.g. ./play.sh --scene Sandbox --touch
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target brindlemoor
if [[ $# -eq 0 && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then set -- --headless --autoplay --scene level_1; fi
exec build/release/brindlemoor "$@"
