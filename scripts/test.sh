#!/usr/bin/env bash
# Installs what is missing, builds every target with the sanitizers and warnings
# as errors, and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
