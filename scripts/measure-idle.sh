#!/usr/bin/env bash
# What the program costs while it waits, and how fast the command line starts:
#   - `velmira times --lat -6.2 --lon 106.8 --tz 7`: the whole process's wall time
#     (median of 50 runs);
#   - launch to the splash's first frame in a window (scripts/measure-launch.sh);
#   - under a virtual X server (Xvfb, from the Debian package xvfb), CPU % of one core
#     over SECONDS (default 60) and the frames presented: the window on the home screen
#     (the countdown running), then with the Qibla panel open and the compass still
#     (opened by a click on the title bar's compass button with xdotool).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bdir="${1:-$here/../build}"
seconds="${2:-60}"
program="$bdir/velmira"

median_ms() {  # command...: the median wall time of 50 runs, in milliseconds
  python3 - "$@" <<'PY'
import subprocess, sys, time
runs = []
for _ in range(50):
    t = time.perf_counter()
    subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    runs.append(time.perf_counter() - t)
runs.sort()
print(f"{runs[len(runs) // 2] * 1000:.1f}")
PY
}
echo "velmira times: $(median_ms "$program" times --lat -6.2 --lon 106.8 --tz 7) ms (median of 50)"
if command -v ipraytime >/dev/null; then
  echo "ipraytime:     $(median_ms ipraytime -lat -6.2 -lon 106.8 -u 7) ms (median of 50)"
fi

"$here/measure-launch.sh" "$bdir" "${VELMIRA_LAUNCH_RUNS:-20}"

command -v Xvfb >/dev/null || { echo "no Xvfb (Debian package xvfb): the window is not measured"; exit 0; }
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x1100x24 >/dev/null 2>&1 &
xvfb=$!
data="$(mktemp -d)"
app=""
cleanup() { for p in $app $xvfb; do kill "$p" 2>/dev/null || true; done; rm -rf "$data"; }
trap cleanup EXIT
trap "exit 1" INT TERM PIPE  # the EXIT trap then ends the server too
cc -O2 -shared -fPIC -o "$data/first-present.so" "$here/measure/first-present.c" -ldl
sleep 1
program="$(cd "$(dirname "$program")" && pwd)/velmira"
cd "$data"
DISPLAY="$display" VELMIRA_LOCATION_POSITION="-6.175,106.827" LD_PRELOAD="$data/first-present.so" \
  VELMIRA_PRESENT_COUNT_FILE="$data/presented" "$program" --data-dir "$data" >/dev/null 2>"$data/log" &
app=$!  # velmira replaces itself with velmira-app: the same process
pid="$app"
logged() {  # text seconds: waits until the program's log has the text; false when it never comes
  local i
  for ((i = 0; i < $2 * 10; ++i)); do
    grep -q "$1" "$data/velmira.log" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
# The splash, the location look-up, then the home screen's countdown and its entrance.
logged "scountDownPrayer" 60 || { echo "the home screen did not come: not measured"; exit 1; }
sleep 3
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
presented() { cat "$data/presented" 2>/dev/null || echo 0; }
measure() {  # what: CPU % of one core and frames presented over $seconds
  local t0 s0 f0 t1 s1 f1
  t0="$(ticks)"; s0="$(date +%s.%N)"; f0="$(presented)"
  sleep "$seconds"
  t1="$(ticks)"; s1="$(date +%s.%N)"; f1="$(presented)"
  local threads rss
  threads="$(ls "/proc/$pid/task" | wc -l)"
  rss="$(awk '/VmRSS/ {print $2 / 1024}' "/proc/$pid/status")"
  echo "window, $1: $(echo "($t1 - $t0) / $(getconf CLK_TCK) / ($s1 - $s0) * 100" | bc -l | cut -c1-5) % of one core" \
    "over ${seconds} s, $((f1 - f0)) frames presented, $threads threads, ${rss} MB resident"
}
measure "home screen"

command -v xdotool >/dev/null || { echo "no xdotool (Debian package xdotool): the Qibla panel is not measured"; exit 0; }
window="$(DISPLAY="$display" xdotool search --pid "$pid" --name '^Velmira$' | head -1)"
read -r width height < <(DISPLAY="$display" xdotool getwindowgeometry --shell "$window" | awk -F= '/^WIDTH/ {w = $2} /^HEIGHT/ {h = $2} END {print w, h}')
# The compass button's centre is the design point (52, 56) from the top-left of the
# 614 x 1024 design area, which the window shows letterboxed (scaled to fit, centred).
read -r x y < <(awk -v w="$width" -v h="$height" 'BEGIN {
  s = w / 614 < h / 1024 ? w / 614 : h / 1024
  printf "%d %d\n", (w - 614 * s) / 2 + 52 * s, (h - 1024 * s) / 2 + 56 * s }')
DISPLAY="$display" xdotool mousemove --window "$window" "$x" "$y" click 1
logged "KIBLAT =" 10 || { echo "the Qibla panel did not open: not measured"; exit 1; }
sleep 3  # the panel slides in and the needle turns to the Qibla
measure "Qibla panel, the compass still"
