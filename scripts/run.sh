#!/usr/bin/env bash
# Sets up, builds and starts Velmira on its embedded defaults. Without a display
# it runs headless for ten simulated seconds (the splash, then the home screen) and
# writes a screenshot.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
top="$(dirname "$here")"
bdir="${VELMIRA_BUILD_DIR:-$top/build}"
"$here/setup.sh"
"$here/build.sh" "$bdir"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bdir/velmira" "$@"
fi
shot="$bdir/screenshots/velmira.png"
mkdir -p "$(dirname "$shot")"
"$bdir/velmira" --headless --seconds 10 --screenshot-at-end "$shot" "$@"
echo "No display found: ran headless and wrote the screenshot $shot"
