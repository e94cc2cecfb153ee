#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/ (committed)."""
import base64
import pathlib
import struct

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


def main():
    for target, seeds in (("snapshot_reader", seeds_snapshot()),
                          ("profile_text", seeds_profile_text())):
        folder = ROOT / target
        folder.mkdir(parents=True, exist_ok=True)
        for name, data in seeds.items():
            (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
