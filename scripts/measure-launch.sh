#!/usr/bin/env bash
# Launch to the splash's first frame in a window, under a virtual X server (Xvfb):
# from just before the program is started (the `velmira` command, which replaces
# itself with velmira-app) to the return of the first present (the frame handed to the
# X server), noted by a small preloaded library (scripts/measure/first-present.c).
# Each run is then ended (SIGTERM, which the window takes as a close). The data folder
# is made by one run first, so the figures are those of an ordinary start.
# Usage: scripts/measure-launch.sh [BUILD_DIR] [RUNS]   (default build/, 20 runs)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bdir="$(cd "${1:-$here/../build}" && pwd)"
runs="${2:-20}"
command -v Xvfb >/dev/null || { echo "no Xvfb (Debian package xvfb): the launch is not measured"; exit 0; }
work="$(mktemp -d)"
xvfb=""
cleanup() { [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
trap "exit 1" INT TERM PIPE
cc -O2 -shared -fPIC -o "$work/first-present.so" "$here/measure/first-present.c" -ldl
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x1100x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
mkdir "$work/data"
DISPLAY="$display" python3 - "$bdir/velmira" "$work" "$runs" <<'PY'
import os, signal, subprocess, sys, time
program, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
stamp = os.path.join(work, "first-present")
env = dict(os.environ, LD_PRELOAD=os.path.join(work, "first-present.so"), VELMIRA_FIRST_PRESENT_FILE=stamp)

def launch():
    if os.path.exists(stamp): os.remove(stamp)
    t0 = time.monotonic()
    p = subprocess.Popen([program, "--data-dir", os.path.join(work, "data")], env=env, cwd=work,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = t0 + 20
        while time.monotonic() < deadline:
            if os.path.exists(stamp):
                text = open(stamp).read().strip()
                if text: return (float(text) - t0) * 1000
            if p.poll() is not None: sys.exit(f"the program ended (status {p.returncode}) before its first frame")
            time.sleep(0.001)
        sys.exit("no frame within 20 s")
    finally:
        p.send_signal(signal.SIGTERM)
        try: p.wait(10)
        except subprocess.TimeoutExpired: p.kill(); p.wait()

launch()  # the first start makes the data folder
ms = sorted(launch() for _ in range(runs))
print(f"window, launch to the splash's first frame: {ms[len(ms) // 2]:.0f} ms median of {runs} "
      f"(fastest {ms[0]:.0f} ms, slowest {ms[-1]:.0f} ms)")
PY
