#!/bin/sh
# Checks on the Debian package and on an installation, from the built tree.
#   package_test.sh build    BUILD WORK   cpack into WORK, unpack into WORK/root
#   package_test.sh contents BUILD WORK   the package's files and control fields
#   package_test.sh validate BUILD WORK   desktop entry and metainfo as installed
#   package_test.sh man      BUILD WORK   both man pages render cleanly, cover the tool
#   package_test.sh destdir  BUILD WORK BINDIR   a DESTDIR install runs
#   package_test.sh docs     BUILD WORK   licence, copyright and changelog
#   package_test.sh lintian  BUILD WORK HARDENED   Debian's checker finds nothing
#   package_test.sh hardening BUILD WORK HARDENED  both programs are hardened
# HARDENED is 1 when the build gets Debian's hardening flags; the last two
# checks are skipped (77) for other builds, or when the checker is missing.
set -eu
action=$1 build=$2 work=$3
source=@PROJECT_SOURCE_DIR@
root="$work/root"
doc="$root/usr/share/doc/zifferon"
deb="$work/zifferon_@PROJECT_VERSION@_$(dpkg --print-architecture).deb"

fail() { echo "FAIL: $*" >&2; exit 1; }

case $action in
build)
    rm -rf "$work"
    mkdir -p "$work"
    # The tree is built already: cpack only installs it into its staging
    # folder and packs it.
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 \
        || { cat "$work/cpack.log"; fail "cpack"; }
    [ -f "$deb" ] || { ls "$work"; fail "no $deb"; }
    dpkg-deb -x "$deb" "$root"
    ;;
contents)
    dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
    for f in /usr/bin/zifferon /usr/bin/zifferon-batch \
        /usr/share/applications/zifferon.desktop \
        /usr/share/icons/hicolor/scalable/apps/zifferon.svg \
        /usr/share/icons/hicolor/48x48/apps/zifferon.png \
        /usr/share/metainfo/org.zifferon.zifferon.metainfo.xml \
        /usr/share/man/man1/zifferon.1.gz /usr/share/man/man1/zifferon-batch.1.gz \
        /usr/share/bash-completion/completions/zifferon-batch; do
        grep -qx "$f" "$work/files" || fail "$f is not in the package"
    done
    # Only the programs are executable, and they are stripped as Debian strips
    # them: no symbols, no debug information, no compiler notes.
    for f in zifferon zifferon-batch; do
        file "$root/usr/bin/$f" | grep -q 'ELF.*, stripped' || fail "/usr/bin/$f is not a stripped program"
        sections=$(objdump -h "$root/usr/bin/$f" | awk '{print $2}')
        for s in .comment .note .symtab .debug_info; do
            ! echo "$sections" | grep -qx -- "$s" || fail "/usr/bin/$f keeps $s"
        done
    done
    file "$root/usr/share/icons/hicolor/48x48/apps/zifferon.png" | grep -q 'PNG image data, 48 x 48' \
        || fail "the PNG icon is not 48 x 48"
    field() { dpkg-deb -f "$deb" "$1"; }
    [ "$(field Package)" = zifferon ] || fail "Package: $(field Package)"
    [ "$(field Version)" = @PROJECT_VERSION@ ] || fail "Version: $(field Version)"
    [ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
    [ -n "$(field Maintainer)" ] || fail "no Maintainer"
    [ -n "$(field Description)" ] || fail "no Description"
    [ "$(field Recommends)" = "cups, qt6-translations-l10n, qt6-image-formats-plugins" ] || fail "Recommends: $(field Recommends)"
    depends=$(field Depends)
    for p in fonts-liberation2 libqt6widgets6 libcups2 libc6; do
        echo "$depends" | tr ',' '\n' | grep -q "^ *$p\b" || fail "Depends lacks $p: $depends"
    done
    ;;
validate)
    desktop-file-validate "$root/usr/share/applications/zifferon.desktop" || fail "desktop entry"
    appstreamcli validate --no-net "$root/usr/share/metainfo/org.zifferon.zifferon.metainfo.xml" \
        || fail "metainfo"
    # The entry, the metainfo and the icon together, as a software centre sees them.
    appstreamcli validate-tree --no-net "$root" || fail "installed tree"
    ;;
man)
    for page in zifferon zifferon-batch; do
        warnings=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "man $page: $warnings"
        MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" >"$work/$page.txt" 2>/dev/null
        for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES; do
            grep -q "^$section" "$work/$page.txt" || fail "man $page has no $section"
        done
    done
    # Every command, option and exit code the tool's own usage names is in its page.
    usage=$("$root/usr/bin/zifferon-batch" --help)
    page="$work/zifferon-batch.txt"
    for word in $(echo "$usage" | grep -o -- '--[a-z-]*' | sort -u) check format compose print export stack; do
        grep -q -- "$word" "$page" || fail "man zifferon-batch does not mention $word"
    done
    for code in 0 1 2 130; do
        grep -q "^       $code " "$page" || fail "man zifferon-batch has no exit status $code"
    done
    ;;
destdir)
    bindir=$4
    rm -rf "$work/destdir"
    DESTDIR="$work/destdir" cmake --install "$build" >"$work/install.log" 2>&1 \
        || { cat "$work/install.log"; fail "cmake --install"; }
    for f in "$work/destdir$bindir/zifferon-batch" "$root/usr/bin/zifferon-batch"; do
        version=$("$f" --version) || fail "$f --version failed"
        [ "$version" = "zifferon-batch @PROJECT_VERSION@" ] || fail "$f --version: $version"
    done
    ;;
docs)
    # The source carries the licence's full text and names it; the package
    # names it and the holder in Debian's machine-readable format.
    cmp -s "$source/LICENSE" /usr/share/common-licenses/GPL-3 || fail "LICENSE is not the GPL version 3"
    grep -qx 'SPDX-License-Identifier: GPL-3.0-or-later' "$source/README.md" || fail "README has no SPDX line"
    copyright="$doc/copyright"
    [ -f "$copyright" ] || fail "no $copyright"
    [ "$(head -n 1 "$copyright")" = \
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] \
        || fail "copyright is not in the machine-readable format"
    grep -qx 'Copyright: [0-9-]* The Zifferon developers' "$copyright" || fail "copyright names no holder"
    [ "$(grep -c '^License: GPL-3.0-or-later$' "$copyright")" = 2 ] \
        || fail "copyright: the files' licence or its text paragraph is missing"
    # A native package's changelog, compressed without a name or time, so the
    # same source gives the same bytes; its latest entry is this version.
    changelog="$doc/changelog.gz"
    [ -f "$changelog" ] || fail "no $changelog"
    gzip -t "$changelog" || fail "changelog.gz is not gzip"
    [ "$(od -An -tx1 -j3 -N5 "$changelog" | tr -d ' ')" = 0000000000 ] \
        || fail "changelog.gz keeps a file name or time"
    zcat "$changelog" >"$work/changelog"
    cmp -s "$work/changelog" "$source/packaging/changelog" || fail "changelog.gz differs from packaging/changelog"
    dpkg-parsechangelog -l "$work/changelog" -S Version >"$work/changelog.version" 2>"$work/changelog.err" \
        || fail "dpkg-parsechangelog: $(cat "$work/changelog.err")"
    [ ! -s "$work/changelog.err" ] || fail "dpkg-parsechangelog: $(cat "$work/changelog.err")"
    [ "$(cat "$work/changelog.version")" = @PROJECT_VERSION@ ] \
        || fail "latest changelog entry is $(cat "$work/changelog.version"), the project is @PROJECT_VERSION@"
    [ "$(dpkg-parsechangelog -l "$work/changelog" -S Source)" = zifferon ] || fail "changelog is not zifferon's"
    ;;
lintian)
    [ "$4" = 1 ] || { echo "SKIP: not a hardened build"; exit 77; }
    command -v lintian >/dev/null || { echo "SKIP: lintian is not installed"; exit 77; }
    # Errors and warnings, and the informational tags for what a package of
    # ours must have: copyright, changelog, hardening, stripped programs.
    status=0
    lintian --display-info --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || status=$?
    cat "$work/lintian.txt"
    [ $status -ne 1 ] || fail "lintian could not check the package"
    if grep -E '^(E|W): |^I: [^ ]+: (hardening-|binary-has-unneeded-section|no-copyright|no-changelog|copyright-|debian-changelog-|unstripped-)' \
        "$work/lintian.txt"; then
        fail "lintian objects to the package"
    fi
    ;;
hardening)
    [ "$4" = 1 ] || { echo "SKIP: not a hardened build"; exit 77; }
    command -v hardening-check >/dev/null || { echo "SKIP: hardening-check is not installed"; exit 77; }
    # PIE, stack protector, fortified calls, read-only relocations and
    # immediate binding, each reported yes for both programs. Control flow
    # protection (-fcf-protection) is not among the flags this Debian release
    # gives its programs.
    hardening-check --nocfprotection "$root/usr/bin/zifferon" "$root/usr/bin/zifferon-batch" >"$work/hardening.txt" 2>&1 \
        || { cat "$work/hardening.txt"; fail "hardening-check"; }
    cat "$work/hardening.txt"
    [ "$(grep -c ': yes' "$work/hardening.txt")" = 10 ] || fail "not every protection is there"
    ;;
*)
    fail "unknown action $action"
    ;;
esac
