#!/usr/bin/env bash
# Screenshots of the greeting-card maker, headless with a pinned clock, in Indonesian
# and English, and a sheet of all sixteen designs as saved to the gallery:
#   tests/cards/shots/take.sh [OUTDIR] [BUILD]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${2:-$here/../../../build}"
out="${1:-$build/screenshots/cards}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
run() {  # language, script, name
  local lang="$1" script="$2" name="$3" data
  data="$(mktemp -d)"
  (cd "$data" && LANG="$lang.UTF-8" VELMIRA_LOCATION_POSITION="-6.175,106.827" VELMIRA_GALLERY_FOLDER="$data/gallery" \
    "$build/velmira" --headless --now 2026-03-05T10:00:00 --tz Asia/Jakarta --data-dir "$data" \
    --script "$here/$script" >/dev/null 2>&1)
  for shot in "$data"/*.png; do [ -e "$shot" ] && mv "$shot" "$out/${lang%%_*}-$name-$(basename "$shot")"; done
  if [ -d "$data/gallery" ]; then
    mapfile -t cards < <(find "$data/gallery" -name '*.jpg' | sort)
    [ ${#cards[@]} -gt 0 ] && "$build/tools/cards/velmira-card-sheet" --out "$out/${lang%%_*}-$name-sheet.png" "${cards[@]}"
  fi
  rm -rf "$data"
}
for lang in id_ID en_US; do
  run "$lang" editor.script editor
done
run id_ID all-designs.script all
echo "Screenshots in $out"
