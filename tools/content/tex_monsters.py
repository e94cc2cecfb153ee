"""Monster looks: a 128 x 128 face per kind (assets/textures/monster/<kind>.png) in the kind's
own colours, on every side of the monster's body box and of its figure. Faces are symmetric,
so the box's mirrored mapping on some sides does not show."""

import raster as R

SIZE = 128
M = SIZE / 2
BLACK = (0.08, 0.07, 0.07)
WHITE = (1.0, 1.0, 1.0)
FULL = (0, 0, SIZE, SIZE)


def paint(c, sdf, colour, soft=1.0):
    c.paint(sdf, colour, FULL, soft)


def both(f, dx, *args):
    """The same shape left and right of the middle, dx from it."""
    return R.union(f(M - dx, *args), f(M + dx, *args))


def eyes(c, y, dx, r, iris=BLACK, white=True, shine=True):
    if white:
        paint(c, both(lambda x, yy, rr: R.circle(x, yy, rr), dx, y, r * 1.35), WHITE)
    paint(c, both(lambda x, yy, rr: R.circle(x, yy, rr), dx, y, r), iris)
    if shine:
        paint(c, both(lambda x, yy, rr: R.circle(x, yy, rr), dx - r * 0.35, y - r * 0.35,
                      r * 0.32), WHITE)


def fur(base, seed, amount=0.06):
    return lambda x, y: R.shade(base, (R.noise(x / 3, y / 3, seed) - 0.5) * amount * 2)


def panda(c):
    c.fill(fur((0.97, 0.97, 0.95), 1))
    paint(c, both(lambda x, y, r: R.circle(x, y, r), 44, 10, 24), BLACK)  # ears
    paint(c, both(lambda x, y, rx, ry: R.ellipse(x, y, rx, ry), 24, 60, 16, 20), BLACK)
    eyes(c, 58, 24, 7, white=True)
    paint(c, R.ellipse(M, 86, 10, 7), BLACK)
    paint(c, R.polyline([(M - 12, 98), (M, 104), (M + 12, 98)], 3.5), BLACK)


def monkey(c):
    brown = (0.55, 0.33, 0.16)
    c.fill(fur(brown, 2))
    skin = (0.96, 0.8, 0.62)
    paint(c, both(lambda x, y, r: R.circle(x, y, r), 58, 62, 14), skin)  # ears
    paint(c, R.union(R.ellipse(M - 20, 58, 22, 20), R.ellipse(M + 20, 58, 22, 20),
                     R.ellipse(M, 90, 36, 26)), skin)
    eyes(c, 58, 19, 7)
    paint(c, both(lambda x, y, r: R.circle(x, y, r), 6, 84, 3), BLACK)
    paint(c, R.polyline([(M - 18, 100), (M - 6, 106), (M + 6, 106), (M + 18, 100)], 4), brown)


def pig(c):
    pink = (1.0, 0.68, 0.74)
    c.fill(fur(pink, 3, 0.03))
    dark = (0.9, 0.45, 0.55)
    paint(c, R.polygon([(10, 4), (40, 12), (18, 36)]), dark)
    paint(c, R.polygon([(SIZE - 10, 4), (SIZE - 40, 12), (SIZE - 18, 36)]), dark)
    eyes(c, 52, 26, 7)
    paint(c, R.ellipse(M, 84, 26, 18), dark)
    paint(c, both(lambda x, y, rx, ry: R.ellipse(x, y, rx, ry), 10, 84, 5, 8), (0.45, 0.15, 0.2))
    paint(c, both(lambda x, y, r: R.circle(x, y, r), 40, 76, 8), (1.0, 0.55, 0.6, 0.6))


def sheep(c):
    wool = (0.97, 0.95, 0.86)
    c.fill(lambda x, y: wool)
    for i in range(9):
        for j in range(9):
            x, y = 8 + i * 14 + (j % 2) * 7, 8 + j * 14
            paint(c, R.ring(R.circle(x, y, 6), 2.0), (0.86, 0.83, 0.72))
    face = (0.28, 0.24, 0.22)
    paint(c, R.ellipse(M, 74, 30, 40), face)
    paint(c, both(lambda x, y, rx, ry: R.ellipse(x, y, rx, ry), 40, 52, 14, 7), face)
    eyes(c, 64, 13, 6)
    paint(c, R.polyline([(M - 8, 100), (M, 106), (M + 8, 100)], 3), (0.1, 0.08, 0.08))


def turtle(c):
    green = (0.38, 0.72, 0.32)
    c.fill(fur(green, 5, 0.03))
    shell = (0.45, 0.3, 0.12)
    paint(c, R.rounded_box(M, 16, 64, 20, 8), shell)
    for x in range(0, SIZE + 1, 32):
        paint(c, R.ring(R.polygon([(x - 14, 16), (x - 7, 4), (x + 7, 4), (x + 14, 16),
                                   (x + 7, 28), (x - 7, 28)]), 3), (0.7, 0.55, 0.25))
    eyes(c, 66, 24, 9)
    paint(c, R.polyline([(M - 26, 96), (M - 10, 106), (M + 10, 106), (M + 26, 96)], 4.5),
          (0.15, 0.3, 0.12))


def owl(c):
    brown = (0.55, 0.42, 0.3)
    c.fill(fur(brown, 6))
    paint(c, R.polygon([(4, 2), (34, 16), (10, 40)]), (0.35, 0.25, 0.17))
    paint(c, R.polygon([(SIZE - 4, 2), (SIZE - 34, 16), (SIZE - 10, 40)]), (0.35, 0.25, 0.17))
    paint(c, R.ellipse(M, 100, 36, 26), (0.85, 0.75, 0.58))
    for y in range(86, 124, 10):
        for x in range(int(M) - 28, int(M) + 29, 14):
            paint(c, R.polyline([(x - 5, y), (x, y + 4), (x + 5, y)], 2), (0.6, 0.48, 0.34))
    paint(c, both(lambda x, y, r: R.circle(x, y, r), 26, 54, 22), (1.0, 0.82, 0.15))
    paint(c, both(lambda x, y, r: R.ring(R.circle(x, y, r), 3), 26, 54, 22), (0.35, 0.25, 0.17))
    eyes(c, 54, 26, 10, white=False)
    paint(c, R.polygon([(M - 9, 68), (M + 9, 68), (M, 86)]), (1.0, 0.55, 0.1))


def bulldog(c):
    tan = (0.82, 0.64, 0.42)
    c.fill(fur(tan, 7))
    ear = (0.42, 0.27, 0.15)
    paint(c, R.union(R.ellipse(12, 22, 16, 26), R.ellipse(SIZE - 12, 22, 16, 26)), ear)
    paint(c, R.union(R.ellipse(M - 22, 90, 28, 24), R.ellipse(M + 22, 90, 28, 24)), WHITE)
    eyes(c, 50, 26, 7)
    paint(c, both(lambda x, y, rx, ry: R.ellipse(x, y, rx, ry), 26, 42, 12, 3), ear)
    paint(c, R.ellipse(M, 74, 16, 11), BLACK)
    paint(c, R.polyline([(M - 28, 104), (M + 28, 104)], 4), (0.3, 0.15, 0.12))
    for dx in (-16, 16):
        paint(c, R.polygon([(M + dx - 4, 104), (M + dx + 4, 104), (M + dx, 96)]), WHITE)


def horse(c):
    brown = (0.5, 0.3, 0.15)
    c.fill(fur(brown, 8))
    mane = (0.18, 0.1, 0.06)
    paint(c, R.rounded_box(M, 8, 26, 14, 10), mane)
    paint(c, R.polygon([(M - 8, 20), (M + 8, 20), (M + 12, 100), (M - 12, 100)]),
          (0.98, 0.96, 0.92))
    eyes(c, 50, 30, 7)
    paint(c, R.ellipse(M, 106, 30, 18), (0.72, 0.55, 0.42))
    paint(c, both(lambda x, y, rx, ry: R.ellipse(x, y, rx, ry), 12, 106, 5, 7), mane)


def rabbit(c):
    grey = (0.9, 0.9, 0.94)
    c.fill(fur(grey, 9, 0.04))
    pink = (1.0, 0.62, 0.72)
    paint(c, both(lambda x, y, rx, ry: R.ellipse(x, y, rx, ry), 24, 16, 9, 26), pink)
    eyes(c, 60, 24, 7, iris=(0.7, 0.1, 0.25))
    paint(c, R.polygon([(M - 7, 78), (M + 7, 78), (M, 86)]), pink)
    for side in (-1, 1):
        for dy in (-4, 4):
            paint(c, R.segment(M + side * 12, 86, M + side * 40, 86 + dy * 2, 2), (0.5, 0.5, 0.55))
    paint(c, R.polyline([(M - 8, 96), (M, 92), (M + 8, 96)], 3), (0.5, 0.3, 0.35))


def parrot(c):
    red = (0.92, 0.16, 0.14)
    c.fill(fur(red, 10, 0.04))
    paint(c, R.rounded_box(M, 118, 64, 14, 4), (0.15, 0.45, 0.95))
    paint(c, R.rounded_box(M, 104, 64, 4, 2), (1.0, 0.85, 0.1))
    paint(c, both(lambda x, y, r: R.circle(x, y, r), 28, 48, 18), (1.0, 0.97, 0.9))
    eyes(c, 48, 28, 7, white=False)
    beak = R.polygon([(M - 14, 58), (M + 14, 58), (M + 10, 74), (M, 92), (M - 10, 74)])
    paint(c, beak, (1.0, 0.78, 0.12))
    paint(c, R.segment(M - 10, 74, M + 10, 74, 2.5), (0.5, 0.3, 0.05))


KINDS = {"panda": panda, "monkey": monkey, "pig": pig, "sheep": sheep, "turtle": turtle,
         "owl": owl, "bulldog": bulldog, "horse": horse, "rabbit": rabbit, "parrot": parrot}


def textures():
    """kind -> Canvas, to be written as textures/monster/<kind>.png."""
    out = {}
    for kind, draw in KINDS.items():
        c = R.Canvas(SIZE, SIZE, (1, 1, 1, 1))
        draw(c)
        out[kind] = c
    return out
