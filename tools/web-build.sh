#!/usr/bin/env bash
# Builds the browser version into build-web/site/ (index.html, pusher.js, pusher.wasm,
# pusher.data): installs emscripten and the font tools from Debian, builds the libraries once
# into .web-cache/ (tools/web-libs.sh), then the game. Serve it with tools/web-serve.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
packages=(emscripten nodejs fonttools fonts-dejavu-core fonts-noto-cjk ninja-build cmake libtinygltf-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
export NODE_PATH=/usr/share/nodejs
cache=${WEB_CACHE:-$root/.web-cache}
WEB_CACHE=$cache bash tools/web-libs.sh

# Fonts: DejaVu as it is; of the 19 MB CJK collection only the characters the game's texts use.
fonts=$cache/fonts
mkdir -p "$fonts"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$fonts/"
texts_hash=$(cat assets/text/*.txt | sha256sum | cut -c1-16)
if [ ! -f "$fonts/cjk-$texts_hash" ]; then
    /usr/bin/python3 - "$fonts/chars.txt" assets/text/*.txt <<'PY'
import sys
chars = {chr(c) for c in range(0x20, 0x7f)}
for name in sys.argv[2:]:
    with open(name, encoding="utf-8", errors="replace") as f:
        chars.update(ch for ch in f.read() if ord(ch) >= 0x80)
with open(sys.argv[1], "w", encoding="utf-8") as out:
    out.write("".join(sorted(chars)))
PY
    pyftsubset /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc --font-number=0 \
        --text-file="$fonts/chars.txt" --layout-features='*' --no-hinting \
        --output-file="$fonts/NotoSansCJK-Regular.ttc"
    rm -f "$fonts"/cjk-*
    touch "$fonts/cjk-$texts_hash"
fi

emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DWEB_PREFIX="$cache/prefix" -DWEB_FONTS="$fonts" >/dev/null
cmake --build build-web -j "$(nproc)"
site=build-web/site
mkdir -p "$site"
cp build-web/pusher.js build-web/pusher.wasm build-web/pusher.data web/index.html web/pusher-page.js "$site/"
echo "web-build: $(du -ch "$site"/pusher.{wasm,data,js} | tail -n 1 | cut -f1) in $site"
