#!/usr/bin/env python3
"""Reference model of the game's WellRandom, written from its description and independent of the
C++ code. It prints the known answers that tests/definitions/WellRandomTest.cpp checks.

Usage: python3 tools/well512_reference.py            (prints the tables)
       python3 tools/well512_reference.py --find-max (searches a seed whose first RangeUnit is 1.0)

Float results are rounded to single precision with struct: a product of two floats is exact in
a Python float (24 + 24 bits <= 53), so rounding it once gives the correctly rounded float
product; the sums used below are exact in double for the small operands the tests use.
Not part of the build.
"""
import struct
import sys

MASK32 = 0xFFFFFFFF


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def f32_bits(bits):
    return struct.unpack("<f", struct.pack("<I", bits))[0]


UNIT = f32_bits(0x38000100)
SYM = f32_bits(0x38800100)


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def trunc_mod(a, b):
    return a - b * trunc_div(a, b)


def to_int32(v):
    v &= MASK32
    return v - (1 << 32) if v & 0x80000000 else v


class Well:
    def __init__(self):
        self.state = [0] * 16
        self.index = 0

    def startup(self, ticks):
        x = to_int32(ticks)
        for i in range(16):
            x = trunc_mod(x, 52774) * 40692 - trunc_div(x, 52774) * 3791
            assert -(1 << 31) <= x < (1 << 31)
            if x < 0:
                x += 2147483399
            self.state[i] = x

    def raw(self):
        s, i = self.state, self.index
        a = s[i]
        c = s[(i + 13) % 16]
        b = (a ^ c ^ (a << 16) ^ (c << 15)) & MASK32
        c = s[(i + 9) % 16]
        c = (c ^ (c >> 11)) & MASK32
        a = (b ^ c) & MASK32
        s[i] = a
        d = (a ^ ((a << 5) & 0xDA442D24)) & MASK32
        i = (i + 15) % 16
        a = s[i]
        s[i] = (a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28)) & MASK32
        self.index = i
        return s[i]

    def range_int(self, max_value):
        return (self.raw() & 0x7FFFFFFF) % max_value

    def range_min_max(self, lo, hi):
        return lo + (self.raw() & 0x7FFFFFFF) % (hi - lo)

    def unit(self):
        return f32(self.range_int(32768) * UNIT)

    def symmetric(self):
        return f32(f32(self.range_int(32768) * SYM) - 1.0)

    def range_float(self, max_value):
        return f32(self.unit() * f32(max_value))

    def range_float2(self, lo, hi):
        lo, hi = f32(lo), f32(hi)
        return f32(f32(f32(hi - lo) * self.unit()) + lo)


def seeded(ticks):
    w = Well()
    w.startup(ticks)
    return w


def fmt_float(x):
    # Nine significant digits round-trip a float exactly.
    return "%.9gf" % x


SEEDS = [
    ("zero", 0),
    ("one", 1),
    ("posLow", 637999997852516352),  # a 2022 date; low 32 bits positive as int32
    ("negLow", 638000000000000000),  # a 2022 date; low 32 bits negative as int32
    ("intMin", 0x80000000),  # low 32 bits are INT32_MIN
    ("allOnes", 0xFFFFFFFF),  # low 32 bits are -1
    ("high", (1 << 32) | 1),  # only the low 32 bits count: same as "one"
]


def main():
    if "--find-max" in sys.argv:
        base = 638000000000000000
        for k in range(1 << 20):
            w = seeded(base + k)
            if w.range_int(32768) == 32767:
                print("ticks", base + k)
                return
        print("none")
        return

    for name, t in SEEDS:
        w = seeded(t)
        print("%s ticks=%d low32=%d" % (name, t, to_int32(t)))
        print("  state:", ", ".join("%du" % v for v in w.state))
        print("  raw:", ", ".join("%du" % w.raw() for _ in range(20)))

    t = 638000000000000000
    w = seeded(t)
    print("Range(9) x16:", ", ".join(str(w.range_int(9)) for _ in range(16)))
    w = seeded(t)
    print("Range(1000) x8:", ", ".join(str(w.range_int(1000)) for _ in range(8)))
    w = seeded(t)
    print("Range(-5,7) x8:", ", ".join(str(w.range_min_max(-5, 7)) for _ in range(8)))
    w = seeded(t)
    print("Range(INT_MIN,INT_MAX) x4:",
          ", ".join(str(w.range_min_max(-(1 << 31), (1 << 31) - 1)) for _ in range(4)))
    w = seeded(t)
    print("RangeUnit x6:", ", ".join(fmt_float(w.unit()) for _ in range(6)))
    w = seeded(t)
    print("RangeSymmetric x6:", ", ".join(fmt_float(w.symmetric()) for _ in range(6)))
    w = seeded(t)
    print("Range(5.0) x6:", ", ".join(fmt_float(w.range_float(5.0)) for _ in range(6)))
    w = seeded(t)
    print("Range(-2,2) x6:", ", ".join(fmt_float(w.range_float2(-2.0, 2.0)) for _ in range(6)))
    w = seeded(t)
    print("Range(0,4.5) x6:", ", ".join(fmt_float(w.range_float2(0.0, 4.5)) for _ in range(6)))
    # Startup keeps the index: five draws from posLow (index 11), then reseed from negLow.
    w = seeded(637999997852516352)
    for _ in range(5):
        w.raw()
    w.startup(638000000000000000)
    print("reseed index", w.index, "raw x3:", ", ".join("%du" % w.raw() for _ in range(3)))
    print("unit(32767) =", fmt_float(f32(32767 * UNIT)),
          " sym(32767) =", fmt_float(f32(f32(32767 * SYM) - 1.0)),
          " sym(16383) =", fmt_float(f32(f32(16383 * SYM) - 1.0)))


if __name__ == "__main__":
    main()
