"""The cabinet's own pictures (assets/textures/house/): a marquee of bulbs on the back wall and
the pusher's steel plate (the frame is a model, tools/content/models/cabinet.py). Each goes on
every side of a box, stretched, so the edges are what carries the look."""

import raster as R


def back(w=128, h=64):
    purple = (0.3, 0.18, 0.45)

    def stripes(x, y):
        k = 0.08 if int((x + y) / 8) % 2 == 0 else -0.05
        return R.shade(purple, k)

    c = R.Canvas(w, h)
    c.fill(stripes)
    for y in (6, h - 6):
        c.paint(R.rounded_box(w / 2, y, w / 2, 5, 2), (0.2, 0.1, 0.3))
        for i in range(8):
            x = 8 + i * 16
            c.paint(R.circle(x, y, 4.5), (0.7, 0.5, 0.1))
            c.paint(R.circle(x, y, 3.0), (1.0, 0.95, 0.6))
    return c


def pusher(s=64):
    steel = (0.72, 0.74, 0.78)

    def brushed(x, y):
        return R.shade(steel, (R.noise(0, y, 12) - 0.5) * 0.12 + 0.1 * (1 - y / s))

    c = R.Canvas(s, s)
    c.fill(brushed)
    c.paint(R.ring(R.rounded_box(s / 2, s / 2, s / 2 - 3, s / 2 - 3, 2), 2), (0.45, 0.47, 0.52))
    for x in (8, s - 8):
        for y in (8, s - 8):
            c.paint(R.circle(x, y, 2.5), (0.95, 0.95, 0.97))
    return c


def textures():
    """name -> Canvas, to be written as textures/house/<name>.png."""
    return {"back": back(), "pusher": pusher()}
