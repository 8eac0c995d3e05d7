#!/usr/bin/env bash
# Builds the simulator and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
furnace_ensure_packages "${FURNACE_BUILD_PACKAGES[@]}"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DFURNACE_BUILD_TESTS=OFF -DFURNACE_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found. To run the simulator without one, start it under a virtual X server:" >&2
    echo "  apt-get install xvfb && xvfb-run -s '-screen 0 1024x768x24' build/release/src/app/furnace-sim" >&2
    exit 1
fi
exec build/release/src/app/furnace-sim
