#!/usr/bin/env bash
# CPU cost of turning: runs the release game under Xvfb with a fresh home,
# shuffles, selects a group and makes 20 turns one after another with
# xdotool, then reports the game's CPU time (utime + stime from /proc) against
# the wall time the 20 animations take (20 x 390 ms). A wait that spins costs
# a whole core; the goal is at most 3 % of one.
#
#   bash bench/cpu_turns.sh              # builds and runs build/release/ui/vuvoza
#   VUVOZA_BIN=path/to/vuvoza bash bench/cpu_turns.sh
#   VUVOZA_SHOT=after.png bash bench/cpu_turns.sh   # the window after the turns
#                                                  # (ImageMagick's import)
#
# Needs Xvfb and xdotool (scripts/install-deps.sh installs both).
set -euo pipefail
cd "$(dirname "$0")/.."

turns=20
spacing_ms=450
turn_ms=390

bin=${VUVOZA_BIN:-}
if [[ -z $bin ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target vuvoza >/dev/null
    bin=build/release/ui/vuvoza
fi

scratch=$(mktemp -d)
game_pid=
xvfb_pid=
cleanup() {
    [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to the pipe.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 10 display <&"$fd"
export DISPLAY=":$display"

# A fresh home: no stored board size, no desktop settings, no GTK theme.
env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$scratch" XDG_RUNTIME_DIR="$scratch" "$bin" &
game_pid=$!

window=$(xdotool search --sync --onlyvisible --name '^Vuvoza$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
# The client area is the bottom 192 x 152 of the window, below the menu bar.
client_x=$X
client_y=$((Y + HEIGHT - 152))

ms_sleep() { sleep "$(printf '0.%03d' "$1")"; }

# Shuffle, then point at group (0, 1) of the 7-row board.
xdotool mousemove $((client_x + 2)) $((client_y + 2))
ms_sleep 200
xdotool key BackSpace
ms_sleep 200
xdotool mousemove $((client_x + 90)) $((client_y + 40))
ms_sleep 300

ticks_per_s=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }

before=$(cpu_ticks)
start_ns=$(date +%s%N)
for ((i = 0; i < turns; i++)); do
    xdotool click 1
    ms_sleep "$spacing_ms"
done
after=$(cpu_ticks)
wall_ms=$((($(date +%s%N) - start_ns) / 1000000))
if [[ -n ${VUVOZA_SHOT:-} ]]; then
    import -window "$window" "$VUVOZA_SHOT"
fi

# Game > Quit, and the game must end with status 0.
xdotool key alt+g
ms_sleep 100
xdotool key q
status=0
wait "$game_pid" || status=$?
game_pid=

cpu_ms=$(((after - before) * 1000 / ticks_per_s))
anim_ms=$((turns * turn_ms))
awk -v cpu="$cpu_ms" -v anim="$anim_ms" -v wall="$wall_ms" -v n="$turns" -v st="$status" 'BEGIN {
    printf "turns: %d, animation time: %d ms, wall time of the run: %d ms\n", n, anim, wall
    printf "CPU time of the game: %d ms (resolution 10 ms)\n", cpu
    printf "CPU while turning: %.1f %% of one core (goal <= 3 %%)\n", 100 * cpu / anim
    printf "CPU over the whole run: %.1f %% of one core\n", 100 * cpu / wall
    printf "exit status after Quit: %d\n", st
}'
(( status == 0 ))
