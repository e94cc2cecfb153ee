"""Item looks: each item's toy (eGameItem order), rendered from its Blender model with Cycles
into models/item_renders.png (see models/items.py), laid on a rounded tile in the item's colour
for the UI atlas, the payout sheet and the menu's item icons, and on a framed tile for the item
boxes on the field (assets/textures/item/<name>.png); and the crystal's faceted stripes
(textures/item/jewel)."""

import math
import os

import raster as R

RENDERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "models", "item_renders.png")
CELL = 128
# the padlock of the locked figure picture, after the eight items
LOCKED = 8
# name -> tile colour; the order is eGameItem's.
ITEMS = [
    ("ice", (0.45, 0.8, 1.0)),
    ("wall", (0.55, 0.55, 0.62)),
    ("unlimited", (1.0, 0.35, 0.55)),
    ("multishot", (1.0, 0.55, 0.1)),
    ("doubleshot", (0.8, 0.3, 0.9)),
    ("lucky", (0.25, 0.8, 0.3)),
    ("randomitem", (0.45, 0.4, 1.0)),
    ("doublecoin", (0.1, 0.62, 0.6)),
]


_renders = None


def render(index):
    """The rendered cell `index` of models/item_renders.png, as a Canvas."""
    global _renders
    if _renders is None:
        _renders = R.read_png(RENDERS)
    cell = R.Canvas(CELL, CELL)
    cell.blit(_renders, -CELL * index, 0)
    return cell


def shrunk(src, size):
    """src scaled down to size x size by averaging, in premultiplied alpha so the clear ground
    leaves no dark fringe."""
    out = R.Canvas(size, size)
    k = src.w / size
    for y in range(size):
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            n = 0
            for sy in range(int(y * k), max(int(y * k) + 1, int((y + 1) * k))):
                for sx in range(int(x * k), max(int(x * k) + 1, int((x + 1) * k))):
                    r, g, b, a = src.px[sy * src.w + sx]
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
                    n += 1
            a = acc[3] / n
            out.px[y * size + x] = ([acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], a]
                                    if acc[3] > 0 else [0.0, 0.0, 0.0, 0.0])
    return out


def lay(c, picture, ox, oy, shadow):
    """picture onto c at (ox, oy) over a soft drop shadow, so a toy in its tile's own colour
    still stands out."""
    d = max(1, round(picture.w * 0.04))
    for y in range(picture.h):
        for x in range(picture.w):
            a = picture.px[y * picture.w + x][3]
            tx, ty = ox + x + d, oy + y + d
            if a > 0 and 0 <= tx < c.w and 0 <= ty < c.h:
                c.over(tx, ty, shadow + (0.45 * a,))
    for y in range(picture.h):
        for x in range(picture.w):
            p = picture.px[y * picture.w + x]
            if p[3] > 0:
                c.over(ox + x, oy + y, p)


def toy(c, index, s, colour, margin):
    """The rendered toy of cell `index`, centred in an s x s square of c inside `margin`."""
    inner = s - 2 * margin
    lay(c, shrunk(render(index), inner), margin, margin, R.shade(colour, -0.55))


def glow(colour, s):
    """The tile's colour, lighter towards the middle, as if lit from the front."""
    def f(x, y):
        r = math.hypot(x - s / 2, y - s * 0.45) / (s * 0.6)
        return R.mix(R.shade(colour, 0.45), colour, min(1.0, r))
    return f


def icon(name, s):
    """The item's toy on a rounded tile with a dark edge, as the UI shows it."""
    c = R.Canvas(s, s)
    colour = dict(ITEMS)[name]
    c.paint(R.rounded_box(s / 2, s / 2, s / 2 - 1, s / 2 - 1, s * 0.22), R.shade(colour, -0.35))
    c.paint(R.rounded_box(s / 2, s / 2, s / 2 - 3, s / 2 - 3, s * 0.18), glow(colour, s))
    toy(c, [n for n, _ in ITEMS].index(name), s, colour, max(3, round(s * 0.07)))
    return c


def tile(name, colour, s=64):
    c = R.Canvas(s, s, R.shade(colour, -0.3))
    c.paint(R.rounded_box(s / 2, s / 2, s / 2 - 4, s / 2 - 4, 6), colour)
    c.paint(R.ring(R.rounded_box(s / 2, s / 2, s / 2 - 4, s / 2 - 4, 6), 2), R.shade(colour, 0.4))
    toy(c, [n for n, _ in ITEMS].index(name), s, colour, 6)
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
