#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time and peak memory of the window.
#
#  - Start-up: bench's window_startup does what the program does (QApplication, frmMain
#    with its load handler, show) and exits at the window's first paint. Measured from
#    outside as the whole process run (exec to exit, so loading the libraries counts) and
#    from inside as main-to-first-paint; the median of RUNS runs, on the offscreen platform
#    and on an X server (Xvfb).
#  - Peak resident memory (/usr/bin/time -v) of the probe, and of the real program left
#    running for two seconds under Xvfb.
#
#  - The same two times of a bare Qt window of the same size (bench's bare_window_startup),
#    the yardstick: the window's start-up should stay within 1.15 times it.
#
# Uses the build in build/ (or $BUILD_DIR); needs xvfb-run and /usr/bin/time.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
RUNS="${RUNS:-15}"
PROBE="${PROBE:-$BUILD_DIR/bench/window_startup}"
BARE="$BUILD_DIR/bench/bare_window_startup"
APP="$BUILD_DIR/app/fases-de-la-luna"
for f in "$PROBE" "$BARE" "$APP" /usr/bin/time; do
    [ -x "$f" ] || { echo "missing $f (build first: scripts/setup.sh)" >&2; exit 1; }
done

# Prints "<process ms> <main-to-paint ms>" for each of RUNS runs of the probe.
run_probe() {
    for _ in $(seq "$RUNS"); do
        local t0 t1 inner
        t0=$(date +%s%N)
        inner=$("$PROBE" 2>/dev/null | sed -n 's/^main to first paint: \([0-9.]*\) ms$/\1/p')
        t1=$(date +%s%N)
        echo "$(( (t1 - t0) / 1000 ))e-3 $inner"
    done
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

report() {
    local label=$1 samples=$2
    printf '%-10s start-up, median of %s: process %.1f ms, main to first paint %.1f ms\n' \
        "$label" "$RUNS" "$(awk '{ print $1 }' <<<"$samples" | median)" \
        "$(awk '{ print $2 }' <<<"$samples" | median)"
}

peak_kib() { /usr/bin/time -v "$@" 2>&1 >/dev/null | sed -n 's/^\s*Maximum resident set size (kbytes): //p'; }

# Inside xvfb-run this script runs again just for the probe runs.
if [ "${1:-}" = "--probe-runs" ]; then
    run_probe
    exit 0
fi
if [ "${1:-}" = "--bare-runs" ]; then
    PROBE="$BARE" run_probe
    exit 0
fi

# The ratio of the window's median process time to the bare window's.
ratio() {
    awk -v a="$(awk '{ print $1 }' <<<"$1" | median)" -v b="$(awk '{ print $1 }' <<<"$2" | median)" \
        'BEGIN { printf "%.2f", a / b }'
}

window_samples=$(QT_QPA_PLATFORM=offscreen run_probe)
bare_samples=$(QT_QPA_PLATFORM=offscreen PROBE="$BARE" run_probe)
report offscreen "$window_samples"
report "  bare" "$bare_samples"
echo "offscreen  window / bare window: $(ratio "$window_samples" "$bare_samples")"
echo "offscreen  peak RSS of the probe: $(QT_QPA_PLATFORM=offscreen peak_kib "$PROBE") KiB"

if command -v xvfb-run >/dev/null 2>&1; then
    xvfb() { env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1024x768x24" "$@"; }
    window_samples=$(xvfb "${BASH_SOURCE[0]}" --probe-runs)
    bare_samples=$(xvfb "${BASH_SOURCE[0]}" --bare-runs)
    report Xvfb "$window_samples"
    report "  bare" "$bare_samples"
    echo "Xvfb       window / bare window: $(ratio "$window_samples" "$bare_samples")"
    echo "Xvfb       peak RSS of the program after 2 s: $(xvfb /usr/bin/time -v timeout -s TERM 2 "$APP" 2>&1 \
        | sed -n 's/^\s*Maximum resident set size (kbytes): //p') KiB"
else
    echo "xvfb-run not found: X server figures skipped"
fi
