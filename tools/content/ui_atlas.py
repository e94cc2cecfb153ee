"""The play panel's atlas, assets/textures/ui/atlas.png: hearts, the coin and crystal icons, the
item icons, and white shapes (button, panel, bar) that a sprite's colour tints. Each picture
sits in its own cell with its edge pixels repeated around it, so filtering and mipmaps at a
region's border see the picture's own colours. ui.py names the regions through sprite()."""

import raster as R
import tex_items

TEXTURE = "ui/atlas"
ATLAS = 256
CELL = 56
GUTTER = 4
ICON = CELL - 2 * GUTTER  # 48

NAMES = ["heart", "coin", "crystal", "button", "panel", "bar", "white"] + [
    f"item_{name}" for name, _ in tex_items.ITEMS]


def place(index):
    """(x, y) of a cell's picture, from the atlas's top-left corner."""
    per_row = ATLAS // CELL
    return (index % per_row) * CELL + GUTTER, (index // per_row) * CELL + GUTTER


def size_of(name):
    return (ICON, 16) if name == "bar" else (ICON, ICON)


def sprite(name):
    """The UISprite fields that show region `name`."""
    x, y = place(NAMES.index(name))
    w, h = size_of(name)
    return {"texture": TEXTURE, "lowerLeftPixel": [float(x), float(y + h - 1)],
            "pixelDimensions": [float(w), float(h)], "textureSize": [float(ATLAS), float(ATLAS)]}


def heart(s):
    c = R.Canvas(s, s)
    m = s / 2
    c.paint(R.heart(m, m + 1, s - 4), (0.55, 0.05, 0.2))
    c.paint(R.heart(m, m, s - 9), (1.0, 0.25, 0.45))
    c.paint(R.ellipse(m - s * 0.2, m - s * 0.14, s * 0.09, s * 0.06), (1.0, 0.8, 0.85))
    return c


def coin(s):
    c = R.Canvas(s, s)
    m = s / 2
    c.paint(R.circle(m, m, m - 1), (0.7, 0.42, 0.05))
    c.paint(R.circle(m, m, m - 4), (1.0, 0.78, 0.2))
    c.paint(R.star(m, m, s * 0.28, s * 0.12), (1.0, 0.95, 0.6))
    return c


def crystal(s):
    c = R.Canvas(s, s)
    m = s / 2
    outline = [(m - s * 0.42, s * 0.36), (m - s * 0.2, s * 0.12), (m + s * 0.2, s * 0.12),
               (m + s * 0.42, s * 0.36), (m, s * 0.92)]
    c.paint(R.polygon(outline), (0.05, 0.35, 0.55))
    inner = [(m - s * 0.36, s * 0.37), (m - s * 0.17, s * 0.17), (m + s * 0.17, s * 0.17),
             (m + s * 0.36, s * 0.37), (m, s * 0.84)]
    c.paint(R.polygon(inner), (0.3, 0.9, 1.0))
    c.paint(R.polygon([(m - s * 0.17, s * 0.17), (m + s * 0.17, s * 0.17), (m, s * 0.37)]),
            (0.8, 1.0, 1.0))
    c.paint(R.polygon([(m, s * 0.37), (m + s * 0.36, s * 0.37), (m, s * 0.84)]),
            (0.15, 0.7, 0.9))
    return c


def button(s):
    """White with a lighter top and a darker lip, for tinting."""
    c = R.Canvas(s, s)
    m = s / 2
    c.paint(R.rounded_box(m, m, m - 1, m - 1, s * 0.22), (0.55, 0.55, 0.6))
    c.paint(R.rounded_box(m, m - 2, m - 2, m - 3, s * 0.2),
            lambda x, y: R.mix((1.0, 1.0, 1.0), (0.82, 0.82, 0.86), y / s))
    return c


def panel(s):
    c = R.Canvas(s, s)
    m = s / 2
    c.paint(R.rounded_box(m, m, m - 1, m - 1, s * 0.2), (0.75, 0.75, 0.8))
    c.paint(R.rounded_box(m, m, m - 3, m - 3, s * 0.17), (1.0, 1.0, 1.0))
    return c


def bar(w, h):
    c = R.Canvas(w, h)
    c.paint(R.rounded_box(w / 2, h / 2, w / 2 - 1, h / 2 - 1, h / 2 - 1), (1.0, 1.0, 1.0))
    return c


def picture(name):
    w, h = size_of(name)
    if name.startswith("item_"):
        return tex_items.icon(name[5:], w)
    if name == "bar":
        return bar(w, h)
    if name == "white":
        return R.Canvas(w, h, (1, 1, 1, 1))
    return {"heart": heart, "coin": coin, "crystal": crystal, "button": button,
            "panel": panel}[name](w)


def texture():
    atlas = R.Canvas(ATLAS, ATLAS)
    for i, name in enumerate(NAMES):
        x, y = place(i)
        atlas.blit(picture(name), x, y, extrude=GUTTER)
    return atlas
