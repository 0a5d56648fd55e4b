#!/bin/sh
# Installs the Debian packages Zifferon builds, runs and tests with, only those
# missing. Runs as root, or through sudo otherwise. lintian and devscripts
# (for hardening-check) are only for the package tests, and so are
# shared-mime-info, libglib2.0-bin (gio) and libxml2-utils (xmllint), which
# check the layout file type; x11-utils (xwininfo) for the test of make run,
# strace for the test of what a save syncs.
set -eu
packages="cmake ninja-build g++ make qt6-base-dev libgl-dev cups cups-client cups-bsd libcups2-dev libzint-dev \
poppler-utils zxing-cpp-tools fonts-liberation2 xvfb xauth clang libclang-rt-14-dev \
dpkg-dev file desktop-file-utils appstream man-db bash-completion qt6-translations-l10n \
qt6-image-formats-plugins python3 lintian devscripts x11-utils strace shared-mime-info libglib2.0-bin \
libxml2-utils"
missing=""
for p in $packages; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
        *"ok installed"*) ;;
        *) missing="$missing $p" ;;
    esac
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q || true
$sudo apt-get install -y -q --no-install-recommends $missing
