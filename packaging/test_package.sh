#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary root, checks that the program,
# its desktop entry and its icons are there, that the package depends on the Qt 6 runtime,
# and that the unpacked program starts (offscreen) and keeps running.
set -euo pipefail
BUILD_DIR="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

(cd "$BUILD_DIR" && cpack -G DEB -B "$WORK/out" >/dev/null)
deb="$(ls "$WORK"/out/*.deb)"
echo "package: $(basename "$deb")"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "depends: $depends"
grep -q 'libqt6widgets6' <<<"$depends" || { echo "no Qt 6 Widgets dependency" >&2; exit 1; }

root="$WORK/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/fases-de-la-luna \
         usr/share/applications/fases-de-la-luna.desktop \
         usr/share/icons/hicolor/32x32/apps/fases-de-la-luna.png \
         usr/share/icons/hicolor/scalable/apps/fases-de-la-luna.svg; do
    [ -e "$root/$f" ] || { echo "missing in package: $f" >&2; exit 1; }
done
[ -x "$root/usr/bin/fases-de-la-luna" ] || { echo "program not executable" >&2; exit 1; }
grep -qx 'Name=Fases de la luna' "$root/usr/share/applications/fases-de-la-luna.desktop"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$root/usr/share/applications/fases-de-la-luna.desktop"
fi

# The program has no command line: it starts, shows its window and waits. Still running
# after a few seconds counts as a good start.
set +e
QT_QPA_PLATFORM=offscreen timeout 4 "$root/usr/bin/fases-de-la-luna" >"$WORK/log" 2>&1
rc=$?
set -e
if [ "$rc" -ne 124 ]; then
    echo "the installed program ended early with code $rc:" >&2
    cat "$WORK/log" >&2
    exit 1
fi
echo "installed program started"
