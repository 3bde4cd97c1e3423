#!/usr/bin/env bash
# Resident memory and CPU time of the real alarm service while it waits (goal: at most
# 30 MB resident, no CPU between events). Starts "velmira alarms" in a session bus of its
# own with the tests' notification server, in a throw-away home, and reads /proc.
#   bench/alarms/measure_service.sh [build/velmira] [seconds]
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
program="${1:-$top/build/velmira}"
seconds="${2:-5}"
home="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
mkdir -p "$home/run"
export XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
dbus-run-session -- bash -c "
  /usr/bin/python3 '$top/tests/alarms/notification_server.py' --quiet >/dev/null &
  sleep 0.5
  exec '$program' alarms" &
pid=""
for _ in $(seq 50); do
  pid="$(cat "$home/run/velmira-alarms.lock" 2>/dev/null || true)"
  [ -n "$pid" ] && break
  sleep 0.1
done
[ -n "$pid" ] || { echo "the service did not start" >&2; exit 1; }
sleep 1
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before="$(ticks)"
sleep "$seconds"
after="$(ticks)"
hz="$(getconf CLK_TCK)"
rss="$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")"
echo "resident memory while waiting: $((rss / 1024)) MB ($rss kB)"
echo "CPU time while waiting $seconds s: $(( (after - before) * 1000 / hz )) ms"
echo "CPU time since start (settings, schedule, bus): $(( after * 1000 / hz )) ms"
