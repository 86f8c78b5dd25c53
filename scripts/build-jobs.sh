#!/usr/bin/env bash
# Prints how many compile or test jobs this machine runs at once without swapping: one per core, but
# no more than the memory available holds at 2 GiB a job (the largest compile peaks near 1.5 GiB).
# Usage: scripts/build-jobs.sh
set -euo pipefail
cores=$(nproc)
available_kib=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
by_memory=$((available_kib / (2 * 1024 * 1024)))
jobs=$((by_memory < cores ? by_memory : cores))
echo $((jobs < 1 ? 1 : jobs))
