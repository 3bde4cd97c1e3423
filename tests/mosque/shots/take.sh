#!/usr/bin/env bash
# Screenshots of the mosque finder, headless, in Indonesian and English:
#   tests/mosque/shots/take.sh [OUTDIR] [PROGRAM]
# The desktop host reports a fixed position at Masjid Istiqlal, Jakarta; a small HTTP
# server on the loopback interface answers the searches from the recorded test answers
# (tests/mosque/answers), so nothing leaves the machine.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
answers="$here/../answers"
out="${1:-$here/../../../build/screenshots/mosque}"
program="${2:-$here/../../../build/velmira}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

# The server's tree: the answer of each kind at the path its source asks for.
tree="$(mktemp -d)"
serve() {  # kind (list, empty, scripts) -> files of the tree
  rm -rf "$tree"/*
  mkdir -p "$tree/api" "$tree/maps/api/place/search"
  case "$1" in
    list) cp "$answers/istiqlal-overpass.json" "$tree/api/interpreter" ;;
    empty) echo '{"version":0.6,"elements":[]}' > "$tree/api/interpreter" ;;
    scripts) cp "$answers/scripts-places.json" "$tree/maps/api/place/search/json" ;;
    mixed) cp "$answers/mixed-places.json" "$tree/maps/api/place/search/json" ;;
  esac
}
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$tree" >/dev/null 2>&1 &
server=$!
trap 'kill $server; rm -rf "$tree"' EXIT
sleep 0.5

run() {  # language, script, answer kind, name
  local lang="$1" script="$2" kind="$3" name="$4" data
  data="$(mktemp -d)"
  serve "$kind"
  local overpass="http://127.0.0.1:$port/api/interpreter" places=""
  [ "$kind" = scripts ] || [ "$kind" = mixed ] && places="http://127.0.0.1:$port/"
  [ "$kind" = offline ] && overpass="http://127.0.0.1:9/api/interpreter"
  (cd "$data" && LANG="$lang.UTF-8" VELMIRA_LOCATION_POSITION="-6.1702,106.8310" \
    VELMIRA_SERVICE_OVERPASS="$overpass" VELMIRA_SERVICE_PLACE_SEARCH="$places" \
    "$program" --headless --scene mosque --data-dir "$data" --script "$here/$script" >/dev/null 2>&1)
  for shot in "$data"/*.png; do mv "$shot" "$out/${lang%%_*}-$name-$(basename "$shot")"; done
  rm -rf "$data"
}
for lang in id_ID en_US; do
  run "$lang" hint.script list hint
  run "$lang" list.script list jakarta
  run "$lang" empty.script empty none
  run "$lang" failure.script offline offline
  run "$lang" hint-offline.script offline first-offline
  run "$lang" list.script scripts scripts
  run "$lang" list.script mixed mixed
done
echo "Screenshots in $out"
