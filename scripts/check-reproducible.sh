#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages (the program and its -dbgsym) twice from the current commit
# and compares both pairs byte for byte. The two builds differ in all that must not
# matter:
#   first:  a git clone in a short folder, umask 022, TZ=UTC, LANG=C, every CPU,
#           SOURCE_DATE_EPOCH given (the caller's, else the newest CHANGELOG.md day);
#   second: a source tree without git (git archive) in a deeper, longer folder,
#           umask 002, TZ=Pacific/Kiritimati (UTC+14), LANG and LC_ALL a UTF-8 locale
#           (the first installed one not C, else C.UTF-8), two CPUs, SOURCE_DATE_EPOCH
#           unset unless the caller set it (so the build falls back to CHANGELOG.md).
# Prints the variations, the checksums and, when installed, diffoscope's verdict on each
# pair; exits non-zero when a pair differs. Uncommitted changes are not part of the check.
# Needs what ./scripts/setup.sh installs; installs git and diffoscope itself if missing.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/install-deps.sh" git diffoscope-minimal
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
COMMIT="$(git -C "$ROOT" rev-parse HEAD)"

newest_day="$(git -C "$ROOT" show "$COMMIT:CHANGELOG.md" |
    sed -n 's/^## [^ ]* - \([0-9-]*\)$/\1/p' | head -n1)"
given_epoch="${SOURCE_DATE_EPOCH:-}"
first_epoch="${given_epoch:-$(date -u -d "$newest_day" +%s)}"

cpus="$(nproc)"
two_cpus=()
if command -v taskset >/dev/null 2>&1 && ((cpus > 2)); then
    two_cpus=(taskset --cpu-list 0-1)
fi

locale="$(locale -a 2>/dev/null | grep -viE '^(C|POSIX)([.@]|$)' | grep -iE 'utf-?8' | head -n1 || true)"
locale="${locale:-C.UTF-8}"

# build <name> <source folder> <command prefix...>: configures, builds and packs into
# <name>/out, each step run through the prefix (env settings, CPU limits).
build() {
    local name="$1" source="$2" log="$WORK/$1.log"
    shift 2
    # The build runs through the prefix too, so that nproc counts the CPUs it leaves.
    # shellcheck disable=SC2016
    if ! {
        "$@" cmake -S "$source" -B "$source/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DBUILD_TESTING=OFF -DFASES_BUILD_BENCH=OFF &&
            "$@" sh -c 'cmake --build "$1" --parallel "$(nproc)"' - "$source/build" &&
            (cd "$source/build" && "$@" cpack -G DEB -B "$WORK/$name/out")
    } >"$log" 2>&1; then
        tail -n 20 "$log" >&2
        exit 1
    fi
}

first_source="$WORK/first/src"
mkdir -p "$WORK/first"
git -c init.defaultBranch=main clone -q "$ROOT" "$first_source"
git -C "$first_source" checkout -q "$COMMIT"
echo "first:  git clone, folder depth $(tr -cd / <<<"$first_source" | wc -c), umask 022," \
    "TZ=UTC, LANG=C, $cpus CPUs, SOURCE_DATE_EPOCH=$first_epoch"
(
    umask 022
    build first "$first_source" env -u LC_ALL TZ=UTC LANG=C SOURCE_DATE_EPOCH="$first_epoch"
)

second_source="$WORK/second/a/much/deeper/folder/with-a-longer-name/fases-de-la-luna-source"
(
    umask 002
    mkdir -p "$second_source"
    git -C "$ROOT" archive "$COMMIT" | tar -x -C "$second_source"
)
second_cpus="$cpus"
((${#two_cpus[@]} == 0)) || second_cpus=2
echo "second: git archive (no .git), folder depth $(tr -cd / <<<"$second_source" | wc -c)," \
    "umask 002, TZ=Pacific/Kiritimati, LANG=LC_ALL=$locale, $second_cpus CPUs," \
    "SOURCE_DATE_EPOCH=${given_epoch:-unset}"
second_env=(env -u SOURCE_DATE_EPOCH TZ=Pacific/Kiritimati LANG="$locale" LC_ALL="$locale")
[ -z "$given_epoch" ] || second_env+=(SOURCE_DATE_EPOCH="$given_epoch")
(
    umask 002
    build second "$second_source" "${second_env[@]}" "${two_cpus[@]}"
)
status=0
for pattern in 'fases-de-la-luna_*.deb' 'fases-de-la-luna-dbgsym_*.ddeb'; do
    first="$(find "$WORK/first/out" -maxdepth 1 -name "$pattern")"
    second="$(find "$WORK/second/out" -maxdepth 1 -name "$pattern")"
    first_sum="$(sha256sum "$first" | cut -d' ' -f1)"
    second_sum="$(sha256sum "$second" | cut -d' ' -f1)"
    echo "$(basename "$first") $(stat -c %s "$first") bytes: first $first_sum," \
        "second $second_sum"
    if command -v diffoscope >/dev/null 2>&1; then
        if diffoscope "$first" "$second" >&2; then
            echo "diffoscope: no differences"
        fi
    fi
    if [ "$first_sum" != "$second_sum" ]; then
        status=1
        echo "$(basename "$first"): the two builds differ" >&2
    fi
done
((status == 0)) && echo "reproducible: both packages identical"
exit "$status"
