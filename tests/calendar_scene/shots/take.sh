#!/usr/bin/env bash
# Screenshots of the Hijri calendar, headless with a pinned clock, in Indonesian and
# English:  tests/calendar_scene/shots/take.sh [OUTDIR] [PROGRAM]
# Thursday 5 March 2026 is 16 Ramadan 1447; the first start is placed in Jakarta by the
# desktop host and the embedded look-ups (no network).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../../../build/screenshots/calendar}"
program="${2:-$here/../../../build/velmira}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
run() {  # language, time, script, name
  local lang="$1" now="$2" script="$3" name="$4" data
  data="$(mktemp -d)"
  (cd "$data" && LANG="$lang.UTF-8" VELMIRA_LOCATION_POSITION="-6.175,106.827" \
    "$program" --headless --now "$now" --tz Asia/Jakarta --data-dir "$data" --script "$here/$script" >/dev/null 2>&1)
  for shot in "$data"/*.png; do mv "$shot" "$out/${lang%%_*}-$name-$(basename "$shot")"; done
  rm -rf "$data"
}
for lang in id_ID en_US; do
  run "$lang" 2026-03-05T10:00:00 months.script 0305
  run "$lang" 2026-03-19T10:00:00 correction.script 0319
done
echo "Screenshots in $out"
