#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs the whole test suite.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
top="$(dirname "$here")"
bdir="${VELMIRA_BUILD_DIR:-$top/build}"
"$here/setup.sh"
"$here/build.sh" "$bdir"
jobs="${VELMIRA_JOBS:-$(nproc)}"
ctest --test-dir "$bdir" --output-on-failure -j "$jobs"
