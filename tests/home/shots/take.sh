#!/usr/bin/env bash
# Screenshots of the home screen's states, headless with a pinned clock, in Indonesian
# and English:  tests/home/shots/take.sh [OUTDIR] [PROGRAM]
# The desktop host places the first start at a fixed position in Jakarta, answered by
# the embedded look-ups (no network); its compass points 20 degrees east of north.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../../../build/screenshots/home}"
program="${2:-$here/../../../build/velmira}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
run() {  # language, time, script (or "-" for the splash), name
  local lang="$1" now="$2" script="$3" name="$4" data
  data="$(mktemp -d)"
  local args=(--headless --now "$now" --tz Asia/Jakarta --data-dir "$data")
  if [ "$script" = "-" ] && [ "$name" = splash ]; then args+=(--seconds 1.6 --screenshot-at-end "$out/${lang%%_*}-$name.png")
  elif [ "$script" = "-" ]; then args+=(--seconds 11 --screenshot-at-end "$out/${lang%%_*}-$name.png")
  else args+=(--script "$here/$script"); fi
  (cd "$data" && LANG="$lang.UTF-8" VELMIRA_LOCATION_POSITION="-6.175,106.827" VELMIRA_COMPASS_HEADING=20 \
    "$program" "${args[@]}" >/dev/null 2>&1)
  if [ "$script" != "-" ]; then
    for shot in "$data"/*.png; do mv "$shot" "$out/${lang%%_*}-$name-$(basename "$shot")"; done
  fi
  rm -rf "$data"
}
for lang in id_ID en_US; do
  run "$lang" 2026-03-05T05:00:00 - splash
  run "$lang" 2026-03-05T10:00:00 lookup.script 1000
  run "$lang" 2026-03-05T10:00:00 schedule.script 1000
  run "$lang" 2026-03-05T21:00:00 schedule.script 2100
  run "$lang" 2026-03-05T10:00:00 settings-list.script 1000
  run "$lang" 2026-03-05T10:00:00 location.script 1000
  run "$lang" 2026-03-05T10:00:00 notifications.script 1000
  run "$lang" 2026-03-05T10:00:00 qibla.script 1000
  run "$lang" 2026-03-05T10:00:00 exit.script 1000
  run "$lang" 2026-03-05T10:00:00 method-keys.script 1000
  run "$lang" 2026-03-05T10:00:00 city-search.script 1000
  run "$lang" 2026-03-05T10:00:00 city-london.script 1000
  run "$lang" 2026-03-05T18:40:00 - isha
  run "$lang" 2026-03-20T10:00:00 - holiday
  run "$lang" 2026-03-19T10:00:00 - holiday-1
done
echo "Screenshots in $out"
