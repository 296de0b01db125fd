"""Draws the browser page's app icons from the game's logo: the star with the four lanes, centred on
the page's dark background, inside the middle 80% that a phone's icon mask always keeps.

Run with /usr/bin/python3 content/web_icons.py; writes app/game/web/icon-192.png and icon-512.png.
"""

import pathlib

from PIL import Image

ROOT = pathlib.Path(__file__).resolve().parent.parent
LOGO = ROOT / "assets/Resources/Sprites/Logo/logo.png"
OUT = ROOT / "app/game/web"
BACKGROUND = (15, 10, 26, 255)  # the page's own colour, #0f0a1a
# The star in the 900 x 700 logo: its square, in logo pixels.
STAR = (296, 92, 604, 400)


def Icon(side):
    star = Image.open(LOGO).convert("RGBA").crop(STAR)
    inner = round(side * 0.74)
    star = star.resize((inner, inner), Image.LANCZOS)
    icon = Image.new("RGBA", (side, side), BACKGROUND)
    at = (side - inner) // 2
    icon.alpha_composite(star, (at, at))
    icon.convert("RGB").save(OUT / f"icon-{side}.png", optimize=True)


for side in (192, 512):
    Icon(side)
