"""Draws the menu's small pictures: the lit and unlit star, the favourite heart (on and off), the
action buttons of coin- and gem-locked songs, the coin, life, gem and ad-free icons of the meter
bar, and the sparkle that crowns the end screen's stars.

They are drawn four times larger and scaled down, for smooth edges, and saved as RGBA PNG.
Run with /usr/bin/python3 (python3-pil); writes assets/Resources/Sprites/UI/.
"""

import math
import pathlib

from PIL import Image, ImageDraw

from sprite_kit import K, Canvas as _Canvas, Saver, StarPoints as _StarPoints

OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "Resources" / "Sprites" / "UI"
_Save = Saver(OUT)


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


def _Radial(size, inner, outer, centre=(0.5, 0.5)):
    """A disc-sized layer shading from `inner` at the centre to `outer` at the edge."""
    w, h = size
    layer = Image.new("RGBA", size)
    d = ImageDraw.Draw(layer)
    cx, cy = w * centre[0], h * centre[1]
    steps = 48
    for i in range(steps, 0, -1):
        t = i / steps
        col = tuple(int(inner[k] + (outer[k] - inner[k]) * t) for k in range(4))
        r = max(w, h) * 0.75 * t
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=col)
    return layer


def Coin(name):
    # A thick gold coin: a dark edge, a bevelled rim, a shaded face with a raised star, and a
    # glint on the upper left.
    s = 128
    n = s * K
    image, d = _Canvas(s, s)
    d.ellipse((4 * K, 6 * K, n - 4 * K, n - 2 * K), fill=(150, 80, 5, 255))  # the coin's edge
    d.ellipse((4 * K, 2 * K, n - 4 * K, n - 8 * K), fill=(235, 150, 20, 255))  # the rim
    face = (14 * K, 12 * K, n - 14 * K, n - 18 * K)
    mask = Image.new("L", (n, n), 0)
    ImageDraw.Draw(mask).ellipse(face, fill=255)
    image.paste(_Radial((n, n), (255, 236, 130, 255), (242, 166, 30, 255), (0.42, 0.38)), (0, 0), mask)
    d = ImageDraw.Draw(image)
    d.ellipse(face, outline=(200, 120, 10, 255), width=3 * K)
    d.ellipse((24 * K, 22 * K, n - 24 * K, n - 28 * K), outline=(255, 228, 130, 255), width=2 * K)
    cx, cy = n / 2, n / 2 - 3 * K
    d.polygon(_StarPoints(cx + 2 * K, cy + 3 * K, 26 * K, 11 * K), fill=(190, 110, 10, 255))
    d.polygon(_StarPoints(cx, cy, 26 * K, 11 * K), fill=(255, 214, 80, 255))
    d.polygon(_StarPoints(cx - 2 * K, cy - 2 * K, 12 * K, 5 * K), fill=(255, 246, 200, 255))
    d.ellipse((28 * K, 22 * K, 44 * K, 33 * K), fill=(255, 250, 225, 255))
    _Save(image, name, s, s)


def Gem(name):
    # A cut diamond: a crown of three facets over a pavilion of four, each facet its own shade of
    # blue, a light rim and a four-point glint.
    s = 128
    image, d = _Canvas(s, s)
    n = s * K
    top, mid, bot = 20 * K, 50 * K, n - 8 * K
    left, right = 8 * K, n - 8 * K
    tl, tr = 34 * K, n - 34 * K
    a, b = 48 * K, n - 48 * K
    d.polygon([(tl, top), (tr, top), (right, mid), (n / 2, bot), (left, mid)], fill=(15, 80, 190, 255))
    d.polygon([(tl, top), (a, mid), (left, mid)], fill=(120, 215, 255, 255))
    d.polygon([(tl, top), (tr, top), (b, mid), (a, mid)], fill=(190, 240, 255, 255))
    d.polygon([(tr, top), (right, mid), (b, mid)], fill=(90, 190, 255, 255))
    d.polygon([(left, mid), (a, mid), (n / 2, bot)], fill=(30, 130, 235, 255))
    d.polygon([(a, mid), (n / 2, mid), (n / 2, bot)], fill=(60, 170, 255, 255))
    d.polygon([(n / 2, mid), (b, mid), (n / 2, bot)], fill=(40, 150, 245, 255))
    d.polygon([(b, mid), (right, mid), (n / 2, bot)], fill=(20, 100, 210, 255))
    d.line([(tl, top), (tr, top), (right, mid), (n / 2, bot), (left, mid), (tl, top)],
           fill=(220, 248, 255, 255), width=3 * K, joint="curve")
    _Glint(d, 40 * K, 30 * K, 14 * K)
    _Save(image, name, s, s)


def _Glint(d, cx, cy, r):
    d.polygon([(cx, cy - r), (cx + r * 0.22, cy - r * 0.22), (cx + r, cy), (cx + r * 0.22, cy + r * 0.22),
               (cx, cy + r), (cx - r * 0.22, cy + r * 0.22), (cx - r, cy), (cx - r * 0.22, cy - r * 0.22)],
              fill=(255, 255, 255, 240))


def Life(name):
    # A glossy heart: a dark outline, a body lit from the upper left, a curved shine and a glint.
    s = 128
    image, d = _Canvas(s, s)
    n = s * K
    c = n / 2
    d.polygon(_HeartPoints(c, c + 4 * K, 3.75 * K), fill=(120, 5, 35, 255))
    mask = Image.new("L", (n, n), 0)
    ImageDraw.Draw(mask).polygon(_HeartPoints(c, c + 2 * K, 3.25 * K), fill=255)
    image.paste(_Radial((n, n), (255, 120, 140, 255), (215, 25, 65, 255), (0.36, 0.34)), (0, 0), mask)
    d = ImageDraw.Draw(image)
    d.arc((c - 44 * K, c - 40 * K, c - 6 * K, c + 4 * K), 190, 260, fill=(255, 210, 220, 255), width=6 * K)
    _Glint(d, c + 26 * K, c - 22 * K, 9 * K)
    _Save(image, name, s, s)


def AdFree(name):
    # A screen with a play mark, struck through: games without advertisements.
    s = 128
    image, d = _Canvas(s, s)
    n = s * K
    d.rounded_rectangle((10 * K, 22 * K, n - 10 * K, n - 30 * K), 16 * K, fill=(30, 150, 90, 255))
    d.rounded_rectangle((10 * K, 18 * K, n - 10 * K, n - 34 * K), 16 * K, fill=(90, 230, 150, 255))
    d.rounded_rectangle((20 * K, 28 * K, n - 20 * K, n - 44 * K), 10 * K, fill=(20, 60, 50, 255))
    cx, cy = n / 2 + 3 * K, (28 * K + n - 44 * K) / 2
    d.polygon([(cx - 12 * K, cy - 16 * K), (cx + 16 * K, cy), (cx - 12 * K, cy + 16 * K)], fill=(200, 255, 220, 255))
    d.rounded_rectangle((40 * K, n - 28 * K, n - 40 * K, n - 20 * K), 4 * K, fill=(90, 230, 150, 255))
    # the stroke: a white edge under a red bar, corner to corner
    d.line([(18 * K, n - 26 * K), (n - 18 * K, 14 * K)], fill=(255, 255, 255, 255), width=16 * K)
    d.line([(18 * K, n - 26 * K), (n - 18 * K, 14 * K)], fill=(235, 40, 70, 255), width=9 * K)
    _Save(image, name, s, s)


def Sparkle(name):
    # A four-point sparkle with a soft halo, white so a colour can tint it.
    from PIL import ImageFilter

    s = 64
    n = s * K
    halo = Image.new("RGBA", (n, n), (255, 255, 255, 0))
    ImageDraw.Draw(halo).ellipse((n * 0.3, n * 0.3, n * 0.7, n * 0.7), fill=(255, 255, 255, 150))
    image = halo.filter(ImageFilter.GaussianBlur(5 * K))
    d = ImageDraw.Draw(image)
    c, r, w = n / 2, n * 0.48, n * 0.09
    d.polygon([(c, c - r), (c + w, c - w), (c + r, c), (c + w, c + w), (c, c + r), (c - w, c + w), (c - r, c),
               (c - w, c - w)], fill=(255, 255, 255, 255))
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
    AdFree("ad_free")
    Sparkle("sparkle")
