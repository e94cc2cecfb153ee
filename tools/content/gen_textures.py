#!/usr/bin/env python3
"""Writes the scene's textures as PNG: assets/textures/house/{bottom,ice,rail}.png (the floor,
the frozen floor "house/ice", the rail's scrolling strip), the plain UI texture "ui/white",
the jewel puzzle's sheet "puzzle/jewels" (see jewels.py), the jackpot's light "ui/rays", and
the pictures of tex_*.py and ui_atlas.py (cabinet, coins, monsters, items, the UI atlas,
the collection's figures).
Standard library only; the output is committed. Run: python3 tools/content/gen_textures.py"""

import math
import pathlib
import struct
import sys
import zlib

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import jewels  # noqa: E402
import tex_coins  # noqa: E402
import tex_figures  # noqa: E402
import tex_house  # noqa: E402
import tex_items  # noqa: E402
import tex_monsters  # noqa: E402
import ui_atlas  # noqa: E402

ASSETS = pathlib.Path(__file__).resolve().parents[2] / "assets"


def png(width, height, pixel, alpha=False):
    """pixel(x, y) -> (r, g, b) or, with alpha, (r, g, b, a) in 0..255; rows top to bottom."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(bytes(max(0, min(255, int(v))) for v in pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def noise(x, y, seed):
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return (n & 0xFFFF) / 65535.0


def bottom(x, y):
    # Felt with a faint lane grid, so sliding coins show their motion.
    line = 18 if x % 16 == 0 or y % 16 == 0 else 0
    n = noise(x, y, 1) * 14
    return (30 + n + line, 110 + n + line, 105 + n + line)


def ice(x, y):
    streak = 60 * max(0.0, math.sin((x + 2 * y) * 0.35)) ** 8
    n = noise(x, y, 2) * 20
    return (175 + n + streak, 215 + n + streak, 240 + n / 2 + streak / 2)


def rail(x, y):
    stripe = 40 if (x // 8) % 2 == 0 else 0
    edge = -40 if y < 3 or y > 12 else 0
    return (120 + stripe + edge, 80 + stripe / 2 + edge, 50 + edge)


def rays(x, y):
    """A soft burst of six rays, white on transparent: the jackpot result's turning light."""
    size = 128
    u, v = (x + 0.5) / size * 2 - 1, 1 - (y + 0.5) / size * 2
    r = math.hypot(u, v)
    ray = max(0.0, math.cos(6 * math.atan2(v, u))) ** 3
    a = ray * max(0.0, 1 - r) * 1.4 + max(0.0, 0.5 - r) * 0.8
    return (255, 255, 255, 255 * min(1.0, a))


def main():
    out = ASSETS / "textures" / "house"
    out.mkdir(parents=True, exist_ok=True)
    (out / "bottom.png").write_bytes(png(64, 64, bottom))
    (out / "ice.png").write_bytes(png(64, 64, ice))
    (out / "rail.png").write_bytes(png(32, 16, rail))
    # UI sprites are flat colours: their UISprite colour tints this.
    ui = ASSETS / "textures" / "ui"
    ui.mkdir(parents=True, exist_ok=True)
    (ui / "white.png").write_bytes(png(8, 8, lambda x, y: (255, 255, 255)))
    atlas = ui_atlas.texture()
    atlas.bleed()
    (ui / "atlas.png").write_bytes(atlas.png())
    figures = tex_figures.texture()
    figures.bleed()
    (ui / "figures.png").write_bytes(figures.png())
    for folder, module in (("house", tex_house), ("coin", tex_coins), ("monster", tex_monsters),
                           ("item", tex_items)):
        (ASSETS / "textures" / folder).mkdir(parents=True, exist_ok=True)
        for name, canvas in module.textures().items():
            (ASSETS / "textures" / folder / f"{name}.png").write_bytes(canvas.png(alpha=False))
    (ui / "rays.png").write_bytes(png(128, 128, rays, alpha=True))
    puzzle = ASSETS / "textures" / "puzzle"
    puzzle.mkdir(parents=True, exist_ok=True)
    w, h = jewels.SHEET_SIZE
    (puzzle / "jewels.png").write_bytes(png(w, h, jewels.sheet_pixel, alpha=True))


if __name__ == "__main__":
    main()
