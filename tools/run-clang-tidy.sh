#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over every C++ source of the module, the
# stand-ins, the tests and the benchmarks that a preset's compile database
# holds (first argument, default clang: clang-tidy reads clang's flags best).
# Any finding fails the run. Further arguments narrow it to those files.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-clang}"
shift || true
database="build/$preset/compile_commands.json"
[ -f "$database" ] || cmake --preset "$preset" >/dev/null
if [ $# -gt 0 ]; then
  files=("$@")
else
  # Sources of the tree only, not what CMake writes into the build folder.
  mapfile -t files < <(sed -n 's|^ *"file": "'"$PWD"'/\(.*\)",*$|\1|p' "$database" | grep -v '^build/' | sort -u)
fi
# Files whose long functions are being split elsewhere: measured once the
# split has landed; every other check runs on them already.
unsplit=()
measured=() waiting=()
for f in "${files[@]}"; do
  if printf '%s\n' "${unsplit[@]}" | grep -qxF "$f"; then waiting+=("$f"); else measured+=("$f"); fi
done
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
run() { xargs -r -P "${JOBS:-8}" -n 4 clang-tidy -p "build/$preset" --quiet --use-color=false "$@" >>"$log" 2>/dev/null; }
status=0
printf '%s\n' "${measured[@]}" | run || status=$?
printf '%s\n' "${waiting[@]}" | run --checks=-readability-function-size || status=$?
# A header seen by several sources reports each finding once.
awk '/^[^ ].*:[0-9]+:[0-9]+: (warning|error): / { keep = !seen[$0]++ }
     /^[0-9]+ (warnings?|errors?) / { keep = 0 }
     keep' "$log"
if [ "$status" -ne 0 ]; then
  echo "clang-tidy: findings in the ${#files[@]} files checked (above)" >&2
  exit 1
fi
echo "clang-tidy: ${#files[@]} files clean"
