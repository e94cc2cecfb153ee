#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/ (committed)."""
import base64
import os
import pathlib
import sqlite3
import struct
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent / "corpus"


def pose(x, y, z, ex=0.0, ey=0.0, ez=0.0):
    return struct.pack("<6f", x, y, z, ex, ey, ez)


def coin(t, *p):
    return bytes([t]) + pose(*p)


def figure(i, boss, *p):
    return bytes([i, boss]) + pose(*p)


def item(i, *p):
    return bytes([i]) + pose(*p)


def snapshot(coins, figures, items, tail=b""):
    out = b""
    for kind in (coins, figures, items):
        out += bytes([len(kind)]) + b"".join(kind)
    return out + tail


def seeds_snapshot():
    small = snapshot([coin(0, 1, 0.2, 2), coin(6, 0, 0.2, 3, 0, 90, 0), coin(9, -1, 0.3, 4)],
                     [], [item(104, 0, 0.5, 3)])
    varied = snapshot([coin(t, -2 + 0.45 * t, 0.4, 0.5, 7 * t, 33 * t, 90) for t in range(10)],
                      [figure(3, 1, 0, 0.5, 1), figure(6, 0, 1, 0.5, 2, 0, 123.4, 5)],
                      [item(i, -2.5 + 0.7 * i, 1, 3) for i in range(8)] + [item(104, 0, 1, 2)])
    extension = snapshot([], [], [], b"CTX1" + struct.pack("<I", 1) + coin(2, 0, 0.2, 1) +
                         struct.pack("<I", 0) + struct.pack("<I", 1) + item(5, 1, 0.5, 2))
    damaged = snapshot([coin(12, 0, 0.2, 2), coin(1, float("nan"), 0, 0)],
                       [figure(10, 0, 0, 0, 0)], [item(8, 0, 0, 0)], b"\x7a")
    seeds = {
        "empty.b64": base64.b64encode(bytes(3)),
        "small.b64": base64.b64encode(small),
        "small_padded.b64": base64.b64encode(small + bytes(64)),
        "varied.b64": base64.b64encode(varied),
        "extension.b64": base64.b64encode(extension),
        "damaged.b64": base64.b64encode(damaged),
        "short.b64": base64.b64encode(small[:40]),
        "small.bin": small,
        "extension.bin": extension,
    }
    return seeds


def seeds_profile_text():
    texts = ["2024-05-01T12:00:00.0000000", "2021-03-05 14:07:09", "5/1/2024 10:00:00 AM",
             "12/25/2021 12:30:00 AM", "05.03.2021 14:07:09", "2021/03/05 14:07:09",
             "25/12/2021 08:00", "2/29/2024", "9000000000", "-7", "9223372036854775807", "12ab"]
    return {f"text{i:02d}": t.encode() for i, t in enumerate(texts)}


def store_file(rows, extra_sql=""):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "prefs.sqlite")
        db = sqlite3.connect(path)
        db.execute("PRAGMA page_size=1024")
        db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)")
        db.executemany("INSERT INTO prefs VALUES(?, ?, ?)", rows)
        if extra_sql:
            db.executescript(extra_sql)
        db.commit()
        db.close()
        return pathlib.Path(path).read_bytes()


def seeds_store_load():
    profile = [("l", "int", 7), ("e", "float", 12.5), ("c", "int", 500), ("g", "int", 9),
               ("j", "float", 0.25), ("i3", "int", 2), ("m1", "int", 4), ("et", "string",
               "2024-05-01T10:00:00"), ("ct", "string", base64.b64encode(bytes(3)).decode())]
    odd = [("c", "string", "500"), ("l", "string", "7"), ("g", "int", 2147483647),
           ("e", "float", None), ("j", "float", 1e30), ("dc", "string", "9999-12-31T00:00:00"),
           ("uidx", "int", 42), ("p", "float", 3.5)]
    good = store_file(profile)
    return {
        "profile.sqlite": good,
        "odd_values.sqlite": store_file(odd),
        "foreign.sqlite": store_file(profile, "CREATE TABLE other(a); CREATE TRIGGER t AFTER "
                                     "INSERT ON prefs BEGIN DELETE FROM prefs; END;"),
        "truncated.sqlite": good[:len(good) // 2],
        "empty.sqlite": b"",
        "text.sqlite": b"hello, world\n",
    }


def seeds_scene_loader():
    return {
        "small.json": b'{"objects": [{"name": "a", "tag": "t_coin", "layer": 3, "active": true, '
                      b'"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2, '
                      b'"children": [{"name": "b"}]}]}',
        "prefab.json": b'{"objects": [{"prefab": "monster", "name": "mon_0", '
                       b'"overrides": {"body": {"active": false}}}]}',
        "bad_name.json": b'{"objects": [{"name": 5, "children": [7]}]}',
        "scene_title.json": (ROOT.parent.parent / "assets/scenes/SceneTitle.json").read_bytes()
        if (ROOT.parent.parent / "assets/scenes/SceneTitle.json").exists() else b"{}",
    }


def seeds_content_files():
    assets = ROOT.parent.parent / "assets"
    out = {}
    for n, folder in enumerate(("clips", "materials")):
        for i, f in enumerate(sorted((assets / folder).rglob("*.json"))[:3]):
            out[f"{folder}{i}"] = bytes([n]) + f.read_bytes()
    out["physic"] = b'\x02{"dynamicFriction": 0.4, "staticFriction": 0.5, "bounciness": 0.1, ' \
        b'"frictionCombine": "Average"}'
    settings = assets / "settings.json"
    out["settings"] = b"\x03" + (settings.read_bytes() if settings.exists() else b"{}")
    return out


def seeds_input_script():
    return {"taps": b"# a script\nwait 1.5\ntap 540 1700\nhold 540 1700 0.5\nback\npause\n"
                    b"wait 0.2\nresume\n",
            "bad": b"wait nan\ntap x y\n"}


def seeds_audio_header():
    pcm = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + 8, b"WAVE", b"fmt ", 16, 1, 1, 22050,
                      44100, 2, 16, b"data", 8) + bytes(8)
    sounds = ROOT.parent.parent / "assets/sounds"
    out = {"pcm.wav": pcm, "short.wav": pcm[:30]}
    for f in sorted(sounds.glob("*.ogg"))[:1]:
        out["real.ogg"] = f.read_bytes()[:4096]
    return out


def seeds_text_resources():
    return {"lines": "첫 줄\r\nsecond line\nthird\r".encode(), "bad_utf8": b"ok\n\xff\xfe\xc3\n"}


def seeds_command_line():
    return {"play": b"--headless\0--seconds\x0030\0--seed\x007\0--data-dir\0/tmp/x",
            "nan": b"--seconds\0nan\0--frame-step\0inf",
            "empty_dir": b"--data-dir\0\0--assets\0",
            "screen": b"--screen\x00720x1600\0--lang\0ko\0--dump-state\0s.json"}


def main():
    for target, seeds in (("snapshot_reader", seeds_snapshot()),
                          ("profile_text", seeds_profile_text()),
                          ("store_load", seeds_store_load()),
                          ("scene_loader", seeds_scene_loader()),
                          ("content_files", seeds_content_files()),
                          ("input_script", seeds_input_script()),
                          ("audio_header", seeds_audio_header()),
                          ("text_resources", seeds_text_resources()),
                          ("command_line", seeds_command_line())):
        folder = ROOT / target
        folder.mkdir(parents=True, exist_ok=True)
        for name, data in seeds.items():
            (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
