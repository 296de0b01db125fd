"""Draws the game scene's pictures: the note tile with its glow and engraved star, the white star
mark laid over it, the hit target's frame, the hold bar and its arrow, the pause, close and
share icons, and the stage behind the lanes. The note, bar and arrow are drawn in white and greys so that the lane's colour
tints them; dark strokes stay dark under any tint.

They are drawn four times larger and scaled down, for smooth edges, and saved as RGBA PNG.
Run with /usr/bin/python3 (python3-pil); writes assets/Resources/Sprites/Game/.
"""

import pathlib

from PIL import Image, ImageDraw, ImageFilter

from sprite_kit import K, Canvas as _Canvas, Saver, StarPoints as _Star

OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "Resources" / "Sprites" / "Game"
_Save = Saver(OUT)


def _Glow(size, box, radius, blur, alpha):
    """A soft halo the shape of a rounded box, on its own layer."""
    layer = Image.new("RGBA", size, (255, 255, 255, 0))
    ImageDraw.Draw(layer).rounded_rectangle(box, radius, fill=(255, 255, 255, alpha))
    return layer.filter(ImageFilter.GaussianBlur(blur))


def NoteTile():
    # 300 x 110: the tile's body is 264 x 80, the rest is its glow.
    w, h = 300, 110
    image = _Glow((w * K, h * K), [18 * K, 15 * K, 282 * K, 95 * K], 26 * K, 9 * K, 150)
    draw = ImageDraw.Draw(image)
    body = [18 * K, 15 * K, 282 * K, 95 * K]
    draw.rounded_rectangle(body, 26 * K, fill=(215, 215, 215, 255))
    # a lighter top half, like light falling on a glass key
    draw.rounded_rectangle([24 * K, 19 * K, 276 * K, 56 * K], 20 * K, fill=(255, 255, 255, 255))
    draw.rounded_rectangle(body, 26 * K, outline=(255, 255, 255, 255), width=3 * K)
    # the engraved ring the star mark sits in
    cx, cy = w * K / 2, h * K / 2
    r = 30 * K
    draw.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(60, 60, 70, 255))
    draw.polygon(_Star(cx, cy, 24 * K, 10 * K), fill=(150, 150, 160, 255))
    _Save(image, "note_tile", w, h)


def StarMark():
    w = h = 64
    image = _Glow((w * K, h * K), [16 * K, 16 * K, 48 * K, 48 * K], 16 * K, 6 * K, 170)
    draw = ImageDraw.Draw(image)
    draw.polygon(_Star(w * K / 2, h * K / 2 + K, 26 * K, 11 * K), fill=(255, 255, 255, 255))
    _Save(image, "star_mark", w, h)


def Target():
    # The hit target: an open frame with bright corners, unlike the solid note tile.
    w, h = 300, 110
    image, draw = _Canvas(w, h)
    box = [14 * K, 14 * K, 286 * K, 96 * K]
    draw.rounded_rectangle(box, 28 * K, fill=(255, 255, 255, 40))
    draw.rounded_rectangle(box, 28 * K, outline=(255, 255, 255, 150), width=4 * K)
    for x0, x1 in ((14, 70), (230, 286)):
        for y in (14, 96):
            draw.line([x0 * K + 20 * K * (x0 == 14), y * K, x1 * K - 20 * K * (x1 == 286), y * K],
                      fill=(255, 255, 255, 255), width=7 * K)
    _Save(image, "target", w, h)


def HoldBar():
    # Tall and narrow; the game stretches it along the hold. A bright core in a soft rail.
    w, h = 64, 256
    image, draw = _Canvas(w, h)
    draw.rounded_rectangle([6 * K, 0, 58 * K, h * K], 24 * K, fill=(200, 200, 200, 170))
    draw.rounded_rectangle([22 * K, 0, 42 * K, h * K], 10 * K, fill=(255, 255, 255, 255))
    for y in range(16, h, 32):
        draw.ellipse([28 * K, (y - 4) * K, 36 * K, (y + 4) * K], fill=(120, 120, 130, 255))
    _Save(image, "hold_bar", w, h)


def HoldArrow():
    w, h = 96, 56
    image, draw = _Canvas(w, h)
    pts = [(8 * K, 48 * K), (48 * K, 10 * K), (88 * K, 48 * K)]
    draw.line(pts, fill=(60, 60, 70, 255), width=18 * K, joint="curve")
    draw.line(pts, fill=(255, 255, 255, 255), width=11 * K, joint="curve")
    _Save(image, "hold_arrow", w, h)


def Pause():
    w = h = 96
    image, draw = _Canvas(w, h)
    for x in (26, 56):
        draw.rounded_rectangle([x * K, 20 * K, (x + 14) * K, 76 * K], 7 * K, fill=(255, 255, 255, 255))
    _Save(image, "pause", w, h)


def Close():
    w = h = 96
    image, draw = _Canvas(w, h)
    for a, b in (((26, 26), (70, 70)), ((70, 26), (26, 70))):
        draw.line([a[0] * K, a[1] * K, b[0] * K, b[1] * K], fill=(255, 255, 255, 255), width=13 * K)
        for x, y in (a, b):
            draw.ellipse([(x - 6.5) * K, (y - 6.5) * K, (x + 6.5) * K, (y + 6.5) * K],
                         fill=(255, 255, 255, 255))
    _Save(image, "close", w, h)


def Share():
    w = h = 96
    image, draw = _Canvas(w, h)
    nodes = [(68, 24), (28, 48), (68, 72)]
    draw.line([nodes[0][0] * K, nodes[0][1] * K, nodes[1][0] * K, nodes[1][1] * K,
               nodes[2][0] * K, nodes[2][1] * K], fill=(255, 255, 255, 255), width=7 * K)
    for x, y in nodes:
        draw.ellipse([(x - 13) * K, (y - 13) * K, (x + 13) * K, (y + 13) * K],
                     fill=(255, 255, 255, 255))
    _Save(image, "share", w, h)


def Stage():
    """The stage behind the lanes, opaque and dark enough that no part of it glows: a night sky
    deepening to violet at the hit line, a few stars, the silhouette of a city of domes and
    minarets on the horizon under a low moon's haze, and a floor of lines running to the
    horizon below the hit line. Drawn at half the canvas (540 x 960) and stretched over it."""
    import random

    w, h = 540, 960
    image = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(image)
    top, horizon, bottom = (8, 6, 24), (46, 14, 58), (14, 6, 26)
    hy = 650  # the horizon, a little above the hit line (at 680 in this picture)
    for y in range(h):
        if y < hy:
            t = (y / hy) ** 1.6
            c = [int(top[i] + (horizon[i] - top[i]) * t) for i in range(3)]
        else:
            t = min(1.0, (y - hy) / (h - hy))
            c = [int(horizon[i] + (bottom[i] - horizon[i]) * t) for i in range(3)]
        d.line([(0, y), (w, y)], fill=tuple(c))
    # the moon's haze over the city, soft and dim
    haze = Image.new("RGB", (w, h), (0, 0, 0))
    ImageDraw.Draw(haze).ellipse([150, 470, 390, 710], fill=(70, 26, 80))
    haze = haze.filter(ImageFilter.GaussianBlur(60))
    image = _Add(image, haze)
    d = ImageDraw.Draw(image)
    draws = random.Random(19)
    for _ in range(70):
        x, y = draws.uniform(0, w), draws.uniform(0, hy - 120)
        r = draws.choice([0.6, 0.8, 1.0, 1.3])
        v = draws.randint(70, 130)
        d.ellipse([x - r, y - r, x + r, y + r], fill=(v, v - 10, v + 20))
    # the city: domes, minarets and flat roofs, one shade lighter than the sky behind them
    city = (30, 10, 42)
    x = -10
    while x < w + 10:
        kind = draws.choice(["roof", "roof", "dome", "minaret"])
        if kind == "roof":
            bw, bh = draws.randint(28, 60), draws.randint(24, 60)
            d.rectangle([x, hy - bh, x + bw, hy], fill=city)
            x += bw
        elif kind == "dome":
            bw, bh = draws.randint(50, 80), draws.randint(30, 50)
            d.rectangle([x, hy - bh, x + bw, hy], fill=city)
            r = bw * 0.42
            cx = x + bw / 2
            d.pieslice([cx - r, hy - bh - r, cx + r, hy - bh + r], 180, 360, fill=city)
            d.line([(cx, hy - bh - r - 12), (cx, hy - bh - r)], fill=city, width=2)
            d.ellipse([cx - 3, hy - bh - r - 17, cx + 3, hy - bh - r - 11], fill=city)
            x += bw
        else:
            bw, bh = 14, draws.randint(90, 140)
            d.rectangle([x, hy - bh, x + bw, hy], fill=city)
            d.rectangle([x - 3, hy - bh + 18, x + bw + 3, hy - bh + 24], fill=city)
            d.polygon([(x, hy - bh), (x + bw / 2, hy - bh - 20), (x + bw, hy - bh)], fill=city)
            x += bw + draws.randint(6, 20)
    # lit windows, few and faint
    for _ in range(26):
        wx, wy = draws.uniform(0, w), draws.uniform(hy - 40, hy - 8)
        d.rectangle([wx, wy, wx + 2, wy + 3], fill=(90, 50, 70))
    # the floor: lines running to a vanishing point on the horizon, and crossing lines closing in
    vx = w / 2
    for k in range(-9, 10):
        d.line([(vx, hy), (vx + k * 120, h)], fill=(40, 14, 56), width=1)
    y, step = hy + 6, 6.0
    while y < h:
        d.line([(0, y), (w, y)], fill=(36, 12, 52), width=1)
        step *= 1.35
        y += step
    d.line([(0, hy), (w, hy)], fill=(66, 22, 80), width=1)
    OUT.mkdir(parents=True, exist_ok=True)
    image.save(OUT / "stage.png", optimize=True)


def Fade():
    """A white strip fading from opaque at the top to clear at the bottom, tinted by the scene:
    what falls out from under the counters' band comes out of a soft shadow, not from behind a
    hard edge."""
    w, h = 8, 128
    image = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(image)
    for y in range(h):
        t = y / (h - 1)
        d.line([(0, y), (w, y)], fill=(255, 255, 255, int(255 * (1 - t) ** 1.8)))
    OUT.mkdir(parents=True, exist_ok=True)
    image.save(OUT / "fade.png", optimize=True)


def _Add(a, b):
    from PIL import ImageChops

    return ImageChops.add(a, b)


def DrawAll():
    NoteTile()
    StarMark()
    Target()
    HoldBar()
    HoldArrow()
    Pause()
    Close()
    Share()
    Stage()
    Fade()


if __name__ == "__main__":
    DrawAll()
