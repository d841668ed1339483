"""Shared drawing kit for the game's pictures: one palette, transparent
canvases, the automatic outline that keeps small sprites readable, and the
5x8 pixel font used both by the menu font image and by text inside pictures.

Every picture of the game is drawn through these helpers so that the whole
game keeps one palette and one line weight."""

import numpy as np
from PIL import Image, ImageDraw

# The palette. Names describe the colour, not where it is used, so a sprite
# reads as a list of colour choices.
C = {
    "ink": (28, 24, 38),
    "black": (10, 10, 16),
    "white": (250, 250, 244),
    "cream": (244, 234, 210),
    "grey1": (206, 206, 216),
    "grey2": (150, 150, 166),
    "grey3": (96, 96, 116),
    "grey4": (58, 58, 76),
    "red1": (242, 98, 88),
    "red2": (202, 48, 58),
    "red3": (122, 28, 42),
    "orange1": (255, 198, 98),
    "orange2": (242, 152, 52),
    "orange3": (182, 96, 34),
    "yellow1": (252, 242, 164),
    "yellow2": (255, 222, 92),
    "green1": (156, 214, 104),
    "green2": (84, 170, 74),
    "green3": (48, 120, 58),
    "green4": (28, 72, 42),
    "blue1": (146, 194, 242),
    "blue2": (72, 122, 212),
    "blue3": (42, 70, 152),
    "blue4": (24, 32, 74),
    "purple1": (202, 162, 232),
    "purple2": (142, 92, 192),
    "purple3": (92, 52, 132),
    "purple4": (46, 28, 72),
    "brown1": (192, 142, 92),
    "brown2": (142, 98, 62),
    "brown3": (92, 62, 42),
    "brown4": (56, 38, 30),
    "teal1": (112, 212, 212),
    "teal2": (42, 152, 162),
    "teal3": (24, 92, 106),
    "pink1": (232, 122, 172),
    "sky1": (186, 226, 250),
    "sky2": (120, 186, 238),
}

# The hovering Skitterling is recoloured by a shader that replaces exactly
# these three colours, so its body must be painted in them and nothing else.
SKITTER_SOURCE = [(50, 77, 154), (62, 94, 187), (97, 123, 203)]


def rgba(name, alpha=255):
    """A palette colour (by name, or an RGB tuple) with an alpha."""
    rgb = C[name] if isinstance(name, str) else name
    return (rgb[0], rgb[1], rgb[2], alpha)


def canvas(w, h, fill=None):
    return Image.new("RGBA", (w, h), (0, 0, 0, 0) if fill is None else rgba(fill))


def pen(img):
    return ImageDraw.Draw(img)


def outline(img, colour="ink", diagonal=False):
    """Adds a one-pixel outline around everything opaque, drawn only on
    transparent pixels, so shapes keep their size and stay readable at one
    pixel to the texel."""
    a = np.array(img)
    solid = a[:, :, 3] > 0
    grow = np.zeros_like(solid)
    grow[1:, :] |= solid[:-1, :]
    grow[:-1, :] |= solid[1:, :]
    grow[:, 1:] |= solid[:, :-1]
    grow[:, :-1] |= solid[:, 1:]
    if diagonal:
        grow[1:, 1:] |= solid[:-1, :-1]
        grow[:-1, :-1] |= solid[1:, 1:]
        grow[1:, :-1] |= solid[:-1, 1:]
        grow[:-1, 1:] |= solid[1:, :-1]
    edge = grow & ~solid
    a[edge] = rgba(colour)
    return Image.fromarray(a, "RGBA")


def mirror(img):
    return img.transpose(Image.FLIP_LEFT_RIGHT)


def upscale(img, factor):
    return img.resize((img.width * factor, img.height * factor), Image.NEAREST)


def paste(dst, src, x, y):
    """Alpha-composites src onto dst with its top-left corner at (x, y)."""
    dst.alpha_composite(src, (int(x), int(y)))


def vgradient(w, h, top, bottom, steps=None):
    """A vertical gradient between two colours; with steps, in flat bands as
    pixel art does."""
    t = np.linspace(0.0, 1.0, h)[:, None]
    if steps:
        t = np.floor(t * steps) / max(steps - 1, 1)
        t = np.clip(t, 0, 1)
    top = np.array(rgba(top), float)
    bottom = np.array(rgba(bottom), float)
    rows = top + (bottom - top) * t
    a = np.repeat(rows[:, None, :], w, axis=1).round().astype(np.uint8)
    return Image.fromarray(a, "RGBA")


class Rng:
    """A small deterministic generator (xorshift), so pictures come out the
    same on every machine whatever the library versions."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 1) & 0xFFFFFFFF or 1

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s

    def int(self, lo, hi):
        """An integer from lo to hi inclusive."""
        return lo + self.next() % (hi - lo + 1)

    def chance(self, p):
        return (self.next() % 10000) < p * 10000


def seed_of(text):
    h = 2166136261
    for ch in text.encode():
        h = ((h ^ ch) * 16777619) & 0xFFFFFFFF
    return h


# --- Pixel font ----------------------------------------------------------
# 5 columns by 8 rows: caps and digits stand on row 6, row 7 holds the
# descenders. Rows are separated by blanks.
GLYPHS = {
    " ": "..... ..... ..... ..... ..... ..... ..... .....",
    "!": "..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#.. .....",
    '"': ".#.#. .#.#. ..... ..... ..... ..... ..... .....",
    "#": ".#.#. .#.#. ##### .#.#. ##### .#.#. .#.#. .....",
    "$": "..#.. .#### #.#.. .###. ..#.# ####. ..#.. .....",
    "%": "##... ##..# ...#. ..#.. .#... #..## ...## .....",
    "&": ".##.. #..#. #.#.. .#... #.#.# #..#. .##.# .....",
    "'": "..#.. ..#.. ..... ..... ..... ..... ..... .....",
    "(": "...#. ..#.. .#... .#... .#... ..#.. ...#. .....",
    ")": ".#... ..#.. ...#. ...#. ...#. ..#.. .#... .....",
    "*": "..... ..#.. #.#.# .###. #.#.# ..#.. ..... .....",
    "+": "..... ..#.. ..#.. ##### ..#.. ..#.. ..... .....",
    ",": "..... ..... ..... ..... ..... .##.. ..#.. .#...",
    "-": "..... ..... ..... ##### ..... ..... ..... .....",
    ".": "..... ..... ..... ..... ..... .##.. .##.. .....",
    "/": "..... ....# ...#. ..#.. .#... #.... ..... .....",
    "0": ".###. #...# #..## #.#.# ##..# #...# .###. .....",
    "1": "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###. .....",
    "2": ".###. #...# ....# ...#. ..#.. .#... ##### .....",
    "3": "####. ....# ....# .###. ....# ....# ####. .....",
    "4": "...#. ..##. .#.#. #..#. ##### ...#. ...#. .....",
    "5": "##### #.... ####. ....# ....# #...# .###. .....",
    "6": "..##. .#... #.... ####. #...# #...# .###. .....",
    "7": "##### ....# ...#. ..#.. .#... .#... .#... .....",
    "8": ".###. #...# #...# .###. #...# #...# .###. .....",
    "9": ".###. #...# #...# .#### ....# ...#. .##.. .....",
    ":": "..... .##.. .##.. ..... .##.. .##.. ..... .....",
    ";": "..... .##.. .##.. ..... .##.. ..#.. .#... .....",
    "<": "...#. ..#.. .#... #.... .#... ..#.. ...#. .....",
    "=": "..... ..... ##### ..... ##### ..... ..... .....",
    ">": ".#... ..#.. ...#. ....# ...#. ..#.. .#... .....",
    "?": ".###. #...# ....# ...#. ..#.. ..... ..#.. .....",
    "@": ".###. #...# ....# .##.# #.#.# #.#.# .###. .....",
    "A": ".###. #...# #...# ##### #...# #...# #...# .....",
    "B": "####. #...# #...# ####. #...# #...# ####. .....",
    "C": ".###. #...# #.... #.... #.... #...# .###. .....",
    "D": "####. #...# #...# #...# #...# #...# ####. .....",
    "E": "##### #.... #.... ####. #.... #.... ##### .....",
    "F": "##### #.... #.... ####. #.... #.... #.... .....",
    "G": ".###. #...# #.... #.### #...# #...# .#### .....",
    "H": "#...# #...# #...# ##### #...# #...# #...# .....",
    "I": ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###. .....",
    "J": "..### ...#. ...#. ...#. ...#. #..#. .##.. .....",
    "K": "#...# #..#. #.#.. ##... #.#.. #..#. #...# .....",
    "L": "#.... #.... #.... #.... #.... #.... ##### .....",
    "M": "#...# ##.## #.#.# #.#.# #...# #...# #...# .....",
    "N": "#...# #...# ##..# #.#.# #..## #...# #...# .....",
    "O": ".###. #...# #...# #...# #...# #...# .###. .....",
    "P": "####. #...# #...# ####. #.... #.... #.... .....",
    "Q": ".###. #...# #...# #...# #.#.# #..#. .##.# .....",
    "R": "####. #...# #...# ####. #.#.. #..#. #...# .....",
    "S": ".#### #.... #.... .###. ....# ....# ####. .....",
    "T": "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#.. .....",
    "U": "#...# #...# #...# #...# #...# #...# .###. .....",
    "V": "#...# #...# #...# #...# #...# .#.#. ..#.. .....",
    "W": "#...# #...# #...# #.#.# #.#.# #.#.# .#.#. .....",
    "X": "#...# #...# .#.#. ..#.. .#.#. #...# #...# .....",
    "Y": "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#.. .....",
    "Z": "##### ....# ...#. ..#.. .#... #.... ##### .....",
    "[": ".###. .#... .#... .#... .#... .#... .###. .....",
    "\\": "..... #.... .#... ..#.. ...#. ....# ..... .....",
    "]": ".###. ...#. ...#. ...#. ...#. ...#. .###. .....",
    "^": "..#.. .#.#. #...# ..... ..... ..... ..... .....",
    "_": "..... ..... ..... ..... ..... ..... ##### .....",
    "`": ".#... ..#.. ..... ..... ..... ..... ..... .....",
    "a": "..... ..... .###. ....# .#### #...# .#### .....",
    "b": "#.... #.... #.##. ##..# #...# #...# ####. .....",
    "c": "..... ..... .###. #.... #.... #...# .###. .....",
    "d": "....# ....# .##.# #..## #...# #...# .#### .....",
    "e": "..... ..... .###. #...# ##### #.... .###. .....",
    "f": "..##. .#..# .#... ###.. .#... .#... .#... .....",
    "g": "..... ..... .#### #...# #...# .#### ....# .###.",
    "h": "#.... #.... #.##. ##..# #...# #...# #...# .....",
    "i": "..#.. ..... .##.. ..#.. ..#.. ..#.. .###. .....",
    "j": "...#. ..... ..##. ...#. ...#. ...#. #..#. .##..",
    "k": "#.... #.... #..#. #.#.. ##... #.#.. #..#. .....",
    "l": ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. .###. .....",
    "m": "..... ..... ##.#. #.#.# #.#.# #...# #...# .....",
    "n": "..... ..... #.##. ##..# #...# #...# #...# .....",
    "o": "..... ..... .###. #...# #...# #...# .###. .....",
    "p": "..... ..... ####. #...# #...# ####. #.... #....",
    "q": "..... ..... .##.# #..## #...# .#### ....# ....#",
    "r": "..... ..... #.##. ##..# #.... #.... #.... .....",
    "s": "..... ..... .###. #.... .###. ....# ####. .....",
    "t": ".#... .#... ###.. .#... .#... .#..# ..##. .....",
    "u": "..... ..... #...# #...# #...# #..## .##.# .....",
    "v": "..... ..... #...# #...# #...# .#.#. ..#.. .....",
    "w": "..... ..... #...# #...# #.#.# #.#.# .#.#. .....",
    "x": "..... ..... #...# .#.#. ..#.. .#.#. #...# .....",
    "y": "..... ..... #...# #...# #...# .#### ....# .###.",
    "z": "..... ..... ##### ...#. ..#.. .#... ##### .....",
    "{": "...#. ..#.. ..#.. .#... ..#.. ..#.. ...#. .....",
    "|": "..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..#.. .....",
    "}": ".#... ..#.. ..#.. ...#. ..#.. ..#.. .#... .....",
    "~": "..... ..... .#... #.#.# ...#. ..... ..... .....",
}

GLYPH_H = 8


def glyph_bits(ch):
    """The glyph of a character as rows of booleans, trimmed of empty columns
    on both sides (so the font is proportional); unknown characters draw as
    '?', the space keeps a width of 3."""
    rows = [r for r in GLYPHS.get(ch, GLYPHS["?"]).split()]
    if ch == " ":
        return [[False] * 3 for _ in rows]
    used = [x for x in range(5) if any(r[x] == "#" for r in rows)]
    lo, hi = min(used), max(used)
    return [[r[x] == "#" for x in range(lo, hi + 1)] for r in rows]


def text_width(text, scale=1):
    w = 0
    for ch in text:
        w += (len(glyph_bits(ch)[0]) + 1) * scale
    return max(w - scale, 0)


def draw_text(img, x, y, text, colour="white", scale=1, shadow=None):
    """Draws text with the pixel font, optionally with a drop shadow one
    (scaled) pixel right and down."""
    d = pen(img)
    for dx, dy, col in ([(scale, scale, shadow)] if shadow else []) + [(0, 0, colour)]:
        cx = x
        for ch in text:
            bits = glyph_bits(ch)
            for gy, row in enumerate(bits):
                for gx, on in enumerate(row):
                    if on:
                        px, py = cx + gx * scale + dx, y + gy * scale + dy
                        d.rectangle([px, py, px + scale - 1, py + scale - 1], fill=rgba(col))
            cx += (len(bits[0]) + 1) * scale
    return img


def draw_text_centered(img, cx, y, text, colour="white", scale=1, shadow=None):
    return draw_text(img, cx - text_width(text, scale) // 2, y, text, colour, scale, shadow)
