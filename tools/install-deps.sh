#!/usr/bin/env bash
# Installs the Debian 12 packages the game builds and runs with.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config clang-14 libclang-rt-14-dev
    libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev libbullet-dev libglm-dev
    libstb-dev libtinygltf-dev nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libcli11-dev
    libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-noto-cjk
    xvfb xauth libgl1-mesa-dri
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
