#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draws moon.png, the 32 x 32 menu icon, with the picture of packaging/fases-de-la-luna.svg:
# the Moon's disc filling the square, transparent outside it, at a phase angle of 120
# degrees (waxing gibbous, three quarters lit, the terminator half an ellipse half as wide
# as the disc), in the colours of the window icon. Needs ImageMagick; rerun after changing
# the drawing, and change the SVG alike. Pixel centres lie on whole numbers here, so the
# disc spans -0.5 to 31.5.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

convert -size 32x32 xc:none \
    -stroke none -fill '#2e3a5c' -draw 'circle 15.5,15.5 15.5,-0.5' \
    -fill '#f3ecc8' -draw 'path "M 15.5,-0.5 A 16,16 0 0,1 15.5,31.5 A 8,16 0 0,1 15.5,-0.5 Z"' \
    -strip PNG32:moon.png
