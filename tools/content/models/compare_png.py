#!/usr/bin/python3
"""Compares two 8-bit PNGs pixel by pixel within TOLERANCE (in 1/255 steps): Cycles renders the
same picture every run up to a stray last bit in a few pixels.
    /usr/bin/python3 tools/content/models/compare_png.py A.png B.png [TOLERANCE]
(exit 1 when they differ)"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import raster  # noqa: E402

TOLERANCE = 2


def main():
    tolerance = int(sys.argv[3]) if len(sys.argv) > 3 else TOLERANCE
    a, b = raster.read_png(sys.argv[1]), raster.read_png(sys.argv[2])
    if (a.w, a.h) != (b.w, b.h):
        print(f"{sys.argv[1]} and {sys.argv[2]}: sizes differ")
        sys.exit(1)
    worst = max(abs(round(x * 255) - round(y * 255))
                for pa, pb in zip(a.px, b.px) for x, y in zip(pa, pb))
    if worst > tolerance:
        print(f"{sys.argv[1]} and {sys.argv[2]}: a pixel differs by {worst}/255")
        sys.exit(1)


if __name__ == "__main__":
    main()
