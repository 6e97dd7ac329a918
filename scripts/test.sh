#!/usr/bin/env bash
# Installs what is missing, builds every target with clang++ and with g++
# under the sanitizers, warnings as errors in both, and runs every test with
# CTest in the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --test
cmake --preset clang
cmake --build --preset clang
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
