#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian package as a user gets it: builds it with CPack, runs lintian on it,
# unpacks it into a temporary root and checks its files (stripped program with its debug
# symbols in the -dbgsym package, man page, copyright, changelog, desktop entry, icons,
# AppStream metadata valid and matching the desktop entry, bash completion), its
# dependencies (Qt 6 runtime, the fonts the layout is measured for), that the unpacked
# program prints its texts with no display, and that it starts its window (offscreen).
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
    "usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/fases-de-la-luna/fases-de-la-luna-window.so" \
    usr/share/bash-completion/completions/fases-de-la-luna \
    usr/share/doc/fases-de-la-luna/copyright \
    usr/share/doc/fases-de-la-luna/changelog.gz; do
    [ -e "$root/$f" ] || fail "missing in package: $f"
done
program="$root/usr/bin/fases-de-la-luna"
[ -x "$program" ] || fail "program not executable"
grep -qx 'Name=Fases de la luna' "$root/$desktop"
desktop-file-validate "$root/$desktop"
grep -q 'License: MIT' "$root/usr/share/doc/fases-de-la-luna/copyright"

# Stripped (below), and the -dbgsym package holds the debug files of this very build, of the
# program and of its window module. (The listing is read whole first: grep -q would stop
# reading early and break the pipe.)
module="$root/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/fases-de-la-luna/fases-de-la-luna-window.so"
debug_files="$(dpkg-deb -c "${ddebs[0]}")"
for elf in "$program" "$module"; do
    build_id="$(readelf -n "$elf" | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')"
    [ -n "$build_id" ] || fail "$(basename "$elf") has no build ID"
    grep -q "usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" <<<"$debug_files" ||
        fail "the -dbgsym package lacks the debug file of $(basename "$elf"), build ID $build_id"
done

# Hardening, as hardening-check reads it: PIE, full RELRO with immediate binding, the
# stack protector and fortified functions in use. (Control-flow protection cannot be read
# off the program: Debian's C start-up files (12 and 13) carry no IBT/SHSTK note, so the linker
# drops the one every object of ours has.)
dynamic="$(readelf -d "$program")"
grep -q 'Flags:.*PIE' <<<"$dynamic" || fail "program is not a position-independent executable"
for elf in "$program" "$module"; do
    name="$(basename "$elf")"
    file -b "$elf" | grep -q ', stripped' || fail "$name not stripped: $(file -b "$elf")"
    readelf -d "$elf" | grep -q 'BIND_NOW' || fail "$name not linked with immediate binding (-z now)"
    readelf -lW "$elf" | grep -q 'GNU_RELRO' || fail "$name has no RELRO segment"
    symbols="$(readelf --dyn-syms -W "$elf")"
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$name built without the stack protector"
done
# (The module calls none of the functions _FORTIFY_SOURCE replaces: nothing to read there.)
grep -v '__stack_chk_fail' <<<"$(readelf --dyn-syms -W "$program")" | grep -q '_chk@' ||
    fail "program uses no fortified functions (_FORTIFY_SOURCE)"
# The program itself loads no widgets: its printing modes start like a Qt Core program.
if grep -q 'NEEDED.*libQt6\(Gui\|Widgets\)' <<<"$dynamic"; then
    fail "the program links Qt Gui or Widgets; only its window module should"
fi
echo "hardening: PIE, RELRO, BIND_NOW, stack protector, fortify (program and window module)"

# The printing modes, with no display at all, under a Spanish locale.
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL LANG=es_ES.UTF-8)
"${nodisplay[@]}" "$program" --version | grep -qx 'fases-de-la-luna [0-9.]*' ||
    fail "--version: $("${nodisplay[@]}" "$program" --version 2>&1)"
text="$("${nodisplay[@]}" "$program" --date 2012-01-09 --text)" || fail "--text failed"
[ "$(head -n 2 <<<"$text")" = $'lunes 09/01/2012\nCuarto creciente 100%' ] ||
    fail "--text printed: $text"
grep -qx 'Proxima luna llena: 9/1/2012 7:31:16' <<<"$text" || fail "--text printed: $text"
"${nodisplay[@]}" "$program" --ics 2012 >"$WORK/2012.ics" || fail "--ics failed"
[ "$(grep -c $'^BEGIN:VEVENT\r$' "$WORK/2012.ics")" -eq 50 ] || fail "--ics 2012: not 50 events"
grep -q $'^DTSTART:20120109T073116\r$' "$WORK/2012.ics" || fail "--ics 2012: no full moon of 9 January"
set +e
"${nodisplay[@]}" "$program" --date 0100-01-17 --text >/dev/null 2>"$WORK/err"
rc=$?
set -e
[ "$rc" -eq 2 ] || fail "a date outside the calendar ended with $rc, not 2"
echo "printing modes: --version, --text, --ics, a refused date"

# The bash completion offers the options.
completion="$root/usr/share/bash-completion/completions/fases-de-la-luna"
completions="$(bash -c 'source "$1"; COMP_WORDS=(fases-de-la-luna --t); COMP_CWORD=1
    _fases_de_la_luna; echo "${COMPREPLY[*]}"' _ "$completion")"
[ "$completions" = "--text" ] || fail "bash completion of --t gave: $completions"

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

# With no option the program shows its window and waits. Still running after a few
# seconds counts as a good start.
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
