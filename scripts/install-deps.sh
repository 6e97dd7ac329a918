#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Vuvoza need,
# and only those that are missing: with everything present it asks apt nothing
# and returns in well under a second.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ clang pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgif-dev
    # the About dialog sets one X11 window hint that Qt has no API for
    libxcb1-dev
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool x11-utils libx11-dev
    desktop-file-utils appstream
    # a Japanese gothic face, so that the window's Japanese texts show as glyphs
    fonts-ipafont-gothic
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
# No recommends: they would pull in the GTK platform theme, which triples the
# game's start-up time and memory when Qt picks it.
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
