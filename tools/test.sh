#!/usr/bin/env bash
# Builds everything and runs every test: the format check, the suite with
# warnings as errors, and the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
furnace_ensure_packages "${FURNACE_TEST_PACKAGES[@]}"

jobs=$(nproc)
# Checks left running in the background end with the script, however it
# ends: each with every process it started (a browser, a fuzzer).
kill_tree() {
    local child
    for child in $(pgrep -P "$1"); do kill_tree "$child"; done
    kill "$1" 2>/dev/null || true
}
trap 'for job in $(jobs -p); do kill_tree "$job"; done' EXIT
# Each stage says how long the one before it took.
stage_start=$SECONDS
stage() {
    echo "   ($((SECONDS - stage_start)) s)"
    stage_start=$SECONDS
    echo "== $*"
}

stage "format and layers"
tools/format.sh --check
tools/check-layers.sh

# The browser build and tests need no native build: they run beside the
# native stages from here on, which fill the cores while the browsers wait
# on each other (a browser test waits for what the page announces, so a
# busy machine makes it slower, never wrong). Their packages first, in the
# foreground. Each of its steps says how long it took in its log.
stage "the browser build and tests, started beside the rest (build/web-tests.log)"
furnace_ensure_packages "${FURNACE_WEB_PACKAGES[@]}"
# npm comes with Debian's nodejs or with another node already on the machine.
command -v npm >/dev/null || furnace_ensure_packages npm
if [ ! -d tests/web/node_modules ] || [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
    (cd tests/web && npm ci --no-audit --no-fund)
fi
mkdir -p build
(
    started=$SECONDS
    CMAKE_BUILD_PARALLEL_LEVEL=$jobs tools/web.sh --build-only
    echo "   (the browser build: $((SECONDS - started)) s)"
    started=$SECONDS
    # The same steps on both front ends, pictured, beside the browser tests
    # (each runs a browser of its own): scenario_shots compares them below.
    node tests/web/shots.js build/web-shots >build/web-shots.log 2>&1 &
    shots=$!
    status=0
    node tests/web/run.js || status=1
    if ! wait "$shots"; then
        cat build/web-shots.log
        status=1
    fi
    echo "   (the browser tests: $((SECONDS - started)) s)"
    exit $status
) >build/web-tests.log 2>&1 &
browser=$!

stage "build and test"
# The test builds carry line tables only (-g1): enough for every backtrace
# and sanitizer report to name its file and line, at a quarter less compile
# time than full debug information.
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFURNACE_WERROR=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build/ci -j "$jobs"
ctest --test-dir build/ci --output-on-failure -j "$jobs"

stage "install and package"
rm -rf build/ci/stage
DESTDIR="$PWD/build/ci/stage" cmake --install build/ci --prefix /usr >/dev/null
for f in usr/bin/furnace-sim usr/share/applications/furnace-sim.desktop \
    usr/share/icons/hicolor/64x64/apps/furnace-sim.png \
    usr/bin/furnace-odds usr/share/locale/zh_CN/LC_MESSAGES/furnace-odds.mo; do
    [ -f "build/ci/stage/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
desktop-file-validate build/ci/stage/usr/share/applications/furnace-sim.desktop
# The installed furnace-odds finds its installed catalogue.
chinese=$(build/ci/stage/usr/bin/furnace-odds --lang zh luck --from 0 --to 10 --attempts 300)
grep -q '运气好' <<<"$chinese" || { echo "the installed furnace-odds did not find its catalogue" >&2; exit 1; }
(cd build/ci && cpack -G DEB >/dev/null)
contents=$(dpkg-deb --contents build/ci/furnace-sim_*.deb)
for f in ./usr/bin/furnace-sim ./usr/bin/furnace-odds ./usr/share/locale/zh_CN/LC_MESSAGES/furnace-odds.mo; do
    grep -q " $f\$" <<<"$contents" || { echo "not in the package: $f" >&2; exit 1; }
done
echo "installed files and the Debian package are complete"

stage "hardening of the shipped programs"
hardening-check --nocfprotection build/ci/src/app/furnace-sim build/ci/src/odds_cli/furnace-odds

stage "static analysis"
cppcheck --quiet -j "$jobs" --enable=warning,performance,portability --std=c++20 --library=googletest --library=qt \
    --inline-suppr --error-exitcode=1 -I src -I tests -i tests/web/node_modules src tools bench tests
run-clang-tidy -quiet -j "$jobs" -p build/ci "$PWD/(src|tools|bench)/" >build/ci/clang-tidy.log 2>&1 ||
    { grep -E 'warning:|error:' build/ci/clang-tidy.log | sort -u; exit 1; }
echo "clang-tidy: clean"

stage "build and test under the sanitizers"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DFURNACE_WERROR=ON \
    -DFURNACE_SANITIZE=ON -DFURNACE_BUILD_BENCH=OFF >/dev/null
cmake --build build/sanitize -j "$jobs"
ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

stage "fuzzing, briefly: a time budget each, on one core in the background"
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFURNACE_FUZZ=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DFURNACE_WERROR=ON -DFURNACE_BUILD_APP=OFF -DFURNACE_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$jobs" --target events_fuzzer restore_fuzzer budget_fuzzer
rm -f build/fuzz/events.log build/fuzz/restore.log build/fuzz/budget.log
fuzz() {  # target seconds seeds [libFuzzer's options]
    local target=$1 seconds=$2 seeds=$3
    shift 3
    rm -rf "build/fuzz/ci-$target" && mkdir -p "build/fuzz/ci-$target"
    "build/fuzz/tests/${target}_fuzzer" -max_total_time="$seconds" "$@" "build/fuzz/ci-$target" "$seeds" \
        >"build/fuzz/$target.log" 2>&1
}
# The events fuzzer keeps the advisor's figures across inputs, so most inputs
# allocate more than they free, and libFuzzer would run each twice to look
# for a leak: a leak is reported when the run ends instead, with where it
# was allocated.
(
    fuzz events 60 tests/fuzz/corpus -max_len=2048 -detect_leaks=0 &&
        fuzz restore 30 tests/fuzz/restore-corpus &&
        fuzz budget 60 tests/fuzz/budget-corpus -max_len=512 -rss_limit_mb=1024
) &
fuzzing=$!

stage "the browser build and tests"
if ! wait "$browser"; then
    cat build/web-tests.log
    echo "the browser build or tests failed" >&2
    exit 1
fi
grep -E '^(ok|FAIL)|^   \(' build/web-tests.log
# At 1x the pictures must match pixel for pixel; only the text may differ,
# by its antialiasing.
QT_QPA_PLATFORM=offscreen build/ci/tests/scenario_shots build/web-shots

stage "the fuzzers' results"
if ! wait "$fuzzing"; then
    tail -n 40 build/fuzz/events.log build/fuzz/restore.log build/fuzz/budget.log 2>/dev/null
    echo "a fuzzer found a fault" >&2
    exit 1
fi
for log in build/fuzz/events.log build/fuzz/restore.log build/fuzz/budget.log; do
    echo "$log: $(grep -E '^#[0-9]+' "$log" | tail -n 1)"
done
echo "   ($((SECONDS - stage_start)) s; $SECONDS s in all)"
