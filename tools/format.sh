#!/usr/bin/env bash
# Formats the C++ sources with clang-format, or with --check only reports
# what it would change. Only .cpp and .h files: clang-format reads anything
# else (CMake files, scripts) as C++ and garbles it.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files -- '*.cpp' '*.h' 2>/dev/null || find src tests bench tools -name '*.cpp' -o -name '*.h')
if [ "${1:-}" = --check ]; then
    clang-format --dry-run --Werror "${sources[@]}"
else
    clang-format -i "${sources[@]}"
fi
