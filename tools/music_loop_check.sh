#!/usr/bin/env bash
# Shows that the title tune, streamed by the game, loops without a seam: the real game runs
# 70 s on the title in a window under Xvfb with SDL's disk sound driver, which writes what the
# mixer plays to a file; the check finds where the track starts in that recording and compares
# a tenth of a second either side of the loop point with the track's end followed by its start,
# as sox decodes the Ogg file.
#   tools/music_loop_check.sh [build dir, default build]      (exit 1 when there is a seam)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/pusher" --headless --scene SceneGame --seconds 0 --data-dir "$work/D" > /dev/null 2>&1
/usr/bin/python3 - "$work/D/prefs.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for key in ("opt1", "opt3"):  # music on
    db.execute("INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?, 'int', 1)", (key,))
db.commit()
PY
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" SDL_DISKAUDIODELAY=23 \
    xvfb-run -a -s "-screen 0 800x1400x24" "$build/pusher" --screen 540x960 --scene SceneTitle \
    --data-dir "$work/D" --seconds 70 > "$work/log" 2>&1
sox assets/sounds/bgm.ogg -t raw -e signed -b 16 -c 2 -r 44100 "$work/bgm.raw"
/usr/bin/python3 - "$work/out.raw" "$work/bgm.raw" <<'PY'
import sys
import numpy as np
out = np.fromfile(sys.argv[1], dtype=np.int16).reshape(-1, 2).astype(np.float64)
pcm = np.fromfile(sys.argv[2], dtype=np.int16).reshape(-1, 2).astype(np.float64)
n, rate = len(pcm), 44100
probe = pcm[rate:rate + 4096, 0]
best, at = -1.0, 0
for o in range(0, 3 * rate):
    seg = out[o + rate:o + rate + 4096, 0]
    if len(seg) < 4096:
        break
    c = np.dot(seg, probe) / (np.linalg.norm(seg) * np.linalg.norm(probe) + 1e-9)
    if c > best:
        best, at = c, o
w = rate // 10
want = np.concatenate([pcm[n - w:], pcm[:w]])
got = out[at + n - w:at + n + w]
if len(got) < len(want) or best < 0.99:
    print(f"music loop: the track was not found whole in the recording (match {best:.3f})")
    sys.exit(1)
gain = np.dot(got.ravel(), want.ravel()) / np.dot(want.ravel(), want.ravel())
err = np.abs(got - gain * want).max()
print(f"music loop: track from {at / rate:.3f} s of the recording, volume {gain:.3f}; "
      f"around the loop point the recording is end + start within {err:.0f} of "
      f"{np.abs(got).max():.0f}")
sys.exit(0 if err <= 64 else 1)
PY
