#!/usr/bin/env bash
# Windowed screenshots of the menu's collection and of its figure viewer turning a model, on a
# saved game that has collected some figures (a few normal, one boss), at two screen shapes;
# the viewer is shot just after it opens, the model still nearly facing the camera:
#   tools/figure_viewer_shot.sh [output folder, default shots] [build dir, default build]
# Writes <folder>/collection_<size>.png and <folder>/viewer_<size>.png.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-shots}
build=${2:-build}
sizes=${SHOT_SIZES:-"720x1600 1536x2048"}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/pusher" --headless --scene SceneGame --seconds 0 --data-dir "$work/D" > /dev/null 2>&1
/usr/bin/python3 - "$work/D/prefs.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
counts = {"m0": 3, "m1": 2, "m2": 1, "m4": 5, "b0": 1}
for key, value in counts.items():
    db.execute("INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?, 'int', ?)", (key, value))
db.commit()
PY
printf 'wait 1.0\ntap b_menu\nwait 0.5\ntap menu_1\nwait 1.0\nquit\n' > "$work/collection.txt"
printf 'wait 1.0\ntap b_menu\nwait 0.5\ntap menu_1\nwait 0.5\ntap figlist0\nwait 0.8\nquit\n' \
    > "$work/viewer.txt"
for size in $sizes; do
    for view in collection viewer; do
        cp -r "$work/D" "$work/D_$view"
        timeout 60 xvfb-run -a -s "-screen 0 1920x2400x24" "$build/pusher" --scene SceneGame \
            --screen "$size" --seed 7 --data-dir "$work/D_$view" --script "$work/$view.txt" \
            --screenshot "$out/${view}_$size.png" > "$work/log.txt" 2>&1 || tail -5 "$work/log.txt"
        rm -rf "$work/D_$view"
        echo "$out/${view}_$size.png"
    done
done
