#!/usr/bin/env bash
# Serves the browser build (tools/web-build.sh) on 127.0.0.1:8080, or on the address given:
#   bash tools/web-serve.sh 0.0.0.0:8080   # for a phone on the same network
set -euo pipefail
cd "$(dirname "$0")/.."
addr=${1:-127.0.0.1:8080}
[ -f build-web/site/index.html ] || { echo "web-serve: run tools/web-build.sh first" >&2; exit 2; }
exec python3 -m http.server --bind "${addr%:*}" --directory build-web/site "${addr##*:}"
