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
# Window and OpenGL tests run on a virtual display when there is no real one; sound goes
# to SDL's silent driver.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
if [ "${LOTFILL_BUILD_TYPE:-}" = Asan ]; then
  # Leaks of system libraries are not ours (tests/support/lsan.supp). Mesa unloads its GL
  # driver at exit, so the leak checker could not name what the driver leaked: loading it
  # up front keeps it mapped (and as it is not the sanitizer runtime, the link-order check
  # is off).
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
  gl_driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
  if [ -n "$gl_driver" ]; then
    export LD_PRELOAD="$gl_driver" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
  fi
fi
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' ctest --test-dir "$build" --output-on-failure -j "$jobs"
fi
exec ctest --test-dir "$build" --output-on-failure -j "$jobs"
