"""Draws the song covers and artist portraits: geometric art after Cairene wooden screens and tiles,
coloured by the song's mood, so each picture is ours and small (256 x 256, a palette PNG).

Everything is seeded by the slug, so a run again draws the same pictures.
"""

import math
import random
import zlib

from PIL import Image, ImageDraw

SIZE = 256
SCALE = 2  # drawn larger and scaled down, for smooth edges

MOOD_COLOURS = {  # background, pattern, accent, light
    "Happy": ((242, 168, 38), (214, 92, 36), (36, 94, 140), (255, 236, 190)),
    "Sad": ((34, 52, 92), (62, 92, 150), (170, 190, 220), (220, 230, 245)),
    "Treason": ((60, 14, 24), (130, 26, 40), (220, 170, 60), (240, 210, 160)),
    "Hero": ((20, 70, 60), (30, 130, 100), (240, 196, 60), (230, 245, 220)),
    "Love": ((150, 30, 80), (210, 70, 110), (250, 200, 120), (255, 225, 235)),
    "Play": ((70, 30, 130), (120, 60, 190), (60, 220, 200), (235, 225, 255)),
}


def _Rng(key):
    return random.Random(zlib.crc32(key.encode()))


def _Star(draw, cx, cy, radius, points, fill, outline=None, width=1, turn=0.0):
    """A star polygon of `points` tips: the outline of two (or more) overlapping squares."""
    inner = radius * math.cos(math.pi * 2 / points) / math.cos(math.pi / points)
    corners = []
    for i in range(points * 2):
        r = radius if i % 2 == 0 else inner
        a = turn + math.pi * i / points
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    draw.polygon(corners, fill=fill, outline=outline, width=width)


def _Finish(image, path):
    path.parent.mkdir(parents=True, exist_ok=True)
    small = image.resize((SIZE, SIZE), Image.LANCZOS)
    small.quantize(colors=64, method=Image.MEDIANCUT).save(path, optimize=True)


def _Rosette(draw, n, rng, background, pattern, accent, light):
    """A lattice of small stars, like a mashrabiya screen, round a ringed rosette."""
    cells = rng.choice((4, 5, 6))
    cell = n / cells
    tips = rng.choice((6, 8, 8, 10))
    for row in range(cells + 1):
        for col in range(cells + 1):
            x = col * cell + (cell / 2 if row % 2 else 0)
            _Star(draw, x, row * cell, cell * 0.42, tips, pattern, turn=math.pi / tips)
    centre = n / 2
    big = n * rng.uniform(0.30, 0.36)
    draw.ellipse([centre - big * 1.18, centre - big * 1.18, centre + big * 1.18,
                  centre + big * 1.18], fill=background, outline=accent, width=6 * SCALE)
    points = rng.choice((8, 10, 12))
    _Star(draw, centre, centre, big, points, accent, turn=rng.random())
    _Star(draw, centre, centre, big * 0.62, points, light, turn=math.pi / points)
    draw.ellipse([centre - big * 0.25, centre - big * 0.25, centre + big * 0.25,
                  centre + big * 0.25], fill=pattern)


def _Arcade(draw, n, rng, background, pattern, accent, light):
    """A row of pointed arches, like a mosque's arcade, with a lantern hanging in the middle one."""
    arches = rng.choice((3, 4, 5))
    width = n / arches
    base = n * rng.uniform(0.80, 0.88)
    top = n * rng.uniform(0.22, 0.32)
    draw.rectangle([0, base, n, n], fill=pattern)
    for i in range(arches):
        x0, x1 = i * width + width * 0.12, (i + 1) * width - width * 0.12
        mid = (x0 + x1) / 2
        shoulder = top + (x1 - x0) * 0.45
        draw.rectangle([x0, shoulder, x1, base], fill=accent)
        draw.polygon([(x0, shoulder), (mid, top), (x1, shoulder)], fill=accent)
        inset = (x1 - x0) * 0.14
        draw.rectangle([x0 + inset, shoulder + inset, x1 - inset, base], fill=background)
        draw.polygon([(x0 + inset, shoulder + inset), (mid, top + inset * 1.6),
                      (x1 - inset, shoulder + inset)], fill=background)
    lx = n / 2 if arches % 2 else width * (arches // 2)
    ly = n * 0.55
    draw.line([lx, top + n * 0.05, lx, ly - n * 0.06], fill=light, width=2 * SCALE)
    draw.polygon([(lx, ly - n * 0.07), (lx + n * 0.045, ly), (lx, ly + n * 0.08),
                  (lx - n * 0.045, ly)], fill=light)
    _Star(draw, n * rng.uniform(0.15, 0.85), n * 0.1, n * 0.035, 8, light)


def _Sun(draw, n, rng, background, pattern, accent, light):
    """Rays from a low sun over the dunes or the sea."""
    cx, cy = n * rng.uniform(0.3, 0.7), n * rng.uniform(0.55, 0.65)
    rays = rng.choice((12, 16, 20))
    for i in range(rays):
        if i % 2:
            continue
        a0, a1 = 2 * math.pi * i / rays, 2 * math.pi * (i + 1) / rays
        far = n * 1.5
        draw.polygon([(cx, cy), (cx + far * math.cos(a0), cy + far * math.sin(a0)),
                      (cx + far * math.cos(a1), cy + far * math.sin(a1))], fill=pattern)
    r = n * rng.uniform(0.16, 0.22)
    draw.ellipse([cx - r * 1.35, cy - r * 1.35, cx + r * 1.35, cy + r * 1.35], fill=light)
    draw.ellipse([cx - r, cy - r, cx + r, cy + r], fill=accent)
    for k in range(3):
        y = n * (0.70 + 0.10 * k)
        points = [(0, n)]
        for step in range(9):
            x = n * step / 8
            points.append((x, y + math.sin(step * 1.3 + k + rng.random()) * n * 0.03))
        points.append((n, n))
        draw.polygon(points, fill=(background, pattern, accent)[k])


def _Tiles(draw, n, rng, background, pattern, accent, light):
    """Diagonal tiles, as on a courtyard floor, under a crescent and its star."""
    step = n / rng.choice((5, 6, 7))
    k = 0
    y = -step
    while y < n + step:
        x = -step
        while x < n + step:
            colour = pattern if (k + int(x / step)) % 2 else background
            draw.polygon([(x, y - step / 2), (x + step / 2, y), (x, y + step / 2),
                          (x - step / 2, y)], fill=colour)
            x += step
        y += step / 2
        k += 1
    cx, cy, r = n * 0.5, n * 0.48, n * rng.uniform(0.24, 0.3)
    draw.ellipse([cx - r * 1.25, cy - r * 1.25, cx + r * 1.25, cy + r * 1.25], fill=background,
                 outline=light, width=5 * SCALE)
    draw.ellipse([cx - r, cy - r, cx + r, cy + r], fill=accent)
    off = r * 0.42
    draw.ellipse([cx - r + off, cy - r - off * 0.3, cx + r + off, cy + r - off * 0.3],
                 fill=background)
    _Star(draw, cx + r * 0.55, cy - r * 0.05, r * 0.3, 5, light, turn=-math.pi / 2)


_COMPOSITIONS = (_Rosette, _Arcade, _Sun, _Tiles)


def DrawCover(path, slug, mood):
    """A song's cover: one of four compositions, chosen and varied by the slug, in the mood's
    colours, so that songs of one mood still look different."""
    background, pattern, accent, light = MOOD_COLOURS[mood]
    rng = _Rng("cover:" + slug)
    n = SIZE * SCALE
    image = Image.new("RGB", (n, n), background)
    draw = ImageDraw.Draw(image)
    compose = _COMPOSITIONS[zlib.crc32(("layout:" + slug).encode()) % len(_COMPOSITIONS)]
    compose(draw, n, rng, background, pattern, accent, light)
    # a border of dots, one per beat of a bar
    centre = n / 2
    for i in range(32):
        a = 2 * math.pi * i / 32
        r = n * 0.47
        d = (5 if i % 4 == 0 else 3) * SCALE
        x, y = centre + r * math.cos(a), centre + r * math.sin(a)
        draw.ellipse([x - d, y - d, x + d, y + d], fill=light)
    _Finish(image, path)


def DrawArtist(path, slug, variant):
    """A portrait in shapes: head and shoulders before an arch of the old city."""
    rng = _Rng(f"artist:{slug}:{variant}")
    palette = ARTIST_COLOURS[zlib.crc32(f"{slug}:{variant}".encode()) % len(ARTIST_COLOURS)]
    background, accent, light = palette
    n = SIZE * SCALE
    image = Image.new("RGB", (n, n), background)
    draw = ImageDraw.Draw(image)

    if variant % 2 == 0:
        # rays behind the figure
        for i in range(0, 24, 2):
            a0, a1 = 2 * math.pi * i / 24, 2 * math.pi * (i + 1) / 24
            draw.polygon([(n / 2, n * 0.45), (n / 2 + n * math.cos(a0), n * 0.45 + n * math.sin(a0)),
                          (n / 2 + n * math.cos(a1), n * 0.45 + n * math.sin(a1))], fill=accent)
    else:
        # a horseshoe arch
        draw.ellipse([n * 0.15, n * 0.08, n * 0.85, n * 0.78], fill=accent)
        draw.rectangle([n * 0.15, n * 0.43, n * 0.85, n], fill=accent)
        draw.ellipse([n * 0.22, n * 0.15, n * 0.78, n * 0.71], fill=background)
        draw.rectangle([n * 0.22, n * 0.43, n * 0.78, n], fill=background)

    # a frame of small stars, behind the figure
    for i in range(12):
        a = 2 * math.pi * i / 12
        _Star(draw, n / 2 + n * 0.46 * math.cos(a), n / 2 + n * 0.46 * math.sin(a), 9 * SCALE, 8,
              light)

    # the person stays the same in every picture of an artist; the clothes and the place change
    person = _Rng("person:" + slug)
    skin = person.choice(((196, 140, 100), (160, 110, 80), (120, 80, 60), (215, 170, 130)))
    style = person.randrange(3)
    cloth = rng.choice(((20, 20, 40), (200, 60, 60), (40, 110, 170), (240, 240, 230)))
    # shoulders, neck, head
    draw.ellipse([n * 0.18, n * 0.66, n * 0.82, n * 1.25], fill=cloth)
    draw.rectangle([n * 0.44, n * 0.55, n * 0.56, n * 0.70], fill=skin)
    draw.ellipse([n * 0.33, n * 0.25, n * 0.67, n * 0.62], fill=skin)
    hair = (30, 22, 18)
    if style == 0:  # short hair
        draw.chord([n * 0.32, n * 0.22, n * 0.68, n * 0.52], 180, 360, fill=hair)
    elif style == 1:  # long hair falling to the shoulders
        draw.chord([n * 0.30, n * 0.21, n * 0.70, n * 0.60], 160, 380, fill=hair)
        draw.rectangle([n * 0.30, n * 0.38, n * 0.36, n * 0.68], fill=hair)
        draw.rectangle([n * 0.64, n * 0.38, n * 0.70, n * 0.68], fill=hair)
    else:  # a scarf
        draw.chord([n * 0.29, n * 0.20, n * 0.71, n * 0.58], 170, 370, fill=cloth)
    # eyes and a smile
    for x in (0.43, 0.57):
        draw.ellipse([n * x - 7 * SCALE, n * 0.42 - 5 * SCALE, n * x + 7 * SCALE,
                      n * 0.42 + 5 * SCALE], fill=(25, 20, 20))
    draw.arc([n * 0.43, n * 0.44, n * 0.57, n * 0.54], 20, 160, fill=(110, 40, 40), width=4 * SCALE)
    _Finish(image, path)


LANE_COLOURS = ((255, 64, 160), (40, 200, 255), (255, 200, 40), (80, 230, 120))  # the game's lanes
ARABIC_FONT = "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Bold.ttf"


def _Font(size):
    from PIL import ImageFont
    return ImageFont.truetype(ARABIC_FONT, size, layout_engine=ImageFont.Layout.RAQM)


def _Centred(draw, text, font, cx, cy, **options):
    """Draws `text` centred on (cx, cy); Arabic is shaped right to left (raqm)."""
    arabic = any("\u0600" <= ch <= "\u06ff" for ch in text)
    layout = {"direction": "rtl", "language": "ar"} if arabic else {}
    left, top, right, bottom = draw.textbbox((0, 0), text, font=font, **layout)
    draw.text((cx - (left + right) / 2, cy - (top + bottom) / 2), text, font=font, **layout,
              **options)


def _Gradient(size, top, bottom):
    """A vertical gradient picture of `size`, `top` colour above, `bottom` below."""
    w, h = size
    column = Image.new("RGB", (1, h))
    for y in range(h):
        t = y / max(1, h - 1)
        column.putpixel((0, y), tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    return column.resize((w, h))


def DrawLogo(path, gold=False):
    """The game's logo: a star of the old city holding the four lanes, the Arabic name under it.
    The gold-status logo is the same in gold, crowned, with a ribbon that reads "دهبي"."""
    w, h = 900 * SCALE, 700 * SCALE
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    ink = (28, 14, 52, 255)
    star = (255, 205, 60) if gold else (255, 64, 160)
    rim = (255, 246, 210) if gold else (255, 205, 60)
    cx, cy, r = w / 2, 250 * SCALE, 160 * SCALE

    # a soft halo, then the eight-pointed star, ringed, with a dark well for the lanes
    halo = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(halo).ellipse([cx - r * 1.25, cy - r * 1.25, cx + r * 1.25, cy + r * 1.25],
                                 fill=star + (90,))
    from PIL import ImageFilter
    image.alpha_composite(halo.filter(ImageFilter.GaussianBlur(28 * SCALE)))
    _Star(draw, cx, cy, r, 8, rim, turn=math.pi / 8)
    _Star(draw, cx, cy, r * 0.9, 8, star, turn=math.pi / 8)
    well = r * 0.62
    draw.ellipse([cx - well, cy - well, cx + well, cy + well], fill=ink, outline=rim,
                 width=5 * SCALE)
    # four lanes falling to a hit line, a note in each at its own height
    lane = well * 0.34
    for k, colour in enumerate(LANE_COLOURS):
        x = cx + (k - 1.5) * lane
        dim = tuple(round(c * 0.3 + i * 0.7) for c, i in zip(colour, ink))
        draw.rounded_rectangle([x - lane * 0.36, cy - well * 0.72, x + lane * 0.36,
                                cy + well * 0.55], radius=lane * 0.3, fill=dim)
        y = cy - well * 0.5 + (0.18, 0.62, 0.02, 0.4)[k] * well
        draw.rounded_rectangle([x - lane * 0.4, y - lane * 0.26, x + lane * 0.4, y + lane * 0.26],
                               radius=lane * 0.14, fill=colour)
    draw.rounded_rectangle([cx - well * 0.78, cy + well * 0.46, cx + well * 0.78,
                            cy + well * 0.56], radius=4 * SCALE, fill=(255, 255, 255))
    if gold:
        # a crown on the star's top point
        base, top = cy - r * 0.9, cy - r * 1.32
        for k in (-1, 0, 1):
            x = cx + k * 52 * SCALE
            draw.polygon([(x - 40 * SCALE, base), (x, top - (18 * SCALE if k == 0 else 0)),
                          (x + 40 * SCALE, base)], fill=(255, 205, 60), outline=ink)
            ty = top - (18 * SCALE if k == 0 else 0)
            draw.ellipse([x - 11 * SCALE, ty - 11 * SCALE, x + 11 * SCALE, ty + 11 * SCALE],
                         fill=(255, 246, 210), outline=ink, width=2 * SCALE)
        draw.rounded_rectangle([cx - 100 * SCALE, base - 8 * SCALE, cx + 100 * SCALE,
                                base + 22 * SCALE], radius=8 * SCALE, fill=(235, 160, 30),
                               outline=ink, width=3 * SCALE)

    # the name: a dark outline and a drop shadow under a gradient fill
    name = "زارفيلو"
    font = _Font(200 * SCALE)
    ny = 520 * SCALE
    glow = (255, 64, 160) if not gold else (235, 150, 30)
    _Centred(draw, name, font, cx, ny + 8 * SCALE, fill=glow, stroke_width=22 * SCALE,
             stroke_fill=glow)
    _Centred(draw, name, font, cx, ny, fill=ink, stroke_width=14 * SCALE, stroke_fill=ink)
    mask = Image.new("L", (w, h), 0)
    _Centred(ImageDraw.Draw(mask), name, font, cx, ny, fill=255)
    fill = _Gradient((w, h), (255, 250, 225), (255, 170, 40) if gold else (255, 196, 60))
    image.paste(fill, (0, 0), mask)
    if gold:
        rw, rh, ry = 230 * SCALE, 64 * SCALE, 652 * SCALE
        draw.polygon([(cx - rw / 2 - 36 * SCALE, ry - rh / 2), (cx - rw / 2, ry),
                      (cx - rw / 2 - 36 * SCALE, ry + rh / 2), (cx - rw / 2, ry + rh / 2)],
                     fill=(200, 120, 20))
        draw.polygon([(cx + rw / 2 + 36 * SCALE, ry - rh / 2), (cx + rw / 2, ry),
                      (cx + rw / 2 + 36 * SCALE, ry + rh / 2), (cx + rw / 2, ry + rh / 2)],
                     fill=(200, 120, 20))
        draw.rounded_rectangle([cx - rw / 2, ry - rh / 2, cx + rw / 2, ry + rh / 2],
                               radius=10 * SCALE, fill=(255, 205, 60), outline=ink,
                               width=3 * SCALE)
        _Centred(draw, "دهبي", _Font(52 * SCALE), cx, ry - 4 * SCALE, fill=ink)
    else:
        _Centred(draw, "Z A R V E L L O", _Font(40 * SCALE), cx, 656 * SCALE,
                 fill=(205, 185, 245))

    path.parent.mkdir(parents=True, exist_ok=True)
    small = image.resize((w // SCALE, h // SCALE), Image.LANCZOS)
    small.quantize(colors=256, method=Image.FASTOCTREE).save(path, optimize=True)


if __name__ == "__main__":
    # The logos alone, without the songs: /usr/bin/python3 content/pictures.py
    import pathlib
    sprites = pathlib.Path(__file__).resolve().parent.parent / "assets" / "Resources" / "Sprites"
    DrawLogo(sprites / "Logo" / "logo.png")
    DrawLogo(sprites / "Logo" / "logo_gold.png", gold=True)
