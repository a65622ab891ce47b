#!/usr/bin/env bash
# Draws the window icon moon.png: a 32 x 32 waxing gibbous Moon with a few maria, reduced
# to a 256-colour palette (PNG8). Needs ImageMagick; rerun after changing the drawing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

convert -size 32x32 xc:none \
    -fill '#2e3a5c' -stroke '#1c2440' -strokewidth 1 -draw 'circle 15.5,15.5 15.5,1' \
    -stroke none -fill '#f3ecc8' \
    -draw 'path "M 15.5,1.5 A 14,14 0 0,0 15.5,29.5 A 7,14 0 0,0 15.5,1.5 Z"' \
    -fill '#d6cc9e' \
    -draw 'circle 9,10 11.5,10' -draw 'circle 13,19 15,19' -draw 'circle 7,20 8.3,20' \
    -draw 'circle 18,8 19.3,8' -draw 'circle 19,23 20.5,23' \
    -colors 256 -strip PNG8:moon.png
