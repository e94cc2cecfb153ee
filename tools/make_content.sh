#!/usr/bin/env bash
# Regenerates every made asset (effect sounds, music, models of the animals, the cabinet and the
# roulette's drum, the curtains' velvet, figure and item icons) after installing the Debian tools
# they are made with. The outputs are committed; the build never runs this.
#   tools/make_content.sh          regenerate in place
#   tools/make_content.sh --check  regenerate, then fail if anything differs from the commit:
#                                  sounds, music and textures byte for byte; the Cycles
#                                  renders (figures, items) within 2/255 a channel, the
#                                  curtain within 6/255 (compare_png.py), and the committed
#                                  renders are kept when they match, so the atlases made from
#                                  them match byte for byte; models within
#                                  tools/content/models/compare_glb.py's tolerance (Blender's
#                                  exporter orders vertices differently from run to run), and
#                                  the committed models are kept when they match
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = "--check" ] && check=1
tools=(python3-mido python3-numpy fluidsynth fluid-soundfont-gm sox vorbis-tools blender)
missing=()
for p in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Debian's python3-* modules are only seen by Debian's own interpreter.
py=/usr/bin/python3
echo "effect sounds"
"$py" tools/content/gen_sounds.py
echo "music"
"$py" tools/content/gen_music.py
echo "models, curtain, figure and item icons"
committed=$(mktemp -d)
trap 'rm -rf "$committed"' EXIT
cp assets/models/*.glb "$committed"/ 2>/dev/null || true
# the Cycles renders, compared within a tolerance: committed name, then its saved copy
renders=(tools/content/models/figure_renders.png tools/content/models/item_renders.png
    assets/textures/ui/curtain.png)
for r in "${renders[@]}"; do
    cp "$r" "$committed/render_$(basename "$r")" 2>/dev/null || true
done
log="$committed/blender.log"
blender -b --factory-startup -noaudio --python tools/content/models/build_all.py -- "$PWD" \
    > "$log" 2>&1 || { tail -40 "$log"; exit 1; }
if grep -q "Traceback" "$log"; then
    tail -40 "$log"
    exit 1
fi
status=0
for r in "${renders[@]}"; do
    old="$committed/render_$(basename "$r")"
    if [ $check -eq 1 ] && [ -f "$old" ]; then
        # the curtain's soft velvet shifts by a few steps in places from run to run
        tolerance=2
        [ "$r" = assets/textures/ui/curtain.png ] && tolerance=6
        if "$py" tools/content/models/compare_png.py "$old" "$r" $tolerance; then
            cp "$old" "$r"  # equal within tolerance: keep the committed bytes
        else
            echo "$r differs from the commit"
            status=1
        fi
    fi
done
# the menu's sheet packs the figure renders; the atlases, the payout sheet and the item boxes
# the item renders
"$py" tools/content/gen_textures.py
"$py" tools/content/gen_fx_textures.py
"$py" tools/content/gen_title_fx.py
if [ $check -eq 1 ]; then
    for f in assets/models/*.glb; do
        old="$committed/$(basename "$f")"
        if [ -f "$old" ] && "$py" tools/content/models/compare_glb.py "$old" "$f"; then
            cp "$old" "$f"  # equal within tolerance: keep the committed bytes
        else
            echo "model $f differs from the commit"
            status=1
        fi
    done
    changed=$(git status --porcelain -- assets tools/content/models)
    if [ -n "$changed" ]; then
        echo "regenerated content differs from the commit:"
        echo "$changed"
        status=1
    fi
    [ $status -eq 0 ] && echo "regenerated content matches the commit"
fi
exit $status
