#!/usr/bin/env bash
# Starts the game: installs what is missing, configures, builds, then runs lotfill with the
# given options (for example `scripts/play.sh --headless --frames 120`).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-play
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLOTFILL_TESTS=OFF -DLOTFILL_BENCH=OFF >/dev/null
cmake --build "$build" --target lotfill
exec "$build/app/lotfill" "$@"
