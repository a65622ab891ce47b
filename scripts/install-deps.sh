#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs those of the given Debian packages that are missing: as root directly, as
# another user through sudo. Without either it names the packages and stops.
# Waits for the package lock when another install is running.
set -euo pipefail
missing=()
for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done
((${#missing[@]})) || exit 0
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        {
            echo "These Debian packages are needed and not installed: ${missing[*]}"
            echo "Install them as root, for example with"
            echo "    su -c 'apt-get install ${missing[*]}'"
            echo "and run this command again."
        } >&2
        exit 1
    fi
    SUDO=(sudo)
fi
echo "Installing missing packages: ${missing[*]}"
"${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
