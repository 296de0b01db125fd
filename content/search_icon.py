"""Draws the magnifier of the song menu's search field, four times larger and scaled down for
smooth edges, as an RGBA PNG. Run with /usr/bin/python3 (python3-pil); writes
assets/Resources/Sprites/UI/search.png."""

import pathlib

from PIL import Image, ImageDraw

OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "Resources" / "Sprites" / "UI"
K = 4
SIZE = 96
LILAC = (190, 172, 235, 255)


def Magnifier():
    image = Image.new("RGBA", (SIZE * K, SIZE * K), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    c, r, w = 40 * K, 26 * K, 9 * K
    d.ellipse((c - r, c - r, c + r, c + r), outline=LILAC, width=w)
    # The handle, down to the right at 45 degrees, with rounded ends.
    start, end = c + int(r * 0.78), 84 * K
    d.line((start, start, end, end), fill=LILAC, width=11 * K)
    for x in (start, end):
        d.ellipse((x - 11 * K // 2, x - 11 * K // 2, x + 11 * K // 2, x + 11 * K // 2), fill=LILAC)
    OUT.mkdir(parents=True, exist_ok=True)
    image.resize((SIZE, SIZE), Image.LANCZOS).save(OUT / "search.png", optimize=True)


if __name__ == "__main__":
    Magnifier()
