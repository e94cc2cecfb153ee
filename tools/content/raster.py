"""A tiny anti-aliased rasterizer for the generated textures: shapes are signed distance
functions (negative inside, in pixels), painted over an RGBA canvas with one pixel of soft
edge. A stroke font draws the few glyphs the pictures need. Standard library only."""

import math
import struct
import zlib


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shade(c, k):
    """The colour c (rgb or rgba) made lighter (k > 0) or darker (k < 0), alpha kept."""
    rgb = [clamp(v + (1.0 - v) * k) if k > 0 else clamp(v * (1.0 + k)) for v in c[:3]]
    return tuple(rgb) + tuple(c[3:])


class Canvas:
    def __init__(self, width, height, fill=(0.0, 0.0, 0.0, 0.0)):
        self.w, self.h = width, height
        f = tuple(fill) + (1.0,) * (4 - len(fill))
        self.px = [list(f) for _ in range(width * height)]

    def paint(self, sdf, colour, box=None, soft=1.0):
        """Covers the shape with colour (rgb[a], or a function (x, y) -> rgb[a]); box is the
        (x0, y0, x1, y1) pixel range worth visiting."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        fixed = None if callable(colour) else tuple(colour) + (1.0,) * (4 - len(colour))
        for y in range(y0, y1):
            for x in range(x0, x1):
                px, py = x + 0.5, y + 0.5
                cover = clamp(0.5 - sdf(px, py) / soft)
                if cover <= 0.0:
                    continue
                c = fixed or tuple(colour(px, py)) + (1.0,) * (4 - len(colour(px, py)))
                self.over(x, y, c, cover)

    def over(self, x, y, c, cover=1.0):
        p = self.px[y * self.w + x]
        a = c[3] * cover
        out_a = a + p[3] * (1.0 - a)
        if out_a <= 0.0:
            return
        for i in range(3):
            p[i] = (c[i] * a + p[i] * p[3] * (1.0 - a)) / out_a
        p[3] = out_a

    def fill(self, colour):
        """Every pixel from a function (x, y) -> rgb[a] of the pixel centre."""
        for y in range(self.h):
            for x in range(self.w):
                c = colour(x + 0.5, y + 0.5)
                self.px[y * self.w + x] = list(c) + [1.0] * (4 - len(c))

    def blit(self, other, ox, oy, extrude=0):
        """Copies another canvas in at (ox, oy), repeating its edge pixels `extrude` pixels
        outwards so that filtering and mipmaps near the edge see the picture's own colours."""
        for y in range(-extrude, other.h + extrude):
            for x in range(-extrude, other.w + extrude):
                sx, sy = min(max(x, 0), other.w - 1), min(max(y, 0), other.h - 1)
                tx, ty = ox + x, oy + y
                if 0 <= tx < self.w and 0 <= ty < self.h:
                    self.px[ty * self.w + tx] = list(other.px[sy * other.w + sx])

    def bleed(self, passes=4):
        """Gives clear pixels the colour of their coloured neighbours (alpha stays 0), so that
        filtering across a picture's edge does not pull in black."""
        coloured = {i for i, p in enumerate(self.px) if p[3] > 0.0}
        for _ in range(passes):
            fresh = {}
            for i, p in enumerate(self.px):
                if i in coloured:
                    continue
                x, y = i % self.w, i // self.w
                near = [self.px[j] for j in (i - 1 if x > 0 else -1, i + 1 if x < self.w - 1
                                             else -1, i - self.w, i + self.w)
                        if 0 <= j < len(self.px) and j in coloured]
                if near:
                    fresh[i] = [sum(q[k] for q in near) / len(near) for k in range(3)] + [0.0]
            for i, p in fresh.items():
                self.px[i] = p
            coloured |= fresh.keys()

    def png(self, alpha=True):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                vals = p if alpha else p[:3]
                raw.extend(int(clamp(v) * 255.0 + 0.5) for v in vals)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6 if alpha else 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# Signed distance functions: each returns f(x, y) -> distance in pixels.

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    # Scaled circle: close enough for soft edges of round shapes.
    k = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k


def rounded_box(cx, cy, hw, hh, r):
    def f(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return f


def segment(ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-9

    def f(x, y):
        t = clamp(((x - ax) * dx + (y - ay) * dy) / ll)
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - width / 2
    return f


def polyline(points, width):
    segs = [segment(*a, *b, width) for a, b in zip(points, points[1:])]
    return lambda x, y: min(s(x, y) for s in segs)


def polygon(points):
    n = len(points)

    def f(x, y):
        d = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            dx, dy = bx - ax, by - ay
            t = clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1e-9))
            d = min(d, math.hypot(x - ax - dx * t, y - ay - dy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * dx / (by - ay):
                inside = not inside
        return -d if inside else d
    return f


def star(cx, cy, r_out, r_in, points=5, turn=-90.0):
    pts = []
    for i in range(points * 2):
        a = math.radians(turn + 180.0 * i / points)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def heart(cx, cy, size):
    """A heart `size` pixels wide, centred; point down."""
    s = size / 2.0
    lobes = [circle(cx - s * 0.48, cy - s * 0.25, s * 0.52), circle(cx + s * 0.48, cy - s * 0.25,
                                                                     s * 0.52)]
    tip = polygon([(cx - s * 0.97, cy - s * 0.12), (cx + s * 0.97, cy - s * 0.12),
                   (cx, cy + s * 0.92)])
    return union(*lobes, tip)


def ring(sdf, thickness):
    return lambda x, y: abs(sdf(x, y)) - thickness / 2


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


# The stroke font: glyphs as polylines in a box 1 high, x right, y down; (strokes, width).
def _arc(cx, cy, rx, ry, a0, a1, n=10):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


GLYPHS = {
    "0": ([_arc(0.3, 0.5, 0.26, 0.48, 0, 360, 24)], 0.6),
    "1": ([[(0.12, 0.2), (0.32, 0.02), (0.32, 0.98)]], 0.5),
    "2": ([_arc(0.3, 0.28, 0.25, 0.26, 200, 380, 10) + [(0.05, 0.98), (0.57, 0.98)]], 0.62),
    "3": ([_arc(0.3, 0.27, 0.23, 0.25, 210, 450, 10), _arc(0.3, 0.73, 0.26, 0.25, 270, 510, 10)],
          0.6),
    "5": ([[(0.54, 0.02), (0.12, 0.02), (0.08, 0.45)] + _arc(0.3, 0.67, 0.26, 0.31, 235, 495, 12)],
          0.6),
    "X": ([[(0.04, 0.02), (0.6, 0.98)], [(0.6, 0.02), (0.04, 0.98)]], 0.64),
    "P": ([[(0.08, 0.98), (0.08, 0.02), (0.3, 0.02)] + _arc(0.3, 0.27, 0.25, 0.25, 270, 450, 10) +
           [(0.08, 0.52)]], 0.6),
    "?": ([_arc(0.3, 0.27, 0.24, 0.25, 190, 400, 10) + [(0.3, 0.58), (0.3, 0.72)],
           [(0.3, 0.93), (0.3, 0.95)]], 0.6),
    "x": ([[(0.06, 0.38), (0.5, 0.98)], [(0.5, 0.38), (0.06, 0.98)]], 0.56),
    "+": ([[(0.06, 0.55), (0.54, 0.55)], [(0.3, 0.31), (0.3, 0.79)]], 0.6),
}


def text_sdf(text, cx, cy, height, stroke, spacing=0.12):
    """The text centred at (cx, cy), `height` pixels high, strokes `stroke` pixels wide."""
    widths = [GLYPHS[ch][1] for ch in text]
    total = (sum(widths) + spacing * (len(text) - 1)) * height
    x = cx - total / 2
    parts = []
    for ch, w in zip(text, widths):
        for stroke_pts in GLYPHS[ch][0]:
            pts = [(x + px * height, cy - height / 2 + py * height) for px, py in stroke_pts]
            parts.append(polyline(pts, stroke))
        x += (w + spacing) * height
    return union(*parts), (cx - total / 2 - stroke, cy - height / 2 - stroke,
                           cx + total / 2 + stroke, cy + height / 2 + stroke)


def noise(x, y, seed):
    n = (int(x) * 374761393 + int(y) * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return (n & 0xFFFF) / 65535.0


def read_png(path):
    """A Canvas from an 8-bit RGB or RGBA, non-interlaced PNG (what Blender and png() write)."""
    import struct
    import zlib
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB(A) without interlace is read")
            bpp = 4 if ctype == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p_ = a + b - c
                pa, pb, pc = abs(p_ - a), abs(p_ - b), abs(p_ - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    canvas = Canvas(w, h)
    for y, line in enumerate(rows):
        for x in range(w):
            px = line[x * bpp:(x + 1) * bpp]
            canvas.px[y * w + x] = [v / 255.0 for v in px[:3]] + [px[3] / 255.0 if bpp == 4 else 1.0]
    return canvas

