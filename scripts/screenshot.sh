#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes docs/screenshot.png: the real program on a virtual X server (Xvfb, 1024x768) with
# a window manager (openbox), so that the title bar shows the window's phase icon; Spanish
# regional settings, the clock started at 19 December 2011 10:00 by faketime (MOMENT in the
# environment, as "YYYY-MM-DD hh:mm:ss", starts it elsewhere).
# Installs the tools it needs if they are missing and builds the program if needed.
# Usage: scripts/screenshot.sh [output.png]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
APP="$BUILD_DIR/app/fases-de-la-luna"
MOMENT="${MOMENT:-2011-12-19 10:00:00}"

# Inside xvfb-run: start the program, wait for its window, photograph it, end it.
if [ "${1:-}" = "--inside" ]; then
    out=$2
    # Title bar: the icon, the caption, minimize and close (the window cannot be maximized).
    rc=$(mktemp --suffix=.xml)
    cat >"$rc" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><titleLayout>NLIC</titleLayout></theme>
</openbox_config>
XML
    LANG=es_ES.UTF-8 LC_ALL= LANGUAGE= faketime "$MOMENT" "$APP" &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Fases de la luna$' | head -n 1)
    # The window manager starts once the window is shown and frames it (started first, it
    # sometimes leaves the window unmapped).
    openbox --config-file "$rc" >/dev/null 2>&1 &
    wm=$!
    timeout 10 bash -c "until xprop -id $wid _NET_FRAME_EXTENTS 2>/dev/null | grep -q =; do sleep 0.1; done"
    xdotool windowactivate "$wid" 2>/dev/null || true
    # The pointer starts in the middle of the screen, over the month button: move it away.
    xdotool mousemove 0 0
    sleep 1.5 # let the first paint settle
    # The client area's place on the screen (xdotool's geometry is off under a window
    # manager that reparents).
    info=$(xwininfo -id "$wid")
    X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    WIDTH=$(sed -n 's/.*Width: *//p' <<<"$info")
    HEIGHT=$(sed -n 's/.*Height: *//p' <<<"$info")
    # The frame around the client area: left, right, top (title bar), bottom.
    read -r left right top bottom < <(xprop -id "$wid" _NET_FRAME_EXTENTS |
        sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p') || true
    left=${left:-0} right=${right:-0} top=${top:-0} bottom=${bottom:-0}
    shot=$(mktemp --suffix=.png)
    import -window root "$shot"
    convert "$shot" -crop "$((WIDTH + left + right))x$((HEIGHT + top + bottom))+$((X - left))+$((Y - top))" \
        +repage -strip "$out"
    rm -f "$shot"
    # faketime runs the program as its child: end the program itself, then faketime.
    kill "$(xdotool getwindowpid "$wid")" 2>/dev/null || kill "$pid"
    wait "$pid" 2>/dev/null || true
    kill "$wm" 2>/dev/null || true
    rm -f "$rc"
    exit 0
fi

OUT="$(realpath -m "${1:-$ROOT/docs/screenshot.png}")"

"$ROOT/scripts/install-deps.sh" xvfb xauth xdotool x11-utils openbox faketime imagemagick

[ -x "$APP" ] || "$ROOT/scripts/setup.sh"

mkdir -p "$(dirname "$OUT")"
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1024x768x24" "${BASH_SOURCE[0]}" --inside "$OUT"
echo "wrote $OUT"
