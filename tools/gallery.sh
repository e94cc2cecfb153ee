#!/usr/bin/env bash
# Screenshots of every scene and panel at three screen shapes in three scripts' languages
# (Latin, CJK, Cyrillic), windowed under Xvfb, with an index page to look them over:
#   tools/gallery.sh [output folder, default gallery] [build dir, default build]
# Then open <folder>/index.html. A frame that comes out blank (or not at all) is named and the
# script exits 1. Set GALLERY_LANGS / GALLERY_SIZES to cut the set down.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-gallery}
build=${2:-build}
langs=${GALLERY_LANGS:-"en jp ru"}
sizes=${GALLERY_SIZES:-"540x1170 720x1600 1536x2048"}
command -v xvfb-run > /dev/null || { echo "gallery: needs xvfb-run (apt-get install xvfb)" >&2; exit 2; }
[ -x "$build/pusher" ] || { echo "gallery: no $build/pusher; build it first" >&2; exit 2; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# view name, then the input script that opens it (empty: the scene as it starts). Every run
# ends by the script's quit on real time: a window that stops game time would never reach
# --seconds.
views=(
    "play|"
    "shop|tap b_shop_item"
    "menu|tap b_menu"
    "quit question|back"
)
# Scenes other than the game show as they start (each started with --scene); add new ones here.
scenes=${GALLERY_SCENES:-"SceneGame SceneTitle"}

failed=0
rows=""
for scene in $scenes; do
    for view in "${views[@]}"; do
        name=${view%%|*}
        script=${view#*|}
        [ "$scene" = SceneGame ] || { [ "$name" = play ] || continue; }
        printf 'wait 1.5\n%s\nwait 1.5\nquit\n' "$script" > "$work/script.txt"
        row="<tr><th>$scene<br>$name</th>"
        for lang in $langs; do
            for size in $sizes; do
                file="${scene}_${name// /_}_${lang}_${size}.png"
                rm -f "$out/$file"
                timeout 60 xvfb-run -a -s "-screen 0 1920x2400x24" "$build/pusher" --scene "$scene" \
                    --screen "$size" --lang "$lang" --seed 7 \
                    --data-dir "$work/data_${lang}_${size}_${name// /_}" \
                    --script "$work/script.txt" --screenshot "$out/$file" \
                    > "$work/log.txt" 2>&1 || true
                # A blank frame compresses to almost nothing; a drawn one is tens of kB.
                bytes=$(stat -c %s "$out/$file" 2> /dev/null || echo 0)
                if [ "$bytes" -lt 20000 ]; then
                    echo "gallery: $file is blank or missing ($bytes bytes); log:" >&2
                    tail -5 "$work/log.txt" >&2
                    failed=1
                fi
                row+="<td><a href=\"$file\"><img src=\"$file\" height=\"320\"></a><br>$lang $size</td>"
                echo "gallery: $file"
            done
        done
        rows+="$row</tr>"$'\n'
    done
done
cat > "$out/index.html" <<HTML
<!doctype html>
<meta charset="utf-8">
<title>Screens of the game</title>
<style>body{font-family:sans-serif;background:#222;color:#eee} td,th{padding:4px;vertical-align:top;font-size:12px}</style>
<h1>Every scene and panel: languages $langs, screens $sizes</h1>
<table>
$rows</table>
HTML
echo "gallery: $out/index.html"
exit $failed
