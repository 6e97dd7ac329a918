#!/bin/bash
# The game's own calls from a press, Ctrl+Z and a hint's answer to the first
# frame of the turn, on the interface thread (see bench/call_count.cpp and
# bench/call_count.py). Builds the checkout given (this one by default) at -O0
# with every function instrumented, beside it in build/call_count-<name>,
# runs the window offscreen on an 800 x 640 screen with a fresh
# configuration, and prints the calls.
#   bash bench/call_count.sh [CHECKOUT] [--all]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
checkout=$here
if [[ $# -gt 0 && $1 != --* ]]; then
    checkout=$(cd "$1" && pwd)
    shift
fi
build=$here/build/call_count-$(basename "$checkout")
mkdir -p "$build/project" "$build/home"
cat >"$build/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(call_count CXX)
add_subdirectory($checkout game)
find_package(Qt6 REQUIRED COMPONENTS Test Widgets)
add_executable(call_count_traced $here/bench/call_count.cpp)
target_include_directories(call_count_traced PRIVATE $checkout)
target_link_libraries(call_count_traced PRIVATE vuvoza_ui Qt6::Test Qt6::Widgets)
CMAKE
cmake -S "$build/project" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVUVOZA_BUILD_TESTS=OFF -DVUVOZA_BUILD_BENCH=OFF -DVUVOZA_BUILD_TOOLS=OFF \
    "-DCMAKE_CXX_FLAGS=-O0 -g -finstrument-functions -finstrument-functions-exclude-file-list=/usr/" \
    >"$build/configure.log"
cmake --build "$build" -j 4 --target call_count_traced >"$build/build.log"
home=$build/home
rm -rf "$home" && mkdir -p "$home/config" "$home/cache" "$home/runtime" && chmod 700 "$home/runtime"
printf '%s' '{"screens": [{"name": "test", "x": 0, "y": 0, "width": 800, "height": 640, "logicalDpi": 96, "logicalBaseDpi": 96}]}' >"$home/screen.json"
XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home/runtime \
    QT_QPA_PLATFORM=offscreen:configfile=$home/screen.json \
    "$build/call_count_traced" "$build/trace.txt"
python3 "$here/bench/call_count.py" "$checkout" "$build/call_count_traced" "$build/trace.txt" "$@"
