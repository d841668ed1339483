"""Background pack pictures: for each world a sky, a far layer and a near
layer, each 256 pixels wide and seamless from its right edge to its left, so
that a pack can repeat it across a level with a repeating wrap mode."""

import math

import numpy as np
from PIL import Image

from art import C, Rng, canvas, pen, rgba, vgradient

W = 256
SETS = ("Forest", "Lake", "Caves", "Castle", "Meadow")
SIZES = {"Sky": (W, 180), "Far": (W, 120), "Near": (W, 96)}


def _wave(x, terms):
    """A sum of sines whose periods divide the picture width, so the curve
    meets itself at the seam."""
    return sum(a * math.sin(2 * math.pi * k * x / W + p) for k, a, p in terms)


def _profile(img, base, terms, colour, alpha=255):
    d = pen(img)
    h = img.height
    for x in range(W):
        y = int(base + _wave(x, terms))
        d.line((x, max(y, 0), x, h - 1), fill=rgba(colour, alpha))
    return img


def _wrap_ellipse(d, box, colour, alpha=255):
    """An ellipse drawn also one width to the left and right, so shapes
    crossing the seam are whole on both sides."""
    x0, y0, x1, y1 = box
    for dx in (-W, 0, W):
        d.ellipse((x0 + dx, y0, x1 + dx, y1), fill=rgba(colour, alpha))


def _wrap_poly(d, pts, colour, alpha=255):
    for dx in (-W, 0, W):
        d.polygon([(x + dx, y) for x, y in pts], fill=rgba(colour, alpha))


def _clouds(img, rng, count, colour="white", alpha=255, ymax=80):
    d = pen(img)
    for _ in range(count):
        cx, cy = rng.int(0, W - 1), rng.int(10, ymax)
        for dx, r in ((-12, 8), (0, 12), (12, 8)):
            _wrap_ellipse(d, (cx + dx - r, cy - r // 2, cx + dx + r, cy + r // 2 + 3), colour, alpha)


def sky(world):
    rng = Rng(len(world) * 31 + 5)
    if world == "Forest":
        img = vgradient(W, 180, "sky2", "sky1", steps=9)
        _clouds(img, rng, 5)
    elif world == "Lake":
        img = vgradient(W, 180, (98, 160, 228), (230, 214, 190), steps=9)
        _clouds(img, rng, 4, "cream")
    elif world == "Caves":
        img = vgradient(W, 180, "purple4", "black", steps=9)
        d = pen(img)
        for _ in range(40):
            x, y = rng.int(0, W - 1), rng.int(0, 179)
            d.point((x, y), fill=rgba("purple2" if rng.chance(0.5) else "teal3"))
    elif world == "Castle":
        img = vgradient(W, 180, "purple3", "orange3", steps=9)
        d = pen(img)
        for _ in range(30):
            d.point((rng.int(0, W - 1), rng.int(0, 70)), fill=rgba("yellow1"))
        _wrap_ellipse(d, (170, 20, 198, 48), "yellow1")
    else:
        img = vgradient(W, 180, (250, 206, 160), (252, 240, 204), steps=9)
        _clouds(img, rng, 5, "white", 230)
    return img


def far(world):
    img = canvas(*SIZES["Far"])
    rng = Rng(len(world) * 17 + 3)
    d = pen(img)
    if world == "Forest":
        _profile(img, 50, [(2, 14, 0.3), (5, 6, 1.0)], "green3")
        for _ in range(14):
            x, y = rng.int(0, W - 1), rng.int(42, 70)
            _wrap_poly(d, [(x, y - 22), (x - 8, y + 4), (x + 8, y + 4)], "green4")
    elif world == "Lake":
        _profile(img, 60, [(1, 10, 0.0), (3, 12, 2.0)], "blue3")
        _profile(img, 86, [(2, 3, 1.0)], "blue2", 255)
        for y in range(90, 120, 4):
            d.line((0, y, W - 1, y), fill=rgba("blue1", 120))
    elif world == "Caves":
        for x in range(W):
            y = int(30 + _wave(x, [(4, 10, 0.2), (9, 5, 1.3)]))
            d.line((x, 0, x, y), fill=rgba("purple3"))
        _profile(img, 90, [(3, 10, 0.5), (7, 4, 2.0)], "purple3")
        for _ in range(8):
            x = rng.int(0, W - 1)
            _wrap_poly(d, [(x - 4, 0), (x + 4, 0), (x, rng.int(40, 60))], "purple4")
    elif world == "Castle":
        _profile(img, 80, [(2, 8, 0.0), (4, 4, 1.0)], "purple4")
        for i in range(4):
            x = i * 64 + 20
            d.rectangle((x, 36, x + 22, 100), fill=rgba("purple4"))
            for bx in range(x, x + 22, 6):
                d.rectangle((bx, 30, bx + 3, 36), fill=rgba("purple4"))
            d.rectangle((x + 9, 50, x + 12, 56), fill=rgba("yellow2"))
    else:
        _profile(img, 55, [(2, 12, 0.5), (6, 4, 1.0)], (150, 196, 120))
    return img


def near(world):
    img = canvas(*SIZES["Near"])
    rng = Rng(len(world) * 13 + 11)
    d = pen(img)
    if world == "Forest":
        for i in range(8):
            x = i * 32 + rng.int(0, 10)
            d.rectangle((x - 2, 40, x + 2, 95), fill=rgba("brown3"))
            _wrap_ellipse(d, (x - 16, 8, x + 16, 50), "green2")
            _wrap_ellipse(d, (x - 12, 4, x + 8, 34), "green1")
        _profile(img, 82, [(4, 3, 0.0)], "green3")
    elif world == "Lake":
        _profile(img, 80, [(3, 3, 0.0)], "green3")
        for _ in range(40):
            x = rng.int(0, W - 1)
            top = rng.int(50, 76)
            d.line((x, top, x, 95), fill=rgba("green2"))
            d.rectangle((x, top, x + 1, top + 5), fill=rgba("brown2"))
    elif world == "Caves":
        _profile(img, 70, [(5, 8, 0.0), (11, 3, 1.0)], "grey4")
        for _ in range(10):
            x, y = rng.int(0, W - 1), rng.int(55, 75)
            _wrap_poly(d, [(x, y - 16), (x - 5, y), (x + 5, y)], "teal2")
            _wrap_poly(d, [(x, y - 16), (x, y), (x + 5, y)], "teal1")
    elif world == "Castle":
        d.rectangle((0, 40, W - 1, 95), fill=rgba("grey3"))
        for bx in range(0, W, 16):
            d.rectangle((bx, 30, bx + 9, 40), fill=rgba("grey3"))
        for y in range(46, 96, 8):
            off = 0 if (y // 8) % 2 else 8
            for bx in range(off, W, 16):
                d.line((bx, y, bx, y + 7), fill=rgba("grey4"))
            d.line((0, y, W - 1, y), fill=rgba("grey4"))
        for x in (40, 168):
            d.rectangle((x, 52, x + 12, 70), fill=rgba("blue4"))
    else:
        _profile(img, 70, [(3, 5, 0.0), (8, 2, 1.0)], "green2")
        for _ in range(30):
            x, y = rng.int(0, W - 1), rng.int(72, 92)
            d.point((x, y), fill=rgba("yellow2" if rng.chance(0.5) else "pink1"))
    return img


def all_backgrounds():
    out = {}
    for world in SETS:
        out["Backgrounds/%s/Sky" % world] = sky(world)
        out["Backgrounds/%s/Far" % world] = far(world)
        out["Backgrounds/%s/Near" % world] = near(world)
    return out
