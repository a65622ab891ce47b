#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up everything on a fresh Debian 12 or 13 machine, builds, and runs the whole test suite:
# formatting and clang-tidy, a bounded fuzz run of the engine, the suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the suite in a normal build.
# Exits non-zero on any failure.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

"$ROOT/scripts/setup.sh" --tests

echo "== lint"
"$ROOT/scripts/lint.sh"

echo "== fuzz (${FUZZ_SECONDS:-30} s)"
fuzz_log="$(mktemp)"
if ! FUZZ_SECONDS="${FUZZ_SECONDS:-30}" "$ROOT/scripts/fuzz.sh" >"$fuzz_log" 2>&1; then
    cat "$fuzz_log"
    rm -f "$fuzz_log"
    echo "fuzzing found a problem" >&2
    exit 1
fi
grep -E '^Done [0-9]+ runs' "$fuzz_log" || true
rm -f "$fuzz_log"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
"$ROOT/scripts/test-sanitizers.sh"

echo "== tests"
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)"
