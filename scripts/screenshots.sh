#!/usr/bin/env bash
# Regenerates the pictures under docs/ from the running game: builds the release binary if needed,
# then takes each shot headless with --screenshot (taps through --input scripts where a screen has
# to be opened), each run in a scratch data folder of its own so no stored progress or setting
# shows. Usage: scripts/screenshots.sh   (BUILD_JOBS=N limits the compile jobs)
#   docs/menu.png         the level menu
#   docs/level_1.png      level_1 in play, the built-in player at work: HUD with the wave preview
#   docs/tower_panel.png  a cannon's panel with its numbers
#   docs/game_over.png    the end-of-level screen of level_1 won by the built-in player, with its statistics
#   docs/settings.png     the settings screen opened from pause, at interface size 1.5x
set -euo pipefail
cd "$(dirname "$0")/.."

[[ -f build/release/build.ninja ]] || cmake --preset release >/dev/null
cmake --build --preset release --target brindlemoor -j "${BUILD_JOBS:-$(scripts/build-jobs.sh)}"
game=build/release/brindlemoor

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shot NAME ARGS...: one headless run writing docs/NAME.png
shot() {
    local name=$1
    shift
    local data="$work/data-$name"
    mkdir -p "$data"
    "$game" --headless --data-dir "$data" --screenshot "docs/$name.png" "$@" >"$work/$name.log"
    tail -n 1 "$work/$name.log"
}

# Input scripts: taps in pixels of the 1366 x 768 screen, origin top-left.
cat >"$work/tower_panel.txt" <<'TAPS'
# the crossing platform, the first build button (the mouse acts on the first tap), then the cannon
frame 10 tap 700 330
frame 20 tap 238 720
frame 200 tap 700 330
TAPS
cat >"$work/settings.txt" <<'TAPS'
# pause, its Settings button, then 1.5x
frame 10 tap 1318 44
frame 40 tap 683 533
frame 70 tap 894 228
TAPS

shot menu --scene Menu --shot-at-frame 30
shot level_1 --scene level_1 --autoplay --seed 3 --seconds 45
shot tower_panel --scene level_1 --input "$work/tower_panel.txt" --shot-at-frame 240
# nothing built: the creeps get through and the level is lost; the shot is the run's last frame
shot game_over --scene level_1 --autoplay --seconds 240
shot settings --scene level_1 --input "$work/settings.txt" --shot-at-frame 110
