"""The nine jewels of the puzzle: a sheet of 64-pixel tiles, four per row (tile k at column
k % 4, row k // 4, as the jewel sprites pick them). Each kind has its own shape and its own
colour, so two kinds never look alike, even to a colour-blind player."""

import math

TILE = 64
PER_ROW = 4
KINDS = 9
SHEET_SIZE = (TILE * PER_ROW, TILE * ((KINDS + PER_ROW - 1) // PER_ROW))
SAMPLES = 3  # per axis, for smooth edges


def _polygon(points):
    def inside(u, v):
        hit = False
        n = len(points)
        for i in range(n):
            (x1, y1), (x2, y2) = points[i], points[(i + 1) % n]
            if (y1 > v) != (y2 > v) and u < x1 + (v - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit
    return inside


def _regular(n, radius, turn=0.0):
    return [(radius * math.cos(turn + 2 * math.pi * i / n),
             radius * math.sin(turn + 2 * math.pi * i / n)) for i in range(n)]


def _star(points, outer, inner):
    out = []
    for i in range(2 * points):
        r = outer if i % 2 == 0 else inner
        a = math.pi / 2 + math.pi * i / points
        out.append((r * math.cos(a), r * math.sin(a)))
    return out


def _heart(u, v):
    x, y = u * 1.15, v * 1.15 + 0.25
    return (x * x + y * y - 0.75) ** 3 - x * x * y ** 3 * 1.2 < 0


def _crescent(u, v):
    return u * u + v * v < 0.8 ** 2 and (u - 0.35) ** 2 + (v - 0.2) ** 2 > 0.6 ** 2


# (shape, colour), by jewel kind; u, v run -1..1 across a tile, v up.
JEWELS = [
    (lambda u, v: u * u + v * v < 0.78 ** 2, (0.25, 0.5, 1.0)),                # 0 blue circle
    (lambda u, v: max(abs(u), abs(v)) < 0.66, (0.62, 0.62, 0.68)),             # 1 grey square
    (lambda u, v: abs(u) * 0.8 + abs(v) * 0.62 < 0.58, (0.45, 0.95, 1.0)),     # 2 cyan diamond
    (_polygon([(0, 0.85), (-0.85, -0.7), (0.85, -0.7)]), (1.0, 0.55, 0.1)),    # 3 orange triangle
    (_polygon(_regular(6, 0.85)), (0.95, 0.2, 0.25)),                          # 4 red hexagon
    (_polygon(_star(5, 0.92, 0.4)), (1.0, 0.88, 0.15)),                        # 5 yellow star
    (_heart, (0.3, 0.85, 0.3)),                                                # 6 green heart
    (lambda u, v: min(abs(u), abs(v)) < 0.27 and max(abs(u), abs(v)) < 0.85,
     (1.0, 0.35, 0.8)),                                                        # 7 pink cross
    (_crescent, (0.55, 0.3, 0.95)),                                            # 8 purple moon
]
assert len(JEWELS) == KINDS


def _coverage(inside, x, y):
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            u = (x + (sx + 0.5) / SAMPLES) / TILE * 2 - 1
            v = 1 - (y + (sy + 0.5) / SAMPLES) / TILE * 2
            hits += inside(u, v)
    return hits / (SAMPLES * SAMPLES)


def _edge(inside, x, y):
    """1 on the shape's rim (a pixel near the outside), for a darker outline."""
    for dx, dy in ((-3, 0), (3, 0), (0, -3), (0, 3)):
        u = (x + dx + 0.5) / TILE * 2 - 1
        v = 1 - (y + dy + 0.5) / TILE * 2
        if not inside(u, v):
            return 1.0
    return 0.0


def sheet_pixel(x, y):
    kind = (y // TILE) * PER_ROW + x // TILE
    if kind >= KINDS:
        return (0, 0, 0, 0)
    inside, colour = JEWELS[kind]
    tx, ty = x % TILE, y % TILE
    a = _coverage(inside, tx, ty)
    if a == 0:
        return (0, 0, 0, 0)
    u, v = (tx + 0.5) / TILE * 2 - 1, 1 - (ty + 0.5) / TILE * 2
    # Lit from the upper left, with a rim and a small highlight, like a cut stone.
    light = 0.8 + 0.35 * (v - u) / 2
    shade = 0.55 if _edge(inside, tx, ty) else light
    spot = max(0.0, 1 - math.hypot(u + 0.3, v - 0.35) / 0.22)
    rgb = [min(1.0, c * shade + spot * 0.7) for c in colour]
    return tuple(int(255 * c) for c in rgb) + (int(255 * a),)
