"""Item looks: one symbol per item (eGameItem order), drawn on a clear ground for the UI atlas
and on a framed tile in the item's colour for the item boxes on the field
(assets/textures/item/<name>.png); and the crystal's faceted stripes (textures/item/jewel)."""

import math

import raster as R

WHITE = (1.0, 1.0, 1.0)
INK = (0.12, 0.12, 0.2)

# name -> tile colour; the order is eGameItem's.
ITEMS = [
    ("ice", (0.45, 0.8, 1.0)),
    ("wall", (0.55, 0.55, 0.62)),
    ("unlimited", (1.0, 0.35, 0.55)),
    ("multishot", (1.0, 0.55, 0.1)),
    ("doubleshot", (0.8, 0.3, 0.9)),
    ("lucky", (0.25, 0.8, 0.3)),
    ("randomitem", (0.45, 0.4, 1.0)),
    ("doublecoin", (1.0, 0.8, 0.1)),
]


def symbol(c, name, s, colour, ox=0.0, oy=0.0):
    """The item's symbol in an s x s square at (ox, oy) of canvas c."""
    m = s / 2
    box = (ox, oy, ox + s, oy + s)
    w = s * 0.1

    def at(x, y):
        return ox + x * s, oy + y * s

    if name == "ice":
        parts = []
        for i in range(6):
            a = math.radians(60 * i + 90)
            parts.append(R.segment(*at(0.5, 0.5), *at(0.5 + 0.38 * math.cos(a),
                                                      0.5 + 0.38 * math.sin(a)), w))
            for side in (-1, 1):
                b = a + side * math.radians(45)
                px, py = 0.5 + 0.24 * math.cos(a), 0.5 + 0.24 * math.sin(a)
                parts.append(R.segment(*at(px, py), *at(px + 0.14 * math.cos(b),
                                                        py + 0.14 * math.sin(b)), w * 0.8))
        c.paint(R.union(*parts), colour, box)
    elif name == "wall":
        for row in range(3):
            y = 0.22 + row * 0.2
            shift = 0.1 if row % 2 else 0.0
            for k in range(3):
                x = 0.16 + shift + k * 0.25
                if x + 0.22 > 0.92:
                    continue
                c.paint(R.rounded_box(*at(x + 0.11, y + 0.085), s * 0.11, s * 0.08, s * 0.02),
                        colour, box)
        c.paint(R.rounded_box(*at(0.5, 0.86), s * 0.38, s * 0.05, s * 0.02), colour, box)
    elif name == "unlimited":
        loops = R.union(R.ring(R.circle(*at(0.32, 0.5), s * 0.16), w),
                        R.ring(R.circle(*at(0.68, 0.5), s * 0.16), w))
        c.paint(loops, colour, box)
    elif name == "multishot":
        for dx, dy, k in ((-0.22, 0.1, 0.5), (0.22, 0.1, 0.5), (0.0, -0.05, 0.6)):
            c.paint(R.heart(*at(0.5 + dx, 0.5 + dy), s * 0.36 * k / 0.5), colour, box)
    elif name == "doubleshot":
        c.paint(R.heart(*at(0.36, 0.46), s * 0.42), colour, box)
        c.paint(R.heart(*at(0.64, 0.56), s * 0.42), colour, box)
    elif name == "lucky":
        leaves = [R.circle(*at(0.5 + dx, 0.45 + dy), s * 0.14)
                  for dx, dy in ((-0.13, -0.13), (0.13, -0.13), (-0.13, 0.13), (0.13, 0.13))]
        c.paint(R.union(*leaves, R.segment(*at(0.5, 0.5), *at(0.62, 0.9), w)), colour, box)
    elif name == "randomitem":
        sdf, tb = R.text_sdf("?", ox + m, oy + m, s * 0.62, s * 0.13)
        c.paint(sdf, colour, box)
    elif name == "doublecoin":
        sdf, tb = R.text_sdf("x2", ox + m, oy + m, s * 0.5, s * 0.11)
        c.paint(sdf, colour, box)


def icon(name, s):
    """The symbol on a clear ground with a dark edge, as the UI shows it."""
    c = R.Canvas(s, s)
    colour = dict(ITEMS)[name]
    c.paint(R.rounded_box(s / 2, s / 2, s / 2 - 1, s / 2 - 1, s * 0.22), R.shade(colour, -0.35))
    c.paint(R.rounded_box(s / 2, s / 2, s / 2 - 3, s / 2 - 3, s * 0.18), colour)
    symbol(c, name, s, WHITE)
    return c


def tile(name, colour, s=64):
    c = R.Canvas(s, s, R.shade(colour, -0.3))
    c.paint(R.rounded_box(s / 2, s / 2, s / 2 - 4, s / 2 - 4, 6), colour)
    c.paint(R.ring(R.rounded_box(s / 2, s / 2, s / 2 - 4, s / 2 - 4, 6), 2), R.shade(colour, 0.4))
    symbol(c, name, s, WHITE)
    return c


def jewel(w=64, h=32):
    """Bands around the sphere, light and dark in turn, so it glints like a cut stone."""
    base = (0.2, 0.85, 1.0)
    c = R.Canvas(w, h)

    def facet(x, y):
        band = int(x / (w / 8))
        ring = int(y / (h / 4))
        k = 0.45 if (band + ring) % 2 == 0 else -0.2
        return R.shade(base, k)

    c.fill(facet)
    return c


def textures():
    """name -> Canvas, to be written as textures/item/<name>.png."""
    out = {name: tile(name, colour) for name, colour in ITEMS}
    out["jewel"] = jewel()
    return out
