#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian packages as a user gets them: builds them with CPack under a umask
# that lets the group write, runs lintian on both, checks their modes and md5sums,
# unpacks them into a temporary root and checks the files (stripped program without
# RUNPATH, its debug symbols in the -dbgsym package, man pages, copyright, changelog,
# desktop entry and AppStream metadata in every language offered, icons), that what the
# build leaves unset (home page, contact, screenshot, AppStream id) stays out, the
# dependencies (Qt 6 runtime, the fonts the layout is measured for), and that the unpacked
# program starts (offscreen). The AppStream file is also made and validated with every
# setting given, in a configuration of its own.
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

# The languages of the desktop entry and the AppStream text besides English.
LANGUAGES=(es pt fr it de ca)
setting() {
    sed -n "s/^$1:[A-Z]*=//p" "$BUILD_DIR/CMakeCache.txt"
}

# Packed under umask 002 (a Debian 13 desktop user's), which the packages must not show.
(cd "$BUILD_DIR" && umask 002 && cpack -G DEB -B "$WORK/out" >/dev/null)
mapfile -t debs < <(find "$WORK/out" -maxdepth 1 -name 'fases-de-la-luna_*.deb')
mapfile -t ddebs < <(find "$WORK/out" -maxdepth 1 -name 'fases-de-la-luna-dbgsym_*.ddeb')
((${#debs[@]} == 1)) || fail "expected one package, found: ${debs[*]}"
((${#ddebs[@]} == 1)) || fail "expected one -dbgsym package, found: ${ddebs[*]}"
deb="${debs[0]}"
ddeb="${ddebs[0]}"
echo "package: $(basename "$deb") ($(stat -c %s "$deb") bytes)," \
    "$(basename "$ddeb") ($(stat -c %s "$ddeb") bytes)"

# lintian on both together (so it sees they come from one source): no remark at all, up
# to pedantic ones. It is not meant to run as root; that remark alone is dropped.
echo "lintian:"
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" "$ddeb" \
    2> >(grep -v 'running with root privileges' >&2) || fail "lintian has remarks"

# Modes and owners whatever the umask: folders 0755, files 0644, programs 0755, root.
for package in "$deb" "$ddeb"; do
    bad="$(dpkg-deb -c "$package" | awk '$2 != "root/root" ||
        ($1 ~ /^d/ && $1 != "drwxr-xr-x") || ($1 ~ /^-/ && $1 != "-rw-r--r--" &&
        !($1 == "-rwxr-xr-x" && $6 ~ /^\.\/usr\/bin\//))')"
    [ -z "$bad" ] || fail "$(basename "$package") has unusual modes or owners:"$'\n'"$bad"
done
echo "modes: 0755 folders, 0644 files, 0755 programs"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "depends: $depends"
grep -q 'libqt6widgets6' <<<"$depends" || fail "no Qt 6 Widgets dependency"
grep -q 'fonts-liberation | fonts-liberation2' <<<"$depends" || fail "no dependency on the fonts"
ar t "$deb" | grep -qx 'data.tar.xz' || fail "package data not xz-compressed: $(ar t "$deb")"

root="$WORK/root"
dpkg-deb -x "$deb" "$root"
dpkg-deb -x "$ddeb" "$root"
# md5sums: every file of each package, by its path in the package, with the right sum.
for package in "$deb" "$ddeb"; do
    dpkg-deb -e "$package" "$WORK/control"
    (cd "$root" && md5sum --quiet -c "$WORK/control/md5sums") ||
        fail "$(basename "$package"): md5sums do not match the files"
    diff <(dpkg-deb -c "$package" | awk '$1 ~ /^-/ { sub(/^\.\//, "", $6); print $6 }' | sort) \
        <(cut -d' ' -f3- "$WORK/control/md5sums" | sort) ||
        fail "$(basename "$package"): md5sums do not list exactly its files"
    rm -rf "$WORK/control"
done
echo "md5sums: complete and matching"

desktop=usr/share/applications/fases-de-la-luna.desktop
for f in usr/bin/fases-de-la-luna "$desktop" \
    usr/share/icons/hicolor/32x32/apps/fases-de-la-luna.png \
    usr/share/icons/hicolor/scalable/apps/fases-de-la-luna.svg \
    usr/share/man/man1/fases-de-la-luna.1.gz \
    usr/share/man/es/man1/fases-de-la-luna.1.gz \
    usr/share/doc/fases-de-la-luna/copyright \
    usr/share/doc/fases-de-la-luna/changelog.gz; do
    [ -e "$root/$f" ] || fail "missing in package: $f"
done
[ "$(readlink "$root/usr/share/doc/fases-de-la-luna-dbgsym")" = fases-de-la-luna ] ||
    fail "the -dbgsym package does not share the documentation"
zcat "$root/usr/share/man/es/man1/fases-de-la-luna.1.gz" | grep -q '^\.SH DESCRIPCIÓN' ||
    fail "the Spanish man page is not in Spanish"
program="$root/usr/bin/fases-de-la-luna"
[ -x "$program" ] || fail "program not executable"
grep -qx 'Name=Fases de la luna' "$root/$desktop"
desktop-file-validate "$root/$desktop"
for lang in "${LANGUAGES[@]}"; do
    for key in GenericName Comment Keywords; do
        grep -q "^$key\[$lang\]=." "$root/$desktop" || fail "desktop entry lacks ${key}[${lang}]"
    done
done
grep -q 'License: MIT' "$root/usr/share/doc/fases-de-la-luna/copyright"

# Stripped, and the -dbgsym package holds the debug file of this very build.
file -b "$program" | grep -q ', stripped' || fail "program not stripped: $(file -b "$program")"
build_id="$(readelf -n "$program" | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')"
[ -n "$build_id" ] || fail "program has no build ID"
grep -q "usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" <<<"$(dpkg-deb -c "$ddeb")" ||
    fail "the -dbgsym package lacks the debug file of build ID $build_id"

# Hardening, as hardening-check reads it: PIE, full RELRO with immediate binding, the
# stack protector and fortified functions in use. (Control-flow protection cannot be read
# off the program: Debian's C start-up files (12 and 13) carry no IBT/SHSTK note, so the linker
# drops the one every object of ours has.)
dynamic="$(readelf -d "$program")"
if grep -E 'RPATH|RUNPATH' <<<"$dynamic"; then
    fail "program carries a library search path"
fi
grep -q 'Flags:.*PIE' <<<"$dynamic" || fail "program is not a position-independent executable"
grep -q 'BIND_NOW' <<<"$dynamic" || fail "program not linked with immediate binding (-z now)"
readelf -lW "$program" | grep -q 'GNU_RELRO' || fail "program has no RELRO segment"
symbols="$(readelf --dyn-syms -W "$program")"
grep -q '__stack_chk_fail' <<<"$symbols" || fail "program built without the stack protector"
grep -v '__stack_chk_fail' <<<"$symbols" | grep -q '_chk@' ||
    fail "program uses no fortified functions (_FORTIFY_SOURCE)"
echo "hardening: PIE, RELRO, BIND_NOW, stack protector, fortify"

# AppStream: valid without remarks for this release's AppStream, named by its id,
# launching the desktop entry, with the summary and the description in every language.
check_metainfo() {
    local file="$1" report id lang
    report="$(appstreamcli validate --no-net --pedantic "$file" 2>&1)" ||
        fail "appstreamcli validate failed:"$'\n'"$report"
    if grep -E '^[EWIP]: ' <<<"$report"; then
        fail "appstreamcli validate has remarks"
    fi
    id="$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$file")"
    [ "$(basename "$file")" = "$id.metainfo.xml" ] || fail "AppStream file not named by its id $id"
    grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$file" ||
        fail "AppStream launchable is not $(basename "$desktop")"
    for lang in "${LANGUAGES[@]}"; do
        grep -q "<summary xml:lang=\"$lang\">" "$file" || fail "AppStream summary lacks $lang"
        grep -q "<p xml:lang=\"$lang\">" "$file" || fail "AppStream description lacks $lang"
    done
    echo "appstream: $id valid"
}

# What the build leaves unset is not in the package: no placeholder instead.
homepage="$(setting FASES_HOMEPAGE)"
contact="$(setting FASES_CONTACT)"
appstream_id="$(setting FASES_APPSTREAM_ID)"
copyright="$root/usr/share/doc/fases-de-la-luna/copyright"
[ "$(dpkg-deb -f "$deb" Homepage)" = "$homepage" ] || fail "Homepage field is not \"$homepage\""
[ -z "$homepage" ] || grep -qxF "Source: $homepage" "$copyright" || fail "copyright lacks Source"
[ -n "$homepage" ] || ! grep -q '^Source:' "$copyright" || fail "copyright has a Source"
[ -z "$contact" ] || grep -qxF "Upstream-Contact: $contact" "$copyright" ||
    fail "copyright lacks Upstream-Contact"
[ -n "$contact" ] || ! grep -q '^Upstream-Contact:' "$copyright" || fail "copyright has a contact"
if [ -n "$appstream_id" ]; then
    check_metainfo "$root/usr/share/metainfo/$appstream_id.metainfo.xml"
else
    [ ! -e "$root/usr/share/metainfo" ] || fail "AppStream file installed without an id"
    echo "appstream: no id set, no AppStream file"
fi
for package in "$deb" "$ddeb"; do
    if dpkg-deb -I "$package" | grep -i 'example\.'; then
        fail "$(basename "$package") names a placeholder domain"
    fi
done

# With every setting given, in a configuration of its own (the AppStream file is made at
# configure time): the file is valid and carries them.
source_dir="$(setting FasesDeLaLuna_SOURCE_DIR)"
cmake -S "$source_dir" -B "$WORK/configured" -DBUILD_TESTING=OFF -DFASES_BUILD_BENCH=OFF \
    -DFASES_APPSTREAM_ID=org.example.fases_luna \
    -DFASES_HOMEPAGE=https://fases.example.org/ \
    -DFASES_SCREENSHOT_BASE_URL=https://fases.example.org/media/ \
    "-DFASES_CONTACT=Fases de la luna developers <fases@example.org>" >/dev/null
configured="$WORK/configured/packaging/org.example.fases_luna.metainfo.xml"
check_metainfo "$configured"
for expected in '<url type="homepage">https://fases.example.org/</url>' \
    '<update_contact>fases@example.org</update_contact>' \
    '>https://fases.example.org/media/screenshot.png</image>'; do
    grep -qF "$expected" "$configured" || fail "configured AppStream file lacks $expected"
done
grep -qxF "Upstream-Contact: Fases de la luna developers <fases@example.org>" \
    "$WORK/configured/packaging/copyright" || fail "configured copyright lacks the contact"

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
