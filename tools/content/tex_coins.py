"""Coin faces: one 128 x 128 picture per coin look (assets/textures/coin/<name>.png), told apart
by colour and by the emblem struck in the middle. The cylinder maps the picture across each
face and once around the rim, so the whole square carries the rim's colour."""

import math

import raster as R

SIZE = 128

# name (the material's) -> (metal colour, emblem, emblem colour)
COINS = {
    "coin_def": ((0.98, 0.74, 0.18), "star", (1.0, 0.93, 0.55)),
    "coin_2coin": ((0.74, 0.78, 0.88), "x2", (0.16, 0.22, 0.45)),
    "coin_10xp": ((0.3, 0.78, 0.3), "XP", (1.0, 1.0, 1.0)),
    "coin_30xp": ((0.58, 0.32, 0.9), "XP", (1.0, 0.86, 0.25)),
    "coin_wall": ((0.58, 0.58, 0.63), "bricks", (0.3, 0.3, 0.34)),
    "coin_shower": ((0.25, 0.62, 1.0), "drops", (1.0, 1.0, 1.0)),
    "coin_ice": ((0.72, 0.92, 1.0), "snow", (0.15, 0.45, 0.85)),
    "coin_q": ((0.95, 0.28, 0.7), "?", (1.0, 1.0, 1.0)),
    "coin_5coin": ((1.0, 0.5, 0.08), "5", (1.0, 0.97, 0.85)),
    "coin_10coin": ((1.0, 0.86, 0.05), "10", (0.6, 0.25, 0.0)),
}


def snowflake(cx, cy, r, width):
    parts = []
    for i in range(6):
        a = math.radians(60 * i)
        ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
        parts.append(R.segment(cx, cy, ex, ey, width))
        for side in (-1, 1):
            b = a + side * math.radians(40)
            mx, my = cx + r * 0.6 * math.cos(a), cy + r * 0.6 * math.sin(a)
            parts.append(R.segment(mx, my, mx + r * 0.35 * math.cos(b),
                                   my + r * 0.35 * math.sin(b), width * 0.8))
    return R.union(*parts)


def drop(cx, cy, r):
    tip = R.polygon([(cx - r * 0.86, cy + r * 0.1), (cx + r * 0.86, cy + r * 0.1),
                     (cx, cy - r * 1.9)])
    return R.union(R.circle(cx, cy + r * 0.5, r * 0.9), tip)


def bricks(c, cx, cy, r, colour):
    face = R.circle(cx, cy, r)
    mortar = []
    rows = 4
    h = 2 * r / rows
    for i in range(1, rows):
        y = cy - r + i * h
        mortar.append(R.segment(cx - r, y, cx + r, y, 3.0))
    for i in range(rows):
        y0 = cy - r + i * h
        shift = (i % 2) * h
        x = cx - r - h + shift
        while x < cx + r:
            mortar.append(R.segment(x, y0, x, y0 + h, 3.0))
            x += 2 * h
    c.paint(R.intersect(R.union(*mortar), face), colour, (cx - r, cy - r, cx + r, cy + r))


def emblem(c, kind, colour, metal):
    m = SIZE / 2
    dark = R.shade(metal, -0.45)
    if kind == "star":
        s = R.star(m, m + 2, 34, 15)
        c.paint(s, dark, (m - 40, m - 40, m + 40, m + 44), soft=3.0)
        c.paint(R.star(m, m, 33, 14), colour, (m - 38, m - 38, m + 38, m + 40))
    elif kind == "bricks":
        bricks(c, m, m, 40, colour)
    elif kind == "drops":
        for dx, dy, r in ((-19, 8, 11), (19, 8, 11), (0, -10, 13)):
            c.paint(drop(m + dx, m + dy + 2, r), dark, (0, 0, SIZE, SIZE), soft=2.5)
            c.paint(drop(m + dx, m + dy, r), colour, (m + dx - 16, m + dy - 28, m + dx + 16,
                                                     m + dy + 16))
    elif kind == "snow":
        c.paint(snowflake(m, m, 36, 7.0), colour, (m - 42, m - 42, m + 42, m + 42))
    else:
        height = 52 if len(kind) == 1 else 44
        stroke = 12 if len(kind) == 1 else 10
        sdf, box = R.text_sdf(kind, m, m + 2, height, stroke + 4)
        c.paint(sdf, dark, box, soft=2.0)
        sdf, box = R.text_sdf(kind, m, m, height, stroke)
        c.paint(sdf, colour, box)


def coin(metal, kind, colour):
    m = SIZE / 2
    rim = R.shade(metal, -0.25)
    c = R.Canvas(SIZE, SIZE, rim)
    light = R.shade(metal, 0.3)

    def face(x, y):
        # Lit from the upper left, as if struck in relief.
        t = R.clamp(((x - m) * -0.6 + (y - m) * -0.8) / SIZE + 0.5)
        return R.mix(R.shade(metal, -0.08), light, t * 0.8)

    c.paint(R.circle(m, m, m * 0.86), face)
    c.paint(R.ring(R.circle(m, m, m * 0.75), 3.0), light)
    emblem(c, kind, colour, metal)
    return c


def rotated_half_turn(c):
    """The picture turned 180 degrees: a coin lying flat shows the top row of its picture to
    the far side, so the emblem reads upright from the player's seat."""
    out = R.Canvas(c.w, c.h)
    for y in range(c.h):
        for x in range(c.w):
            out.px[y * c.w + x] = list(c.px[(c.h - 1 - y) * c.w + (c.w - 1 - x)])
    return out


def textures():
    """name -> Canvas, to be written as textures/coin/<name>.png."""
    return {name: rotated_half_turn(coin(*look)) for name, look in COINS.items()}
