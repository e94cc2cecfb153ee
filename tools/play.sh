#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build-play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPUSHER_TESTS=OFF -DPUSHER_BENCH=OFF >/dev/null
cmake --build build-play --target pusher
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: running the game headless for 30 seconds."
    set -- --headless --seconds 30 --autoplay
fi
exec ./build-play/pusher "$@"
