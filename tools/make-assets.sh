#!/usr/bin/env bash
# Regenerates every picture under assets/ from the generator's sources.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
furnace_ensure_packages "${FURNACE_BUILD_PACKAGES[@]}"
cmake -S . -B build/assets -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DFURNACE_BUILD_TESTS=OFF -DFURNACE_BUILD_BENCH=OFF >/dev/null
cmake --build build/assets --target artgen
rm -f assets/*.png
QT_QPA_PLATFORM=offscreen build/assets/tools/artgen/artgen assets
