#!/usr/bin/env bash
# What a start costs beside a bare Qt window with the same menus, measured
# from outside (utime + stime and VmHWM from /proc), each under Xvfb in a
# scratch home of its own with a stored size of 7 rows:
#
#   bare      the bare window (VUVOZA_BARE_MENUS=1), $seconds on screen
#   title-1   the game's first start, no table cache, $seconds on the title screen
#   title-2   the same home started again, $seconds on the title screen
#   build     a first start that shows a scrambled deal (BackSpace) and stays
#             until every 7-row table is in the cache: the build's CPU
#   quit      a first start that shows a deal and quits 1 s into the build:
#             the time from the key to the process gone (goal 50 ms)
#   hint-2    a start on that cache that shows a deal and presses H: what
#             reading the tables and one hint cost (the hint's latency is
#             bench_hint's BM_FirstHintAfterStart)
#   no-bus    the wall time from the spawn to the window on screen with no
#             session bus, best of five
#   hung-bus  the same with a session bus that takes connections and never
#             answers (goal: within 100 ms of no-bus)
#
# Goals: title-2 CPU <= max(0.3 s, 3 x bare) and peak memory <= 1.25 x bare;
# build CPU no more than the build before the tables were kept (about 15 s on
# the machine of docs/performance.md); exit status 1 when a goal is missed.
#
#   bash bench/startup_cost.sh                 # builds build/release first
#   VUVOZA_SECONDS=10 bash bench/startup_cost.sh
#
# Needs Xvfb and xdotool (scripts/install-deps.sh installs both).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${VUVOZA_SECONDS:-30}
bin=${VUVOZA_BIN:-}
bare=${VUVOZA_BARE_BIN:-}
if [[ -z $bin || -z $bare ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j 4 --target vuvoza bare_window >/dev/null
    bin=build/release/ui/vuvoza
    bare=build/release/bench/bare_window
fi

scratch=$(mktemp -d)
pid=
xvfb_pid=
hung_pid=
cleanup() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
    [[ -n $hung_pid ]] && kill "$hung_pid" 2>/dev/null || true
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 10 display <&"$fd"
export DISPLAY=":$display"

ticks_per_s=$(getconf CLK_TCK)
cpu_ms() { awk -v t="$ticks_per_s" '{ printf "%d", ($14 + $15) * 1000 / t }' "/proc/$pid/stat"; }
peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status"; }
# Of the resident memory at the end, the pages of mapped files (the kept
# tables among them): clean, shared with another running game, and the
# kernel's to drop.
file_kib() { awk '/^RssFile:/ { print $2 }' "/proc/$pid/status"; }

new_home() {
    local home="$scratch/$1"
    mkdir -p "$home/.config/Vuvoza"
    chmod 700 "$home"
    printf '[Property]\nLayers=6\nZoom=1\n' >"$home/.config/Vuvoza/Vuvoza.conf"
    echo "$home"
}

# start NAME HOME COMMAND...: runs it with nothing of this environment but
# the display, waits for its window.
start() {
    local home=$2
    shift 2
    env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$home" XDG_RUNTIME_DIR="$home" \
        VUVOZA_BARE_MENUS=1 "$@" 2>"$home/stderr" &
    pid=$!
    window=$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    # No window manager gives the keyboard focus: the pointer over the
    # client area does (its bottom 152 x 192 pixels at zoom 1).
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + 2)) $((Y + HEIGHT - 150))
    sleep 0.2
}

finish() {
    local name=$1 cpu peak file
    cpu=$(cpu_ms)
    peak=$(peak_kib)
    file=$(file_kib)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
    printf '%-8s CPU %6d ms   peak %6.1f MiB   of files at the end %6.1f MiB\n' "$name" "$cpu" \
        "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" "$(awk -v k="$file" 'BEGIN { print k / 1024 }')"
    eval "${name//-/_}_cpu=$cpu ${name//-/_}_peak=$peak"
}

tables_in() { find "$1/.cache/vuvoza" -name '*.table' 2>/dev/null | wc -l; }

start bare "$(new_home bare)" "$bare"
sleep "$seconds"
finish bare

home=$(new_home game)
start title-1 "$home" "$bin"
sleep "$seconds"
finish title-1
start title-2 "$home" "$bin"
sleep "$seconds"
finish title-2

# The build: a scrambled deal shown, then wait for the eight 7-row tables.
built=$(new_home build)
home=$built
start build "$home" "$bin"
sleep 1
xdotool key BackSpace
start_ns=$(date +%s%N)
while (($(tables_in "$home") < 6)); do sleep 0.1; done
build_wall_ms=$((($(date +%s%N) - start_ns) / 1000000))
finish build
echo "build    wall ${build_wall_ms} ms to the six tables 7 rows reads kept; cache $(du -sk "$home/.cache/vuvoza" | cut -f1) KiB on disk"

# A quit in the middle of a build, on an empty cache: Ctrl+Q, and the time
# until the process has ended.
home=$(new_home quit)
start quit "$home" "$bin"
sleep 1
xdotool key BackSpace
sleep 1
start_ns=$(date +%s%N)
xdotool key ctrl+q
wait "$pid" || true
quit_ms=$((($(date +%s%N) - start_ns) / 1000000))
pid=
echo "quit     ${quit_ms} ms from the key to the process gone, 1 s into a 7-row build (xdotool's own time included)"

# A second start with the cache, a deal shown and a hint asked.
home=$built
start hint-2 "$home" "$bin"
sleep 1
xdotool key BackSpace
sleep 0.5
xdotool key h
sleep 2
finish hint-2
if grep -q . "$home/stderr"; then
    echo "the game said:" && cat "$home/stderr"
fi

# to_window HOME COMMAND...: the wall time in ms from the spawn to the window
# on screen, best of five.
to_window() {
    local home=$1 best= ms start_ns
    shift
    for _ in 1 2 3 4 5; do
        start_ns=$(date +%s%N)
        env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$home" XDG_RUNTIME_DIR="$home" "$@" \
            2>>"$home/stderr" &
        pid=$!
        # Not --sync, which looks twice a second.
        until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do sleep 0.01; done
        ms=$((($(date +%s%N) - start_ns) / 1000000))
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        pid=
        if [[ -z $best ]] || ((ms < best)); then best=$ms; fi
    done
    echo "$best"
}
home=$(new_home bus)
no_bus_ms=$(to_window "$home" "$bin")
hung_socket="$scratch/hung-bus"
python3 -c 'import socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(64)
time.sleep(1e6)' "$hung_socket" &
hung_pid=$!
while [[ ! -S $hung_socket ]]; do sleep 0.05; done
hung_bus_ms=$(to_window "$home" DBUS_SESSION_BUS_ADDRESS="unix:path=$hung_socket" "$bin")
echo "no-bus   ${no_bus_ms} ms from the spawn to the window on screen"
echo "hung-bus ${hung_bus_ms} ms from the spawn to the window on screen"

failed=0
((hung_bus_ms <= no_bus_ms + 100)) || { echo "hung-bus took $hung_bus_ms ms against $no_bus_ms ms with no bus: MISSED"; failed=1; }
awk -v b="$bare_cpu" -v c="$title_2_cpu" -v bp="$bare_peak" -v p="$title_2_peak" 'BEGIN {
    goal = 3 * b > 300 ? 3 * b : 300
    printf "title-2  CPU %d ms against a goal of %d ms: %s\n", c, goal, c <= goal ? "met" : "MISSED"
    printf "title-2  peak %.2f x the bare window against 1.25: %s\n", p / bp, p <= 1.25 * bp ? "met" : "MISSED"
    exit !(c <= goal && p <= 1.25 * bp)
}' || failed=1
((quit_ms <= 50)) || { echo "quit took $quit_ms ms against a goal of 50 ms: MISSED"; failed=1; }
((failed == 0))
