#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over every C++ source of the module, the
# stand-ins, the tests and the benchmarks that the preset's compile database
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
  # Sources of the tree only (not those CMake generates in the build folder).
  mapfile -t files < <(python3 -c '
import json, os, sys
root = os.getcwd() + "/"
for entry in json.load(open(sys.argv[1])):
    path = os.path.join(entry["directory"], entry["file"])
    if path.startswith(root) and not path.startswith(root + "build/"):
        print(path[len(root):])
' "$database" | sort -u)
fi
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# Files whose long functions are being split elsewhere: measured once the
# split has landed; every other check runs on them already.
unsplit=(runtime/client/attributeReflector.cpp platform/gantu/src/simulatedRuntime.cpp)
measured=() waiting=()
for f in "${files[@]}"; do
  if printf '%s\n' "${unsplit[@]}" | grep -qxF "$f"; then waiting+=("$f"); else measured+=("$f"); fi
done
run() { xargs -r -P "${JOBS:-8}" -n 4 clang-tidy -p "build/$preset" --quiet --use-color=false "$@" >>"$log" 2>/dev/null; }
status=0
printf '%s\n' "${measured[@]}" | run || status=$?
printf '%s\n' "${waiting[@]}" | run --checks=-readability-function-size || status=$?
# A header seen by several sources reports each finding once.
python3 - "$log" <<'PY'
import re, sys
seen, keep = set(), False
for line in open(sys.argv[1], errors="replace"):
    if re.match(r"^\S.*:\d+:\d+: (warning|error): ", line):
        keep = line not in seen
        seen.add(line)
    elif re.match(r"^\d+ (warnings?|errors?) ", line):
        keep = False
    if keep:
        sys.stdout.write(line)
PY
if [ "$status" -ne 0 ]; then
  echo "clang-tidy: findings in ${#files[@]} files checked (see above)" >&2
  exit 1
fi
echo "clang-tidy: ${#files[@]} files clean"
