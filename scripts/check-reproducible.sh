#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package twice, from two clones of the current commit in two different
# folders, with the same SOURCE_DATE_EPOCH (the commit's time unless set), and compares
# the two main packages byte for byte. Prints both checksums; exits non-zero if they differ.
# Uncommitted changes are not part of the check.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git -C "$ROOT" log -1 --format=%ct)}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

sums=()
for folder in first "second-checkout"; do
    git clone -q "$ROOT" "$WORK/$folder"
    (cd "$WORK/$folder" && git checkout -q "$(git -C "$ROOT" rev-parse HEAD)")
    cmake -S "$WORK/$folder" -B "$WORK/$folder/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBUILD_TESTING=OFF -DFASES_BUILD_BENCH=OFF >/dev/null
    cmake --build "$WORK/$folder/build" --parallel "$(nproc)" >/dev/null
    (cd "$WORK/$folder/build" && cpack -G DEB -B "$WORK/$folder/out" >/dev/null)
    deb="$(find "$WORK/$folder/out" -maxdepth 1 -name 'fases-de-la-luna_*.deb')"
    sums+=("$(sha256sum "$deb" | cut -d' ' -f1)")
    echo "$folder: $(basename "$deb") $(stat -c %s "$deb") bytes sha256 ${sums[-1]}"
done
if [ "${sums[0]}" != "${sums[1]}" ]; then
    echo "the two packages differ" >&2
    exit 1
fi
echo "reproducible (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
