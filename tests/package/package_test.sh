#!/bin/sh
# Checks on the Debian package and on an installation, from the built tree.
#   package_test.sh build    BUILD WORK   cpack into WORK, unpack into WORK/root
#   package_test.sh contents BUILD WORK   the package's files and control fields
#   package_test.sh validate BUILD WORK   desktop entry and metainfo as installed
#   package_test.sh man      BUILD WORK   both man pages render cleanly, cover the tool
#   package_test.sh destdir  BUILD WORK BINDIR   a DESTDIR install runs
set -eu
action=$1 build=$2 work=$3
deb="$work/zifferon_@PROJECT_VERSION@_$(dpkg --print-architecture).deb"
root="$work/root"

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
    # Only the programs are executable, and they are stripped.
    for f in zifferon zifferon-batch; do
        file "$root/usr/bin/$f" | grep -q 'ELF.*, stripped' || fail "/usr/bin/$f is not a stripped program"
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
*)
    fail "unknown action $action"
    ;;
esac
