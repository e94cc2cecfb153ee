"""The ten animals as toy figures: a big round head filling the top of the monster's box, a
small round body, stubby feet, and what tells each one apart at a glance (ears, snout, beak,
shell, wool, mane). Blender space: x right, z up, the front faces -y; the box is centred on
the origin. Every builder returns its parts; build_all joins them into one mesh."""

import math
from collections import namedtuple

import bpy

import palette

Kind = namedtuple("Kind", "key title size")

# eMonsterIndex order, with the physics box (x, y up, z deep) of templates.py.
KINDS = [
    Kind("panda", "Panda", (1.6, 1.9, 1.1)),
    Kind("monkey", "Monkey", (1.6, 1.9, 1.1)),
    Kind("pig", "Pig", (1.7, 1.9, 1.2)),
    Kind("sheep", "Sheep", (1.8, 2.0, 1.2)),
    Kind("turtle", "Turtle", (1.9, 1.9, 1.3)),
    Kind("owl", "Owl", (1.7, 2.1, 1.1)),
    Kind("bulldog", "BullDog", (1.9, 2.1, 1.3)),
    Kind("horse", "Horse", (1.8, 2.3, 1.2)),
    Kind("rabbit", "Rabbit", (1.6, 2.3, 1.1)),
    Kind("parrot", "Parrot", (1.7, 2.4, 1.1)),
]

_material = None


def _finish(obj, colour):
    u, v = palette.uv(colour)
    mesh = obj.data
    if not mesh.uv_layers:
        mesh.uv_layers.new(name="UVMap")
    for loop_uv in mesh.uv_layers.active.data:
        loop_uv.uv = (u, v)
    mesh.materials.clear()
    mesh.materials.append(_material)
    return obj


def sphere(loc, r, colour, scale=(1, 1, 1), rot=(0, 0, 0), segs=18, rings=9):
    bpy.ops.mesh.primitive_uv_sphere_add(segments=segs, ring_count=rings, radius=r,
                                         location=loc, rotation=rot)
    obj = bpy.context.active_object
    obj.scale = scale
    return _finish(obj, colour)


def cylinder(loc, r, depth, colour, rot=(0, 0, 0), verts=16, scale=(1, 1, 1)):
    bpy.ops.mesh.primitive_cylinder_add(vertices=verts, radius=r, depth=depth, location=loc,
                                        rotation=rot)
    obj = bpy.context.active_object
    obj.scale = scale
    return _finish(obj, colour)


def cone(loc, r1, r2, depth, colour, rot=(0, 0, 0), verts=16, scale=(1, 1, 1)):
    bpy.ops.mesh.primitive_cone_add(vertices=verts, radius1=r1, radius2=r2, depth=depth,
                                    location=loc, rotation=rot)
    obj = bpy.context.active_object
    obj.scale = scale
    return _finish(obj, colour)


def torus(loc, major, minor, colour, rot=(0, 0, 0), scale=(1, 1, 1)):
    bpy.ops.mesh.primitive_torus_add(major_radius=major, minor_radius=minor, major_segments=24,
                                     minor_segments=8, location=loc, rotation=rot)
    obj = bpy.context.active_object
    obj.scale = scale
    return _finish(obj, colour)


class Toy:
    """The shared figure: head, body, feet, arms and eyes, sized to the box."""

    def __init__(self, size, head=0.37, head_drop=0.0):
        self.w, self.h, self.d = size[0], size[1], size[2]
        self.hr = head * self.w
        self.hx, self.hy, self.hz = 0.0, 0.0, self.h / 2 - self.hr * 0.98 - head_drop
        self.parts = []

    def add(self, obj):
        self.parts.append(obj)
        return obj

    def on_head(self, az, el, out=1.0, squash=(1.0, 1.0, 1.0)):
        """A point on the head's surface: az degrees to the right of the front, el up."""
        a, e = math.radians(az), math.radians(el)
        r = self.hr * out
        return (self.hx + r * squash[0] * math.sin(a) * math.cos(e),
                self.hy - r * squash[1] * math.cos(a) * math.cos(e),
                self.hz + r * squash[2] * math.sin(e))

    def head(self, colour, scale=(1.06, 0.95, 0.96)):
        self.head_scale = scale
        return self.add(sphere((self.hx, self.hy, self.hz), self.hr, colour, scale))

    def body(self, colour, belly=None, width=0.32, depth=0.30):
        bottom = -self.h / 2 + 0.16
        top = self.hz - self.hr * 0.45
        rz = max(0.2, (top - bottom) / 2)
        cz = (top + bottom) / 2
        self.body_z, self.body_rz = cz, rz
        self.body_rx = width * self.w
        self.add(sphere((0, 0.02, cz), 1.0, colour, (self.body_rx, depth * self.d * 1.6, rz)))
        if belly:
            self.add(sphere((0, -depth * self.d * 0.75, cz - rz * 0.1), 1.0, belly,
                            (self.body_rx * 0.7, 0.22 * self.d, rz * 0.75)))

    def feet(self, colour, spread=0.2, r=0.15):
        for s in (-1, 1):
            self.add(sphere((s * spread * self.w, -0.08, -self.h / 2 + r * 0.9), r, colour,
                            (1.0, 1.35, 0.8)))

    def arms(self, colour, r=0.13, out=1.0):
        for s in (-1, 1):
            x = s * (self.body_rx + r * 0.4) * out
            self.add(sphere((x, -0.05, self.body_z + self.body_rz * 0.15), r, colour,
                            (0.9, 0.9, 1.6), rot=(0, s * math.radians(-25), 0)))

    def eyes(self, az=24, el=8, size=0.2, pupil="pupil", white="eye", out=0.93):
        for s in (-1, 1):
            x, y, z = self.on_head(s * az, el, out, self.head_scale)
            r = size * self.hr
            self.add(sphere((x, y, z), r, white, (1.0, 0.55, 1.15), segs=12, rings=6))
            self.add(sphere((x + s * 0.01, y - r * 0.45, z - r * 0.1), r * 0.62, pupil,
                            (1.0, 0.5, 1.1), segs=12, rings=6))
            self.add(sphere((x + s * 0.02 - r * 0.2, y - r * 0.8, z + r * 0.3), r * 0.2, "eye",
                            (1.0, 0.5, 1.0), segs=8, rings=4))

    def nose(self, colour, el=-10, r=0.09, scale=(1.3, 0.8, 0.9), out=1.0):
        x, y, z = self.on_head(0, el, out, self.head_scale)
        self.add(sphere((x, y, z), r * self.hr / 0.6, colour, scale, segs=12, rings=6))

    def cheeks(self, colour="rose", az=48, el=-14):
        for s in (-1, 1):
            x, y, z = self.on_head(s * az, el, 0.97, self.head_scale)
            self.add(sphere((x, y, z), 0.11 * self.hr, colour, (1.0, 0.4, 0.7), segs=12,
                            rings=6))

    def round_ears(self, colour, inner, az=52, el=48, r=0.3):
        for s in (-1, 1):
            x, y, z = self.on_head(s * az, el, 0.95, self.head_scale)
            rr = r * self.hr
            self.add(sphere((x, y + 0.03, z), rr, colour, (1.0, 0.45, 1.0)))
            if inner:
                self.add(sphere((x, y - rr * 0.25, z), rr * 0.62, inner, (1.0, 0.35, 1.0),
                                segs=12, rings=6))


def panda(size):
    t = Toy(size)
    t.head("white")
    t.body("black", belly="white")
    t.feet("black")
    t.arms("black")
    t.round_ears("black", None, az=50, el=50, r=0.32)
    # the patches round the eyes that make a panda a panda
    for s in (-1, 1):
        x, y, z = t.on_head(s * 26, 6, 0.9, t.head_scale)
        t.add(sphere((x, y, z), 0.27 * t.hr, "black", (0.85, 0.5, 1.15),
                     rot=(0, s * math.radians(-30), 0)))
    t.eyes(az=26, el=7, size=0.15)
    t.nose("black", el=-16, r=0.08)
    x, y, z = t.on_head(0, -22, 0.96, t.head_scale)
    t.add(sphere((x, y, z), 0.26 * t.hr, "white", (1.2, 0.6, 0.8)))  # muzzle
    return t.parts


def monkey(size):
    t = Toy(size)
    t.head("brown")
    # the light face: two eye lobes and a muzzle
    for s in (-1, 1):
        x, y, z = t.on_head(s * 20, 8, 0.7, t.head_scale)
        t.add(sphere((x, y, z), 0.42 * t.hr, "tan", (1.0, 0.75, 1.0)))
    x, y, z = t.on_head(0, -22, 0.78, t.head_scale)
    t.add(sphere((x, y, z), 0.5 * t.hr, "tan", (1.25, 0.75, 0.8)))
    t.body("brown", belly="tan")
    t.feet("tan")
    t.arms("brown", out=1.05)
    t.round_ears("brown", "tan", az=84, el=6, r=0.36)
    t.eyes(az=20, el=9, size=0.17)
    for s in (-1, 1):  # nostrils
        x, y, z = t.on_head(s * 6, -16, 1.08, t.head_scale)
        t.add(sphere((x, y, z), 0.035 * t.hr / 0.6, "chocolate", segs=8, rings=4))
    x, y, z = t.on_head(0, -32, 1.02, t.head_scale)
    t.add(torus((x, y, z), 0.14 * t.hr, 0.025 * t.hr, "chocolate",
                rot=(math.radians(90), 0, 0), scale=(1.0, 1.0, 0.45)))  # grin
    # a curled tail behind
    t.add(torus((0.35 * t.w, 0.35 * t.d, t.body_z - 0.1), 0.2, 0.05, "brown",
                rot=(0, math.radians(90), 0)))
    return t.parts


def pig(size):
    t = Toy(size, head=0.38)
    t.head("pink")
    t.body("pink", belly="rose")
    t.feet("rose")
    t.arms("pink")
    x, y, z = t.on_head(0, -10, 0.92, t.head_scale)
    t.add(cylinder((x, y - 0.06, z), 0.24 * t.hr, 0.22 * t.hr, "rose",
                   rot=(math.radians(90), 0, 0), scale=(1.25, 1.0, 0.9)))
    for s in (-1, 1):
        t.add(sphere((x + s * 0.09 * t.hr / 0.6, y - 0.06 - 0.11 * t.hr, z), 0.05 * t.hr / 0.6,
                     "chocolate", (1.0, 0.5, 1.3), segs=8, rings=4))
        ex, ey, ez = t.on_head(s * 45, 58, 0.9, t.head_scale)
        t.add(cone((ex, ey, ez + 0.06), 0.16 * t.hr / 0.6, 0.0, 0.3 * t.hr / 0.6, "rose",
                   rot=(math.radians(-25), s * math.radians(30), 0), scale=(1.0, 0.5, 1.0)))
    t.eyes(az=26, el=20, size=0.15)
    t.cheeks()
    t.add(torus((0, 0.42 * t.d, t.body_z), 0.09, 0.03, "rose", rot=(math.radians(90), 0, 0)))
    return t.parts


def sheep(size):
    t = Toy(size, head=0.33, head_drop=0.12)
    # a cloud of wool for the body and a cap of it on the head
    bz = -t.h / 2 + 0.75
    for i in range(12):
        a = i / 12 * 2 * math.pi
        t.add(sphere((0.42 * t.w * math.cos(a), 0.25 * t.d * math.sin(a) + 0.05,
                      bz + 0.18 * math.sin(3 * a)), 0.3, "wool", segs=12, rings=6))
    t.add(sphere((0, 0.05, bz), 0.55, "wool", (1.25, 0.9, 0.9)))
    t.head("charcoal", scale=(0.95, 0.95, 1.05))
    for i in range(7):
        a = (i - 3) * 0.45
        t.add(sphere((t.hx + 0.55 * t.hr * math.sin(a), t.hy + 0.05,
                      t.hz + t.hr * (0.85 + 0.1 * math.cos(a))), 0.28 * t.hr / 0.6 * 0.7,
                     "wool", segs=12, rings=6))
    for s in (-1, 1):
        x, y, z = t.on_head(s * 88, 10, 1.0, t.head_scale)
        t.add(sphere((x + s * 0.08, y, z), 0.22 * t.hr, "charcoal", (1.4, 0.5, 0.6),
                     rot=(0, s * math.radians(-20), 0)))
        t.add(cylinder((s * 0.22 * t.w, -0.05, -t.h / 2 + 0.22), 0.09, 0.44, "charcoal",
                       verts=12))
    t.eyes(az=28, el=12, size=0.18)
    t.nose("rose", el=-28, r=0.06)
    return t.parts


def turtle(size):
    t = Toy(size, head=0.31, head_drop=0.02)
    t.head("green")
    t.eyes(az=28, el=12, size=0.19)
    t.cheeks()
    x, y, z = t.on_head(0, -30, 0.98, t.head_scale)
    t.add(torus((x, y, z), 0.16 * t.hr, 0.022 * t.hr, "forest", rot=(math.radians(90), 0, 0),
                scale=(1.0, 1.0, 0.4)))
    # the shell: a dome on the back, its rim, plates, and the yellow belly plate in front
    sz = -t.h / 2 + 0.8
    t.add(sphere((0, 0.12, sz), 1.0, "brown", (0.47 * t.w, 0.48 * t.d, 0.62)))
    t.add(torus((0, -0.1, sz + 0.05), 0.4 * t.w, 0.09, "chocolate", rot=(math.radians(90), 0, 0),
                scale=(1.0, 0.82, 1.0)))
    t.add(sphere((0, -0.22 * t.d, sz), 1.0, "sand", (0.34 * t.w, 0.2 * t.d, 0.5)))
    for gx, gz in ((-0.32, 0.3), (0.32, 0.3), (-0.38, -0.2), (0.38, -0.2), (0, 0.48)):
        t.add(sphere((gx * t.w * 0.9, -0.02 + 0.2 * abs(gx), sz + gz * 0.6), 0.15, "fawn",
                     (1.0, 0.5, 1.0), segs=12, rings=6))
    for gz in (-0.25, 0.05, 0.35):
        t.add(cylinder((0, -0.22 * t.d - 0.17, sz + gz * 0.6), 0.2, 0.02, "fawn",
                       rot=(math.radians(90), 0, 0), verts=6, scale=(1.3, 1.0, 0.4)))
    t.body_rx, t.body_z, t.body_rz = 0.47 * t.w, sz, 0.5
    t.feet("green", spread=0.3, r=0.18)
    t.arms("green", r=0.15)
    return t.parts


def owl(size):
    t = Toy(size, head=0.4)
    t.head("brown", scale=(1.05, 0.9, 0.92))
    t.body("brown", belly="cream", width=0.36)
    t.feet("orange", spread=0.15, r=0.12)
    # wings folded at the sides
    for s in (-1, 1):
        t.add(sphere((s * (t.body_rx + 0.02), 0.05, t.body_z), 1.0, "chocolate",
                     (0.12, 0.3 * t.d, t.body_rz * 0.9), rot=(0, s * math.radians(12), 0)))
        x, y, z = t.on_head(s * 40, 62, 0.9, t.head_scale)
        t.add(cone((x, y, z + 0.1), 0.12, 0.0, 0.35, "chocolate",
                   rot=(0, s * math.radians(28), 0), scale=(1.0, 0.6, 1.0)))
        # the big facial discs an owl looks out of
        fx, fy, fz = t.on_head(s * 27, 4, 0.86, t.head_scale)
        t.add(sphere((fx, fy, fz), 0.36 * t.hr, "cream", (1.0, 0.4, 1.0)))
    t.eyes(az=27, el=5, size=0.24, pupil="pupil", white="yellow", out=0.98)
    x, y, z = t.on_head(0, -16, 0.95, t.head_scale)
    t.add(cone((x, y - 0.05, z), 0.09, 0.0, 0.28, "orange", rot=(math.radians(100), 0, 0),
               verts=12))
    return t.parts


def bulldog(size):
    t = Toy(size, head=0.39, head_drop=0.05)
    t.head("fawn", scale=(1.15, 0.95, 0.9))
    t.body("fawn", belly="cream", width=0.34)
    t.feet("cream", spread=0.24, r=0.17)
    t.arms("fawn", r=0.15)
    # a heavy muzzle with jowls, a broad black nose and the underbite
    bx, by, bz = t.on_head(0, 30, 0.93, t.head_scale)
    t.add(sphere((bx, by, bz), 0.16 * t.hr, "white", (1.0, 0.4, 2.2), rot=(math.radians(-30), 0,
                                                                            0)))
    x, y, z = t.on_head(0, -26, 0.82, t.head_scale)
    for s in (-1, 1):
        t.add(sphere((x + s * 0.22 * t.hr, y - 0.02, z), 0.34 * t.hr, "white",
                     (1.0, 0.7, 0.8)))
        t.add(cone((x + s * 0.13 * t.hr, y - 0.2 * t.hr, z - 0.06), 0.035, 0.0, 0.1, "white",
                   verts=8))
        ex, ey, ez = t.on_head(s * 62, 42, 0.95, t.head_scale)
        t.add(sphere((ex + s * 0.05, ey, ez - 0.05), 0.25 * t.hr, "chocolate",
                     (0.9, 0.35, 1.2), rot=(0, s * math.radians(40), 0)))
    t.nose("black", el=-8, r=0.1, scale=(1.6, 0.8, 0.9))
    t.eyes(az=30, el=12, size=0.15)
    for s in (-1, 1):  # the frown
        bx, by, bz = t.on_head(s * 18, 24, 0.99, t.head_scale)
        t.add(cylinder((bx, by, bz), 0.015, 0.16, "chocolate", rot=(0, math.radians(90),
                                                                     s * math.radians(-20)),
                       verts=8))
    # a red collar with studs
    cz = t.hz - t.hr * 0.75
    t.add(torus((0, 0.02, cz), t.body_rx * 0.95, 0.06, "red", scale=(1.0, 0.75, 1.0)))
    for i in range(7):
        a = math.radians(-90 + (i - 3) * 24)
        t.add(cone((t.body_rx * 0.95 * math.cos(a), 0.02 + 0.75 * t.body_rx * 0.95 * math.sin(a)
                    - 0.05, cz), 0.04, 0.0, 0.08, "silver", rot=(math.radians(90), 0, 0),
                   verts=8))
    return t.parts


def horse(size):
    t = Toy(size, head=0.34)
    t.head("brown", scale=(0.95, 1.0, 1.1))
    # the long muzzle forward and down
    x, y, z = t.on_head(0, -30, 0.75, t.head_scale)
    t.add(sphere((x, y - 0.08, z - 0.05), 0.5 * t.hr, "tan", (1.0, 1.0, 0.85)))
    for s in (-1, 1):
        t.add(sphere((x + s * 0.12 * t.hr, y - 0.5 * t.hr - 0.05, z), 0.05, "chocolate",
                     (1.0, 0.5, 1.3), segs=8, rings=4))
        ex, ey, ez = t.on_head(s * 35, 68, 0.9, t.head_scale)
        t.add(cone((ex, ey, ez + 0.1), 0.1, 0.0, 0.32, "brown",
                   rot=(0, s * math.radians(20), 0), scale=(1.0, 0.6, 1.0)))
    # the mane along the crown of the head and down the neck
    for i in range(7):
        e = math.radians(80 - i * 22)
        t.add(sphere((0, t.hy + t.hr * 1.02 * math.cos(e) * 0.8 + 0.05,
                      t.hz + t.hr * 1.1 * math.sin(e)), 0.14, "mane", (0.7, 1.0, 1.0),
                     segs=12, rings=6))
    t.eyes(az=34, el=16, size=0.16)
    t.body("brown", belly="tan")
    for s in (-1, 1):
        t.add(cylinder((s * 0.2 * t.w, -0.05, -t.h / 2 + 0.3), 0.11, 0.55, "brown", verts=12))
        t.add(cylinder((s * 0.2 * t.w, -0.05, -t.h / 2 + 0.06), 0.13, 0.12, "charcoal",
                       verts=12))
    t.arms("brown")
    t.add(cone((0, 0.45 * t.d, t.body_z), 0.14, 0.02, 0.6, "mane",
               rot=(math.radians(-60), 0, 0)))
    return t.parts


def rabbit(size):
    t = Toy(size, head=0.35, head_drop=0.18)
    t.head("white")
    for s in (-1, 1):  # the long ears, leaning out so they clear the hat
        x, y, z = t.on_head(s * 28, 70, 0.9, t.head_scale)
        rot = (0, s * math.radians(18), 0)
        t.add(sphere((x + s * 0.1, y + 0.03, z + 0.32), 1.0, "white", (0.14, 0.08, 0.42),
                     rot=rot))
        t.add(sphere((x + s * 0.1, y - 0.03, z + 0.32), 1.0, "pink", (0.08, 0.04, 0.33),
                     rot=rot, segs=12, rings=6))
    t.body("white", belly="cream")
    t.feet("white", r=0.17)
    t.arms("white")
    t.eyes(az=26, el=10, size=0.18)
    t.nose("pink", el=-12, r=0.07)
    t.cheeks("pink")
    x, y, z = t.on_head(0, -26, 0.98, t.head_scale)
    t.add(cylinder((x, y, z - 0.05), 0.07, 0.1, "ivory", rot=(0, 0, 0), verts=4,
                   scale=(1.2, 0.4, 1.0)))  # buck teeth
    t.add(sphere((0, 0.42 * t.d, t.body_z - 0.2), 0.17, "white", segs=12, rings=6))
    return t.parts


def parrot(size):
    t = Toy(size, head=0.36)
    t.head("red")
    t.body("red", belly="yellow", width=0.3)
    t.feet("charcoal", spread=0.14, r=0.11)
    for s in (-1, 1):  # blue and yellow wings
        t.add(sphere((s * (t.body_rx + 0.04), 0.05, t.body_z), 1.0, "blue",
                     (0.13, 0.3 * t.d, t.body_rz * 1.0), rot=(0, s * math.radians(10), 0)))
        t.add(sphere((s * (t.body_rx + 0.06), 0.0, t.body_z + 0.25), 1.0, "yellow",
                     (0.1, 0.25 * t.d, t.body_rz * 0.4), rot=(0, s * math.radians(10), 0)))
        x, y, z = t.on_head(s * 34, 8, 0.96, t.head_scale)  # white eye patches
        t.add(sphere((x, y, z), 0.26 * t.hr, "white", (1.0, 0.45, 1.0)))
    t.eyes(az=34, el=8, size=0.15, out=1.02)
    # the big hooked beak: a bulb curving down into a point
    x, y, z = t.on_head(0, -8, 0.85, t.head_scale)
    t.add(sphere((x, y - 0.1, z), 0.3 * t.hr, "beak", (0.85, 1.3, 1.0)))
    t.add(cone((x, y - 0.3 * t.hr - 0.1, z - 0.12), 0.13, 0.0, 0.36, "beak",
               rot=(math.radians(150), 0, 0), verts=16))
    t.add(sphere((x, y - 0.04, z - 0.25 * t.hr), 0.17 * t.hr, "charcoal", (1.0, 0.9, 0.6)))
    # a crest of feathers and a long green tail
    for i, a in enumerate((-20, 0, 20)):
        cx, cy, cz = t.on_head(0, 80, 0.95, t.head_scale)
        t.add(cone((cx + a * 0.006, cy + 0.08, cz + 0.15), 0.06, 0.0, 0.4,
                   ("yellow", "orange", "yellow")[i], rot=(math.radians(-25), math.radians(a),
                                                           0), verts=8))
    t.add(cone((0, 0.42 * t.d, -t.h / 2 + 0.35), 0.16, 0.04, 0.7, "feather",
               rot=(math.radians(-35), 0, 0), scale=(1.0, 0.4, 1.0)))
    return t.parts


BUILDERS = {"panda": panda, "monkey": monkey, "pig": pig, "sheep": sheep, "turtle": turtle,
            "owl": owl, "bulldog": bulldog, "horse": horse, "rabbit": rabbit, "parrot": parrot}


def build(key, size, material):
    global _material
    _material = material
    return BUILDERS[key](size)


def hat(material):
    """A little blue top hat with a red band: brim at the node's -0.12, as the old disc sat."""
    global _material
    _material = material
    return [cylinder((0, 0, -0.1), 0.46, 0.04, "navy", verts=32),
            cylinder((0, 0, 0.12), 0.29, 0.42, "navy", verts=32),
            cylinder((0, 0, -0.02), 0.3, 0.1, "red", verts=32),
            cylinder((0, 0, 0.33), 0.28, 0.01, "navy", verts=32)]


def crown(material):
    """A gold crown with five points and jewels, from the node's -0.3 to +0.3."""
    global _material
    _material = material
    parts = [cylinder((0, 0, -0.16), 0.38, 0.28, "gold", verts=32),
             torus((0, 0, -0.3), 0.38, 0.04, "gold")]
    for i in range(5):
        a = i / 5 * 2 * math.pi
        x, y = 0.36 * math.sin(a), -0.36 * math.cos(a)
        parts.append(cone((x, y, 0.08), 0.12, 0.0, 0.3, "gold", rot=(0, 0, -a), verts=4))
        parts.append(sphere((x, y, 0.25), 0.05, "gold", segs=12, rings=6))
        parts.append(sphere((0.385 * math.sin(a + 0.63), -0.385 * math.cos(a + 0.63), -0.16),
                            0.06, ("ruby", "sapphire")[i % 2], (1.0, 1.0, 1.0), segs=12,
                            rings=6))
    return parts
