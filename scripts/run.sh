#!/usr/bin/env bash
# Sets up, builds and starts Velmira on its embedded defaults. Without a display it
# runs a first start headless (a fresh data folder): after the splash, a machine whose
# position and zone give no place shows the manual location panel (first-start.png);
# then the city offered is chosen and the schedule is shown (schedule.png).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
top="$(dirname "$here")"
bdir="${VELMIRA_BUILD_DIR:-$top/build}"
"$here/setup.sh"
"$here/build.sh" "$bdir"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bdir/velmira" "$@"
fi
shots="$bdir/screenshots"
data="$bdir/first-start-data"
rm -rf "$data"
mkdir -p "$shots"
(cd "$shots" && "$bdir/velmira" --headless --data-dir "$data" --script "$here/first-city.script" "$@")
echo "No display found: ran a first start headless and wrote $shots/first-start.png (the place"
echo "chosen by hand when the machine gives none) and $shots/schedule.png (after choosing the city offered)"
