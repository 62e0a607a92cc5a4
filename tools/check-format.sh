#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it.
# Generated tables are left as their generators write them.
# With --fix, formats the files in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v -e '^runtime/core/deviceTable\.cpp$' -e '^runtime/core/caseFoldingTables\.cpp$' -e '^eeprom/qbayLayoutTables\.cpp$' -e '^experts/accessories/accessoryTable\.cpp$' -e '/generated/')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
clang-format --dry-run --Werror "${files[@]}"
