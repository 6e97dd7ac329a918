#!/usr/bin/env bash
# Installs what building and running need, builds the game alone (no tests)
# and starts it.
#
# No display check of its own: whether a window can be opened is the game's
# to say, as only Qt knows which platforms it can start (a guess from DISPLAY
# and WAYLAND_DISPLAY passed where the game then failed). Without one the game
# prints a single line naming what it tried and exits with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset play
cmake --build --preset play
exec build/play/ui/vuvoza "$@"
