#!/bin/sh
# Short fuzz run of the layout reader: builds the fuzz target with clang in its
# own build folder and runs it for a few seconds on the seed corpus.
# Usage: run_fuzz_smoke.sh <source root> <build folder> <seconds>
# Exits 77 (skipped) when clang or its fuzzer runtime is not installed.
set -eu
src=$1
build=$2
seconds=${3:-12}

cxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$cxx" ]; then
  echo "clang++ not found: fuzz run skipped"
  exit 77
fi
mkdir -p "$build"
probe="$build/probe.cpp"
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' > "$probe"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe" -o "$build/probe" >/dev/null 2>&1; then
  echo "clang fuzzer runtime (libclang-rt-14-dev) not usable: fuzz run skipped"
  exit 77
fi

generator=
if command -v ninja >/dev/null 2>&1; then
  generator="-G Ninja"
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  # shellcheck disable=SC2086
  cmake -S "$src/tests/fuzz" -B "$build" $generator -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
fi
cmake --build "$build" -j2

work="$build/corpus"
mkdir -p "$work"
exec "$build/fuzz_layout_reader" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -dict="$src/tests/fuzz/layout.dict" "$work" "$src/tests/fuzz/corpus"
