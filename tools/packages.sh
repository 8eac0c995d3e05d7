# shellcheck shell=bash
# The Debian packages the project needs, in one place. Sourced by the other scripts.

# To build and run the simulator.
FURNACE_BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libgl-dev libfontconfig-dev
    libcli11-dev nlohmann-json3-dev gettext python3
    fonts-arphic-uming fonts-arphic-gkai00mp
)

# To build and run every test, benchmark and check, on top of the above.
FURNACE_TEST_PACKAGES=(
    "${FURNACE_BUILD_PACKAGES[@]}"
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-format
    dpkg-dev desktop-file-utils devscripts
    clang-tidy cppcheck clang libclang-rt-14-dev ccache procps
    chromium xvfb
    fonts-droid-fallback
)

# To build the game for the browser (tools/web.sh): Emscripten and the acorn
# parser its optimiser loads, fonttools and brotli to cut the faces to WOFF2,
# the WebP tools for the pictures, Python to serve the site.
FURNACE_WEB_PACKAGES=(
    emscripten node-acorn esbuild
    fonttools python3-fonttools python3-brotli webp python3
    fonts-arphic-uming fonts-arphic-gkai00mp
)

# Installs whichever of the named packages are missing. Needs root, or sudo.
furnace_ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing: ${missing[*]}"
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Missing packages (${missing[*]}); run this script as root to install them." >&2
            return 1
        fi
        as_root=(sudo)
    fi
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
