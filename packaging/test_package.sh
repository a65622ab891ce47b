#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian package as a user gets it: builds it with CPack, runs lintian on it,
# unpacks it into a temporary root and checks its files (stripped program with its debug
# symbols in the -dbgsym package, man page, copyright, changelog, desktop entry, icons,
# AppStream metadata valid and matching the desktop entry), its dependencies (Qt 6 runtime,
# the fonts the layout is measured for), and that the unpacked program starts (offscreen).
# Needs lintian, appstreamcli and desktop-file-validate; exits 77 (skipped) without them.
set -euo pipefail
BUILD_DIR="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() {
    echo "$*" >&2
    exit 1
}

for tool in lintian appstreamcli desktop-file-validate; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "$tool is not installed: package test skipped"
        exit 77
    }
done

(cd "$BUILD_DIR" && cpack -G DEB -B "$WORK/out" >/dev/null)
mapfile -t debs < <(find "$WORK/out" -maxdepth 1 -name 'fases-de-la-luna_*.deb')
mapfile -t ddebs < <(find "$WORK/out" -maxdepth 1 -name 'fases-de-la-luna-dbgsym_*.ddeb')
((${#debs[@]} == 1)) || fail "expected one package, found: ${debs[*]}"
((${#ddebs[@]} == 1)) || fail "expected one -dbgsym package, found: ${ddebs[*]}"
deb="${debs[0]}"
echo "package: $(basename "$deb") ($(stat -c %s "$deb") bytes)," \
    "$(basename "${ddebs[0]}") ($(stat -c %s "${ddebs[0]}") bytes)"

# lintian's default profile: no error and no warning. It is not meant to run as root;
# that remark alone is dropped.
echo "lintian:"
lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2) ||
    fail "lintian found errors or warnings"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "depends: $depends"
grep -q 'libqt6widgets6' <<<"$depends" || fail "no Qt 6 Widgets dependency"
grep -q 'fonts-liberation | fonts-liberation2' <<<"$depends" || fail "no dependency on the fonts"
ar t "$deb" | grep -qx 'data.tar.xz' || fail "package data not xz-compressed: $(ar t "$deb")"

root="$WORK/root"
dpkg-deb -x "$deb" "$root"
desktop=usr/share/applications/fases-de-la-luna.desktop
for f in usr/bin/fases-de-la-luna "$desktop" \
    usr/share/icons/hicolor/32x32/apps/fases-de-la-luna.png \
    usr/share/icons/hicolor/scalable/apps/fases-de-la-luna.svg \
    usr/share/man/man1/fases-de-la-luna.1.gz \
    usr/share/doc/fases-de-la-luna/copyright \
    usr/share/doc/fases-de-la-luna/changelog.gz; do
    [ -e "$root/$f" ] || fail "missing in package: $f"
done
program="$root/usr/bin/fases-de-la-luna"
[ -x "$program" ] || fail "program not executable"
grep -qx 'Name=Fases de la luna' "$root/$desktop"
desktop-file-validate "$root/$desktop"
grep -q 'License: MIT' "$root/usr/share/doc/fases-de-la-luna/copyright"

# Stripped, and the -dbgsym package holds the debug file of this very build.
file -b "$program" | grep -q ', stripped' || fail "program not stripped: $(file -b "$program")"
build_id="$(readelf -n "$program" | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')"
[ -n "$build_id" ] || fail "program has no build ID"
dpkg-deb -c "${ddebs[0]}" | grep -q "usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" ||
    fail "the -dbgsym package lacks the debug file of build ID $build_id"

# Hardening, as hardening-check reads it: PIE, full RELRO with immediate binding, the
# stack protector and fortified functions in use. (Control-flow protection cannot be read
# off the program: Debian's C start-up files (12 and 13) carry no IBT/SHSTK note, so the linker
# drops the one every object of ours has.)
dynamic="$(readelf -d "$program")"
grep -q 'Flags:.*PIE' <<<"$dynamic" || fail "program is not a position-independent executable"
grep -q 'BIND_NOW' <<<"$dynamic" || fail "program not linked with immediate binding (-z now)"
readelf -lW "$program" | grep -q 'GNU_RELRO' || fail "program has no RELRO segment"
symbols="$(readelf --dyn-syms -W "$program")"
grep -q '__stack_chk_fail' <<<"$symbols" || fail "program built without the stack protector"
grep -v '__stack_chk_fail' <<<"$symbols" | grep -q '_chk@' ||
    fail "program uses no fortified functions (_FORTIFY_SOURCE)"
echo "hardening: PIE, RELRO, BIND_NOW, stack protector, fortify"

# AppStream: valid without remarks, named by its id, launching the desktop entry.
mapfile -t metainfo < <(find "$root/usr/share/metainfo" -name '*.metainfo.xml')
((${#metainfo[@]} == 1)) || fail "expected one AppStream file, found: ${metainfo[*]}"
report="$(appstreamcli validate --no-net --pedantic "${metainfo[0]}" 2>&1)" ||
    fail "appstreamcli validate failed:"$'\n'"$report"
if grep -E '^[EWIP]: ' <<<"$report"; then
    fail "appstreamcli validate has remarks"
fi
id="$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "${metainfo[0]}")"
[ "$(basename "${metainfo[0]}")" = "$id.metainfo.xml" ] || fail "AppStream file not named by its id $id"
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "${metainfo[0]}" ||
    fail "AppStream launchable is not $(basename "$desktop")"
echo "appstream: $id valid"

# The program has no command line: it starts, shows its window and waits. Still running
# after a few seconds counts as a good start.
set +e
QT_QPA_PLATFORM=offscreen timeout 4 "$program" >"$WORK/log" 2>&1
rc=$?
set -e
if [ "$rc" -ne 124 ]; then
    echo "the installed program ended early with code $rc:" >&2
    cat "$WORK/log" >&2
    exit 1
fi
echo "installed program started"
