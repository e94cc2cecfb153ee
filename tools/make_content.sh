#!/usr/bin/env bash
# Regenerates every made asset: sounds, music, models and icons, after installing the Debian
# tools they are made with. The outputs are committed; the build never runs this.
#   tools/make_content.sh          regenerate in place
#   tools/make_content.sh --check  regenerate, then fail if anything differs from the commit
set -euo pipefail
cd "$(dirname "$0")/.."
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
echo "sounds";  "$py" tools/content/gen_sounds.py
echo "music";   "$py" tools/content/gen_music.py
if [ -f tools/content/models/build_all.py ]; then
    echo "models and icons"
    blender -b --factory-startup -noaudio --python tools/content/models/build_all.py -- "$PWD" \
        > build-content.log 2>&1 || { tail -40 build-content.log; exit 1; }
fi
if [ "${1:-}" = "--check" ]; then
    changed=$(git status --porcelain -- assets)
    if [ -n "$changed" ]; then
        echo "regenerated content differs from the commit:"
        echo "$changed"
        exit 1
    fi
    echo "regenerated content matches the commit"
fi
