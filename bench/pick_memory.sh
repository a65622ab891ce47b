#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Resident memory of the window over PICKS picks (10 000 unless set) on an X server
# (Xvfb): the window icon changes with every pick. Uses the build in build/ (or $BUILD_DIR);
# needs xvfb-run.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
SOAK="$BUILD_DIR/bench/pick_memory_soak"
[ -x "$SOAK" ] || { echo "missing $SOAK (build first: scripts/setup.sh --tests)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "needs xvfb-run (package xvfb)" >&2; exit 1; }
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$SOAK"
