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
#   package_test.sh mime     BUILD WORK   the layout file type's description builds a database
#   package_test.sh content_type BUILD WORK   .zif files, and layouts without it, are that type
#   package_test.sh open_with BUILD WORK   opening a layout starts the window on it
#   package_test.sh example  BUILD WORK   the example layout loads, as Save writes it
# HARDENED is 1 when the build gets Debian's hardening flags; the last two
# checks are skipped (77) for other builds, or when the checker is missing.
set -eu
action=$1 build=$2 work=$3
source=@PROJECT_SOURCE_DIR@
root="$work/root"
doc="$root/usr/share/doc/zifferon"
deb="$work/zifferon_@PROJECT_VERSION@_$(dpkg --print-architecture).deb"

fail() { echo "FAIL: $*" >&2; exit 1; }

# A desktop's data folder of its own, as Debian's triggers leave
# /usr/share after installing the package: the freedesktop.org types with
# ours, the MIME and desktop databases built. Never the machine's own.
desktop=""
desktop_data() {
    desktop="$work/desktop-$action"
    rm -rf "$desktop"
    mkdir -p "$desktop/home" "$desktop/config" "$desktop/files"
    cp -R "$root/usr/share" "$desktop/share"
    cp /usr/share/mime/packages/freedesktop.org.xml "$desktop/share/mime/packages/"
    export XDG_DATA_DIRS="$desktop/share" XDG_DATA_HOME="$desktop/home" \
        XDG_CONFIG_HOME="$desktop/config" XDG_CONFIG_DIRS="$desktop/config" GIO_USE_VFS=local
    if ! update-mime-database "$desktop/share/mime" >"$desktop/mime.log" 2>&1 || [ -s "$desktop/mime.log" ]; then
        fail "update-mime-database: $(cat "$desktop/mime.log")"
    fi
    update-desktop-database "$desktop/share/applications" || fail "update-desktop-database"
}
content_type() {
    gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}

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
        /usr/share/bash-completion/completions/zifferon-batch \
        /usr/share/mime/packages/zifferon.xml \
        /usr/share/icons/hicolor/scalable/mimetypes/application-x-zifferon-layout.svg \
        /usr/share/icons/hicolor/48x48/mimetypes/application-x-zifferon-layout.png \
        /usr/share/zifferon/examples/tickets.zif; do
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
    for f in apps/zifferon mimetypes/application-x-zifferon-layout; do
        file "$root/usr/share/icons/hicolor/48x48/$f.png" | grep -q 'PNG image data, 48 x 48' \
            || fail "the PNG icon $f is not 48 x 48"
    done
    # The file type's databases are rebuilt by the triggers of Debian's
    # shared-mime-info, desktop-file-utils and hicolor-icon-theme.
    dpkg-deb -e "$deb" "$work/control"
    for script in preinst postinst prerm postrm triggers; do
        [ ! -e "$work/control/$script" ] || fail "the package has a $script"
    done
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
    # The window's own options (as its usage names them, which needs no
    # display), its usage error and the example it ships.
    page="$work/zifferon.txt"
    window_usage=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/zifferon" --help) \
        || fail "zifferon --help failed"
    for word in $(echo "$window_usage" | grep -o -- '--[a-z-]*' | sort -u) /usr/share/zifferon/examples/tickets.zif; do
        grep -q -- "$word" "$page" || fail "man zifferon does not mention $word"
    done
    for code in 0 2; do
        grep -q "^       $code " "$page" || fail "man zifferon has no exit status $code"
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
mime)
    xmllint --noout "$root/usr/share/mime/packages/zifferon.xml" || fail "zifferon.xml is not well-formed"
    # Built as the trigger builds it, with nothing on standard error: the
    # tool warns there, and exits 0, about what it ignores.
    desktop_data
    [ -f "$desktop/share/mime/application/x-zifferon-layout.xml" ] \
        || fail "the database has no application/x-zifferon-layout"
    ;;
content_type)
    desktop_data
    files="$desktop/files"
    example="$root/usr/share/zifferon/examples/tickets.zif"
    cp "$example" "$files/L.zif"
    cp "$example" "$files/renamed-layout"
    # Text that starts as a layout does, but is another program's form.
    printf 'object Zalt_Form: TForm\r\n  Left = 1\r\nend\r\n' >"$files/notes.txt"
    cp "$files/notes.txt" "$files/notes"
    for case in L.zif:application/x-zifferon-layout renamed-layout:application/x-zifferon-layout \
        notes.txt:text/plain notes:text/plain; do
        name=${case%%:*} expected=${case#*:}
        type=$(content_type "$files/$name")
        [ "$type" = "$expected" ] || fail "$name is '$type', not $expected"
    done
    # The type's icon is the one the package installs.
    icon=$(gio info -a standard::icon "$files/L.zif" | sed -n 's/^ *standard::icon: \([^,]*\).*/\1/p')
    [ "$icon" = application-x-zifferon-layout ] || fail "the type's icon is '$icon'"
    [ -f "$root/usr/share/icons/hicolor/scalable/mimetypes/$icon.svg" ] || fail "no scalable $icon"
    [ -f "$root/usr/share/icons/hicolor/48x48/mimetypes/$icon.png" ] || fail "no 48x48 $icon"
    ;;
open_with)
    entry="$root/usr/share/applications/zifferon.desktop"
    grep -qx 'Exec=zifferon %f' "$entry" || fail "Exec is $(grep '^Exec=' "$entry")"
    grep -qx 'MimeType=application/x-zifferon-layout;' "$entry" || fail "MimeType is $(grep '^MimeType=' "$entry")"
    desktop_data
    # The file manager's double-click: the desktop's default for the type is
    # the entry, which starts the program on the file, whatever its name. A
    # stand-in program records what it was given instead of opening a window.
    stand_in="$desktop/bin"
    mkdir -p "$stand_in"
    cp "$root/usr/share/zifferon/examples/tickets.zif" "$desktop/files/my tickets"
    cat >"$stand_in/zifferon" <<EOF
#!/bin/sh
printf '%s\\n' "\$@" >"$desktop/argv.tmp" && mv "$desktop/argv.tmp" "$desktop/argv"
EOF
    chmod +x "$stand_in/zifferon"
    # A layout is text: a text editor is offered too, but Zifferon comes first.
    printf '[Desktop Entry]\nType=Application\nName=Editor\nExec=true %%f\nMimeType=text/plain;\n' \
        >"$desktop/share/applications/editor.desktop"
    update-desktop-database "$desktop/share/applications" || fail "update-desktop-database"
    PATH="$stand_in:$PATH" gio mime application/x-zifferon-layout >"$desktop/apps" || fail "gio mime"
    [ "$(head -n 1 "$desktop/apps")" = \
        "Default application for “application/x-zifferon-layout”: zifferon.desktop" ] \
        || fail "gio mime: $(cat "$desktop/apps")"
    grep -q "$(printf '^\t')editor.desktop\$" "$desktop/apps" || fail "no text editor offered: $(cat "$desktop/apps")"
    PATH="$stand_in:$PATH" gio open "$desktop/files/my tickets" || fail "gio open"
    # gio open returns once the program is started; it ends at once.
    tries=0
    while [ ! -f "$desktop/argv" ] && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
    [ -f "$desktop/argv" ] || fail "gio open did not start zifferon"
    [ "$(cat "$desktop/argv")" = "$desktop/files/my tickets" ] \
        || fail "zifferon was started with: $(cat "$desktop/argv")"
    ;;
example)
    example="$root/usr/share/zifferon/examples/tickets.zif"
    "$root/usr/bin/zifferon-batch" check "$example" || fail "zifferon-batch check $example"
    # Byte for byte what Save writes for it, so it shows how a layout looks.
    "$root/usr/bin/zifferon-batch" format "$example" >"$work/tickets.formatted" || fail "zifferon-batch format"
    cmp "$example" "$work/tickets.formatted" || fail "$example is not as Save writes it"
    [ -n "$("$root/usr/bin/zifferon-batch" compose "$example" --pages 1)" ] || fail "$example has no elements"
    # The README's way to see the sheets without a printer, as typed there.
    mkdir -p "$work/example-export"
    (cd "$work/example-export" && rm -f tickets.pdf \
        && "$root/usr/bin/zifferon-batch" export "$example" --pages 10 --output tickets.pdf) \
        || fail "zifferon-batch export of the example"
    [ "$(head -c 5 "$work/example-export/tickets.pdf")" = "%PDF-" ] || fail "the example's export is no PDF"
    grep -q 'zifferon-batch export /usr/share/zifferon/examples/tickets.zif --pages 10 --output tickets.pdf' \
        "$source/README.md" || fail "the README's export line changed: check it here too"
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
