"""The menu's pictures, assets/textures/ui/figures.png (2048 x 256). Top row: the figure of each
monster kind in eMonsterIndex order (rendered from its model by Blender's Cycles into
models/figure_renders.png, see models/icons.py), 128 x 128 at x = 128 * kind, and the common locked
picture at x = 1534 (its lower-left pixel is (1534, 127), where FigureIcon looks for it).
Bottom row: the option toggles' on and off pictures."""

import os

import raster as R
import tex_items
import tex_monsters

RENDERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "models", "figure_renders.png")

TEXTURE = "ui/figures"
WIDTH, HEIGHT = 2048, 256
SIZE = tex_monsters.SIZE
KINDS = ["panda", "monkey", "pig", "sheep", "turtle", "owl", "bulldog", "horse", "rabbit",
         "parrot"]
LOCKED_X = 1534


def region(x):
    return {"texture": TEXTURE, "lowerLeftPixel": [float(x), float(SIZE - 1)],
            "pixelDimensions": [float(SIZE), float(SIZE)],
            "textureSize": [float(WIDTH), float(HEIGHT)]}


def sprite(kind):
    """The UISprite fields that show the figure picture of `kind` (an index)."""
    return region(SIZE * kind)


def locked():
    """A grey tile with a padlock (rendered with the item pictures, models/items.py): the
    figure is not known yet."""
    c = R.Canvas(SIZE, SIZE, (0.22, 0.22, 0.28, 1.0))
    m = SIZE / 2
    c.paint(R.rounded_box(m, m, m - 6, m - 6, 18), (0.32, 0.32, 0.4), (0, 0, SIZE, SIZE))
    tex_items.toy(c, tex_items.LOCKED, SIZE, (0.32, 0.32, 0.4), 18)
    return c


# The option toggles' pictures, in the second row (y 128..255): for each option its "on"
# picture at x = 256 * n and its "off" picture beside it.
OPTIONS = ["music", "sound", "quality"]


# Two pixels in from each side: filtering at the texture's bottom edge would wrap round to the
# faces in the top row.
INSET = 2


def option_region(option, on):
    x = 256 * OPTIONS.index(option) + (0 if on else SIZE) + INSET
    return [float(x), float(2 * SIZE - 1 - INSET)]


def option_sprite(option):
    return {"texture": TEXTURE, "lowerLeftPixel": option_region(option, True),
            "pixelDimensions": [float(SIZE - 2 * INSET), float(SIZE - 2 * INSET)],
            "textureSize": [float(WIDTH), float(HEIGHT)]}


def option_icon(option, on):
    c = R.Canvas(SIZE, SIZE, (0.0, 0.0, 0.0, 0.0))
    full = (0, 0, SIZE, SIZE)
    m = SIZE / 2
    c.paint(R.circle(m, m, m - 4), (0.2, 0.45, 0.9) if on else (0.35, 0.35, 0.42), full)
    ink = (1.0, 1.0, 1.0) if on else (0.7, 0.7, 0.75)
    if option == "music":
        c.paint(R.union(R.ellipse(48, 88, 14, 10), R.ellipse(84, 80, 14, 10),
                        R.segment(60, 86, 60, 36, 6), R.segment(96, 78, 96, 28, 6),
                        R.segment(60, 38, 96, 30, 10)), ink, full)
    elif option == "sound":
        c.paint(R.union(R.polygon([(30, 50), (46, 50), (68, 30), (68, 98), (46, 78), (30, 78)]),
                        R.intersect(R.ring(R.circle(70, 64, 20), 6), lambda x, y: 78 - x),
                        R.intersect(R.ring(R.circle(70, 64, 34), 6), lambda x, y: 84 - x)),
                ink, full)
    else:
        c.paint(R.star(m, m, 40, 17), ink, full)
        c.paint(R.star(m + 26, m - 26, 13, 5), ink, full)
    if not on:
        c.paint(R.segment(28, 28, 100, 100, 12), (0.9, 0.2, 0.2), full)
    return c


def texture():
    atlas = R.Canvas(WIDTH, HEIGHT, (0.0, 0.0, 0.0, 0.0))
    renders = R.read_png(RENDERS)
    for i, kind in enumerate(KINDS):
        cell = R.Canvas(SIZE, SIZE)
        cell.blit(renders, -SIZE * i, 0)
        atlas.blit(cell, SIZE * i, 0)
    atlas.blit(locked(), LOCKED_X, 0)
    for n, option in enumerate(OPTIONS):
        atlas.blit(option_icon(option, True), 256 * n, SIZE)
        atlas.blit(option_icon(option, False), 256 * n + SIZE, SIZE)
    return atlas
