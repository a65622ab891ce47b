#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the engine's libFuzzer target with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs it for FUZZ_SECONDS (default 60).
#   FUZZ_SECONDS=3600 scripts/fuzz.sh      # a longer run
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
SECONDS_TO_RUN="${FUZZ_SECONDS:-60}"

"$ROOT/scripts/install-deps.sh" clang
# libFuzzer's runtime comes with the clang release of the distribution (14 on Debian 12).
CLANG_MAJOR="$(clang --version | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -n 1)"
"$ROOT/scripts/install-deps.sh" "libclang-rt-$CLANG_MAJOR-dev"

GENERATOR=()
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
    GENERATOR=(-G Ninja)
fi
cmake -S "$ROOT" -B "$BUILD_DIR" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
    -DFASES_BUILD_GUI=OFF -DFASES_BUILD_BENCH=OFF -DBUILD_TESTING=OFF -DFASES_BUILD_FUZZ=ON \
    -DFASES_HARDENING=OFF
cmake --build "$BUILD_DIR" --target engine_fuzz
mkdir -p "$BUILD_DIR/corpus"
# -timeout: a single input running a second is a hang.
"$BUILD_DIR/fuzz/engine_fuzz" -max_total_time="$SECONDS_TO_RUN" -timeout=1 -rss_limit_mb=2048 \
    -print_final_stats=1 "$BUILD_DIR/corpus"
