#!/usr/bin/env bash
# The game's start-up time and memory as a player's run sees them: the real executable in a
# window under Xvfb, with SDL's dummy sound driver so the mixer opens and plays the music.
# For the title and the game scene: the wall time of a run that quits after its first frames
# (start-up to first frame, plus a quick exit) and the peak resident memory of a 4-second run,
# each the median of three runs; with heaptrack installed, also the peak heap of a 3-second
# run (what the process allocated, Mesa's software rasterizer included, the same in any build).
#   tools/measure_start.sh [build dir, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=dummy
run() {  # seconds, scene args... -> "elapsed_s max_rss_kb"
    local seconds=$1
    shift
    xvfb-run -a -s "-screen 0 1920x2400x24" /usr/bin/time -f "%e %M" -o "$data/time" \
        "$build/pusher" --screen 720x1280 --data-dir "$data/D" --seconds "$seconds" "$@" \
        > /dev/null 2>&1 || true
    cat "$data/time"
}
median() { sort -n | sed -n 2p; }
"$build/pusher" --headless --scene SceneGame --seconds 0 --data-dir "$data/D" > /dev/null 2>&1
# music and high quality on, as a player on a large screen has them
/usr/bin/python3 - "$data/D/prefs.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for key in ("opt1", "opt2", "opt3"):
    db.execute("INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?, 'int', 1)", (key,))
db.commit()
PY
for scene in title game; do
    args=(--scene SceneTitle)
    [ "$scene" = game ] && args=(--scene SceneGame)
    start=$(for i in 1 2 3; do run 0.05 "${args[@]}" | cut -d' ' -f1; done | median)
    rss=$(for i in 1 2 3; do run 4 "${args[@]}" | cut -d' ' -f2; done | median)
    echo "$scene: start to first frames and out ${start} s, peak memory $((rss / 1024)) MB"
    if command -v heaptrack > /dev/null; then
        (cd "$data" && xvfb-run -a -s "-screen 0 1920x2400x24" heaptrack -o "$data/heap" \
            "$build/pusher" --screen 720x1280 --data-dir "$data/D" --seconds 3 \
            "${args[@]}" > /dev/null 2>&1 || true)
        heaptrack_print "$data/heap.zst" 2> /dev/null | grep "peak heap" | sed "s/^/$scene: /"
        rm -f "$data"/heap.*
    fi
done
