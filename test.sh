#!/usr/bin/env bash
# Installs what is missing, checks that every source file is formatted, builds with AddressSanitizer
# and UndefinedBehaviorSanitizer, runs every test (the layering check among them) and prints how long
# it all took. Compiles and tests run as many at a time as the machine's cores and memory allow.
# Usage: ./test.sh [--preset release|debug|asan] [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")"
started=$SECONDS
report_time() { echo "test.sh: $((SECONDS - started)) s wall time"; }
trap report_time EXIT

preset=asan
if [[ "${1:-}" == "--preset" ]]; then preset=$2; shift 2; fi

scripts/install-deps.sh xvfb xauth
scripts/check-format.sh
jobs=$(scripts/build-jobs.sh)
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A test that hangs fails after five minutes instead of holding up the run.
ctest --test-dir "build/$preset" --output-on-failure --timeout 300 -j "$jobs" "$@"
