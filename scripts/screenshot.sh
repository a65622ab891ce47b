#!/usr/bin/env bash
# Takes docs/screenshot.png: the real program on a virtual X server (Xvfb, 1024x768),
# Spanish regional settings, the clock started at 19 December 2011 10:00 by faketime.
# Installs the tools it needs if they are missing and builds the program if needed.
# Usage: scripts/screenshot.sh [output.png]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
APP="$BUILD_DIR/app/fases-de-la-luna"
MOMENT="2011-12-19 10:00:00"

# Inside xvfb-run: start the program, wait for its window, photograph it, end it.
if [ "${1:-}" = "--inside" ]; then
    out=$2
    LANG=es_ES.UTF-8 LC_ALL= LANGUAGE= faketime "$MOMENT" "$APP" &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Fases de la luna$' | head -n 1)
    # The pointer starts in the middle of the screen, over the month button: move it away.
    xdotool mousemove 0 0
    sleep 1.5 # let the first paint settle
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    shot=$(mktemp --suffix=.png)
    import -window root "$shot"
    convert "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip "$out"
    rm -f "$shot"
    # faketime runs the program as its child: end the program itself, then faketime.
    kill "$(xdotool getwindowpid "$wid")" 2>/dev/null || kill "$pid"
    wait "$pid" 2>/dev/null || true
    exit 0
fi

OUT="$(realpath -m "${1:-$ROOT/docs/screenshot.png}")"

"$ROOT/scripts/install-deps.sh" xvfb xauth xdotool faketime imagemagick

[ -x "$APP" ] || "$ROOT/scripts/setup.sh"

mkdir -p "$(dirname "$OUT")"
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1024x768x24" "${BASH_SOURCE[0]}" --inside "$OUT"
echo "wrote $OUT"
