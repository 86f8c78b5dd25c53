#!/usr/bin/env bash
# Game seconds per CPU second of a headless autoplay run of each shipped level (docs/performance.md,
# "Frame cost"). Usage: scripts/frame-cost.sh [BINARY] [SECONDS] [SEED]; the binary defaults to the
# release build. Each run gets a fresh scratch data folder, so no save or preference is shared.
set -euo pipefail
bin=${1:-build/release/brindlemoor}
seconds=${2:-600}
seed=${3:-1}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '%-14s %12s %10s %10s  %s\n' level game_seconds cpu_seconds factor state
for level in level_1 level_2 level_3 level_endless; do
    rm -rf "$scratch/data"
    summary=$(/usr/bin/time -f 'cpu %U %S' -o "$scratch/time" "$bin" --headless --autoplay --scene "$level" \
        --seed "$seed" --seconds "$seconds" --data-dir "$scratch/data" 2>/dev/null | grep '^summary:')
    game=$(sed -n 's/.*game_seconds=\([0-9.]*\).*/\1/p' <<<"$summary")
    state=$(sed -n 's/.*state=\([0-9a-f]*\).*/\1/p' <<<"$summary")
    cpu=$(awk '/^cpu/ {print $2 + $3}' "$scratch/time")
    awk -v l="$level" -v g="$game" -v c="$cpu" -v s="$state" \
        'BEGIN {printf "%-14s %12.1f %10.2f %10.0f  %s\n", l, g, c, (c > 0 ? g / c : 0), s}'
done
