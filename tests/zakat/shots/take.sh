#!/usr/bin/env bash
# Screenshots of the zakat calculator, headless, in Indonesian and English:
#   tests/zakat/shots/take.sh [OUTDIR] [PROGRAM]
# The two services are answered from file:// trees made here: the recorded answers of
# the default services (tests/zakat/answers), and answers with the example figures (a
# troy ounce of gold at US$ 1234.5, a dollar at 15000 rupiah). The failed fetch points
# the gold service at a folder without an answer, after a fetch that stored a price.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../../../build/screenshots/zakat}"
program="${2:-$here/../../../build/velmira}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
program="$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"
trees="$(mktemp -d)"
trap 'rm -rf "$trees"' EXIT
mkdir -p "$trees/recorded/price" "$trees/recorded/v6/latest" "$trees/example/price" "$trees/example/v6/latest"
cp "$here/../answers/gold-api-price-XAU.json" "$trees/recorded/price/XAU"
cp "$here/../answers/open-er-api-latest-USD.json" "$trees/recorded/v6/latest/USD"
echo '{"name":"Gold","price":1234.5,"symbol":"XAU","updatedAt":"2026-03-05T03:12:40Z"}' > "$trees/example/price/XAU"
echo '{"result":"success","base_code":"USD","rates":{"USD":1,"IDR":15000,"EUR":0.9546}}' > "$trees/example/v6/latest/USD"

run() {  # language, data folder, gold tree, rate tree, script, name
  local lang="$1" data="$2" gold="$3" rates="$4" script="$5" name="$6"
  (cd "$data" && LANG="$lang.UTF-8" VELMIRA_SERVICE_GOLD_PRICE="file://$gold" VELMIRA_SERVICE_QUOTE="file://$rates" \
    "$program" --headless --scene zakat --now 2026-03-05T10:00:00 --tz Asia/Jakarta --data-dir "$data" \
    --script "$here/$script" >/dev/null 2>&1)
  for shot in "$data"/*.png; do mv "$shot" "$out/${lang%%_*}-$name-$(basename "$shot")"; done
}
# The busy screen: a gold service that takes the connection and never answers.
python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(4)
print(s.getsockname()[1], flush=True)
held = []
s.settimeout(0.5)
end = time.time() + 60
while time.time() < end:
    try: held.append(s.accept()[0])
    except socket.timeout: pass
' > "$trees/stall.port" &
stall=$!
trap 'kill $stall 2>/dev/null; rm -rf "$trees"' EXIT
while [ ! -s "$trees/stall.port" ]; do sleep 0.1; done
busy_data="$(mktemp -d)"
(cd "$busy_data" && LANG=en_US.UTF-8 VELMIRA_SERVICE_GOLD_PRICE="http://127.0.0.1:$(cat "$trees/stall.port")" \
  "$program" --headless --scene zakat --data-dir "$busy_data" --seconds 0.5 --screenshot-at-end "$out/en-busy.png" >/dev/null 2>&1)
rm -rf "$busy_data"

for lang in id_ID en_US; do
  data="$(mktemp -d)"
  run "$lang" "$data" "$trees/recorded" "$trees/recorded" fetched.script recorded
  run "$lang" "$data" "$trees/missing" "$trees/recorded" failed.script stored   # with the stored price
  rm -rf "$data"
  data="$(mktemp -d)"
  run "$lang" "$data" "$trees/missing" "$trees/missing" failed.script nothing-stored
  run "$lang" "$data" "$trees/example" "$trees/example" sections.script example
  run "$lang" "$data" "$trees/example" "$trees/example" wheel.script example
  rm -rf "$data"
done
echo "Screenshots in $out"
