#!/usr/bin/env bash
# Screenshots of the Hijri calendar, headless with a pinned clock, in Indonesian and
# English:  tests/calendar_scene/shots/take.sh [OUTDIR] [PROGRAM]
# Thursday 5 March 2026 is 16 Ramadan 1447.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../support/shots.sh"
shots_init calendar "$@"
for lang in id_ID en_US; do
  shots_run "$lang" 2026-03-05T10:00:00 0305 --script "$here/months.script"
  shots_run "$lang" 2026-03-19T10:00:00 0319 --script "$here/correction.script"
done
echo "Screenshots in $out"
