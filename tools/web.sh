#!/usr/bin/env bash
# Builds the game for the browser into build/web/ and serves it on this
# machine: tools/web.sh [--build-only] [port]. The folder is a static site;
# copy it to any web server to put the game online.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
furnace_ensure_packages "${FURNACE_WEB_PACKAGES[@]}"

serve=1
if [ "${1:-}" = "--build-only" ]; then
    serve=0
    shift
fi
port=${1:-8766}

# Emscripten's optimiser needs acorn; when the node on the PATH is not
# Debian's own, it finds Debian's acorn only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

echo "== build the module"
emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DFURNACE_WERROR=ON >/dev/null
cmake --build build/web-cmake --target furnace_web

echo "== put the site together"
python3 src/web/make_site.py . build/web-cmake/src/web build/web build/web-cache
du -sh build/web | sed 's/\t/  /'

if [ "$serve" -eq 1 ]; then
    echo "Serving the game at http://127.0.0.1:$port/ (Ctrl+C stops)"
    exec python3 src/web/serve.py build/web "$port"
fi
