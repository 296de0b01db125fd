"""What the sprite scripts share: a picture is drawn K times larger than it is saved, on a
transparent canvas, and scaled down for smooth edges when it is saved as an RGBA PNG."""

import math

from PIL import Image, ImageDraw

K = 4  # drawing scale


def Canvas(w, h):
    """A transparent picture K times w x h, and a pen on it."""
    image = Image.new("RGBA", (w * K, h * K), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def Saver(folder):
    """Save(image, name, w, h): scales a picture drawn at K times w x h down to w x h and writes it
    as folder/<name>.png."""

    def Save(image, name, w, h):
        folder.mkdir(parents=True, exist_ok=True)
        image.resize((w, h), Image.LANCZOS).save(folder / (name + ".png"), optimize=True)

    return Save


def StarPoints(cx, cy, outer, inner, turn=-math.pi / 2):
    """The ten corners of a five-pointed star, the first point at `turn` (straight up)."""
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = turn + math.pi * i / 5
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts
