#!/usr/bin/env bash
# Screenshots of the collection screens, headless, in Indonesian and English:
#   tests/collections_screens/shots/take.sh [OUTDIR] [PROGRAM]
# The download shot points the recitation server at a local port that takes the
# connection and never answers, so the row stays in its download animation.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../../../build/screenshots/collections}"
program="${2:-$here/../../../build/velmira}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
program="$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"
work="$(mktemp -d)"
python3 -c '
import socket, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(4)
print(s.getsockname()[1], flush=True)
held = []
s.settimeout(0.5)
end = time.time() + 120
while time.time() < end:
    try: held.append(s.accept()[0])
    except socket.timeout: pass
' > "$work/stall.port" &
stall=$!
trap 'kill $stall 2>/dev/null; rm -rf "$work"' EXIT
while [ ! -s "$work/stall.port" ]; do sleep 0.1; done

run() {  # language, scene, script, server
  local lang="$1" scene="$2" script="$3" server="$4"
  local data; data="$(mktemp -d)"
  (cd "$data" && LANG="$lang.UTF-8" VELMIRA_DOWNLOAD_COLLECTION_BASE="$server" \
    "$program" --headless --scene "$scene" --data-dir "$data" --script "$here/$script" >/dev/null 2>&1)
  for shot in "$data"/*.png; do mv "$shot" "$out/${lang%%_*}-$scene-$(basename "$shot")"; done
  rm -rf "$data"
}
for lang in id_ID en_US; do
  for scene in doa hadith asma; do run "$lang" "$scene" "$scene.script" ""; done
  run "$lang" doa download.script "http://127.0.0.1:$(cat "$work/stall.port")/"
  run "$lang" doa noserver.script ""
done
echo "Screenshots in $out"
