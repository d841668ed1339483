"""Pictures of the screens around play: the heads-up display, the dialogue
frame, the splash and title pages, the lives screen, the ending picture, the
loading screen, the window icon and the bitmap menu font."""

import math

import numpy as np
from PIL import Image

import backgrounds
import sprites
from art import (C, GLYPHS, canvas, draw_text, draw_text_centered, glyph_bits, outline, paste, pen, rgba,
                 text_width, upscale, vgradient, Rng)

HEART = [
    ".OOO.OOO.",
    "OWrROrRRO",
    "OrRRRRRRO",
    "ORRRRRRRO",
    ".ORRRRRO.",
    "..ORRRO..",
    "...ORO...",
    "....O....",
]


def heart(full):
    """12 x 11 heart; the HUD strip paints full ones and covers lost hit
    points with the empty one at the same places."""
    img = canvas(12, 11)
    d = pen(img)
    colours = {"O": "ink", "R": "red2", "r": "red1", "W": "white"} if full else {"O": "ink", "R": "grey4",
                                                                                   "r": "grey3", "W": "grey3"}
    for y, row in enumerate(HEART):
        for x, ch in enumerate(row):
            if ch in colours:
                d.point((1 + x, 1 + y), fill=rgba(colours[ch]))
    return img


BAR_W, BAR_H = 60, 5


def hud_bar():
    """The flight meter's fill, 60 x 5. The meter's quad puts the picture's
    first row at its top edge, unlike the other HUD pieces, so the bar is made
    the same both ways up."""
    rows = [(200, 240, 250), (120, 210, 230), (240, 255, 255), (120, 210, 230), (200, 240, 250)]
    a = np.zeros((BAR_H, BAR_W, 4), np.uint8)
    for y, col in enumerate(rows):
        a[y, :, :3] = col
        a[y, :, 3] = 255
    return Image.fromarray(a, "RGBA")


def hud_main():
    """The 240 x 28 strip at the bottom of the screen: a neutral face where
    the mood faces go (no face is drawn over it at 3 or 4 hit points), five
    full hearts where the empty ones go, and the meter's trough."""
    img = canvas(240, 28)
    d = pen(img)
    d.rectangle((0, 0, 239, 27), fill=rgba("blue4"))
    d.rectangle((0, 0, 239, 1), fill=rgba("blue2"))
    d.rectangle((0, 2, 239, 2), fill=rgba("blue3"))
    paste(img, sprites.pellu_face("neutral"), 3, 3)
    full = heart(True)
    for i in range(5):
        paste(img, full, 25 + 14 * i, 5)
    d.rectangle((41, 18, 42 + BAR_W + 3, 19 + BAR_H + 2), fill=rgba("ink"))
    d.rectangle((42, 19, 42 + BAR_W + 2, 19 + BAR_H + 1), fill=rgba("grey4"))
    # A stamp on the right: the postal service's badge.
    d.rectangle((200, 5, 233, 24), fill=rgba("cream"))
    d.rectangle((202, 7, 231, 22), fill=rgba("red2"))
    draw_text_centered(img, 217, 11, "MAIL", "cream")
    for x in range(200, 234, 3):
        d.point((x, 4), fill=rgba("cream"))
        d.point((x, 25), fill=rgba("cream"))
    draw_text(img, 112, 17, "WINGS", "blue1")
    return img


MENU_PARTS = [
    # Left half: the top-left corner; right half: a piece of the top edge.
    # O ink, Y gold, L light gold; the box's black fill shows through '.'.
    "..OOOOOOOOOOOOOO",
    ".OYYYYYYYYYYYYYY",
    "OYLLLLLLLLLLLLLL",
    "OYLOOOOOOOOOOOOO",
    "OYLO............",
    "OYLO............",
    "OYLO............",
    "OYLO............",
]


def menu_parts():
    """16 x 8: the dialogue frame's corner (left half) and edge (right half),
    both with their top side facing outward."""
    img = canvas(16, 8)
    d = pen(img)
    colours = {"O": "ink", "Y": "orange2", "L": "yellow1"}
    for y, row in enumerate(MENU_PARTS):
        for x, ch in enumerate(row):
            if ch in colours:
                d.point((x, y), fill=rgba(colours[ch]))
    return img


# The menu font's own narrow forms, 4 columns by 8 rows, of the characters
# that the pixel font draws 5 wide; the others it takes as they are.
MENU_GLYPHS = {
    "#": ".#.# .#.# #### .#.# #### .#.# .#.# ....",
    "$": "..#. .### #.#. .##. ..## ###. .#.. ....",
    "%": "##.. ##.# ..#. .#.. #.## ..## .... ....",
    "&": ".#.. #.#. #.#. .#.. #.## #.#. .#.# ....",
    "*": ".... .#.. ###. .#.. #.#. .... .... ....",
    "+": ".... .#.. .#.. ###. .#.. .#.. .... ....",
    "-": ".... .... .... ###. .... .... .... ....",
    "/": ".... ...# ..#. ..#. .#.. .#.. #... ....",
    "0": ".##. #..# #.## #..# ##.# #..# .##. ....",
    "2": ".##. #..# ...# ..#. .#.. #... #### ....",
    "3": "###. ...# ...# .##. ...# ...# ###. ....",
    "4": "..#. .##. #.#. #.#. #### ..#. ..#. ....",
    "5": "#### #... ###. ...# ...# #..# .##. ....",
    "6": ".##. #... #... ###. #..# #..# .##. ....",
    "7": "#### ...# ..#. ..#. .#.. .#.. .#.. ....",
    "8": ".##. #..# #..# .##. #..# #..# .##. ....",
    "9": ".##. #..# #..# .### ...# ...# .##. ....",
    "=": ".... .... #### .... #### .... .... ....",
    "?": ".##. #..# ...# ..#. .#.. .... .#.. ....",
    "@": ".##. #..# #.## #.## #.## #... .### ....",
    "A": ".##. #..# #..# #### #..# #..# #..# ....",
    "B": "###. #..# #..# ###. #..# #..# ###. ....",
    "C": ".##. #..# #... #... #... #..# .##. ....",
    "D": "###. #..# #..# #..# #..# #..# ###. ....",
    "E": "#### #... #... ###. #... #... #### ....",
    "F": "#### #... #... ###. #... #... #... ....",
    "G": ".##. #..# #... #.## #..# #..# .### ....",
    "H": "#..# #..# #..# #### #..# #..# #..# ....",
    "J": "..## ...# ...# ...# ...# #..# .##. ....",
    "K": "#..# #..# #.#. ##.. #.#. #..# #..# ....",
    "L": "#... #... #... #... #... #... #### ....",
    "M": "#..# #### #### #..# #..# #..# #..# ....",
    "N": "#..# ##.# ##.# #.## #.## #..# #..# ....",
    "O": ".##. #..# #..# #..# #..# #..# .##. ....",
    "P": "###. #..# #..# ###. #... #... #... ....",
    "Q": ".##. #..# #..# #..# #..# #.#. .#.# ....",
    "R": "###. #..# #..# ###. #.#. #..# #..# ....",
    "S": ".### #... #... .##. ...# ...# ###. ....",
    "T": "###. .#.. .#.. .#.. .#.. .#.. .#.. ....",
    "U": "#..# #..# #..# #..# #..# #..# .##. ....",
    "V": "#.#. #.#. #.#. #.#. #.#. #.#. .#.. ....",
    "W": "#..# #..# #..# #..# #### #### #..# ....",
    "X": "#..# #..# .##. .##. .##. #..# #..# ....",
    "Y": "#.#. #.#. #.#. .#.. .#.. .#.. .#.. ....",
    "Z": "#### ...# ...# ..#. .#.. #... #### ....",
    "\\": ".... #... .#.. .#.. ..#. ..#. ...# ....",
    "^": ".#.. #.#. .... .... .... .... .... ....",
    "_": ".... .... .... .... .... .... #### ....",
    "a": ".... .... .##. ...# .### #..# .### ....",
    "b": "#... #... ###. #..# #..# #..# ###. ....",
    "c": ".... .... .##. #... #... #... .##. ....",
    "d": "...# ...# .### #..# #..# #..# .### ....",
    "e": ".... .... .##. #..# #### #... .##. ....",
    "f": "..#. .#.. ###. .#.. .#.. .#.. .#.. ....",
    "g": ".... .... .### #..# #..# .### ...# .##.",
    "h": "#... #... ###. #..# #..# #..# #..# ....",
    "m": ".... .... #.#. #### #### #..# #..# ....",
    "n": ".... .... ###. #..# #..# #..# #..# ....",
    "o": ".... .... .##. #..# #..# #..# .##. ....",
    "p": ".... .... ###. #..# #..# ###. #... #...",
    "q": ".... .... .### #..# #..# .### ...# ...#",
    "r": ".... .... #.## ##.. #... #... #... ....",
    "s": ".... .... .### #... .##. ...# ###. ....",
    "t": ".#.. .#.. ###. .#.. .#.. .#.. ..#. ....",
    "u": ".... .... #..# #..# #..# #..# .### ....",
    "v": ".... .... #.#. #.#. #.#. #.#. .#.. ....",
    "w": ".... .... #..# #..# #### #### .##. ....",
    "x": ".... .... #..# #..# .##. #..# #..# ....",
    "y": ".... .... #..# #..# #..# .### ...# .##.",
    "z": ".... .... #### ..#. .#.. #... #### ....",
    "~": ".... .... .#.# #.#. .... .... .... ....",
}
MENU_CELL_W = 5


def menu_glyph_bits(ch):
    """A glyph of the menu font as rows of booleans, trimmed of empty columns
    on both sides like the pixel font's, at most 4 wide."""
    if ch not in MENU_GLYPHS:
        bits = glyph_bits(ch)
    else:
        rows = MENU_GLYPHS[ch].split()
        used = [x for x in range(4) if any(r[x] == "#" for r in rows)]
        bits = [[r[x] == "#" for x in range(min(used), max(used) + 1)] for r in rows]
    assert len(bits[0]) <= MENU_CELL_W - 1, ch
    return bits


def menu_font():
    """The title menu's bitmap font: 128 cells of 5 x 9 pixels in one row
    (640 x 9). Each glyph starts at its cell's first column and carries a
    one-pixel shadow to the right and below, which parts it from the next
    one: the font advances by a glyph's columns, its shadow's included.
    Narrow enough that the options' "  Music Volume" and
    "  Sound Volume" end before their gauges at x 70. The font draws its
    picture's own colours."""
    img = canvas(128 * MENU_CELL_W, 9)
    d = pen(img)
    for code in range(33, 127):
        bits = menu_glyph_bits(chr(code))
        for dx, dy, colour in ((1, 1, "ink"), (0, 0, "cream")):
            for gy, row in enumerate(bits):
                for gx, on in enumerate(row):
                    if on:
                        d.point((code * MENU_CELL_W + gx + dx, gy + dy), fill=rgba(colour))
    return img


def _sky_scene(w, h, night=False):
    """A small landscape used behind several pages."""
    if night:
        img = vgradient(w, h, "blue4", "purple3", steps=8)
    else:
        img = vgradient(w, h, "sky2", "sky1", steps=8)
    d = pen(img)
    rng = Rng(7 if night else 3)
    if night:
        for _ in range(60):
            x, y = rng.int(0, w - 1), rng.int(0, h * 2 // 3)
            d.point((x, y), fill=rgba("yellow1" if rng.chance(0.3) else "white"))
        d.ellipse((w - 60, 14, w - 36, 38), fill=rgba("yellow1"))
        d.ellipse((w - 54, 12, w - 32, 34), fill=rgba("blue4"))
    else:
        for cx, cy in ((40, 30), (150, 20), (210, 44)):
            for dx, r in ((-10, 7), (0, 10), (10, 7)):
                d.ellipse((cx + dx - r, cy - r // 2, cx + dx + r, cy + r // 2 + 2), fill=rgba("white"))
    hill1 = "green3" if not night else "blue3"
    hill2 = "green2" if not night else "purple3"
    for x in range(w):
        y1 = int(h * 0.62 + 10 * math.sin(x / 37.0) + 6 * math.sin(x / 13.0))
        d.line((x, y1, x, h), fill=rgba(hill1))
        y2 = int(h * 0.76 + 8 * math.sin(x / 23.0 + 1.5))
        d.line((x, y2, x, h), fill=rgba(hill2))
    return img


def _logo(img, cx, y, scale):
    draw_text_centered(img, cx + scale, y + scale, "PELLU", "ink", scale * 2)
    draw_text_centered(img, cx, y, "PELLU", "orange2", scale * 2, shadow="red3")
    draw_text_centered(img, cx, y + 18 * scale, "Marrowquist", "cream", scale, shadow="ink")


def page_zavet():
    img = vgradient(240, 180, "purple4", "black", steps=10)
    d = pen(img)
    d.polygon([(120, 40), (160, 80), (120, 120), (80, 80)], fill=rgba("purple2"))
    d.polygon([(120, 52), (148, 80), (120, 108), (92, 80)], fill=rgba("purple3"))
    draw_text_centered(img, 120, 68, "Z", "yellow2", 3, shadow="ink")
    draw_text_centered(img, 120, 130, "ZAVET", "cream", 2, shadow="ink")
    draw_text_centered(img, 120, 152, "presents", "purple1")
    return upscale(img, 4)


def page_logo():
    img = _sky_scene(240, 180)
    big = upscale(sprites.pellu(wing="high", legs="tuck", beak="open"), 3)
    paste(img, big, 60, 74)
    _logo(img, 120, 18, 2)
    return upscale(img, 4)


def page_cube():
    img = vgradient(240, 180, "grey4", "black", steps=10)
    d = pen(img)
    cx, cy, s = 120, 78, 34
    top = [(cx, cy - s), (cx + s, cy - s // 2), (cx, cy), (cx - s, cy - s // 2)]
    left = [(cx - s, cy - s // 2), (cx, cy), (cx, cy + s), (cx - s, cy + s // 2)]
    right = [(cx, cy), (cx + s, cy - s // 2), (cx + s, cy + s // 2), (cx, cy + s)]
    d.polygon(top, fill=rgba("teal1"))
    d.polygon(left, fill=rgba("teal2"))
    d.polygon(right, fill=rgba("teal3"))
    for face in (top, left, right):
        d.line(face + [face[0]], fill=rgba("ink"))
    draw_text_centered(img, 120, 126, "VESKO", "teal1", 2, shadow="ink")
    draw_text_centered(img, 120, 148, "engine", "grey1")
    return upscale(img, 4)


def page_title():
    """The title page. The menu's white bitmap text is drawn over its lower
    left part and its help line along the bottom, so those stay dark."""
    img = _sky_scene(240, 180)
    paste(img, upscale(sprites.pellu(wing="up", legs="tuck"), 2), 140, 60)
    env = upscale(sprites.letter(), 2)
    for x, y in ((200, 50), (120, 70), (215, 100)):
        paste(img, env, x, y)
    _logo(img, 120, 8, 2)
    panel = canvas(240, 180)
    d = pen(panel)
    d.rounded_rectangle((-6, 122, 118, 166), 6, fill=rgba("blue4", 220), outline=rgba("orange1"))
    d.rectangle((0, 169, 239, 179), fill=rgba("blue4", 230))
    img.alpha_composite(panel)
    return upscale(img, 4)


def lives_screen():
    """Shown during each level's intro."""
    img = vgradient(240, 180, "blue4", "blue3", steps=6)
    d = pen(img)
    d.rectangle((60, 40, 180, 130), fill=rgba("cream"))
    d.rectangle((63, 43, 177, 127), outline=rgba("red2"), width=2)
    for x in range(60, 181, 4):
        d.point((x, 38), fill=rgba("cream"))
        d.point((x, 132), fill=rgba("cream"))
    paste(img, upscale(sprites.pellu(wing="wave", beak="open"), 2), 80, 52)
    draw_text_centered(img, 120, 142, "Special delivery!", "yellow2", 1, shadow="ink")
    draw_text_centered(img, 120, 156, "Get ready...", "cream", 1, shadow="ink")
    return img


def ending_picture():
    """The ending screen: white text is written over its top left and near
    its bottom, where the night sky stays dark."""
    img = _sky_scene(240, 180, night=True)
    paste(img, upscale(sprites.pellu(wing="high", legs="tuck"), 2), 150, 70)
    env = sprites.letter()
    for x, y in ((140, 120), (205, 130), (190, 60), (228, 92)):
        paste(img, env, x, y)
    return img


def loading_icon(frame):
    """24 x 24: a letter turning over, eight frames."""
    img = canvas(24, 24)
    d = pen(img)
    t = frame / 8.0 * 2 * math.pi
    w = max(2, int(abs(math.cos(t)) * 9))
    front = math.cos(t) >= 0
    d.rectangle((12 - w, 6, 11 + w, 17), fill=rgba("white" if front else "cream"))
    if front and w > 3:
        d.line((12 - w, 6, 12, 12, 11 + w, 6), fill=rgba("grey2"))
        d.point((10 + w, 16), fill=rgba("red2"))
    elif w > 3:
        d.rectangle((10, 10, 13, 13), fill=rgba("red2"))
    for k in range(3):
        a = t + k * 2.09
        d.point((12 + int(10 * math.cos(a)), 12 + int(10 * math.sin(a))), fill=rgba("yellow2"))
    return outline(img)


def loading_background():
    """200 x 145, stretched over the loading screen's 800 x 580."""
    img = vgradient(200, 145, "blue3", "blue4", steps=8)
    d = pen(img)
    d.rectangle((30, 20, 170, 110), fill=rgba("cream"))
    d.rectangle((30, 20, 170, 110), outline=rgba("brown3"))
    for i in range(6):
        y = 34 + i * 11
        d.line((40, y, 160, y), fill=rgba("grey1"))
    d.rectangle((140, 26, 162, 48), fill=rgba("red2"))
    d.rectangle((143, 29, 159, 45), outline=rgba("cream"))
    draw_text(img, 42, 26, "Dear Pellu,", "brown3")
    draw_text(img, 42, 50, "The mail must", "grey3")
    draw_text(img, 42, 61, "go through!", "grey3")
    draw_text_centered(img, 100, 122, "Loading...", "cream", 1, shadow="ink")
    return img


def window_icon():
    """32 x 32: Pellu's head in its cap."""
    img = canvas(32, 32)
    d = pen(img)
    d.ellipse((2, 2, 29, 29), fill=rgba("blue2"))
    face = sprites.pellu_face("happy").crop((1, 1, 19, 21))
    img.alpha_composite(upscale(face, 1), (7, 6))
    return outline(img)


def all_gui_lumps():
    """GUI pictures stored as IMAGE lumps, by lump name."""
    return {
        "GUI/HUD/Main": hud_main(),
        "GUI/HUD/EHeart": heart(False),
        "GUI/HUD/FHeart": heart(True),
        "GUI/HUD/DHappy": sprites.pellu_face("happy"),
        "GUI/HUD/DSad": sprites.pellu_face("sad"),
        "GUI/HUD/DDown": sprites.pellu_face("down"),
        "GUI/HUD/Bar": hud_bar(),
        "GUI/All/MenuParts": menu_parts(),
        "GUI/All/Zavet": page_zavet(),
        "GUI/All/Logo": page_logo(),
        "GUI/All/VeskoCube": page_cube(),
        "GUI/All/Title": page_title(),
        "GUI/All/LivesScreen": lives_screen(),
        "GUI/All/Credits": ending_picture(),
    }


def all_gui_files():
    """Pictures the engine loads straight from files (drawn with their first
    row at the top), by path under the game folder."""
    out = {
        "Data/Graphics/Icon.png": window_icon(),
        "Data/Graphics/MenuAlphabet.png": menu_font(),
        "Data/Graphics/Loading/MVBackground.png": loading_background(),
    }
    for i in range(8):
        out["Data/Graphics/Loading/LoadImage%d.png" % i] = loading_icon(i)
    return out
