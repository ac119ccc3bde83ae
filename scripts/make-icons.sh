#!/usr/bin/env bash
# Draws the application icon with the game's own renderer: a small board of
# dist/icons/icon-level.json with its queued vehicles, taken as a screenshot of a real window,
# cropped to the board and the vehicles' fronts, given rounded corners and scaled to every
# size a desktop asks for. The PNGs it writes into dist/icons/ are committed; run it again
# after the vehicles' or the board's looks change.
# Usage: scripts/make-icons.sh [build-dir]   (needs the built game, ImageMagick and Xvfb)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=$root/dist/icons
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

board=$work/board.png
render=("$build/app/lotfill" --level "$out/icon-level.json" --size 768x768 --frames 90
        --screenshot "$board" --data-dir "$work/data")
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s '-screen 0 1280x1024x24' "${render[@]}" >"$work/log.txt" 2>&1
else
  "${render[@]}" >"$work/log.txt" 2>&1
fi

# The board and the fronts of the queue, without the level label above them; the corners
# are cut round (a radius of 18% of the side) and made transparent.
side=528
radius=96
convert "$board" -crop "${side}x${side}+120+120" +repage "$work/square.png"
convert -size "${side}x${side}" xc:none -fill white \
        -draw "roundrectangle 0,0,$((side - 1)),$((side - 1)),$radius,$radius" "$work/mask.png"
convert "$work/square.png" "$work/mask.png" -alpha off -compose CopyOpacity -composite "$work/round.png"
for size in 16 24 32 48 64 128 256 512; do
  convert "$work/round.png" -filter Lanczos -resize "${size}x${size}" -strip \
          -define png:exclude-chunks=date,time "$out/lotfill-$size.png"
done
echo "make-icons: wrote $out/lotfill-{16..512}.png"
