#!/usr/bin/env python3
"""Kills the game at random moments and checks that every save it leaves is of one moment.

    tools/kill_trial.py [--build DIR] [--runs 50] [--min 0.5] [--max 20] [--seed N] [--keep]

Each run starts the game headless with the autoplay bot on the same data folder (so every run
starts on what the previous kill left), kills it with SIGKILL after a random 0.5-20 s of wall
time, and reads the store. The game is run with PUSHER_SAVE_TRACE, so it writes, before every
commit that carries a field-tied profile key or the field snapshot, the tied profile values and
what lies on the live field at that moment. After each kill the store's tied profile keys and
its snapshot "ct" must match one line of that trail together. A save whose profile matches a
line but whose field does not is a mixed save: a crystal, item or figure both credited and
back on the field, or a level credited with its coins back. Exit status 1 on any mixed save.
"""
import argparse
import base64
import json
import os
import pathlib
import random
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
TIED = ["l", "e", "j", "c", "g"] + [f"m{n}" for n in range(10)] + [f"b{n}" for n in range(10)] \
    + [f"i{n}" for n in range(8)]
SIZES = (25, 26, 25)


def field_of(ct):
    """What the snapshot text describes, counted as the trail counts the live field."""
    out = {"coins": 0, "crystals": 0, "items": [0] * 8, "figures": [0] * 10,
           "boss_figures": [0] * 10}
    if not ct:
        return out
    data = base64.b64decode(ct)
    pos = 0

    def section(kind, count):
        nonlocal pos
        for _ in range(count):
            rec = data[pos:pos + SIZES[kind]]
            pos += SIZES[kind]
            if kind == 0:
                out["coins"] += 1
            elif kind == 1:
                out["boss_figures" if rec[1] else "figures"][rec[0]] += 1
            elif rec[0] < 8:
                out["items"][rec[0]] += 1
            else:
                out["crystals"] += 1

    for kind in range(3):
        count = data[pos]
        pos += 1
        section(kind, count)
    if data[pos:pos + 4] == b"CTX1":
        pos += 4
        for kind in range(3):
            count = struct.unpack_from("<I", data, pos)[0]
            pos += 4
            section(kind, count)
    return out


def read_store(file):
    db = sqlite3.connect(f"file:{file}?mode=ro", uri=True)
    rows = dict(db.execute("SELECT key, value FROM prefs"))
    db.close()
    return {k: rows.get(k) for k in TIED}, field_of(rows.get("ct", ""))


def same_profile(a, b):
    for k in TIED:
        x, y = a.get(k), b.get(k)
        if isinstance(x, float) or isinstance(y, float):
            if x is None or y is None or abs(x - y) > 1e-6 * max(1.0, abs(x)):
                return False
        elif x != y:
            return False
    return True


def differences(a, b):
    return ", ".join(f"{k} {a[k]} on disk, {b[k]} then" for k in a if a[k] != b[k])


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=str(ROOT / "build"))
    ap.add_argument("--runs", type=int, default=50)
    ap.add_argument("--min", type=float, default=0.5)
    ap.add_argument("--max", type=float, default=20.0)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--keep", action="store_true", help="keep the data folder and trails")
    args = ap.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rnd = random.Random(seed)
    binary = pathlib.Path(args.build) / "pusher"
    work = pathlib.Path(tempfile.mkdtemp(prefix="kill-trial-"))
    data = work / "data"
    store = data / "prefs.sqlite"
    print(f"kill trial: {args.runs} runs, kills after {args.min}-{args.max} s, seed {seed}, "
          f"data in {data}")
    trail = []  # every line of every run: a kill may land before a run's first commit
    mixed = unmatched = 0
    for run in range(args.runs):
        trace = work / f"trace{run}.jsonl"
        log = open(work / f"run{run}.log", "w")
        env = dict(os.environ, PUSHER_SAVE_TRACE=str(trace))
        game = subprocess.Popen([str(binary), "--headless", "--autoplay", "--seed", str(run),
                                 "--data-dir", str(data)], stdout=log, stderr=log, env=env)
        after = rnd.uniform(args.min, args.max)
        time.sleep(after)
        if game.poll() is not None:
            print(f"run {run}: the game ended by itself (status {game.returncode}); see {log.name}")
            return 1
        game.send_signal(signal.SIGKILL)
        game.wait()
        log.close()
        if trace.exists():
            trail += [json.loads(line) for line in trace.read_text().splitlines() if line]
        if not store.exists():
            print(f"run {run}: killed after {after:.1f} s, before the first commit")
            continue
        profile, field = read_store(store)
        # A new profile: nothing saved yet but the player id, and nothing credited.
        fresh = {"time": 0.0, "profile": {k: None for k in TIED}, "field": field_of("")}
        same = [t for t in [fresh] + trail if same_profile(profile, t["profile"])]
        whole = [t for t in same if t["field"] == field]
        if whole:
            verdict = f"one moment (game time {whole[-1]['time']:.2f} s)"
        elif same:
            mixed += 1
            verdict = "MIXED: profile of game time %.2f s with another field: %s" % (
                same[-1]["time"], differences(field, same[-1]["field"]))
        else:
            unmatched += 1
            verdict = "UNMATCHED: the profile on disk is in no line of the trail"
        print(f"run {run}: killed after {after:.1f} s; level {profile['l']}, coins {profile['c']}, "
              f"crystals {profile['g']}, {field['coins']} coins and {field['crystals']} crystals on "
              f"the field: {verdict}")
    print(f"kill trial: {args.runs} kills, {mixed} mixed saves, {unmatched} unmatched, "
          f"{len(trail)} traced commits")
    if not args.keep:
        subprocess.run(["rm", "-rf", str(work)])
    return 1 if mixed or unmatched else 0


if __name__ == "__main__":
    sys.exit(main())
