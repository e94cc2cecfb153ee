#!/usr/bin/env bash
# The scripted shop-and-menu run by hand: a saved game whose store holds 30 crystals, 100 coins
# and no items, then tests/scripts/shop_menu.txt on it headless, then the dump at exit and the
# store side by side. Expected: 7 crystals and items 0 2 1 1 1 1 1 1 in both.
#   tools/shop_menu_run.sh [build dir, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=$(mktemp -d)
data="$out/D"
"$build/pusher" --headless --scene SceneGame --seconds 0 --data-dir "$data" > "$out/seed.log" 2>&1
python3 - "$data/prefs.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for key, value in [("c", 100), ("g", 30)] + [(f"i{n}", 0) for n in range(8)]:
    db.execute("INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?, 'int', ?)", (key, value))
db.commit()
PY
set -x
"$build/pusher" --headless --scene SceneGame --data-dir "$data" \
    --script tests/scripts/shop_menu.txt --dump-state "$out/dump.json"
set +x
python3 - "$out/dump.json" "$data/prefs.sqlite" <<'PY'
import json, sqlite3, sys
dump = json.load(open(sys.argv[1]))
p = dump["profile"]
rows = dict(sqlite3.connect(f"file:{sys.argv[2]}?mode=ro", uri=True)
            .execute("SELECT key, value FROM prefs"))
store = {"coins": rows["c"], "crystals": rows["g"], "items": [rows[f"i{n}"] for n in range(8)]}
print("dump:   coins", p["coins"], "crystals", p["crystals"], "items", p["items"])
print("store:  coins", store["coins"], "crystals", store["crystals"], "items", store["items"])
print("windows:", json.dumps(dump["windows"]))
ok = (p["crystals"] == store["crystals"] == 7 and p["items"] == store["items"] == [0, 2, 1, 1, 1, 1, 1, 1]
      and p["coins"] == store["coins"] and not dump["windows"]["shop"]["open"]
      and not dump["windows"]["menu"]["open"] and not dump["windows"]["message"]["shown"])
print("same in dump and store, changed by exactly the prices and the use" if ok else "MISMATCH")
sys.exit(0 if ok else 1)
PY
