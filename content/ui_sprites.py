"""Draws the menu's small pictures: the lit and unlit star, the favourite heart (on and off), the
action buttons of coin- and gem-locked songs, and the coin, life and gem icons of the meter bar.

They are drawn four times larger and scaled down, for smooth edges, and saved as RGBA PNG.
Run with /usr/bin/python3 (python3-pil); writes assets/Resources/Sprites/UI/.
"""

import math
import pathlib

from PIL import Image, ImageDraw

OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "Resources" / "Sprites" / "UI"
K = 4  # drawing scale


def _Canvas(w, h):
    image = Image.new("RGBA", (w * K, h * K), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def _Save(image, name, w, h):
    OUT.mkdir(parents=True, exist_ok=True)
    image.resize((w, h), Image.LANCZOS).save(OUT / (name + ".png"), optimize=True)


def _StarPoints(cx, cy, outer, inner, turn=-math.pi / 2):
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = turn + math.pi * i / 5
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def Star(name, body, rim, shine):
    s = 128
    image, d = _Canvas(s, s)
    c = s * K / 2
    d.polygon(_StarPoints(c, c + 4 * K, 62 * K, 27 * K), fill=rim)
    d.polygon(_StarPoints(c, c + 4 * K, 52 * K, 22 * K), fill=body)
    if shine:
        d.polygon(_StarPoints(c - 6 * K, c - 4 * K, 20 * K, 9 * K), fill=shine)
    _Save(image, name, s, s)


def _HeartPoints(cx, cy, size):
    pts = []
    for i in range(200):
        t = math.pi * 2 * i / 200
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * size, cy - y * size))
    return pts


def Heart(name, body, rim):
    s = 128
    image, d = _Canvas(s, s)
    c = s * K / 2
    d.polygon(_HeartPoints(c, c + 2 * K, 3.7 * K), fill=rim)
    if body:
        d.polygon(_HeartPoints(c, c + 2 * K, 3.0 * K), fill=body)
        d.ellipse((c - 34 * K, c - 30 * K, c - 18 * K, c - 14 * K), fill=(255, 255, 255, 110))
    else:
        d.polygon(_HeartPoints(c, c + 2 * K, 2.8 * K), fill=(0, 0, 0, 0))
    _Save(image, name, s, s)


def Pill(name, top, bottom, rim):
    w, h = 360, 120
    image, d = _Canvas(w, h)
    r = h * K / 2
    d.rounded_rectangle((0, 0, w * K - 1, h * K - 1), radius=r, fill=rim)
    inset = 6 * K
    body = Image.new("RGBA", (w * K, h * K))
    bd = ImageDraw.Draw(body)
    for y in range(h * K):
        t = y / (h * K)
        col = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
        bd.line((0, y, w * K, y), fill=col)
    mask = Image.new("L", (w * K, h * K), 0)
    ImageDraw.Draw(mask).rounded_rectangle((inset, inset, w * K - inset, h * K - inset), radius=r - inset, fill=255)
    image.paste(body, (0, 0), mask)
    gloss = Image.new("L", (w * K, h * K), 0)
    ImageDraw.Draw(gloss).rounded_rectangle((inset * 3, inset * 2, w * K - inset * 3, h * K * 0.45), radius=r * 0.5, fill=70)
    image.paste(Image.new("RGBA", (w * K, h * K), (255, 255, 255, 255)), (0, 0), gloss)
    _Save(image, name, w, h)


def Coin(name):
    s = 128
    image, d = _Canvas(s, s)
    n = s * K
    d.ellipse((2 * K, 2 * K, n - 2 * K, n - 2 * K), fill=(196, 120, 10, 255))
    d.ellipse((10 * K, 8 * K, n - 10 * K, n - 12 * K), fill=(255, 200, 50, 255))
    d.ellipse((26 * K, 24 * K, n - 26 * K, n - 28 * K), outline=(220, 150, 20, 255), width=5 * K)
    d.polygon(_StarPoints(n / 2, n / 2 - 2 * K, 22 * K, 10 * K), fill=(230, 160, 25, 255))
    _Save(image, name, s, s)


def Gem(name):
    s = 128
    image, d = _Canvas(s, s)
    n = s * K
    top, mid, bot = 18 * K, 48 * K, n - 10 * K
    left, right = 8 * K, n - 8 * K
    d.polygon([(30 * K, top), (n - 30 * K, top), (right, mid), (n / 2, bot), (left, mid)], fill=(40, 170, 255, 255))
    d.polygon([(30 * K, top), (n - 30 * K, top), (n - 42 * K, mid), (42 * K, mid)], fill=(150, 225, 255, 255))
    d.polygon([(42 * K, mid), (n - 42 * K, mid), (n / 2, bot)], fill=(70, 195, 255, 255))
    d.polygon([(left, mid), (42 * K, mid), (n / 2, bot)], fill=(20, 120, 220, 255))
    _Save(image, name, s, s)


def Life(name):
    s = 128
    image, d = _Canvas(s, s)
    c = s * K / 2
    d.polygon(_HeartPoints(c, c + 2 * K, 3.7 * K), fill=(150, 10, 40, 255))
    d.polygon(_HeartPoints(c, c + 2 * K, 3.1 * K), fill=(240, 50, 80, 255))
    d.ellipse((c - 36 * K, c - 30 * K, c - 16 * K, c - 12 * K), fill=(255, 255, 255, 120))
    _Save(image, name, s, s)


if __name__ == "__main__":
    Star("star_on", (255, 205, 50, 255), (200, 120, 10, 255), (255, 240, 170, 255))
    Star("star_off", (70, 60, 110, 255), (45, 38, 80, 255), None)
    Heart("fav_on", (255, 70, 130, 255), (170, 20, 70, 255))
    Heart("fav_off", None, (200, 190, 230, 200))
    Pill("button_orange", (255, 180, 60), (235, 110, 20), (150, 60, 10, 255))
    Pill("button_diamond", (110, 210, 255), (40, 120, 230), (20, 60, 150, 255))
    Pill("button_white", (255, 255, 255), (226, 220, 240), (180, 170, 205, 255))
    Coin("coin")
    Gem("gem")
    Life("life")
