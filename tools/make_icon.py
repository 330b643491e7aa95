#!/usr/bin/env python3
"""Draws the game's icon (packaging/com.metromorph.game.png, 256 x 256 RGBA) with nothing but the
standard library: a night sky over a skyline and a winged car climbing out of it. Run by hand
when the icon changes; the build and the tests use the committed file."""
import math
import struct
import sys
import zlib

SIZE = 256
SAMPLES = 3  # per axis, for smooth edges


def inside_rounded_square(x, y, margin=8, radius=44):
    lo, hi = margin, SIZE - margin
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2 and lo <= x <= hi and lo <= y <= hi


BUILDINGS = [(14, 60, 150), (56, 92, 118), (88, 128, 168), (124, 150, 132), (146, 196, 100),
             (190, 226, 140), (220, 250, 160)]


def skyline(x, y):
    for x0, x1, top in BUILDINGS:
        if x0 <= x < x1 and y >= top:
            lit = (int(x - x0) // 8 % 2 == 0) and (int(y - top) // 12 % 2 == 1) and (x - x0) % 8 > 2
            return (255, 214, 110) if lit and ((x0 + int(y)) // 12) % 3 else (22, 26, 48)
    return None


def in_triangle(px, py, a, b, c):
    def side(p, q, r):
        return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])
    d1, d2, d3 = side((px, py), a, b), side((px, py), b, c), side((px, py), c, a)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def car(x, y):
    body = (78 <= x <= 178 and 112 <= y <= 146) and not (x < 86 and y < 120) and not (x > 170 and y < 120)
    roof = 100 <= x <= 156 and 92 <= y <= 114 and (y - 92) >= (100 - x) * 0.9 and (y - 92) >= (x - 156) * 0.9
    if roof:
        return (150, 200, 240) if 106 <= x <= 150 and 98 <= y <= 110 else (250, 186, 40)
    if body:
        return (255, 250, 230) if (x < 86 or x > 170) and 124 <= y <= 132 else (250, 186, 40)
    for wx in (100, 156):
        if (x - wx) ** 2 + (y - 148) ** 2 <= 13 ** 2:
            return (40, 40, 46) if (x - wx) ** 2 + (y - 148) ** 2 > 5 ** 2 else (190, 190, 200)
    # The wings last: the body hides their roots.
    if in_triangle(x, y, (96, 118), (30, 70), (118, 126)) or in_triangle(x, y, (160, 118), (226, 70), (138, 126)):
        return (120, 220, 255)
    return None


def colour(x, y):
    if not inside_rounded_square(x, y):
        return (0, 0, 0, 0)
    c = car(x, y) or skyline(x, y)
    if c:
        return c + (255,)
    t = y / SIZE
    sky = (int(40 + 70 * t), int(30 + 40 * t), int(110 + 40 * t))
    moon = (x - 196) ** 2 + (y - 52) ** 2 <= 18 ** 2
    return ((240, 236, 210) if moon else sky) + (255,)


def main(out_path):
    rows = []
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
                    for i in range(3):
                        acc[i] += c[i] * c[3]
                    acc[3] += c[3]
            a = acc[3] / SAMPLES ** 2
            rgb = [int(acc[i] / acc[3]) if acc[3] else 0 for i in range(3)]
            row += bytes(rgb + [int(round(a))])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    with open(out_path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "packaging/com.metromorph.game.png")
