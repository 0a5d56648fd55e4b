#!/bin/sh
# Installs the PDF library the export is compared with: Debian's reportlab for
# the system python, not whichever python comes first on PATH. Never fails the
# bench: without the library the peer rows read n/a.
python=/usr/bin/python3
if [ -x "$python" ] && "$python" -c 'import reportlab' 2>/dev/null; then
    exit 0
fi
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
echo "Installing: python3-reportlab" >&2
export DEBIAN_FRONTEND=noninteractive
if ! $sudo apt-get install -y -q --no-install-recommends python3-reportlab >/dev/null 2>&1; then
    # The package lists may be stale or missing on a fresh machine.
    $sudo apt-get update -q >/dev/null 2>&1 || true
    $sudo apt-get install -y -q --no-install-recommends python3-reportlab >/dev/null 2>&1 \
        || echo "bench: python3-reportlab could not be installed; the peer rows read n/a" >&2
fi
exit 0
