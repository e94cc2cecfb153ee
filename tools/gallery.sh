#!/usr/bin/env bash
# Screenshots of every scene and panel at three screen shapes in three scripts' languages
# (Latin, CJK, Cyrillic: German, the longest Latin texts, Japanese and Russian), windowed under Xvfb, with an index page to look them over:
#   tools/gallery.sh [output folder, default gallery] [build dir, default build]
# Then open <folder>/index.html. A frame that comes out blank (or not at all) is named and the
# script exits 1. Set GALLERY_LANGS / GALLERY_SIZES / GALLERY_SCENES to cut the set down and
# GALLERY_JOBS for how many run at once (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-gallery}
build=${2:-build}
langs=${GALLERY_LANGS:-"de jp ru"}
sizes=${GALLERY_SIZES:-"540x1170 720x1600 1536x2048"}
scenes=${GALLERY_SCENES:-"SceneInit SceneChangeLang SceneTitle SceneNotice SceneTutorial SceneGame SceneEnd"}
jobs=${GALLERY_JOBS:-4}
command -v xvfb-run > /dev/null || { echo "gallery: needs xvfb-run (apt-get install xvfb)" >&2; exit 2; }
[ -x "$build/pusher" ] || { echo "gallery: no $build/pusher; build it first" >&2; exit 2; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# scene|view name|input lines ("; " between them) that open the view (empty: the scene as it
# starts, on a first run). Every run ends by the script's quit on real time: a window that
# stops game time would never reach --seconds. The language-change scene goes on to the title
# and the end scene closes the game by themselves; their pictures are the last frame.
tutorial_next="tap /UICamera/PanelManager/TutorialPanel/talkbox/button; wait 0.8"
views=(
    "SceneInit|language choice|"
    "SceneChangeLang|then the title|"
    "SceneTitle|title|"
    "SceneTitle|options|tap B_3"
    "SceneTitle|records|tap GooglePlayIn; wait 0.8; tap GoogleLeaderBoard"
    "SceneTitle|quit question|back"
    "SceneNotice|review question|"
    "SceneTutorial|page 1|"
    "SceneTutorial|page 2|$tutorial_next"
    "SceneTutorial|page 3|$tutorial_next; $tutorial_next"
    "SceneGame|play|"
    "SceneGame|shop items|tap b_shop_item"
    "SceneGame|shop coins|tap b_shop_item; wait 0.5; tap b_tab2"
    "SceneGame|menu|tap b_menu"
    "SceneGame|collection|tap b_menu; wait 0.5; tap menu_1"
    "SceneGame|help|tap b_menu; wait 0.5; tap menu_2"
    "SceneGame|quit question|back"
    "SceneEnd|closing|"
)

# One screenshot: scene, view, script, language, size -> prints its file name.
shoot() {
    local scene=$1 name=$2 script=$3 lang=$4 size=$5
    local tag="${scene}_${name// /_}_${lang}_${size}"
    local file="$tag.png"
    printf 'wait 1.5\n%s\nwait 1.5\nquit\n' "${script//; /$'\n'}" > "$work/$tag.txt"
    rm -f "$out/$file"
    timeout 90 xvfb-run -a -s "-screen 0 1920x2400x24" "$build/pusher" --scene "$scene" \
        --screen "$size" --lang "$lang" --seed 7 --data-dir "$work/data_$tag" \
        --script "$work/$tag.txt" --screenshot "$out/$file" > "$work/$tag.log" 2>&1 || true
    # A blank frame compresses to almost nothing; a drawn one is tens of kB.
    local bytes
    bytes=$(stat -c %s "$out/$file" 2> /dev/null || echo 0)
    if [ "$bytes" -lt 20000 ]; then
        echo "gallery: $file is blank or missing ($bytes bytes); log:" >&2
        tail -5 "$work/$tag.log" >&2
        echo "$file" >> "$work/failed"
    fi
    echo "gallery: $file"
}

rows=""
running=0
for view in "${views[@]}"; do
    IFS='|' read -r scene name script <<< "$view"
    [[ " $scenes " == *" $scene "* ]] || continue
    row="<tr><th>$scene<br>$name</th>"
    for lang in $langs; do
        for size in $sizes; do
            shoot "$scene" "$name" "$script" "$lang" "$size" &
            running=$((running + 1))
            if [ "$running" -ge "$jobs" ]; then
                wait -n || true
                running=$((running - 1))
            fi
            file="${scene}_${name// /_}_${lang}_${size}.png"
            row+="<td><a href=\"$file\"><img src=\"$file\" height=\"320\"></a><br>$lang $size</td>"
        done
    done
    rows+="$row</tr>"$'\n'
done
wait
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
if [ -s "$work/failed" ]; then
    echo "gallery: $(wc -l < "$work/failed") blank or missing frames" >&2
    exit 1
fi
