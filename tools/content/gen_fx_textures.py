#!/usr/bin/env python3
"""Writes the effect pictures: assets/textures/fx/particles.png, the particle sheet (4 x 4
tiles of 64 pixels, white shapes with soft alpha that a particle's colour tints; tile numbers
in TILES), and assets/textures/ui/payout.png, the pay-out pop-ups' pictures (figure faces in
the top row at the x of FIGURE_X, the crystal at x 1405, the items at 128 * item in the second
row, each 128 pixels). Standard library only; the output is committed.
Run: python3 tools/content/gen_fx_textures.py"""

import math
import pathlib
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import raster as R  # noqa: E402
import tex_items  # noqa: E402
import tex_monsters  # noqa: E402
import ui_atlas  # noqa: E402

ASSETS = pathlib.Path(__file__).resolve().parents[2] / "assets"
TILE = 64
SHEET = 4
TILES = ["glow", "spark", "star", "ring", "flare", "dot", "puff", "shine",
         "heart", "coin", "streak", "diamond", "glow", "glow", "glow", "glow"]
# eMonsterIndex order: panda, monkey, pig, sheep, turtle, owl, bulldog, horse, rabbit, parrot.
FIGURE_KINDS = ["panda", "monkey", "pig", "sheep", "turtle", "owl", "bulldog", "horse",
                "rabbit", "parrot"]
FIGURE_X = [256, 768, 640, 384, 512, 128, 1152, 1024, 0, 896]
CRYSTAL_X = 1405
PICTURE = 128


def alpha_tile(alpha):
    """White with alpha(u, v), u and v in -1..1 from the tile's centre."""
    c = R.Canvas(TILE, TILE)
    for y in range(TILE):
        for x in range(TILE):
            u = (x + 0.5) / TILE * 2 - 1
            v = (y + 0.5) / TILE * 2 - 1
            c.px[y * TILE + x] = [1.0, 1.0, 1.0, R.clamp(alpha(u, v))]
    return c


def glow(u, v):
    d = math.hypot(u, v)
    return max(0.0, 1.0 - d) ** 2.2


def spark(u, v):
    # A four-point twinkle: two thin crossed rays and a hot core.
    d = math.hypot(u, v)
    rays = max(0.0, 1.0 - abs(u) * 9) * max(0.0, 1 - abs(v)) + \
        max(0.0, 1.0 - abs(v) * 9) * max(0.0, 1 - abs(u))
    return min(1.0, rays ** 1.5 + max(0.0, 1.0 - d * 2.5) ** 2)


def star(u, v):
    a = math.atan2(v, u) + math.pi / 2
    d = math.hypot(u, v)
    k = math.cos(2.5 * a) * 0.5 + 0.5  # five points
    edge = 0.45 + 0.45 * k ** 2
    return R.clamp((edge - d) * 14) * (0.75 + 0.25 * (1 - d))


def ring(u, v):
    d = math.hypot(u, v)
    return max(0.0, 1.0 - abs(d - 0.72) * 7) ** 1.5


def flare(u, v):
    d = math.hypot(u, v)
    return min(1.0, max(0.0, 1.0 - d) ** 4 * 1.6 + 0.35 * max(0.0, 1.0 - abs(d - 0.6) * 10))


def dot(u, v):
    return R.clamp((0.55 - math.hypot(u, v)) * 10)


def puff(u, v):
    d = math.hypot(u, v)
    n = 0.75 + 0.25 * math.sin(u * 7.1 + math.cos(v * 5.3) * 2) * math.cos(v * 6.7 - u * 2.1)
    return max(0.0, 1.0 - d) ** 1.4 * n


def shine(u, v):
    # A soft diagonal glint.
    along, across = (u + v) * 0.7071, (u - v) * 0.7071
    return max(0.0, 1.0 - abs(across) * 5) * max(0.0, 1.0 - abs(along)) ** 1.2


def heart(u, v):
    x, y = u * 1.25, -v * 1.25 + 0.25
    f = (x * x + y * y - 0.6) ** 3 - x * x * y ** 3 * 0.9
    return R.clamp(-f * 40)


def coin(u, v):
    d = math.hypot(u, v)
    rim = R.clamp((0.8 - d) * 16)
    inner = 0.8 + 0.2 * R.clamp((d - 0.55) * 10)
    return rim * inner


def streak(u, v):
    return max(0.0, 1.0 - abs(u) * 6) ** 1.5 * max(0.0, 1.0 - abs(v)) ** 0.8


def diamond(u, v):
    return R.clamp((0.8 - abs(u) - abs(v) * 0.7) * 10)


SHAPES = {"glow": glow, "spark": spark, "star": star, "ring": ring, "flare": flare, "dot": dot,
          "puff": puff, "shine": shine, "heart": heart, "coin": coin, "streak": streak,
          "diamond": diamond}


def sdf_tile(sdf, soft=1.5):
    c = R.Canvas(TILE, TILE, (1, 1, 1, 0))
    c.paint(sdf, (1, 1, 1, 1), soft=soft)
    return c


def particle_sheet():
    sheet = R.Canvas(TILE * SHEET, TILE * SHEET, (1, 1, 1, 0))
    m = TILE / 2
    drawn = {"star": sdf_tile(R.star(m, m + 2, m - 4, m * 0.42)),
             "heart": sdf_tile(R.heart(m, m, TILE - 12))}
    for i, name in enumerate(TILES):
        tile = drawn.get(name) or alpha_tile(SHAPES[name])
        sheet.blit(tile, (i % SHEET) * TILE, (i // SHEET) * TILE)
    return sheet


def framed(picture, colour):
    """A picture inside a round gold-edged badge, 128 pixels."""
    c = R.Canvas(PICTURE, PICTURE)
    m = PICTURE / 2
    c.paint(R.circle(m, m, m - 2), (0.55, 0.33, 0.05))
    c.paint(R.circle(m, m, m - 7), colour)
    scale = picture.w / (PICTURE - 28)
    off = 14
    for y in range(PICTURE - 28):
        for x in range(PICTURE - 28):
            sx, sy = int(x * scale), int(y * scale)
            p = picture.px[sy * picture.w + sx]
            dx, dy = x + off + 0.5 - m, y + off + 0.5 - m
            if math.hypot(dx, dy) < m - 10:
                c.over(x + off, y + off, p, 1.0)
    return c


def payout_sheet():
    sheet = R.Canvas(2048, 256)
    faces = tex_monsters.textures()
    for kind, x in zip(FIGURE_KINDS, FIGURE_X):
        sheet.blit(framed(faces[kind], (1.0, 0.85, 0.35)), x, 0)
    sheet.blit(framed(ui_atlas.crystal(96), (0.75, 0.95, 1.0)), CRYSTAL_X, 0)
    for i, (name, _) in enumerate(tex_items.ITEMS):
        sheet.blit(tex_items.icon(name, PICTURE), 128 * i, 128)
    return sheet


def main():
    fx = ASSETS / "textures" / "fx"
    fx.mkdir(parents=True, exist_ok=True)
    (fx / "particles.png").write_bytes(particle_sheet().png(alpha=True))
    payout = payout_sheet()
    payout.bleed(2)
    (ASSETS / "textures" / "ui" / "payout.png").write_bytes(payout.png(alpha=True))


if __name__ == "__main__":
    main()
