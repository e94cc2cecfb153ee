#!/usr/bin/env bash
# Installs what the game needs, builds it with AddressSanitizer and UBSan and runs every test,
# then the browser build in headless Chromium, then a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPUSHER_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600
bash tools/web-test.sh
bash tools/fuzz.sh 10
