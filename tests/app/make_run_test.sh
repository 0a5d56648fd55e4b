#!/bin/sh
# `make run`, the README's first command, run against the tree ctest tests.
#   make_run_test.sh window SOURCE BUILD PROGRAM BUILD_TYPE GENERATOR
#     on a private Xvfb display: make starts PROGRAM, whose window shows
#   make_run_test.sh hint   SOURCE BUILD PROGRAM BUILD_TYPE GENERATOR
#     with no display at all: make refuses, and the xvfb-run line it
#     suggests names PROGRAM
# The tree is built, so make's deps, configure and build steps change
# nothing: configure gets the cache's build type back and the generator the
# Makefile names. Exits 77 (skipped) for a tree from another generator, or
# when Xvfb or xwininfo is missing.
set -eu
action=$1 src=$2 build=$3 program=$4 type=$5 generator=$6

fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$generator" != Ninja ]; then
    echo "the build folder is made by $generator, make's configure step uses Ninja: skipped"
    exit 77
fi

work=$(mktemp -d)
xvfb=
make_pid=
pid=
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    [ -z "$make_pid" ] || kill "$make_pid" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# The make of `make test` hands its job server and its command line down;
# this make is the user's own.
run_make() {
    env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL \
        make -C "$src" run BUILD="$build" JOBS=2 CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=$type" "$@"
}

# Parent process id of $1, empty once it has gone.
parent_of() {
    sed -n 's/^[0-9]* (.*) . \([0-9]*\) .*/\1/p' "/proc/$1/stat" 2>/dev/null || true
}

# Whether $1 runs below $2.
descends_from() {
    p=$1
    while [ -n "$p" ] && [ "$p" -gt 1 ]; do
        p=$(parent_of "$p")
        [ "$p" != "$2" ] || return 0
    done
    return 1
}

# The process running PROGRAM below make, if there is one yet. Its name
# sorts out the candidates without a process per entry of /proc.
program_below_make() {
    target=$(readlink -f "$program")
    name=$(basename "$program" | cut -c 1-15)
    for d in /proc/[0-9]*; do
        stat=
        read -r stat 2>/dev/null <"$d/stat" || continue
        case $stat in
        *" ($name) "*) ;;
        *) continue ;;
        esac
        [ "$(readlink "$d/exe" 2>/dev/null || true)" = "$target" ] || continue
        if descends_from "${d#/proc/}" "$make_pid"; then
            echo "${d#/proc/}"
            return
        fi
    done
}

# Whether a window of the program is mapped on our display, whose only
# client is the one make started: the main window, or the message box the
# main window shows before itself (where no scheduler runs, the one that
# says so).
window_shown() {
    for id in $(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*("zifferon" .*/\1/p'); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
    done
    return 1
}

case $action in
window)
    for tool in Xvfb xwininfo; do
        command -v $tool >/dev/null 2>&1 || { echo "$tool is not installed: skipped"; exit 77; }
    done
    # Xvfb picks a free display itself and names it once it takes clients.
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    tries=0
    while ! grep -q '^[0-9]' "$work/display"; do
        kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
        tries=$((tries + 1))
        [ $tries -lt 600 ] || fail "Xvfb named no display"
        sleep 0.1
    done
    DISPLAY=:$(head -n 1 "$work/display")
    export DISPLAY
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM

    run_make >"$work/make.log" 2>&1 </dev/null &
    make_pid=$!
    # Steps of 0.2 s: four minutes for make's steps and the window together.
    tries=0
    while :; do
        if ! kill -0 "$make_pid" 2>/dev/null; then
            status=0
            wait "$make_pid" || status=$?
            make_pid=
            cat "$work/make.log"
            fail "make run ended (status $status) before the window showed"
        fi
        [ -n "$pid" ] || pid=$(program_below_make)
        [ -z "$pid" ] || ! window_shown || break
        tries=$((tries + 1))
        [ $tries -lt 1200 ] || { cat "$work/make.log"; fail "no window of $program after four minutes"; }
        sleep 0.2
    done
    # Shown: the user closes it, and make ends with the program.
    kill "$pid"
    status=0
    wait "$make_pid" || status=$?
    make_pid=
    shown=$pid
    pid=
    if grep -q 'No such file' "$work/make.log"; then
        cat "$work/make.log"
        fail "make named a program that is not there"
    fi
    echo "make run showed the window of $program (pid $shown); make ended with $status once it was closed"
    ;;
hint)
    status=0
    (
        unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
        run_make
    ) >"$work/make.log" 2>&1 </dev/null || status=$?
    cat "$work/make.log"
    [ $status -ne 0 ] || fail "make run succeeded without a display"
    suggested=$(sed -n 's/.*xvfb-run -a //p' "$work/make.log")
    [ -n "$suggested" ] || fail "no xvfb-run line"
    # A relative name is the source folder's, where the user typed make run.
    case $suggested in
    /*) ;;
    *) suggested="$src/$suggested" ;;
    esac
    [ -f "$suggested" ] && [ -x "$suggested" ] || fail "$suggested is no program"
    [ "$(readlink -f "$suggested")" = "$(readlink -f "$program")" ] \
        || fail "$suggested is not $program"
    ;;
*)
    fail "unknown action $action"
    ;;
esac
