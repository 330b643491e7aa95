#!/usr/bin/env python3
"""Draws the pictures of the story slides and briefing rooms (content/story/<name>.png, 640 x 360
RGB) with nothing but the standard library: flat shapes painted one over another, as a poster
would be. Run by hand when a picture changes (python3 tools/make_story_pictures.py [folder]); the game and
the tests use the committed files. To add a picture, write a function painting a Canvas and list
it in PICTURES."""
import math
import os
import random
import struct
import sys
import zlib

W, H = 640, 360


class Canvas:
    """An RGB picture, y down from the top row; every shape is clipped to it."""

    def __init__(self, colour):
        self.px = bytearray(bytes(colour) * (W * H))

    def put(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            i = (y * W + x) * 3
            self.px[i:i + 3] = bytes(c)

    def rect(self, x0, y0, x1, y1, c):
        x0, x1 = max(0, int(x0)), min(W, int(x1))
        y0, y1 = max(0, int(y0)), min(H, int(y1))
        if x0 >= x1:
            return
        row = bytes(c) * (x1 - x0)
        for y in range(y0, y1):
            i = (y * W + x0) * 3
            self.px[i:i + len(row)] = row

    def gradient(self, y0, y1, top, bottom):
        for y in range(int(y0), int(y1)):
            t = (y - y0) / max(1, y1 - y0 - 1)
            self.rect(0, y, W, y + 1, tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)))

    def circle(self, cx, cy, r, c):
        for y in range(int(cy - r), int(cy + r) + 1):
            d = r * r - (y - cy) ** 2
            if d < 0:
                continue
            half = math.sqrt(d)
            self.rect(cx - half, y, cx + half + 1, y + 1, c)

    def polygon(self, points, c):
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(H, int(max(ys)) + 1)):
            yc = y + 0.5
            xs = []
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay <= yc < by) or (by <= yc < ay):
                    xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                self.rect(round(a), y, round(b), y + 1, c)

    def png(self):
        raw = b"".join(b"\x00" + bytes(self.px[y * W * 3:(y + 1) * W * 3]) for y in range(H))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


NIGHT_TOP, NIGHT_LOW = (10, 14, 38), (52, 46, 92)
WINDOW, DARK = (255, 214, 110), (18, 20, 40)


def stars(cv, rng, count=70, below=200):
    for _ in range(count):
        cv.put(rng.randrange(W), rng.randrange(below), (230, 230, 255))


def skyline(cv, rng, base, heights, colour=DARK, lit=0.35):
    x = 0
    for h in heights:
        w = rng.randrange(44, 80)
        cv.rect(x, base - h, x + w - 4, base, colour)
        for wy in range(int(base - h) + 10, int(base) - 8, 14):
            for wx in range(x + 6, x + w - 12, 12):
                if rng.random() < lit:
                    cv.rect(wx, wy, wx + 6, wy + 7, WINDOW)
        x += w
        if x >= W:
            break


def flying_car(cv, x, y, body=(235, 190, 40)):
    # Wings spread, seen from the side a little below.
    cv.polygon([(x - 70, y + 2), (x + 10, y - 4), (x + 60, y + 6), (x - 20, y + 12)], (200, 205, 220))
    cv.polygon([(x - 46, y), (x + 46, y), (x + 40, y + 18), (x - 44, y + 18)], body)
    cv.polygon([(x - 22, y), (x - 12, y - 14), (x + 18, y - 14), (x + 30, y)], (40, 50, 80))
    for wx in (x - 28, x + 26):
        cv.circle(wx, y + 19, 8, (20, 20, 24))
    cv.rect(x + 44, y + 4, x + 50, y + 10, (255, 250, 200))
    # The thrust under it.
    cv.polygon([(x - 30, y + 28), (x - 20, y + 28), (x - 25, y + 50)], (255, 160, 60))
    cv.polygon([(x + 18, y + 28), (x + 28, y + 28), (x + 23, y + 50)], (255, 160, 60))


def person(cv, x, base, body, head=(230, 190, 150), cap=None, height=150, arms_up=False):
    """A standing figure; x is its centre, base the floor line."""
    legs = (40, 40, 60) if body != (230, 120, 30) else (200, 100, 25)
    cv.rect(x - 18, base - height * 0.45, x - 3, base, legs)
    cv.rect(x + 3, base - height * 0.45, x + 18, base, legs)
    cv.polygon([(x - 26, base - height * 0.45), (x + 26, base - height * 0.45), (x + 22, base - height * 0.82),
                (x - 22, base - height * 0.82)], body)
    if arms_up:
        cv.polygon([(x - 26, base - height * 0.8), (x - 16, base - height * 0.8), (x - 30, base - height * 1.05),
                    (x - 40, base - height * 1.02)], body)
        cv.polygon([(x + 26, base - height * 0.8), (x + 16, base - height * 0.8), (x + 30, base - height * 1.05),
                    (x + 40, base - height * 1.02)], body)
    else:
        cv.rect(x - 34, base - height * 0.8, x - 24, base - height * 0.48, body)
        cv.rect(x + 24, base - height * 0.8, x + 34, base - height * 0.48, body)
    cv.circle(x, base - height * 0.92, height * 0.1, head)
    if cap:
        cv.rect(x - height * 0.11, base - height * 1.03, x + height * 0.11, base - height * 0.96, cap)
        cv.rect(x - height * 0.14, base - height * 0.97, x + height * 0.16, base - height * 0.94, cap)


def police_car(cv, x, base, length):
    """A white police car seen from the side, its lights on; x its left end, base its bottom."""
    k = length / 200
    cv.rect(x, base - 50 * k, x + length, base, (235, 235, 240))
    cv.rect(x + 40 * k, base - 74 * k, x + 160 * k, base - 48 * k, (30, 40, 80))
    cv.rect(x + 76 * k, base - 84 * k, x + 98 * k, base - 74 * k, (255, 40, 40))
    cv.rect(x + 98 * k, base - 84 * k, x + 120 * k, base - 74 * k, (40, 80, 255))
    cv.rect(x, base - 30 * k, x + length, base - 22 * k, (40, 80, 255))
    for wx in (x + 42 * k, x + 160 * k):
        cv.circle(wx, base + 2, 16 * k, (20, 20, 24))


COP, COP_CAP = (40, 70, 150), (20, 30, 70)
PRISONER = (230, 120, 30)
BOSS = (60, 60, 66)


def city_night(cv, rng):
    cv.gradient(0, H, NIGHT_TOP, NIGHT_LOW)
    stars(cv, rng)
    cv.circle(520, 70, 34, (245, 240, 210))
    cv.circle(506, 62, 30, NIGHT_TOP)  # a crescent
    skyline(cv, rng, H, [rng.randrange(60, 120) for _ in range(14)], (34, 32, 66), 0.15)
    skyline(cv, rng, H, [rng.randrange(90, 220) for _ in range(14)])
    flying_car(cv, 260, 120)


def interrogation(cv, rng):
    cv.rect(0, 0, W, H, (44, 46, 56))
    cv.rect(0, 250, W, H, (30, 30, 36))
    # One lamp over the table and its cone of light.
    cv.polygon([(300, 40), (340, 40), (480, 250), (160, 250)], (70, 70, 66))
    cv.rect(314, 0, 326, 30, (20, 20, 20))
    cv.polygon([(296, 30), (344, 30), (356, 46), (284, 46)], (30, 30, 34))
    cv.rect(300, 44, 340, 48, (255, 240, 180))
    person(cv, 190, 300, COP, cap=COP_CAP)
    person(cv, 450, 300, PRISONER)
    cv.rect(200, 230, 440, 246, (110, 78, 48))  # the table
    cv.rect(214, 246, 226, 320, (80, 56, 34))
    cv.rect(414, 246, 426, 320, (80, 56, 34))
    # The bars of the window behind.
    cv.rect(520, 60, 600, 150, (20, 24, 50))
    for bx in range(528, 600, 16):
        cv.rect(bx, 60, bx + 4, 150, (90, 90, 100))


def club(cv, rng):
    cv.gradient(0, H, NIGHT_TOP, (70, 30, 80))
    stars(cv, rng, 40, 120)
    skyline(cv, rng, 300, [rng.randrange(120, 200) for _ in range(14)], (26, 22, 46), 0.2)
    cv.rect(170, 120, 470, 300, (50, 24, 60))
    cv.rect(190, 140, 450, 176, (255, 60, 170))  # the neon sign
    cv.rect(196, 146, 444, 170, (120, 20, 90))
    for i, x in enumerate(range(206, 440, 26)):
        cv.rect(x, 150, x + 16, 166, (255, 120, 220) if i % 2 else (120, 230, 255))
    cv.rect(290, 220, 350, 300, (255, 200, 120))  # the lit door
    person(cv, 262, 300, BOSS, height=90)
    cv.rect(0, 300, W, H, (36, 36, 44))
    for x in range(0, W, 80):
        cv.rect(x + 10, 328, x + 50, 334, (200, 200, 120))
    police_car(cv, 470, 300, 130)  # waiting at the kerb


def sea_port(cv, rng):
    cv.gradient(0, 220, (240, 140, 90), (120, 80, 130))
    cv.circle(120, 190, 40, (255, 210, 120))
    cv.gradient(220, H, (40, 70, 110), (14, 30, 60))
    for y in range(232, H, 14):
        x = rng.randrange(-40, 40)
        while x < W:
            cv.rect(x, y, x + 30, y + 2, (90, 130, 170))
            x += rng.randrange(60, 120)
    cv.rect(330, 190, W, 230, (60, 60, 70))  # the quay
    colours = [(200, 60, 50), (40, 110, 170), (60, 150, 80), (220, 160, 40)]
    for i in range(9):
        x = 340 + (i % 5) * 58
        y = 168 - (i // 5) * 22
        cv.rect(x, y, x + 54, y + 22, colours[(i * 3) % 4])
        cv.rect(x, y, x + 54, y + 2, (30, 30, 30))
    for cx in (380, 540):  # cranes
        cv.rect(cx, 40, cx + 10, 190, (240, 180, 40))
        cv.rect(cx - 70, 40, cx + 90, 50, (240, 180, 40))
        cv.rect(cx - 60, 50, cx - 58, 120, (40, 40, 40))
        cv.rect(cx - 70, 120, cx - 48, 132, (200, 60, 50))
    # A ship leaving the port.
    cv.polygon([(40, 250), (260, 250), (236, 282), (64, 282)], (30, 30, 40))
    cv.rect(150, 214, 220, 250, (230, 230, 235))
    cv.rect(170, 196, 186, 214, (200, 60, 50))


def tower(cv, rng):
    cv.gradient(0, H, NIGHT_TOP, NIGHT_LOW)
    stars(cv, rng)
    # Searchlights sweeping the sky.
    cv.polygon([(150, H), (170, H), (60, 0), (20, 0)], (40, 44, 90))
    cv.polygon([(500, H), (520, H), (640, 20), (600, 0)], (40, 44, 90))
    skyline(cv, rng, H, [rng.randrange(60, 150) for _ in range(14)], (30, 30, 60), 0.2)
    cv.polygon([(250, H), (390, H), (380, 60), (320, 20), (260, 60)], (24, 26, 52))
    cv.rect(318, 0, 322, 22, (200, 200, 210))
    cv.circle(320, 4, 4, (255, 60, 60))
    for wy in range(70, H - 10, 16):
        for wx in range(270, 372, 14):
            if rng.random() < 0.45:
                cv.rect(wx, wy, wx + 8, wy + 9, WINDOW)
    cv.rect(298, 150, 342, 164, (255, 80, 60))  # the lit floor where he hides


def arrest(cv, rng):
    cv.gradient(0, 240, (16, 20, 44), (40, 40, 80))
    skyline(cv, rng, 240, [rng.randrange(80, 180) for _ in range(14)], (24, 24, 48), 0.25)
    cv.rect(0, 240, W, H, (44, 44, 52))
    # The flashing lights wash the street red and blue.
    cv.polygon([(300, 200), (120, H), (0, H), (0, 300)], (70, 40, 60))
    cv.polygon([(340, 200), (520, H), (640, H), (640, 300)], (40, 50, 90))
    police_car(cv, 220, 270, 200)
    person(cv, 110, 330, COP, cap=COP_CAP, height=160)
    person(cv, 520, 330, BOSS, height=160, arms_up=True)


PICTURES = {
    "city_night": city_night,
    "interrogation": interrogation,
    "club": club,
    "sea_port": sea_port,
    "tower": tower,
    "arrest": arrest,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "story")
    os.makedirs(out, exist_ok=True)
    for name, paint in PICTURES.items():
        cv = Canvas((0, 0, 0))
        paint(cv, random.Random(name))
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(cv.png())
        print("wrote", os.path.join(out, name + ".png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
