#!/usr/bin/env bash
# Fails, naming each file and line, when a source file differs from what .clang-format makes of it.
# Fix with: clang-format -i FILE
set -euo pipefail
cd "$(dirname "$0")/.."

folders=()
for d in src tests bench fuzz; do [[ -d "$d" ]] && folders+=("$d"); done
mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) | sort)
[[ ${#files[@]} -eq 0 ]] && exit 0
if ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "check-format: the files above are not formatted; run clang-format -i on them" >&2
    exit 1
fi
