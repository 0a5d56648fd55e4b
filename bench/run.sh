#!/bin/sh
# Runs every benchmark built in the given build folder and prints one table.
# A benchmark's notes and failures go to stderr, beside the table.
set -eu
build=${1:-build-bench}
rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
printf '%-48s %12s  %s\n' benchmark value unit
for b in "$build"/bench/bench_*; do
    [ -f "$b" ] && [ -x "$b" ] || continue
    status=0
    QT_QPA_PLATFORM=offscreen "$b" >"$rows" || status=$?
    while IFS="$(printf '\t')" read -r name value unit; do
        printf '%-48s %12s  %s\n' "$name" "$value" "$unit"
    done <"$rows"
    [ "$status" -eq 0 ] || echo "bench: $(basename "$b") ended with exit code $status" >&2
done
