"""The cabinet "/house/cabinet" as two meshes: "cabinet", its painted body (side pillars with
chromed rails, the dressed front with its coin slots, return cup and plates, the tray, the
ledges), and "marquee", everything that glows (the sign on top with its bulbs, the lamps along
the pillars and the front, the coin-slot lights). Both sit in field coordinates around the
scene's "cabinet" node, so the whole cabinet is two draws."""

import math

import bmesh
from mathutils import Vector

import layout as L
from shapes import Parts, b

PAINT = {
    "red": (0.86, 0.10, 0.14), "wine": (0.48, 0.04, 0.10), "gold": (1.0, 0.76, 0.18),
    "brass": (0.78, 0.52, 0.10), "chrome": (0.86, 0.88, 0.92), "steel": (0.50, 0.53, 0.60),
    "navy": (0.12, 0.10, 0.36), "purple": (0.36, 0.12, 0.56), "slot": (0.04, 0.03, 0.06),
    "cream": (1.0, 0.95, 0.82), "tray": (0.20, 0.10, 0.26), "teal": (0.08, 0.56, 0.62),
    "pink": (1.0, 0.45, 0.66), "white": (0.97, 0.97, 0.95), "sky": (0.40, 0.70, 1.0),
}
LAMPS = {
    "bulb": (1.0, 0.96, 0.78), "amber": (1.0, 0.72, 0.18), "sign": (0.70, 0.12, 0.62),
    "signdeep": (0.30, 0.05, 0.42), "star": (1.0, 0.90, 0.30), "cyan": (0.35, 0.95, 1.0),
    "rose": (1.0, 0.35, 0.55), "coin": (1.0, 0.80, 0.25), "green": (0.40, 1.0, 0.45),
}

FT = L.FLOOR_TOP
HX = L.FIELD_HALF_X
TOP = L.BACK_WALL_TOP
LOW = FT - 16.0          # the stand reaches below the bottom of a tall phone's screen
PILLAR = (HX + 0.3, HX + 0.8)
PILLAR_FRONT = L.FIELD_FRONT_Z + 1.0
OUTER = HX + 2.0
FRONT_TOP = FT - 0.6
FRONT_Z = (9.5, 10.0)
SIGN_Z = -4.8            # behind the rail, on the back wall's top


def _mirror(fn):
    for side in (1, -1):
        fn(side)


def pillars(p, lamps):
    def one(s):
        x0, x1 = sorted((s * PILLAR[0], s * PILLAR[1]))
        p.box((x0, LOW, L.FIELD_BACK_Z), (x1, TOP, PILLAR_FRONT), "red", bevel=0.12)
        xm = s * (PILLAR[0] + PILLAR[1]) / 2
        # chromed rails along the top and down the front edge
        p.bar((xm, TOP + 0.06, L.FIELD_BACK_Z), (xm, TOP + 0.06, PILLAR_FRONT), 0.17, "chrome")
        p.bar((xm, LOW, PILLAR_FRONT + 0.02), (xm, TOP + 0.06, PILLAR_FRONT + 0.02), 0.17,
              "chrome")
        p.ball((xm, TOP + 0.06, PILLAR_FRONT + 0.02), 0.22, "chrome")
        # a gold band on the inner face, lamps along it
        xi = s * (PILLAR[0] - 0.02)
        xa, xb = sorted((xi, s * PILLAR[0] + s * 0.01))
        p.box((xa, TOP - 1.05, L.FIELD_BACK_Z), (xb, TOP - 0.55, PILLAR_FRONT - 0.2), "gold")
        # below it a wine panel in a thin gold frame, over the guard's height
        p.frame((xa, FT + 1.7, L.FIELD_BACK_Z + 0.4), (xb, TOP - 1.35, PILLAR_FRONT - 0.6), 0.1,
                "gold")
        p.box((xa, FT + 1.8, L.FIELD_BACK_Z + 0.5), (xb, TOP - 1.45, PILLAR_FRONT - 0.7), "wine")
        z = L.FIELD_BACK_Z + 0.6
        k = 0
        while z < PILLAR_FRONT - 0.3:
            lamps.ball((xm, TOP + 0.3, z), 0.15, "bulb" if k % 2 == 0 else "amber", 8, 5)
            z += 0.9
            k += 1

    _mirror(one)


def front(p, lamps):
    z0, z1 = FRONT_Z
    p.box((-OUTER, LOW, z0), (OUTER, FRONT_TOP, z1), "red", bevel=0.1)
    # the lip of the front and a kick plate at the foot of the painted panel
    p.bar((-OUTER, FRONT_TOP, z1 - 0.05), (OUTER, FRONT_TOP, z1 - 0.05), 0.18, "chrome")
    p.box((-OUTER + 0.1, -8.9, z1), (OUTER - 0.1, -8.2, z1 + 0.08), "chrome", bevel=0.03)
    p.box((-OUTER, LOW, z1), (OUTER, -8.9, z1 + 0.12), "wine", bevel=0.05)
    # the panel: navy inside a gold frame, chromed strips beside it
    p.frame((-4.95, -7.7, z1), (4.95, -1.3, z1 + 0.07), 0.2, "gold", bevel=0.03)
    p.box((-4.75, -7.5, z1), (4.75, -1.5, z1 + 0.09), "navy", bevel=0.02)
    for s in (1, -1):
        p.box((s * 5.15 - 0.1, -8.1, z1), (s * 5.15 + 0.1, -1.0, z1 + 0.1), "chrome", bevel=0.04)
        for y in (-1.75, -7.25):
            p.ball((s * 4.5, y, z1 + 0.1), 0.1, "chrome", 8, 4)
    zf = z1 + 0.09
    # the coin return: a dark cup in a chromed bezel, its lip sticking out
    p.box((-1.45, -7.1, zf), (1.45, -4.9, zf + 0.05), "chrome", bevel=0.04)
    p.box((-1.2, -6.85, zf + 0.04), (1.2, -5.15, zf + 0.09), "slot")
    p.box((-1.25, -7.0, zf + 0.05), (1.25, -6.7, zf + 0.55), "chrome", bevel=0.08)
    lamps.box((-1.0, -4.75, zf), (1.0, -4.45, zf + 0.08), "amber")
    # the emblem above it: a gold coin with a star, stars beside it
    p.disc((0, -3.05, zf + 0.05), 1.15, 0.14, "gold", verts=32, bevel=0.04)
    p.disc((0, -3.05, zf + 0.13), 0.95, 0.06, "red", verts=32)
    p.star((0, -3.05, zf + 0.19), 0.72, 0.08, "gold")
    for s in (1, -1):
        p.star((s * 1.95, -2.55, zf + 0.04), 0.42, 0.07, "gold", spin=s * 0.2)
        p.star((s * 1.75, -3.75, zf + 0.04), 0.28, 0.06, "pink", spin=-s * 0.3)
        # a coin slot on a chromed plate, its lamp above and an arrow to it
        cx = s * 3.55
        p.box((cx - 0.7, -6.4, zf), (cx + 0.7, -2.2, zf + 0.06), "chrome", bevel=0.06)
        p.box((cx - 0.55, -6.25, zf + 0.05), (cx + 0.55, -2.35, zf + 0.09), "steel", bevel=0.03)
        p.box((cx - 0.09, -4.9, zf + 0.08), (cx + 0.09, -3.5, zf + 0.12), "slot")
        lamps.disc((cx, -2.95, zf + 0.1), 0.3, 0.06, "green", verts=16)
        lamps.mesh("arrow", [(cx - 0.28, -5.35, zf + 0.1), (cx + 0.28, -5.35, zf + 0.1),
                             (cx, -5.05, zf + 0.1)], [(0, 2, 1)], "rose")
        p.box((cx - 0.35, -6.05, zf + 0.08), (cx + 0.35, -5.6, zf + 0.12), "slot", bevel=0.02)
    # lamps along the top of the front, under its lip
    x = -OUTER + 0.45
    k = 0
    while x < OUTER - 0.3:
        lamps.ball((x, FRONT_TOP - 0.42, z1 + 0.05), 0.13, "bulb" if k % 2 == 0 else "amber", 8, 5)
        x += 0.62
        k += 1


def tray_and_ledges(p):
    # Its top level with the front detector's, so a paid coin vanishes as it lands.
    p.box((-HX - 0.3, LOW, L.FIELD_FRONT_Z), (HX + 0.3, L.DETECTOR_TOP, FRONT_Z[0]), "tray")
    # its floor: a dark inset in a brass frame, chromed ribs across it
    top = L.DETECTOR_TOP
    p.frame((-HX + 0.1, top - 0.02, L.FIELD_FRONT_Z + 0.25), (HX - 0.1, top + 0.03,
            FRONT_Z[0] - 0.2), 0.15, "brass")
    p.box((-HX + 0.25, top - 0.02, L.FIELD_FRONT_Z + 0.4), (HX - 0.25, top + 0.04,
          FRONT_Z[0] - 0.35), "navy")
    for z in (7.95, 8.5, 9.05):
        p.bar((-HX + 0.3, top + 0.05, z), (HX - 0.3, top + 0.05, z), 0.05, "chrome", verts=8)
    # a chromed edge under the table's front, where the coins drop
    p.bar((-HX, FT - 0.18, L.FIELD_FRONT_Z + 0.1), (HX, FT - 0.18, L.FIELD_FRONT_Z + 0.1), 0.1,
          "chrome")
    for s in (1, -1):
        x0, x1 = sorted((s * PILLAR[1], s * OUTER))
        p.box((x0, LOW, L.FIELD_FRONT_Z), (x1, FT, FRONT_Z[0]), "red", bevel=0.08)
        # a wine top in a thin gold frame, for the flower to stand on
        p.box((x0 + 0.05, FT - 0.04, L.FIELD_FRONT_Z + 0.05), (x1 - 0.05, FT + 0.03,
              FRONT_Z[0] - 0.05), "gold", bevel=0.02)
        p.box((x0 + 0.17, FT, L.FIELD_FRONT_Z + 0.17), (x1 - 0.17, FT + 0.05,
              FRONT_Z[0] - 0.17), "wine", bevel=0.02)


def _arch(half_w, bottom, shoulder, top, n=14):
    """A sign's outline: straight sides, a flat arch over them."""
    pts = [(-half_w, bottom), (half_w, bottom)]
    for k in range(n + 1):
        a = math.pi * k / n
        pts.append((half_w * math.cos(a), shoulder + (top - shoulder) * math.sin(a)))
    return pts


def _inset(pts, d):
    cx = sum(x for x, _ in pts) / len(pts)
    cy = sum(y for _, y in pts) / len(pts)
    out = []
    for x, y in pts:
        dx, dy = x - cx, y - cy
        r = math.hypot(dx, dy)
        out.append((x - d * dx / r, y - d * dy / r))
    return out


def marquee(p, lamps):
    """The sign on top: a gold-rimmed arch, lit inside, bulbs round its edge."""
    z = SIGN_Z
    # rings of the gold rim, the wine edge and the deep glow round the bright middle, so the
    # sign is one layer deep wherever it is seen
    rim = _arch(5.85, TOP - 0.05, 7.9, 9.5)
    edge = _arch(5.6, TOP + 0.05, 7.9, 9.2)
    deep = _arch(5.2, TOP + 0.4, 7.9, 8.85)
    middle = _arch(4.6, TOP + 0.75, 7.8, 8.5)
    p.ring(rim, edge, z - 0.45, z - 0.05, "gold")
    p.ring(edge, deep, z - 0.45, z + 0.02, "wine")
    lamps.ring(deep, middle, z - 0.05, z + 0.05, "signdeep")
    lamps.slab(middle, z - 0.05, z + 0.09, "sign")
    # bulbs round the edge, every 0.52 along it
    edge = _arch(5.4, TOP + 0.2, 7.9, 9.02, n=40)[1:] + [(-5.4, TOP + 0.2)]
    # the sign's back
    p.slab(rim, z - 0.5, z - 0.45, "wine")
    k, carry = 0, 0.0
    for (x0, y0), (x1, y1) in zip(edge, edge[1:]):
        seg = math.hypot(x1 - x0, y1 - y0)
        t = carry
        while t < seg:
            f = t / seg
            lamps.ball((x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, z + 0.08), 0.15,
                       "bulb" if k % 2 == 0 else "amber", 8, 5)
            k += 1
            t += 0.52
        carry = t - seg
    # the big coin in the middle, stars either side
    lamps.disc((0, 7.55, z + 0.14), 0.9, 0.1, "coin", verts=32)
    lamps.star((0, 7.55, z + 0.2), 0.6, 0.06, "bulb")
    for s in (1, -1):
        lamps.star((s * 2.5, 7.65, z + 0.12), 0.6, 0.06, "cyan" if s > 0 else "rose",
                   spin=s * 0.15)
        lamps.star((s * 3.85, 7.2, z + 0.12), 0.38, 0.06, "star", spin=-s * 0.2)
        lamps.star((s * 1.6, 8.3, z + 0.12), 0.26, 0.06, "star")


def build(paint_material, lamp_material):
    p = Parts(paint_material, PAINT)
    lamps = Parts(lamp_material, LAMPS)
    pillars(p, lamps)
    front(p, lamps)
    tray_and_ledges(p)
    marquee(p, lamps)
    return p.objects, lamps.objects


def fit_to_camera(obj):
    """The game's camera never moves, and the renderer draws both sides of every face: faces
    turned away from the camera go, and the rest are ordered nearest first, so the plates and
    lamps are drawn before what they cover and the depth test spares the covered pixels."""
    eye = Vector(b(L.CAMERA_POS))
    bm = bmesh.new()
    bm.from_mesh(obj.data)
    away = [f for f in bm.faces if (eye - f.calc_center_median()).dot(f.normal) <= 1e-6]
    bmesh.ops.delete(bm, geom=away, context="FACES")
    bm.faces.sort(key=lambda f: (eye - f.calc_center_median()).length)
    bm.faces.index_update()
    bm.to_mesh(obj.data)
    bm.free()
    obj.data.update()
