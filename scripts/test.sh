#!/usr/bin/env bash
# Runs every test: installs what is missing, configures, builds, then runs ctest.
# Usage: scripts/test.sh [--sanitizers] [build-dir]
#   LOTFILL_BUILD_TYPE picks the build type (default RelWithDebInfo). With --sanitizers the
#   suite then runs a second time in the Asan build (address and undefined-behaviour
#   sanitizers, in <build-dir>-asan, without the benchmarks); any failure of either fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitizers=false
if [ "${1:-}" = --sanitizers ]; then
  sanitizers=true
  shift
fi
build=${1:-$root/build}
"$root/scripts/install-deps.sh"
jobs=$(nproc)
# Window and OpenGL tests run on a virtual display when there is no real one; sound goes
# to SDL's silent driver.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# run_suite BUILD_DIR BUILD_TYPE [cmake options...]
run_suite() {
  local dir=$1 type=$2
  shift 2
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$dir"
  (
    if [ "$type" = Asan ]; then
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
      xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' ctest --test-dir "$dir" --output-on-failure -j "$jobs"
    else
      ctest --test-dir "$dir" --output-on-failure -j "$jobs"
    fi
  )
}

run_suite "$build" "${LOTFILL_BUILD_TYPE:-RelWithDebInfo}"
if $sanitizers; then
  run_suite "$build-asan" Asan -DLOTFILL_BENCH=OFF
fi
