#!/usr/bin/env bash
# Fuzzes one loader with libFuzzer for a while, starting from its corpus in tests/fuzz-corpus/.
# Usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
#   TARGET: scene, template, prefs, save, db-AbilityDB, db-CreepDB, db-DamageTableDB, db-EffectDB,
#           db-PerkDB, db-RscDB, db-TowerDB
# New inputs go to build/clang/fuzz-corpus/TARGET (the checked-in corpus is only read); a crash leaves
# its input in build/clang/fuzz-crashes/ - copy it into tests/fuzz-corpus/TARGET/ with the fix.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 2 ]]; then
    sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
target=$1 seconds=$2
shift 2
if [[ ! -d "tests/fuzz-corpus/$target" ]]; then
    echo "fuzz.sh: no target '$target' (no folder tests/fuzz-corpus/$target)" >&2
    exit 2
fi

scripts/install-deps.sh clang-14 libclang-rt-14-dev
cmake --preset clang >/dev/null
cmake --build --preset clang --target "fuzz-$target"

work=build/clang/fuzz-corpus/$target
crashes=build/clang/fuzz-crashes
mkdir -p "$work" "$crashes"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"build/clang/fuzz/fuzz-$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -dict=fuzz/json.dict -artifact_prefix="$crashes/$target-" "$@" "$work" "tests/fuzz-corpus/$target"
