"""Draws the reward icons of the menu (gold status, gem, life, coins, games without advertisements,
the daily gift and the statistics): flat shapes with a light edge, 192 x 192 with transparency, drawn four times
larger and scaled down for smooth edges.

Run with /usr/bin/python3 content/icons.py; writes assets/Resources/Sprites/Rewards/<name>.png.
"""

import math
import pathlib

from PIL import Image, ImageDraw

SIZE = 192
SCALE = 4
OUT = pathlib.Path(__file__).resolve().parent.parent / "assets/Resources/Sprites/Rewards"


def _Canvas():
    n = SIZE * SCALE
    image = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image), n


def _Save(image, name):
    OUT.mkdir(parents=True, exist_ok=True)
    image.resize((SIZE, SIZE), Image.LANCZOS).save(OUT / (name + ".png"), optimize=True)


def Coins():
    image, draw, n = _Canvas()
    for dx, dy in ((-0.12, 0.1), (0.0, 0.0)):
        cx, cy, r = n * (0.5 + dx), n * (0.48 + dy), n * 0.36
        draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(214, 140, 20), outline=(120, 70, 10), width=n // 48)
        r2 = r * 0.78
        draw.ellipse((cx - r2, cy - r2, cx + r2, cy + r2), fill=(255, 200, 50), outline=(255, 236, 150), width=n // 64)
        # a star stamped in the middle
        pts = []
        for i in range(10):
            rr = r2 * (0.55 if i % 2 == 0 else 0.24)
            a = -math.pi / 2 + math.pi * i / 5
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        draw.polygon(pts, fill=(230, 150, 20))
    _Save(image, "coins")


def Gem():
    image, draw, n = _Canvas()
    top, mid, bottom = n * 0.2, n * 0.4, n * 0.85
    left, right = n * 0.12, n * 0.88
    draw.polygon([(n * 0.3, top), (n * 0.7, top), (right, mid), (n * 0.5, bottom), (left, mid)], fill=(40, 170, 255))
    draw.polygon([(n * 0.3, top), (n * 0.7, top), (n * 0.62, mid), (n * 0.38, mid)], fill=(150, 225, 255))
    draw.polygon([(left, mid), (n * 0.38, mid), (n * 0.5, bottom)], fill=(30, 120, 220))
    draw.polygon([(right, mid), (n * 0.62, mid), (n * 0.5, bottom)], fill=(20, 90, 190))
    draw.polygon([(n * 0.38, mid), (n * 0.62, mid), (n * 0.5, bottom)], fill=(70, 190, 255))
    draw.line([(n * 0.3, top), (n * 0.7, top), (right, mid), (n * 0.5, bottom), (left, mid), (n * 0.3, top)],
              fill=(220, 245, 255), width=n // 60, joint="curve")
    _Save(image, "gem")


def Health():
    image, draw, n = _Canvas()
    r = n * 0.2
    for cx in (n * 0.32, n * 0.68):
        draw.ellipse((cx - r, n * 0.22, cx + r, n * 0.22 + 2 * r), fill=(240, 50, 80))
    draw.polygon([(n * 0.13, n * 0.46), (n * 0.87, n * 0.46), (n * 0.5, n * 0.86)], fill=(240, 50, 80))
    draw.rectangle((n * 0.32, n * 0.3, n * 0.68, n * 0.5), fill=(240, 50, 80))
    draw.ellipse((n * 0.24, n * 0.3, n * 0.38, n * 0.42), fill=(255, 170, 185))
    _Save(image, "health")


def Vip():
    image, draw, n = _Canvas()
    base = n * 0.74
    pts = [(n * 0.12, base), (n * 0.12, n * 0.32), (n * 0.32, n * 0.52), (n * 0.5, n * 0.22),
           (n * 0.68, n * 0.52), (n * 0.88, n * 0.32), (n * 0.88, base)]
    draw.polygon(pts, fill=(255, 196, 40), outline=(160, 100, 10), width=n // 48)
    draw.rectangle((n * 0.12, base, n * 0.88, n * 0.84), fill=(220, 150, 20), outline=(160, 100, 10), width=n // 48)
    for cx, cy in ((n * 0.12, n * 0.3), (n * 0.5, n * 0.2), (n * 0.88, n * 0.3)):
        r = n * 0.055
        draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(255, 240, 170))
    for cx in (n * 0.32, n * 0.5, n * 0.68):
        r = n * 0.04
        draw.ellipse((cx - r, n * 0.79 - r, cx + r, n * 0.79 + r), fill=(230, 50, 90))
    _Save(image, "vip")


def Ads():
    image, draw, n = _Canvas()
    draw.rounded_rectangle((n * 0.1, n * 0.22, n * 0.9, n * 0.78), radius=n * 0.1, fill=(60, 200, 170),
                           outline=(20, 110, 95), width=n // 40)
    draw.polygon([(n * 0.42, n * 0.36), (n * 0.42, n * 0.64), (n * 0.64, n * 0.5)], fill=(255, 255, 255))
    draw.line([(n * 0.16, n * 0.86), (n * 0.84, n * 0.14)], fill=(240, 50, 80), width=n // 14)
    _Save(image, "ads")


def Gift():
    image, draw, n = _Canvas()
    draw.rectangle((n * 0.16, n * 0.42, n * 0.84, n * 0.86), fill=(240, 60, 120))
    draw.rectangle((n * 0.1, n * 0.3, n * 0.9, n * 0.44), fill=(255, 90, 150))
    draw.rectangle((n * 0.44, n * 0.3, n * 0.56, n * 0.86), fill=(255, 205, 60))
    for sx in (-1, 1):
        cx = n * 0.5 + sx * n * 0.14
        draw.ellipse((cx - n * 0.12, n * 0.12, cx + n * 0.12, n * 0.32), outline=(255, 205, 60), width=n // 22)
    _Save(image, "gift")


def Stats():
    image, draw, n = _Canvas()
    for k, (height, colour) in enumerate(((0.35, (60, 200, 170)), (0.6, (255, 205, 60)), (0.5, (255, 80, 150)), (0.78, (40, 170, 255)))):
        left = n * (0.12 + k * 0.2)
        draw.rounded_rectangle((left, n * (0.88 - height), left + n * 0.15, n * 0.88), radius=n * 0.04, fill=colour)
    draw.line([(n * 0.08, n * 0.9), (n * 0.92, n * 0.9)], fill=(235, 225, 255), width=n // 40)
    _Save(image, "stats")


if __name__ == "__main__":
    for draw in (Coins, Gem, Health, Vip, Ads, Gift, Stats):
        draw()
