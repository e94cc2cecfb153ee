#!/usr/bin/env python3
"""Writes the title scene's moving pictures: assets/textures/ui/title_cloud.png, a soft white
cloud the title's clouds drift with, and assets/textures/fx/title_sparkle.png, the flipbook of
the twinkle on the title artwork (4 x 4 frames of 64 pixels, read left to right, then top to
bottom: a four-point star that flares up, turns a little and dies away in the first 8, then 8
empty frames, so a looping twinkle rests as long as it shines). White on transparent;
the material tints it. Standard library only; the output is committed.
Run: python3 tools/content/gen_title_fx.py"""

import math
import pathlib
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import raster as R  # noqa: E402

ASSETS = pathlib.Path(__file__).resolve().parents[2] / "assets"
CLOUD = (256, 128)
TILE = 64
COLUMNS, ROWS = 4, 4
FRAMES = COLUMNS * ROWS
SHINING = 8
# Puffs of the cloud: centre (x, y) and radius in pixels; a flat bottom keeps it a cloud.
PUFFS = [(70, 78, 38), (118, 60, 50), (172, 70, 42), (206, 86, 28), (44, 92, 24)]


def cloud_alpha(x, y):
    cover = 0.0
    for cx, cy, r in PUFFS:
        d = math.hypot(x - cx, y - cy) / r
        cover = max(cover, R.clamp((1.0 - d) * 3.0))
    bottom = R.clamp((108 - y) / 10.0)
    return cover * bottom


def cloud():
    w, h = CLOUD
    c = R.Canvas(w, h)
    for y in range(h):
        for x in range(w):
            a = cloud_alpha(x + 0.5, y + 0.5)
            # A touch of blue grey underneath, so it reads as a cloud on any blue.
            shade = 1.0 - 0.12 * R.clamp((y - 60) / 48.0)
            c.px[y * w + x] = [shade, shade, min(1.0, shade + 0.04), a * 0.92]
    return c


def twinkle(u, v, size, turn):
    """A four-point star reaching `size` (0..1 of the half tile) turned by `turn` radians, with
    shorter rays on the diagonals, a hot core and a soft halo."""
    cu, su = math.cos(turn), math.sin(turn)
    u, v = (u * cu - v * su) / size, (u * su + v * cu) / size
    d = math.hypot(u, v)

    def ray(along, across, length):
        return math.exp(-(across / 0.06) ** 2) * max(0.0, 1.0 - abs(along) / length) ** 1.3

    r = math.sqrt(0.5)
    a, b = (u + v) * r, (u - v) * r
    rays = max(ray(u, v, 1.0), ray(v, u, 1.0), 0.6 * ray(a, b, 0.5), 0.6 * ray(b, a, 0.5))
    return rays + math.exp(-(d / 0.16) ** 2) + 0.4 * math.exp(-(d / 0.4) ** 2)


def sparkle():
    c = R.Canvas(TILE * COLUMNS, TILE * ROWS)
    for f in range(SHINING):
        t = (f + 0.5) / SHINING
        glow = math.sin(math.pi * t)  # flares up, then dies away
        size, turn = 0.45 + 0.5 * glow, t * 0.6
        ox, oy = (f % COLUMNS) * TILE, (f // COLUMNS) * TILE
        for y in range(TILE):
            for x in range(TILE):
                u = (x + 0.5) / TILE * 2 - 1
                v = (y + 0.5) / TILE * 2 - 1
                a = glow * twinkle(u, v, size, turn)
                c.px[(oy + y) * c.w + ox + x] = [1.0, 1.0, 1.0, R.clamp(a)]
    return c


def main():
    (ASSETS / "textures" / "ui").mkdir(parents=True, exist_ok=True)
    (ASSETS / "textures" / "fx").mkdir(parents=True, exist_ok=True)
    (ASSETS / "textures" / "ui" / "title_cloud.png").write_bytes(cloud().png())
    (ASSETS / "textures" / "fx" / "title_sparkle.png").write_bytes(sparkle().png())


if __name__ == "__main__":
    main()
