#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian 12 root made with mmdebstrap from this
# machine's configured Debian mirror, runs the program there (`velmira times`,
# `velmira alarms --list`, a headless screenshot), removes the package and checks that
# nothing of it is left.
#
#   scripts/clean-install.sh [velmira_<version>_<arch>.deb]
#
# Without a package one is built from build/ (scripts/package.sh --build-dir build).
# VELMIRA_CLEAN_INSTALL_SHOT=FILE keeps the screenshot taken in the fresh root.
# Ends with status 77 and says why when it cannot run here (not root, no mmdebstrap,
# no Debian mirror configured).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
top="$(dirname "$here")"
skip() { echo "clean-install: skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "it needs root (a chroot)"
command -v mmdebstrap >/dev/null || skip "mmdebstrap is not installed (Debian's mmdebstrap)"

# The machine's own Debian mirror: its bookworm sources, one-line or deb822.
sources=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && grep -qE '^[^#]*(deb\s|URIs:).*debian' "$f" && grep -q bookworm "$f" && sources+=("$f")
done
[ ${#sources[@]} -gt 0 ] || skip "no Debian 12 (bookworm) mirror is configured in /etc/apt"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
deb="${1:-}"
if [ -z "$deb" ]; then
  deb="$(DEB_COMPRESSION=gzip "$here/package.sh" --build-dir "$top/build" --out "$work" | tail -1)"
fi
deb="$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")"
root="$work/root"

# The package's dependencies go into the root as it is made, so that what the package
# itself brings can be told apart from what they bring.
depends="$(dpkg-deb -f "$deb" Depends | sed 's/([^)]*)//g; s/[, ]\+/,/g; s/^,//; s/,$//')"
echo "clean-install: making a Debian 12 root from ${sources[*]}"
mmdebstrap --quiet --variant=apt --mode=root --include="$depends" bookworm "$root" "${sources[@]}"
snapshot() {  # every path of the root outside the package manager's own records and caches
  (cd "$root" && find . -xdev \( -path ./var/lib/dpkg -o -path ./var/lib/apt -o -path ./var/cache \
     -o -path ./var/log -o -path ./tmp -o -path ./root -o -path ./proc -o -path ./dev -o -path ./run \
     -o -path ./sys \) -prune -o -print | sort)
}
cp "$deb" "$root/tmp/velmira.deb"
mount -t proc proc "$root/proc"
trap 'umount "$root/proc" 2>/dev/null || true; rm -rf "$work"' EXIT
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
apt_in_root() { in_root apt-get -o Dpkg::Use-Pty=0 -y -qq "$@" >/dev/null; }

before="$(snapshot)"
apt_in_root install --no-install-recommends /tmp/velmira.deb
echo "clean-install: installed $(basename "$deb")"

fail() { echo "clean-install: FAILED: $*" >&2; exit 1; }
out="$(in_root velmira times --lat -6.175 --lon 106.827 --zone Asia/Jakarta --date 2026-03-05)" || fail "velmira times"
echo "$out" | grep -qE "^([0-9]{2}:[0-9]{2}\|){6}" || fail "velmira times printed no times: $out"
in_root velmira alarms --list >/dev/null || fail "velmira alarms --list"
in_root velmira --headless --data-dir /tmp/velmira-data --seconds 4 --screenshot-at-end /tmp/shot.png >/dev/null 2>&1 \
  || fail "the headless run"
[ -s "$root/tmp/shot.png" ] || fail "the headless run wrote no screenshot"
[ -n "${VELMIRA_CLEAN_INSTALL_SHOT:-}" ] && cp "$root/tmp/shot.png" "$VELMIRA_CLEAN_INSTALL_SHOT"
echo "clean-install: velmira times, velmira alarms --list and a headless screenshot ran"

apt_in_root purge velmira
rm -rf "$root/tmp/velmira-data" "$root/tmp/shot.png" "$root/tmp/velmira.deb"
after="$(snapshot)"
left="$(diff <(echo "$before") <(echo "$after") || true)"
[ -z "$left" ] || fail "removing the package left or changed: $left"
echo "clean-install: removed; nothing of the package is left"
