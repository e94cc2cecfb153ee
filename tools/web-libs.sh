#!/usr/bin/env bash
# Builds the libraries the browser build links, once, from Debian's own source packages, into a
# cache folder (default .web-cache/; WEB_CACHE overrides). Emscripten's "ports" would download
# them at build time, which this project never does.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
cache=${WEB_CACHE:-$root/.web-cache}
prefix=$cache/prefix
src=$cache/src
stamp=$prefix/.built-v1
# The glTF reader is one header from its Debian package (libtinygltf-dev); copied on every run,
# so a cache built before the game read models still has it.
mkdir -p "$prefix/include"
cp /usr/include/tiny_gltf.h "$prefix/include/"
if [ -f "$stamp" ]; then
    exit 0
fi
mkdir -p "$src" "$prefix/include" "$prefix/lib"
export NODE_PATH=/usr/share/nodejs
jobs=$(nproc)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
# Source packages come from the mirror apt already uses.
if ! grep -rqs '^Types: deb deb-src\|^Types: deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    list=/etc/apt/sources.list.d/debian.sources
    if [ -f "$list" ]; then
        "${sudo_cmd[@]}" sed -i 's/^Types: deb$/Types: deb deb-src/' "$list"
    else
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/pusher-src.list >/dev/null
    fi
    "${sudo_cmd[@]}" apt-get update -qq
fi

fetch() {  # package, then the folder name it unpacks to (a glob)
    if ! compgen -G "$src/$2" >/dev/null; then
        (cd "$src" && apt-get source -qq "$1/bookworm" 2>&1 | grep -E "^E:" >&2 || true)
    fi
    compgen -G "$src/$2" | head -n 1
}
cmake_lib() {  # source folder, build name, extra cmake arguments...
    local dir=$1 name=$2
    shift 2
    emcmake cmake -S "$dir" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DCMAKE_CROSSCOMPILING_EMULATOR="node;--no-experimental-fetch" "$@" >/dev/null
    cmake --build "$cache/build/$name" -j "$jobs" >/dev/null
    cmake --install "$cache/build/$name" >/dev/null
}

echo "web-libs: zlib"
d=$(fetch zlib 'zlib-1*')
(cd "$d" && emconfigure ./configure --static --prefix="$prefix" >/dev/null &&
    emmake make -j "$jobs" libz.a >/dev/null && emmake make install >/dev/null)

echo "web-libs: SDL2"
d=$(fetch libsdl2 'libsdl2-2*')
cmake_lib "$d" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF

echo "web-libs: FreeType"
d=$(fetch freetype 'freetype-2*')
cmake_lib "$d" freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DBUILD_SHARED_LIBS=OFF

echo "web-libs: SDL2_ttf"
d=$(fetch libsdl2-ttf 'libsdl2-ttf-2*')
cmake_lib "$d" sdl2ttf -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"

echo "web-libs: ogg, vorbis"
d=$(fetch libogg 'libogg-1*')
cmake_lib "$d" ogg -DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF
d=$(fetch libvorbis 'libvorbis-1*')
cmake_lib "$d" vorbis -DBUILD_SHARED_LIBS=OFF

echo "web-libs: SDL2_mixer"
d=$(fetch libsdl2-mixer 'libsdl2-mixer-2*')
cmake_lib "$d" sdl2mixer -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_VORBIS=STB \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"

echo "web-libs: Bullet"
d=$(fetch bullet 'bullet-3*')
cmake_lib "$d" bullet -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DCMAKE_CXX_FLAGS="-ffp-contract=off"

echo "web-libs: SQLite"
d=$(fetch sqlite3 'sqlite3-3*')
if [ ! -f "$d/sqlite3.c" ]; then
    (cd "$d" && ./configure >/dev/null && make sqlite3.c >/dev/null)
fi
emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -c "$d/sqlite3.c" -o "$cache/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$cache/sqlite3.o"
cp "$d/sqlite3.h" "$prefix/include/"

# Header-only libraries from their Debian packages, in a private folder (the system include
# folder would bring desktop headers into the browser build).
for h in nlohmann glm CLI stb; do
    rm -rf "$prefix/include/$h"
    cp -r "/usr/include/$h" "$prefix/include/$h"
done
touch "$stamp"
echo "web-libs: done in $prefix"
