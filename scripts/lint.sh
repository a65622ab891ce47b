#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks formatting (clang-format) and runs clang-tidy on the project's sources, using the
# compile commands of an existing build (build/ or $BUILD_DIR). Exits non-zero on findings.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
cd "$ROOT"

"$ROOT/scripts/install-deps.sh" clang-format clang-tidy git

# Every source file, script and build file names its licence in its first three lines.
missing=0
while IFS= read -r file; do
    if ! head -n 3 "$file" | grep -q 'SPDX-License-Identifier: MIT'; then
        echo "$file: no SPDX-License-Identifier line" >&2
        missing=$((missing + 1))
    fi
done < <(git ls-files '*.cpp' '*.h' '*.sh' '*.cmake' '*.cmake.in' '*CMakeLists.txt' .ci/run)
if [ "$missing" -gt 0 ]; then
    echo "SPDX: $missing files without the licence line" >&2
    exit 1
fi
echo "SPDX: every source, script and build file"

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
echo "clang-format: ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

# Every tracked C++ source the build compiles (the fuzzer only in a clang build, the
# benchmarks only where Google Benchmark is found).
compiled="$(grep -o '"file": "[^"]*"' "$BUILD_DIR/compile_commands.json" | sed 's/^"file": "//; s/"$//')"
mapfile -t units < <(git ls-files '*.cpp' | while IFS= read -r file; do
    grep -qxF "$ROOT/$file" <<<"$compiled" && echo "$file"
done)
echo "clang-tidy: ${#units[@]} files"
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
printf '%s\n' "${units[@]}" |
    xargs -P "$(nproc)" -n 4 clang-tidy -p "$BUILD_DIR" --quiet 2>&1 |
    grep -v -E '^[0-9]+ warnings? generated|^Suppressed [0-9]+ warnings|^Use -header-filter' |
    tee "$report" || true
if grep -q -E 'warning:|error:' "$report"; then
    echo "clang-tidy found problems" >&2
    exit 1
fi
echo "lint: clean"
