#!/usr/bin/env bash
# Runs the whole test suite while every core is kept busy, then runs each test that failed again on
# its own with the machine idle, and reports the tests that pass alone but fail under load (they
# depend on how fast the machine is) apart from those that fail either way.
# Usage: scripts/check-under-load.sh [--preset asan|release|debug] [--hogs N] [ctest arguments...]
# The preset must be built already (./test.sh builds asan). Exits 0 when nothing failed under load.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=asan
hogs=$(nproc)
while [[ $# -gt 0 ]]; do
    case "$1" in
    --preset) preset=$2; shift 2 ;;
    --hogs) hogs=$2; shift 2 ;;
    *) break ;;
    esac
done
build="build/$preset"
[[ -d "$build" ]] || { echo "check-under-load: $build is not built; run ./test.sh --preset $preset first" >&2; exit 2; }

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=$(scripts/build-jobs.sh)

hog_pids=()
stop_hogs() {
    [[ ${#hog_pids[@]} -eq 0 ]] || kill "${hog_pids[@]}" 2>/dev/null || true
    wait "${hog_pids[@]}" 2>/dev/null || true
    hog_pids=()
}
trap stop_hogs EXIT
for ((i = 0; i < hogs; ++i)); do
    # A busy loop at normal priority on every core: the tests compete for the CPU as on a loaded CI machine.
    bash -c 'while :; do :; done' &
    hog_pids+=($!)
done

echo "check-under-load: the suite with $hogs busy loops beside it ($jobs tests at a time)"
failed_log="$build/Testing/Temporary/LastTestsFailed.log"
rm -f "$failed_log"
status=0
ctest --test-dir "$build" --timeout 300 -j "$jobs" "$@" >"$build/under-load.log" 2>&1 || status=$?
stop_hogs
tail -n 3 "$build/under-load.log"

if [[ $status -eq 0 ]]; then
    echo "check-under-load: every test passed under load"
    exit 0
fi
[[ -f "$failed_log" ]] || { echo "check-under-load: ctest failed without a list of failed tests; see $build/under-load.log" >&2; exit 1; }

# Lines of "number:name"; a test is run again alone by its number.
load_only=() always=()
while IFS=: read -r number name; do
    if ctest --test-dir "$build" --timeout 300 --no-tests=error -I "$number,$number" >/dev/null 2>&1; then
        load_only+=("$name")
    else
        always+=("$name")
    fi
done <"$failed_log"
for name in "${load_only[@]}"; do echo "FAILS ONLY UNDER LOAD: $name"; done
for name in "${always[@]}"; do echo "FAILS ALSO ALONE: $name"; done
echo "check-under-load: ${#load_only[@]} test(s) fail only under load, ${#always[@]} fail alone too; output in $build/under-load.log"
exit 1
