#!/usr/bin/env bash
# Installs what is missing, builds every target with clang++ and with g++
# under the sanitizers, warnings as errors in both, and runs every test with
# CTest in the sanitizer build; then builds the page with Emscripten and runs
# its tests in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --test
cmake --preset clang
cmake --build --preset clang
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
# The page: built with Emscripten, its tests in headless Chromium.
cmake --preset web
cmake --build --preset web
ctest --preset web
