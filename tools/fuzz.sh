#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one of them.
# Usage: tools/fuzz.sh [seconds] [events|restore|budget] (default 600 s of
# events); extra arguments go to libFuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
furnace_ensure_packages "${FURNACE_TEST_PACKAGES[@]}" clang libclang-rt-14-dev
seconds=${1:-600}
target=${2:-events}
shift $(($# < 2 ? $# : 2))
case $target in
    events)
        seeds=tests/fuzz/corpus longest=2048 memory=2048
        # Leaks are looked for when the run ends (see tools/test.sh).
        set -- -detect_leaks=0 "$@" ;;
    restore) seeds=tests/fuzz/restore-corpus longest=16384 memory=2048 ;;
    # Memory in megabytes: a budget question that needs more is a fault too.
    budget) seeds=tests/fuzz/budget-corpus longest=512 memory=1024 ;;
    *) echo "usage: tools/fuzz.sh [seconds] [events|restore|budget]" >&2; exit 2 ;;
esac
# Configured as tools/test.sh configures it, so that neither rebuilds the other's objects.
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFURNACE_FUZZ=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DFURNACE_WERROR=ON -DFURNACE_BUILD_APP=OFF -DFURNACE_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz --target "${target}_fuzzer"
mkdir -p "build/fuzz/corpus-$target"
# New inputs go to the build folder; the seeds in the repo stay as they are.
exec "build/fuzz/tests/${target}_fuzzer" -max_total_time="$seconds" -max_len="$longest" -rss_limit_mb="$memory" \
    -print_final_stats=1 "$@" "build/fuzz/corpus-$target" "$seeds"
