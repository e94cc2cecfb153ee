#!/usr/bin/env bash
# Takes a windowed screenshot of the game while a pay-out pop-up is on screen. The game runs
# with the autoplay bot under Xvfb for a few lengths of time at once; the state dump written at
# exit (the moment of the screenshot) says which runs ended with a coin, crystal, item or figure
# pop-up showing, and the first such picture is kept.
# Usage: tools/popup_screenshot.sh BUILD_DIR OUT.png [WxH]
set -euo pipefail
build=${1:?build dir}
out=${2:?output png}
screen=${3:-1080x1920}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for batch in "90 97 104" "111 118 125" "132 139 146"; do
    pids=()
    for seconds in $batch; do
        xvfb-run -a -s "-screen 0 1920x2400x24" "$build/pusher" --screen "$screen" \
            --seconds "$seconds" --autoplay --seed 1 --data-dir "$work/data$seconds" \
            --dump-state "$work/dump$seconds.json" --screenshot "$work/shot$seconds.png" \
            >"$work/log$seconds" 2>&1 &
        pids+=($!)
    done
    wait "${pids[@]}" || true
    for seconds in $batch; do
        if python3 - "$work/dump$seconds.json" <<'PY'
import json, sys
try:
    shown = json.load(open(sys.argv[1]))["effects"]["popups_on_screen"]
except (OSError, ValueError, KeyError):
    sys.exit(1)
print(sys.argv[1], "on screen:", shown)
sys.exit(0 if any(p["kind"] != "combo" for p in shown) else 1)
PY
        then
            cp "$work/shot$seconds.png" "$out"
            echo "pop-up on screen after $seconds s: $out"
            exit 0
        fi
    done
done
echo "no pop-up on screen at any try" >&2
exit 1
