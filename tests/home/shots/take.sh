#!/usr/bin/env bash
# Screenshots of the home screen's states, headless with a pinned clock, in Indonesian
# and English:  tests/home/shots/take.sh [OUTDIR] [PROGRAM]
# The desktop host places the first start at a fixed position in Jakarta, answered by
# the embedded look-ups (no network); its compass points 20 degrees east of north.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../support/shots.sh"
shots_init home "$@"
run() {  # language, time, script (or "-" for the splash), name
  if [ "$3" = "-" ] && [ "$4" = splash ]; then shots_run "$1" "$2" "" --seconds 1.6 --screenshot-at-end "$4.png"
  elif [ "$3" = "-" ]; then shots_run "$1" "$2" "" --seconds 11 --screenshot-at-end "$4.png"
  else shots_run "$1" "$2" "$4" --script "$here/$3"; fi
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
  run "$lang" 2026-03-05T10:00:00 sound-list.script 1000
  run "$lang" 2026-03-05T18:40:00 - isha
  run "$lang" 2026-03-20T10:00:00 - holiday
  run "$lang" 2026-03-19T10:00:00 - holiday-1
done
echo "Screenshots in $out"
