#!/usr/bin/env bash
# CPU cost of turning: runs the release game under Xvfb with a scratch home
# of its own holding the zoom and the 4-row size (a 4-row board builds no
# tables of the hint, whose build would be measured instead), shuffles,
# selects a group and makes 20 turns one after another with xdotool, then
# reports the game's CPU time (utime + stime from /proc) against the wall
# time the 20 animations take (20 x 390 ms). A wait that spins costs a whole
# core; the goal is at most 3 % of one, and the script fails when a pass
# misses it. It does so twice: at 1x and at the largest zoom, 4x, where every
# frame enlarges the group view 16-fold.
#
#   bash bench/cpu_turns.sh              # builds and runs build/release/ui/vuvoza
#   VUVOZA_BIN=path/to/vuvoza bash bench/cpu_turns.sh
#   VUVOZA_ZOOMS="4" bash bench/cpu_turns.sh        # only the 4x pass
#   VUVOZA_SHOT=after.png bash bench/cpu_turns.sh   # the window after the turns
#                                                  # (ImageMagick's import; one
#                                                  # file per zoom, zoom in the name)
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
# Large enough for the window at 4x.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 10 display <&"$fd"
export DISPLAY=":$display"

ms_sleep() { sleep "$(printf '0.%03d' "$1")"; }
ticks_per_s=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }

failed=0
for zoom in ${VUVOZA_ZOOMS:-1 4}; do
    # A fresh home each time, holding nothing but the zoom and the size: no
    # desktop settings, no GTK theme, no session bus.
    home="$scratch/home-$zoom"
    mkdir -p "$home/.config/Vuvoza"
    chmod 700 "$home"
    printf '[Property]\nLayers=3\nZoom=%d\n' "$zoom" >"$home/.config/Vuvoza/Vuvoza.conf"
    env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$home" XDG_RUNTIME_DIR="$home" \
        XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" "$bin" &
    game_pid=$!

    window=$(xdotool search --sync --onlyvisible --name '^Vuvoza$' | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
    # The client area is the bottom (192 z) x (152 z) of the window, below
    # the menu bar.
    client_x=$X
    client_y=$((Y + HEIGHT - 152 * zoom))
    if ((WIDTH != 192 * zoom)); then
        echo "zoom $zoom: the window is $WIDTH pixels wide, not $((192 * zoom))" >&2
        failed=1
    fi

    # Shuffle, then point at group (0, 1) of the 4-row board.
    xdotool mousemove $((client_x + 2 * zoom)) $((client_y + 2 * zoom))
    ms_sleep 200
    xdotool key BackSpace
    ms_sleep 200
    xdotool mousemove $((client_x + 91 * zoom)) $((client_y + 73 * zoom))
    ms_sleep 300

    before=$(cpu_ticks)
    start_ns=$(date +%s%N)
    for ((i = 0; i < turns; i++)); do
        xdotool click 1
        ms_sleep "$spacing_ms"
    done
    after=$(cpu_ticks)
    wall_ms=$((($(date +%s%N) - start_ns) / 1000000))
    if [[ -n ${VUVOZA_SHOT:-} ]]; then
        import -window "$window" "${VUVOZA_SHOT%.*}-${zoom}x.${VUVOZA_SHOT##*.}"
    fi

    # Game > Quit, and the game must end with status 0.
    xdotool key alt+g
    ms_sleep 100
    xdotool key q
    status=0
    wait "$game_pid" || status=$?
    game_pid=
    ((status == 0)) || failed=1

    cpu_ms=$(((after - before) * 1000 / ticks_per_s))
    anim_ms=$((turns * turn_ms))
    awk -v z="$zoom" -v cpu="$cpu_ms" -v anim="$anim_ms" -v wall="$wall_ms" -v n="$turns" \
        -v st="$status" 'BEGIN {
        printf "zoom %dx: turns: %d, animation time: %d ms, wall time of the run: %d ms\n", z, n, anim, wall
        printf "zoom %dx: CPU time of the game: %d ms (resolution 10 ms)\n", z, cpu
        printf "zoom %dx: CPU while turning: %.1f %% of one core (goal <= 3 %%)\n", z, 100 * cpu / anim
        printf "zoom %dx: CPU over the whole run: %.1f %% of one core\n", z, 100 * cpu / wall
        printf "zoom %dx: exit status after Quit: %d\n", z, st
    }'
    if ((cpu_ms * 100 > 3 * anim_ms)); then
        echo "zoom $zoom: CPU while turning above the goal of 3 %" >&2
        failed=1
    fi
done
((failed == 0))
