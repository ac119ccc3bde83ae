#!/usr/bin/env bash
# Runs every test: installs what is missing, configures, builds, then runs ctest.
# Usage: scripts/test.sh [build-dir]   (LOTFILL_BUILD_TYPE picks the build type, default RelWithDebInfo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${LOTFILL_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$build"
jobs=$(nproc)
ctest --test-dir "$build" --output-on-failure -j "$jobs"
