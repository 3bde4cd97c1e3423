#!/usr/bin/env bash
# Configures and builds the program, the tools, the generated resources and the tests.
# Usage: scripts/build.sh [build-dir] [extra cmake options...]
#   VELMIRA_SANITIZE=ON scripts/build.sh build-asan   builds with the address and UB sanitizers.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
top="$(dirname "$here")"
bdir="${1:-$top/build}"; shift || true
jobs="${VELMIRA_JOBS:-$(nproc)}"
# The build needs the Debian and npm packages the set-up installs: check them before
# configuring, so that a fresh clone is told what to run instead of failing deep in ninja.
if ! "$here/setup.sh" --check; then
  echo "build: run scripts/setup.sh first (it installs what is missing); scripts/run.sh and scripts/test.sh run it for you" >&2
  exit 1
fi
cmake -S "$top" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" \
  -DVELMIRA_SANITIZE="${VELMIRA_SANITIZE:-OFF}" "$@" >/dev/null
cmake --build "$bdir" -j "$jobs"
