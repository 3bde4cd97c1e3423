#!/usr/bin/env bash
# What the program costs while it waits, and how fast the command line starts:
#   - the window on the home screen (the countdown running) under a virtual X server
#     (Xvfb, from the Debian package xvfb): CPU % of one core over SECONDS (default 60);
#   - `velmira times --lat -6.2 --lon 106.8 --tz 7`: the whole process's wall time
#     (median of 50 runs);
#   - launch to the first window frame, bounded by a whole `--frames 1` run.
# Usage: scripts/measure-idle.sh [BUILD_DIR] [SECONDS]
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

command -v Xvfb >/dev/null || { echo "no Xvfb (Debian package xvfb): the window is not measured"; exit 0; }
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x1100x24 >/dev/null 2>&1 &
xvfb=$!
data="$(mktemp -d)"
app=""
cleanup() { for p in $app $xvfb; do kill "$p" 2>/dev/null || true; done; rm -rf "$data"; }
trap cleanup EXIT
trap "exit 1" INT TERM PIPE  # the EXIT trap then ends the server too
sleep 1
program="$(cd "$(dirname "$program")" && pwd)/velmira"
# Launch to the splash's first frame, bounded from above by a whole one-frame run
# (launch, the first frame drawn and presented, and the teardown).
echo "window, launch to the first frame (whole run of --frames 1): \
$(DISPLAY="$display" median_ms "$program" --data-dir "$data" --frames 1) ms (median of 50)"
cd "$data"
DISPLAY="$display" VELMIRA_LOCATION_POSITION="-6.175,106.827" "$program" --data-dir "$data" >/dev/null 2>"$data/log" &
app=$!  # velmira replaces itself with velmira-app: the same process
sleep 8  # the splash, the location look-up and the home screen's entrance
pid="$app"
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0="$(ticks)"; s0="$(date +%s.%N)"
sleep "$seconds"
t1="$(ticks)"; s1="$(date +%s.%N)"
threads="$(ls "/proc/$pid/task" | wc -l)"
rss="$(awk '/VmRSS/ {print $2 / 1024}' "/proc/$pid/status")"
echo "window, home screen: $(echo "($t1 - $t0) / $(getconf CLK_TCK) / ($s1 - $s0) * 100" | bc -l | cut -c1-5) % of one core over ${seconds} s, $threads threads, ${rss} MB resident"
