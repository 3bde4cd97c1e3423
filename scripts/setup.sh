#!/usr/bin/env bash
# Installs every Debian and npm package the project needs. Idempotent: when
# everything is present it only checks and returns within seconds.
#   scripts/setup.sh --check   only checks: names what is missing and fails, installs nothing
#                               (scripts/build.sh runs this before it configures).
set -euo pipefail
check_only=0
[ "${1:-}" = "--check" ] && check_only=1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
top="$(dirname "$here")"

mapfile -t wanted < <(grep -hv '^\s*#' "$here"/deps/debian-*.txt | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# npm data packages of the asset pipeline: each tools/<area>/ with a package-lock.json
# is installed exactly as its lock file pins it (the stamp is a copy of the lock installed).
stale_npm=()
for lock in "$top"/tools/*/package-lock.json; do
  [ -f "$lock" ] || continue
  dir="$(dirname "$lock")"
  cmp -s "$lock" "$dir/node_modules/.velmira-lock" || stale_npm+=("$dir")
done

if [ "$check_only" = 1 ]; then
  lacking=("${missing[@]}")
  command -v npm >/dev/null 2>&1 || lacking+=("npm")
  for dir in "${stale_npm[@]}"; do lacking+=("npm packages of ${dir#$top/}"); done
  [ ${#lacking[@]} -eq 0 ] && exit 0
  echo "setup: missing: ${lacking[*]}" >&2
  exit 1
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${#missing[@]} Debian packages: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Node.js and npm run the asset pipeline's data packages; a machine that already
# has them (Debian's or another distribution's) keeps its own.
if ! command -v npm >/dev/null 2>&1; then
  echo "setup: installing nodejs and npm"
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends nodejs npm
fi

for dir in "${stale_npm[@]}"; do
  echo "setup: installing npm packages of ${dir#$top/}"
  (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  cp "$dir/package-lock.json" "$dir/node_modules/.velmira-lock"
done
