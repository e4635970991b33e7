#!/usr/bin/env bash
# Builds the tests with clang, AddressSanitizer and UndefinedBehaviorSanitizer, runs them,
# then runs every fuzz target for a bounded number of runs with a fixed seed.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${VELMORA_SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"
FUZZ_RUNS="${VELMORA_FUZZ_RUNS:-20000}"
FUZZ_SECONDS="${VELMORA_FUZZ_SECONDS:-90}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$ROOT/tests/ubsan.supp${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

CC=clang CXX=clang++ bash "$ROOT/scripts/build.sh" "$BUILD_DIR" \
    -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_FUZZ=ON -DVELMORA_BUILD_BENCHMARKS=OFF

cd "$BUILD_DIR"
clang -shared -fPIC -O2 -o "$BUILD_DIR/libkeep_libraries_loaded.so" "$ROOT/tests/sanitizer/KeepLibrariesLoaded.c"
LD_PRELOAD="$BUILD_DIR/libkeep_libraries_loaded.so" \
    xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$(nproc)"

for fuzzer in "$BUILD_DIR"/tests/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    corpus="$ROOT/tests/fuzz/corpus/$(basename "$fuzzer")"
    args=(-runs="$FUZZ_RUNS" -max_total_time="$FUZZ_SECONDS" -timeout=60 -seed=1 -max_len=4096)
    if [ -d "$corpus" ]; then
        "$fuzzer" "${args[@]}" "$corpus"
    else
        "$fuzzer" "${args[@]}"
    fi
done
