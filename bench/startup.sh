#!/usr/bin/env bash
# Start-up time (process start to first painted frame) and peak memory of the
# simulator against a bare Qt window of the same size, built in the same tree.
# Usage: bench/startup.sh [runs]   (default 20; uses Xvfb when there is no display)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
furnace_ensure_packages "${FURNACE_TEST_PACKAGES[@]}"
runs=${1:-20}
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DFURNACE_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench --target sim_probe qt_baseline qt_text_baseline >/dev/null

if [ -z "${DISPLAY:-}" ]; then
    # Xvfb picks a free display and names it once it takes connections.
    exec {ready}< <(exec Xvfb -displayfd 1 -screen 0 1024x768x24 2>/dev/null)
    xvfb=$!
    trap 'kill $xvfb' EXIT
    read -r -u "$ready" display
    export DISPLAY=":$display"
fi

measure() {  # program -> lines "ms kb"
    local i start out frame kb
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s%N)
        out=$("$1")
        frame=${out#first_frame_ns=}
        frame=${frame%% *}
        kb=${out##*peak_kb=}
        echo "$(((frame - start) / 1000)) $kb"
    done
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

measure build/bench/bench/qt_baseline >/tmp/furnace-baseline.$$
measure build/bench/bench/sim_probe >/tmp/furnace-sim.$$
measure build/bench/bench/qt_text_baseline >/tmp/furnace-text.$$
base_us=$(cut -d' ' -f1 /tmp/furnace-baseline.$$ | median)
sim_us=$(cut -d' ' -f1 /tmp/furnace-sim.$$ | median)
base_kb=$(cut -d' ' -f2 /tmp/furnace-baseline.$$ | median)
sim_kb=$(cut -d' ' -f2 /tmp/furnace-sim.$$ | median)
text_us=$(cut -d' ' -f1 /tmp/furnace-text.$$ | median)
text_kb=$(cut -d' ' -f2 /tmp/furnace-text.$$ | median)
rm -f /tmp/furnace-baseline.$$ /tmp/furnace-sim.$$ /tmp/furnace-text.$$
awk -v bu="$base_us" -v su="$sim_us" -v bk="$base_kb" -v sk="$sim_kb" -v tu="$text_us" -v tk="$text_kb" \
    -v n="$runs" 'BEGIN {
    printf "median of %d runs       bare Qt window   simulator   ratio\n", n
    printf "start to first frame   %9.1f ms   %9.1f ms   %.2f\n", bu / 1000, su / 1000, su / bu
    printf "peak resident memory   %9.1f MB   %9.1f MB   %.2f\n", bk / 1024, sk / 1024, sk / bk
    printf "the same window painting one line of the start text: %.1f ms (%.2f), %.1f MB (%.2f)\n",
        tu / 1000, tu / bu, tk / 1024, tk / bk
}'
