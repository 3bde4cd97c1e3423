#!/usr/bin/env bash
# Screenshots of the tasbih counter, headless with a pinned clock, in Indonesian and
# English:  tests/tasbih/shots/take.sh [OUTDIR] [PROGRAM]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../../../build/screenshots/tasbih}"
program="${2:-$here/../../../build/velmira}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
for lang in id_ID en_US; do
  data="$(mktemp -d)"
  (cd "$data" && LANG="$lang.UTF-8" VELMIRA_LOCATION_POSITION="-6.175,106.827" \
    "$program" --headless --now 2026-03-05T20:00:00 --tz Asia/Jakarta --data-dir "$data" \
    --script "$here/counting.script" >/dev/null 2>&1)
  for shot in "$data"/*.png; do mv "$shot" "$out/${lang%%_*}-$(basename "$shot")"; done
  rm -rf "$data"
done
echo "Screenshots in $out"
