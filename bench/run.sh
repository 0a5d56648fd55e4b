#!/bin/sh
# Runs every benchmark built in the given build folder and prints one table.
set -eu
build=${1:-build-bench}
printf '%-52s %14s  %s\n' benchmark value unit
for b in "$build"/bench/bench_*; do
    [ -f "$b" ] && [ -x "$b" ] || continue
    QT_QPA_PLATFORM=offscreen "$b" | while IFS="$(printf '\t')" read -r name value unit; do
        printf '%-52s %14s  %s\n' "$name" "$value" "$unit"
    done
done
