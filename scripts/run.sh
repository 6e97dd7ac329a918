#!/usr/bin/env bash
# Installs what is missing, builds the release and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."

# QT_QPA_PLATFORM counts too, so that e.g. QT_QPA_PLATFORM=offscreen still runs.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "vuvoza: no display: neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
    echo "Run this from a desktop session (or set DISPLAY, for example under Xvfb)." >&2
    exit 1
fi

bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --target vuvoza
exec build/release/ui/vuvoza "$@"
