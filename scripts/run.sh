#!/usr/bin/env bash
# Installs what building and running need, builds the game alone (no tests)
# and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

# QT_QPA_PLATFORM counts too, so that e.g. QT_QPA_PLATFORM=offscreen still runs.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "vuvoza: no display: neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
    echo "Run this from a desktop session (or set DISPLAY, for example under Xvfb)." >&2
    exit 1
fi

bash scripts/install-deps.sh
cmake --preset play
cmake --build --preset play
exec build/play/ui/vuvoza "$@"
