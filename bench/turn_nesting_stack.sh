#!/usr/bin/env bash
# Stack used by each nested turn animation, on the real input path: the game
# runs under gdb on Xvfb with a window manager, xdotool sends the storm that
# nests turns (Backspace, a one-pixel nudge, then Delete or a click, over and
# over), and every entry to the platform's frame wait prints the stack
# pointer. Each nesting level waits deeper than the one before, so the first
# wait of each new level, against the first of the level before, is the stack
# one level costs. At most kMaxTurnLoops levels appear.
#
#   bench/turn_nesting_stack.sh BUILD_DIR key|click [ROUNDS]
#
# Needs gdb, Xvfb, openbox and xdotool. The key path nests at machine speed;
# xdotool's click is slower, so the click path may need a few runs to reach
# the bound.
set -euo pipefail
build=${1:?build directory, e.g. build/release}
path=${2:?key or click}
rounds=${3:-400}
game=$(realpath "$build/ui/vuvoza")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

# A display number of Xvfb's own choosing: a guessed one may be another
# session's server.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
read -r -u "$fd" number
export DISPLAY=:$number
openbox >/dev/null 2>&1 &
sleep 0.5

cat >"$work/gdb" <<'GDB'
set pagination off
set confirm off
handle SIGPIPE nostop noprint
break vuvoza::QtPlatform::ProcessEvents
commands 1
silent
printf "SP %lx\n", $sp
continue
end
run
GDB
export XDG_CONFIG_HOME=$work ASAN_OPTIONS=detect_leaks=0
gdb -q -batch -x "$work/gdb" "$game" >"$work/log" 2>&1 &
wid=
for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name '^Vuvoza$' 2>/dev/null | head -1) && [[ -n $wid ]] && break
    sleep 0.1
done
[[ -n $wid ]] || { echo "no game window" >&2; exit 1; }
sleep 0.5
height=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\)/\1/p')
bar=$((height - 152))
xdotool mousemove --window "$wid" 90 $((bar + 47))
xdotool windowactivate --sync "$wid"; xdotool key BackSpace
sleep 0.3
if [[ $path == key ]]; then act="key --delay 0 Delete"; else act="click 1"; fi
args=()
for i in $(seq "$rounds"); do
    args+=(key --delay 0 BackSpace mousemove_relative -- $((i % 2 * 2 - 1)) 0 $act)
done
xdotool "${args[@]}"
sleep 3
xdotool windowclose "$wid" 2>/dev/null || true
sleep 1
# In the order of the hits: a wait more than 1 KB below every earlier one is
# the first of a new level. (Within one level the wait is entered from two
# places, 160 bytes apart.)
grep '^SP ' "$work/log" | awk '{print $2}' | python3 -c '
import sys, statistics
sps = [int(l, 16) for l in sys.stdin]
if not sps: sys.exit("no turn was animated")
levels = [sps[0]]
for sp in sps:
    if sp < min(levels) - 1024: levels.append(sp)
steps = [a - b for a, b in zip(levels, levels[1:])]
print("levels", len(levels))
print("bytes per level", steps)
if steps:
    print("median %d, min %d, max %d" % (statistics.median(steps), min(steps), max(steps)))
print("from the outermost wait to the deepest: %d bytes" % (sps[0] - min(sps)))
'
