#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for a bounded time
# (seconds per target, default 10) from the committed seeds. A crash stops with its input in
# build-fuzz/artifacts/ and a failing exit status; keep such an input in
# fuzz/regressions/<target>/ once it is fixed, so the normal test suite replays it.
#   tools/fuzz.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(snapshot_reader profile_text store_load scene_loader content_files input_script
        audio_header text_resources command_line)
fi
build=build-fuzz
# The libraries the larger targets link get the fuzzer's coverage and the sanitizers too.
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
    -DPUSHER_FUZZ=ON -DPUSHER_TESTS=OFF -DPUSHER_BENCH=OFF >/dev/null
cmake --build "$build" -j "${FUZZ_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"
mkdir -p "$build/artifacts"
for t in "${targets[@]}"; do
    # New inputs go to a scratch folder; the committed seeds are only read.
    work="$build/corpus/$t"
    mkdir -p "$work"
    echo "fuzz: $t for ${seconds}s"
    "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" "$work" "fuzz/corpus/$t"
done
