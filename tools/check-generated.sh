#!/usr/bin/env bash
# Regenerates every generated file into a temporary folder and fails when
# one differs from the committed file. With --write, regenerates in place.
# usage: tools/check-generated.sh [--write] DESIGN_DOCS_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
write=0
if [ "${1:-}" = "--write" ]; then
  write=1
  shift
fi
docs="${1:?usage: tools/check-generated.sh [--write] DESIGN_DOCS_FOLDER}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# Every design document; generators that read one document get the one whose
# heading carries the section they start from.
all=("$docs"/*.md)
holding() {
  local found
  found="$(grep -l -E "^#+ .*$1" "${all[@]}" | head -n 1)"
  [ -n "$found" ] || { echo "no design document holds \"$1\"" >&2; exit 1; }
  echo "$found"
}

python3 tools/gen-device-table.py "${all[@]}" >"$tmp/deviceTable.cpp"
python3 tools/gen-eeprom-layouts.py "$(holding "Module EEPROM image format")" >"$tmp/qbayLayoutTables.cpp"
python3 tools/gen-settings-defaults.py "$(holding "Runtime settings records: common frame")" >"$tmp/defaultStreams.inc"
python3 tools/gen-topographies.py "${all[@]}" >"$tmp/topographyData.cpp"
python3 tools/gen-accessory-table.py "$(holding "Accessory description table")" >"$tmp/accessoryTable.cpp"
python3 tools/gen-accessory-initializers.py "$(holding "Accessory channel range initializer classes")" >"$tmp/accessoryChannelInitializers.cpp"
python3 tools/gen-sensor-channel-initializers.py "$(holding "Sensor-channel initializers")" >"$tmp/sensorChannelInitializers.cpp"
python3 tools/gen-trigger-tables.py "${all[@]}" >"$tmp/triggerTables.h"
python3 tools/gen-channel-measurement-table.py "$(holding "AI terminal sub-expert")" >"$tmp/channelMeasurementTable.cpp"
python3 tools/gen-c8051-controls.py "$(holding "C8051 timebase resolver supervisor and C8051 controls")" >"$tmp/c8051Controls.h"
python3 tools/gen-c8051-counter-groups.py "$(holding "Counter attribute map and attribute groups")" >"$tmp/c8051CounterGroups.h"
python3 tools/gen-k403-tables.py "${all[@]}" >"$tmp/k403Tables.cpp"
python3 tools/gen-wiring-tables.py "$(holding "AI wiring sub-expert")" >"$tmp/wiringTables.cpp"
outputs=("$tmp/deviceTable.cpp:runtime/core/deviceTable.cpp"
  "$tmp/qbayLayoutTables.cpp:eeprom/qbayLayoutTables.cpp"
  "$tmp/defaultStreams.inc:tests/runtime/settings/defaultStreams.inc"
  "$tmp/topographyData.cpp:experts/routes/generated/topographyData.cpp"
  "$tmp/accessoryTable.cpp:experts/accessories/accessoryTable.cpp"
  "$tmp/accessoryChannelInitializers.cpp:initializers/generated/accessoryChannelInitializers.cpp"
  "$tmp/sensorChannelInitializers.cpp:initializers/generated/sensorChannelInitializers.cpp"
  "$tmp/triggerTables.h:experts/timing/generated/triggerTables.h"
  "$tmp/channelMeasurementTable.cpp:experts/ai/generated/channelMeasurementTable.cpp"
  "$tmp/c8051Controls.h:runtime/counter/generated/c8051Controls.h"
  "$tmp/c8051CounterGroups.h:experts/counter/generated/c8051CounterGroups.h"
  "$tmp/k403Tables.cpp:calibration/generated/k403Tables.cpp"
  "$tmp/wiringTables.cpp:experts/ai/generated/wiringTables.cpp"
)
# The hash generator writes its two files itself: check them in place.
if [ "$write" = 1 ]; then
  python3 tools/gen-attribute-hashes.py "${all[@]}"
elif ! python3 tools/gen-attribute-hashes.py --check "${all[@]}"; then
  echo "out of date: experts/framework/generated/attributeHashes.*" >&2
  hashes_stale=1
fi
if [ -f /usr/share/unicode/CaseFolding.txt ]; then
  python3 tools/genCaseFolding.py /usr/share/unicode/CaseFolding.txt "$tmp/caseFoldingTables.cpp"
  outputs+=("$tmp/caseFoldingTables.cpp:runtime/core/caseFoldingTables.cpp")
fi

status=${hashes_stale:-0}
# The initializers' generator checks its own files; the tests' expectations
# come from a second reader of the same tables.
if [ "$write" = 1 ]; then
  python3 tools/gen-initializers.py "${all[@]}"
else
  python3 tools/gen-initializers.py --check "${all[@]}" || status=1
fi
python3 tools/extract-initializer-expectations.py "${all[@]}" >"$tmp/initializerExpectations.json"
outputs+=("$tmp/initializerExpectations.json:tests/initializers/data/initializerExpectations.json")
python3 tools/extract-sensor-expectations.py "$(holding "Sensor-channel initializers")" >"$tmp/sensorExpectations.json"
outputs+=("$tmp/sensorExpectations.json:tests/initializers/data/sensorExpectations.json")

for pair in "${outputs[@]}"; do
  fresh="${pair%%:*}" committed="${pair#*:}"
  if [ "$write" = 1 ]; then
    cp "$fresh" "$committed"
  elif ! diff -q "$fresh" "$committed" >/dev/null; then
    echo "out of date: $committed" >&2
    status=1
  fi
done
exit $status
