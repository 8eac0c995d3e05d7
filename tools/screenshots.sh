#!/usr/bin/env bash
# Renders the game's main screens to shots/ (start dialog, profession choice,
# processing and punching panels, statistics, game over).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
furnace_ensure_packages "${FURNACE_BUILD_PACKAGES[@]}"
cmake -S . -B build/shots -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DFURNACE_BUILD_TESTS=OFF -DFURNACE_BUILD_BENCH=OFF >/dev/null
cmake --build build/shots --target shots
mkdir -p shots
QT_QPA_PLATFORM=offscreen build/shots/tools/shots/shots shots
