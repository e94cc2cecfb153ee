#!/usr/bin/env bash
# The daily check-in end to end: starts pusher-server on 127.0.0.1 with a fresh database, then
# runs the game headless against it twice on one data folder, with a level-2 profile. The
# first run registers (the server's number is stored under "uidx") and gains one crystal; the
# second run, the same day, gains nothing. The server then holds one player and one check-in.
#
#   tools/checkin_demo.sh [BUILD_DIR]      (default: build; needs pusher, pusher-server, sqlite3)
#
# The game starts as a player would (start-up, then the title) when the title scene holds the
# server bonus window; otherwise it runs the notice scene that holds the title's windows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
game=$build/pusher
server=$build/pusher-server
for f in "$game" "$server"; do
    [ -x "$f" ] || { echo "checkin_demo: $f is missing (build pusher and pusher-server)" >&2; exit 2; }
done
command -v sqlite3 >/dev/null || { echo "checkin_demo: needs the sqlite3 program" >&2; exit 2; }

work=$(mktemp -d)
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

"$server" --listen 127.0.0.1:0 --db "$work/checkin.db" >"$work/server.out" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 50); do
    grep -q "listening on" "$work/server.out" 2>/dev/null && break
    sleep 0.1
done
port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.out")
[ -n "$port" ] || { echo "checkin_demo: the server did not start" >&2; cat "$work/server.log" >&2; exit 1; }
base="http://127.0.0.1:$port"
echo "server:  $base, database $work/checkin.db"

scene_args=(--scene SceneNotice)
if grep -q '"BonusWindow"' "$root/assets/scenes/SceneTitle.json" 2>/dev/null; then
    scene_args=()  # start-up, then the title
fi

data=$work/data
# A player at level 2 with the new-profile stock: one run makes the store, then the level is set.
"$game" --headless --seconds 0 --data-dir "$data" --lang en "${scene_args[@]}" >/dev/null
# English was chosen before ("lang" = 0), so the start-up goes straight on to the title.
sqlite3 "$data/prefs.sqlite" "INSERT OR REPLACE INTO prefs VALUES('l','int',2);
    INSERT OR REPLACE INTO prefs VALUES('lang','int',0);
    INSERT OR REPLACE INTO prefs VALUES('c','int',300); INSERT OR REPLACE INTO prefs VALUES('g','int',5);"

run() {
    "$game" --headless --online --server "$base" --seconds 3 --data-dir "$data" --lang en \
        "${scene_args[@]}" --dump-state "$work/state$1.json" >/dev/null 2>"$work/game$1.log"
    scene=$(grep -o "\"scene\":\"[A-Za-z]*\"" "$work/state$1.json" | head -1 | cut -d\" -f4)
    crystals=$(grep -o '"crystals": [0-9]*' "$work/state$1.json" | grep -o '[0-9]*$')
    registered=$(grep -o '"server_registered": [a-z]*' "$work/state$1.json" | grep -o '[a-z]*$')
    uidx=$(sqlite3 "$data/prefs.sqlite" "SELECT count(*) FROM prefs WHERE key='uidx' AND value GLOB '[1-9]*'")
    echo "run $1:   scene $scene, crystals $crystals, registered $registered, \"uidx\" stored: $uidx"
}
run 1
first=$crystals
first_uidx=$uidx
run 2
second=$crystals
kill "$server_pid"
wait "$server_pid" 2>/dev/null || true
server_pid=
id=$(sqlite3 "$data/prefs.sqlite" "SELECT value FROM prefs WHERE key='uidx'")
leaked=0
if grep -qF "$id" "$work"/game*.log "$work/server.log"; then
    leaked=1
    echo "checkin_demo: the player's number appears in a log" >&2
fi
players=$(sqlite3 "$work/checkin.db" "SELECT count(*) FROM players")
checkins=$(sqlite3 "$work/checkin.db" "SELECT count(*) FROM checkins")
echo "server:  $players player(s), $checkins check-in(s); its log:"
sed 's/^/    /' "$work/server.log"
if [ "$first" = 6 ] && [ "$first_uidx" = 1 ] && [ "$second" = 6 ] && [ "$players" = 1 ] &&
    [ "$checkins" = 1 ] && [ "$leaked" = 0 ]; then
    echo "checkin_demo: PASS (5 -> 6 crystals on the first run, nothing more on the second)"
else
    echo "checkin_demo: FAIL" >&2
    exit 1
fi
