#!/usr/bin/env bash
# Screenshots of the tasbih counter, headless with a pinned clock, in Indonesian and
# English:  tests/tasbih/shots/take.sh [OUTDIR] [PROGRAM]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../support/shots.sh"
shots_init tasbih "$@"
for lang in id_ID en_US; do
  shots_run "$lang" 2026-03-05T20:00:00 "" --script "$here/counting.script"
done
echo "Screenshots in $out"
