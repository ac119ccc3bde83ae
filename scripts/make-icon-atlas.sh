#!/usr/bin/env bash
# Paints content/assets/atlases/icons.png, the texture of the "Icons" sprite atlas, from the
# game's own icon art (coin, star, hand) into the rectangles that Icons.json gives them. The
# PNG is committed; run this again after the atlas or those icons change.
# Usage: scripts/make-icon-atlas.sh [build-dir]   (needs the built tools)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target lotfill-art
"$build/app/lotfill-art" icon-atlas "$root/content/assets/atlases/Icons.json"
