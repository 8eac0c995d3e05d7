#!/usr/bin/env bash
# Builds the libFuzzer target with clang and runs it.
# Usage: tools/fuzz.sh [seconds] (default 600); extra arguments go to libFuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
furnace_ensure_packages "${FURNACE_TEST_PACKAGES[@]}" clang libclang-rt-14-dev
seconds=${1:-600}
shift || true
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFURNACE_FUZZ=ON \
    -DFURNACE_WERROR=ON -DFURNACE_BUILD_APP=OFF -DFURNACE_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz --target events_fuzzer
mkdir -p build/fuzz/corpus
# New inputs go to the build folder; the seeds in the repo stay as they are.
exec build/fuzz/tests/events_fuzzer -max_total_time="$seconds" -max_len=2048 -print_final_stats=1 "$@" \
    build/fuzz/corpus tests/fuzz/corpus
