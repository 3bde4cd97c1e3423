# Shared part of the screenshot scripts (tests/<area>/shots/take.sh), sourced by them:
#   shots_init AREA "$@"     the pictures' folder ($1, else build/screenshots/AREA) and
#                            the program ($2, else build/velmira)
#   shots_run LANG NOW PREFIX ARGS...
#       runs the program headless at the local time NOW of Asia/Jakarta in the language
#       LANG (id_ID, en_US) with a fresh data folder as its working folder, placed by
#       the desktop host at a fixed position in Jakarta (the embedded look-ups answer,
#       no network) with its compass 20 degrees east of north; ARGS are the program's
#       further options (a --script, or --seconds with --screenshot-at-end NAME.png).
#       Every picture it writes becomes $out/<language>-PREFIX-<name> (without PREFIX-
#       when PREFIX is empty).
shots_init() {
  local top
  top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  out="${2:-$top/build/screenshots/$1}"
  program="${3:-$top/build/velmira}"
  mkdir -p "$out"
  out="$(cd "$out" && pwd)"
}
shots_run() {
  local lang="$1" now="$2" prefix="$3" data shot
  shift 3
  data="$(mktemp -d)"
  (cd "$data" && LANG="$lang.UTF-8" VELMIRA_LOCATION_POSITION="-6.175,106.827" VELMIRA_COMPASS_HEADING=20 \
    "$program" --headless --now "$now" --tz Asia/Jakarta --data-dir "$data" "$@" >/dev/null 2>&1) || true
  for shot in "$data"/*.png; do
    [ -e "$shot" ] || continue
    mv "$shot" "$out/${lang%%_*}-${prefix:+$prefix-}$(basename "$shot")"
  done
  rm -rf "$data"
}
