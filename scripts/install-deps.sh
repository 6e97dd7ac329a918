#!/usr/bin/env bash
# Installs the Debian packages Vuvoza needs, and only those that are missing:
# with everything present it asks apt nothing and returns in well under a
# second.
#
#   bash scripts/install-deps.sh          # building and running the game
#   bash scripts/install-deps.sh --test   # also the tests, benchmarks and tools
#
# Two sets, so that a player who only wants to play is not handed a second
# compiler, the test frameworks and an X server of their own.
set -euo pipefail

usage() {
    echo "usage: $0 [--test]" >&2
    exit 2
}

with_tests=false
case $# in
    0) ;;
    1) [[ $1 == --test ]] || usage; with_tests=true ;;
    *) usage ;;
esac

packages=(
    # build
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    # the translation catalogues: lupdate and lrelease, and Qt's CMake
    # commands for them (qt_add_translations)
    qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    # Qt's Wayland platform plugin, for native Wayland sessions
    qt6-wayland
    # the X11 requests Qt has no API for: the dialogs' task-bar state and
    # window type, the window manager's close request
    libxcb1-dev
    # a Japanese gothic face, so that the window's Japanese texts show as glyphs
    fonts-ipafont-gothic
)
if $with_tests; then
    packages+=(
        # the second compiler of the warnings check
        clang
        # the artwork generator writes the sprite sheet and the tests read it;
        # rsvg-convert renders the scalable icon to compare it with the PNG
        libgif-dev librsvg2-bin
        # tests and benchmarks
        libgtest-dev libgmock-dev libbenchmark-dev
        xvfb xauth xdotool x11-utils libx11-dev
        # xrandr, to change the screen's size under a running game
        x11-xserver-utils
        # the desktop scenarios: openbox on Xvfb, and sway headless with grim
        # and virtual-pointer and virtual-keyboard clients built from
        # wayland-scanner glue, the keyboard's keymap compiled by libxkbcommon
        # (setpriv, from util-linux, lets sway run unprivileged under root)
        openbox sway grim libwayland-dev libwayland-bin libxkbcommon-dev util-linux
        desktop-file-utils appstream
        # the Debian package and its checks: CPack's shared-library scan
        # (dpkg-shlibdeps, file), lintian, the second AppStream validator, the
        # man page's rendering, and the two clones of the reproducibility test
        dpkg-dev file lintian appstream-util man-db git
        # the screen-reader test: a private accessibility bus and a reader
        dbus-daemon at-spi2-core python3-pyatspi
        # the page's expected pictures are written gzipped
        zlib1g-dev
        # the page: Emscripten (whose optimiser needs acorn), and Chromium to
        # test it in
        emscripten node-acorn chromium
    )
    # npm drives the page's tests; Node.js from elsewhere may bring its own.
    if ! command -v npm >/dev/null; then
        packages+=(npm)
    fi
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi

if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    # No recommends: they would pull in the GTK platform theme, which triples
    # the game's start-up time and memory when Qt picks it.
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The page's tests drive Chromium through playwright-core, from the npm
# registry; installed for every user of the machine's Node.js.
if $with_tests && [[ ! -d "$(npm root -g)/playwright-core" ]]; then
    echo "Installing: playwright-core (npm)"
    "${sudo[@]}" npm install -g --no-fund --no-audit playwright-core
fi
