#!/usr/bin/env python3
"""Checks that a run started on a data folder begins with the field and profile saved there.

    tools/check_saved_run.py SAVED.json DUMP.json [FIRST.json]

SAVED.json is what the folder held before the run (tools/saved_run.sh writes it from the
folder's prefs.sqlite: the snapshot "ct" decoded, and the profile keys); DUMP.json is the run's
--dump-state; FIRST.json, if given, the dump the saving run wrote at its exit. Objects must match
one to one, equal in kind, index and flags, positions within 1e-4. Exit status 1 on a mismatch.
"""
import json
import sys

TOL = 1e-4
KINDS = ("coins", "figures", "items")
PROFILE = ("level", "exp", "coins", "crystals", "jackpot", "items", "figures", "boss_figures")


def match(a, b, kind):
    """Pairs every object of a with one of b; returns (worst distance, problems)."""
    used = [False] * len(b)
    worst, problems = 0.0, []
    if len(a) != len(b):
        problems.append(f"{kind}: {len(a)} against {len(b)}")
        return worst, problems
    for x in a:
        key = {k: v for k, v in x.items() if k != "position"}
        best = None
        for j, y in enumerate(b):
            if used[j] or key != {k: v for k, v in y.items() if k != "position"}:
                continue
            d = max(abs(p - q) for p, q in zip(x["position"], y["position"]))
            if d <= TOL and (best is None or d < best[1]):
                best = (j, d)
        if best is None:
            problems.append(f"{kind}: no match for {x}")
        else:
            used[best[0]] = True
            worst = max(worst, best[1])
    return worst, problems


def same_number(a, b):
    if isinstance(a, float) or isinstance(b, float):
        return abs(a - b) <= 1e-6 * max(1.0, abs(a))
    return a == b


def compare(label, field_a, profile_a, dump, problems):
    field_b, profile_b = dump["field"], dump["profile"]
    for kind in KINDS:
        worst, found = match(field_a[kind], field_b[kind], kind)
        problems += [f"{label}: {p}" for p in found]
        print(f"{label}: {kind}: {len(field_a[kind])} saved, {len(field_b[kind])} in the dump, "
              f"worst position difference {worst:.3g}")
    for key in PROFILE:
        a, b = profile_a[key], profile_b[key]
        same = (all(same_number(p, q) for p, q in zip(a, b)) and len(a) == len(b)
                if isinstance(a, list) else same_number(a, b))
        if not same:
            problems.append(f"{label}: profile {key}: {a} against {b}")
    print(f"{label}: profile " + ", ".join(f"{k} {profile_b[k]}" for k in PROFILE[:5]))


def main(argv):
    if len(argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    saved = json.load(open(argv[1]))
    dump = json.load(open(argv[2]))
    problems = []
    compare("store -> run", saved["field"], saved["profile"], dump, problems)
    if len(argv) == 4:
        first = json.load(open(argv[3]))
        compare("first run's exit -> run", first["field"], first["profile"], dump, problems)
    for p in problems:
        print("MISMATCH " + p)
    print("same field and profile" if not problems else f"{len(problems)} mismatches")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
