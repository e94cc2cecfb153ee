"""The roulette's drum "/jackpot_camera/jackpotmachine/jackpot/drum": a dark barrel between
two gold flanges studded with bulbs, gold ridges between the eighteen prize panels and a
domed hub at each end. Field coordinates of the wheel (y its axle); the prize panels of
tools/content/jackpot.py stand 20 degrees apart at radius RADIUS + 0.03, slot k at 20 k
degrees, so the ridges fall at 20 k + 10."""

import math

import layout as L
from shapes import Parts

COLOURS = {
    "barrel": (0.30, 0.06, 0.14), "gold": (1.0, 0.78, 0.22), "brass": (0.80, 0.55, 0.12),
    "bulb": (1.0, 0.97, 0.84), "ruby": (0.92, 0.12, 0.28),
}

RADIUS = L.DRUM_RADIUS
HALF = L.DRUM_HEIGHT / 2
SLOTS = 18


def _at(a, r, y):
    """Field point at angle a (radians, as the slots turn) and radius r."""
    return (-r * math.sin(a), y, -r * math.cos(a))


def build(material):
    p = Parts(material, COLOURS)
    p.disc((0, 0, 0), RADIUS, 2 * HALF, "barrel", verts=72, facing="y")
    for s in (1, -1):
        y = s * (HALF + 0.06)
        p.disc((0, y, 0), RADIUS + 0.32, 0.14, "gold", verts=72, facing="y", bevel=0.04)
        p.disc((0, y + s * 0.08, 0), RADIUS - 0.2, 0.06, "brass", verts=72, facing="y")
        p.disc((0, y + s * 0.14, 0), 0.55, 0.1, "gold", verts=24, facing="y", bevel=0.04)
        p.ball((0, y + s * 0.2, 0), 0.32, "ruby", 12, 6, squash=(1, 0.6, 1))
        # bulbs round the flange's rim, one over each panel and one over each ridge
        for k in range(2 * SLOTS):
            a = math.radians(10.0 * k)
            p.ball(_at(a, RADIUS + 0.34, y), 0.075, "bulb" if k % 2 == 0 else "ruby", 8, 4)
    for k in range(SLOTS):
        a = math.radians(20.0 * k + 10.0)
        # a gold ridge over the seam of two panels
        x, _, z = _at(a, RADIUS + 0.035, 0)
        p.bar((x, -HALF, z), (x, HALF, z), 0.035, "gold", verts=8)
    return p.objects
