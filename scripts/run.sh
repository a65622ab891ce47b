#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what building and running need on a fresh Debian 12 or 13 machine, builds, and
# starts the program.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/setup.sh"
exec "$BUILD_DIR/app/fases-de-la-luna" "$@"
