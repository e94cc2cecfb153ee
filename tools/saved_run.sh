#!/usr/bin/env bash
# A run that saves and one that starts on its save: plays SECONDS of headless game on a fresh
# data folder, quits, reads what the folder holds, starts the game again on it for 0 s with
# --dump-state, and checks that field and profile are the saved ones.
#   tools/saved_run.sh [build dir, default build] [seconds, default 120] [extra flags...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-120}
shift 2 || shift $#
out=$(mktemp -d)
data="$out/D"
set -x
"$build/pusher" --headless --scene SceneGame --seconds "$seconds" --data-dir "$data" --dump-state "$out/first.json" "$@"
set +x
python3 - "$data/prefs.sqlite" "$out/saved.json" <<'PY'
import base64, json, sqlite3, struct, sys
db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
rows = {k: v for k, v in db.execute("SELECT key, value FROM prefs")}
data = base64.b64decode(rows.get("ct", ""), validate=True)
field = {"coins": [], "figures": [], "items": []}
pos = 0
def section(kind, count, size):
    global pos
    for _ in range(count):
        rec = data[pos:pos + size]
        pose = 2 if kind == "figures" else 1
        obj = {"position": list(struct.unpack_from("<3f", rec, pose))}
        obj["type" if kind == "coins" else "index"] = rec[0]
        if kind == "figures":
            obj["boss"] = rec[1] != 0
        field[kind].append(obj)
        pos += size
sizes = {"coins": 25, "figures": 26, "items": 25}
for kind in field:
    count = data[pos]; pos += 1
    section(kind, count, sizes[kind])
if data[pos:pos + 4] == b"CTX1":
    pos += 4
    for kind in field:
        count = struct.unpack_from("<I", data, pos)[0]; pos += 4
        section(kind, count, sizes[kind])
get = lambda key: rows.get(key, 0)
profile = {"level": get("l"), "exp": get("e"), "coins": get("c"), "crystals": get("g"),
           "jackpot": get("j"), "items": [get(f"i{n}") for n in range(8)],
           "figures": [get(f"m{n}") for n in range(10)],
           "boss_figures": [get(f"b{n}") for n in range(10)]}
json.dump({"field": field, "profile": profile}, open(sys.argv[2], "w"), indent=1)
print(f"store: \"ct\" {len(rows.get('ct', ''))} characters, {len(data)} bytes")
PY
set -x
"$build/pusher" --headless --scene SceneGame --seconds 0 --data-dir "$data" --dump-state "$out/second.json"
set +x
python3 tools/check_saved_run.py "$out/saved.json" "$out/second.json" "$out/first.json"
echo "files in $out"
