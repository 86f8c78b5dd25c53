#!/usr/bin/env bash
# Builds the game if needed and plays it: with no arguments the level menu in a window when there is
# a display, otherwise a headless run in which the built-in player plays level_1 to its end and the
# summary line is printed (a menu has nothing for it to play). That demo keeps its saves and progress
# in a data folder of its own, build/demo-data, so the player's own folder never shows what the
# demo won. Arguments go to the game instead, e.g. ./play.sh --scene Sandbox --touch
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
# Configured once; after that the build itself re-runs CMake when a CMake file changed.
[[ -f build/release/build.ninja ]] || cmake --preset release >/dev/null
cmake --build --preset release --target brindlemoor -j "$(scripts/build-jobs.sh)"
if [[ $# -eq 0 && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    set -- --headless --autoplay --scene level_1 --data-dir build/demo-data
fi
exec build/release/brindlemoor "$@"
