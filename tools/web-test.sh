#!/usr/bin/env bash
# Builds the browser version and plays it in headless Chromium (tests/web/browser_test.mjs).
#   bash tools/web-test.sh           # the test
#   bash tools/web-test.sh --bench 5 # time to the first frame over 5 loads, and the download
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/web-build.sh
packages=(chromium npm)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] && ! command -v npm >/dev/null || ! command -v chromium >/dev/null; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
if [ "${1:-}" = "--bench" ]; then
    site=build-web/site
    for f in pusher.wasm pusher.data pusher.js; do
        printf '%-12s %8d bytes, %8d compressed (gzip -9)\n' "$f" "$(stat -c %s "$site/$f")" \
            "$(gzip -9 -c "$site/$f" | wc -c)"
    done
    echo "download: $(cat "$site"/pusher.{wasm,data,js} | gzip -9 | wc -c) bytes compressed in all"
fi
# With a desktop build's check-in server at hand, the page also registers with it.
extra=()
if [ "${1:-}" != "--bench" ]; then
    for server in "${PUSHER_SERVER:-}" build-asan/pusher-server build/pusher-server; do
        if [ -n "$server" ] && [ -x "$server" ]; then
            extra=(--server-binary "$server")
            break
        fi
    done
fi
exec node tests/web/browser_test.mjs "${extra[@]}" "$@"
