#!/usr/bin/env bash
# The game started where no platform can be opened: each case must end with
# status 1 and exactly one line on stderr that names what was tried, never
# with Qt's abort (status 134) or its paragraphs of advice.
set -uo pipefail
game=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A plugin directory holding a file that only looks like a plugin.
mkdir "$scratch/plugins"
echo 'not a plugin' >"$scratch/plugins/libqbroken.so"

# environment | text the line must contain
cases=(
    "|\"xcb\" (could not start) with QT_QPA_PLATFORM unset, WAYLAND_DISPLAY unset, DISPLAY unset"
    "DISPLAY=:199|\"xcb\" (could not start) with QT_QPA_PLATFORM unset, WAYLAND_DISPLAY unset, DISPLAY=:199"
    "DISPLAY=nosuchhost.invalid:0|\"xcb\" (could not start) with QT_QPA_PLATFORM unset, WAYLAND_DISPLAY unset, DISPLAY=nosuchhost.invalid:0"
    "QT_QPA_PLATFORM=bogus|\"bogus\" (not installed) with QT_QPA_PLATFORM=bogus"
    "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$scratch/no-socket|\"wayland\" (could not start) with QT_QPA_PLATFORM=wayland, WAYLAND_DISPLAY=$scratch/no-socket"
    "XDG_SESSION_TYPE=wayland DISPLAY=:199|\"wayland\" (could not start), then \"xcb\" (could not start)"
    "QT_QPA_PLATFORM_PLUGIN_PATH=$scratch/plugins QT_QPA_PLATFORM=broken|\"broken\" (not installed)"
)

failed=0
for c in "${cases[@]}"; do
    vars=${c%%|*}
    want=${c#*|}
    # shellcheck disable=SC2086 # the variables are meant to split
    env -i PATH="$PATH" HOME="$scratch" $vars timeout 60 "$game" >"$scratch/out" 2>"$scratch/err"
    status=$?
    lines=$(wc -l <"$scratch/err")
    line=$(head -n 1 "$scratch/err")
    if [[ $status -ne 1 || $lines -ne 1 || -s $scratch/out ||
        $line != "vuvoza: no window could be opened: tried Qt's platform "* ||
        $line != *"$want"* ]]; then
        echo "FAIL [${vars:-nothing set}]: status $status, $lines line(s) on stderr:" >&2
        cat "$scratch/err" >&2
        echo "  wanted status 1 and one line containing: $want" >&2
        failed=1
    fi
done
exit $failed
