#!/usr/bin/env bash
# Screenshots of the Quran reader, headless, in Indonesian and English:
#   tests/quran_reader/shots/take.sh [OUTDIR] [PROGRAM]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../../../build/screenshots/quran}"
program="${2:-$here/../../../build/velmira}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
# The download pictures use the build's tree of tiny test recitations as the server.
tree="$(cd "$(dirname "$program")" && pwd)/test-data/recitations/"
# The failed translation fetch: a source whose index offers a translation it does not hold.
offers="$(mktemp -d)"
echo 32 > "$offers/index.txt"
run() {  # language, script
  local lang="$1" script="$2" data
  data="$(mktemp -d)"
  (cd "$data" && LANG="$lang.UTF-8" VELMIRA_DOWNLOAD_RECITATION_BASE="file://$tree" \
    VELMIRA_DOWNLOAD_TRANSLATION_BASE="$([ "$script" = translation-fail.script ] && echo "file://$offers/" || echo "file://{resources}/qirvanofiles/")" \
    "$program" --headless --scene quran --now 2026-03-05T10:00:00 \
    --tz Asia/Jakarta --data-dir "$data" --script "$here/$script" >/dev/null 2>&1)
  for shot in "$data"/*.png; do mv "$shot" "$out/${lang%%_*}-$(basename "$shot")"; done
  rm -rf "$data"
}
for lang in id_ID en_US; do
  for script in menu fatihah baqarah settings glyphs share share-back bookmarks search spellings pages khatam memorise \
    download translation-fail; do
    run "$lang" "$script.script"
  done
done
rm -rf "$offers"
echo "Screenshots in $out"
