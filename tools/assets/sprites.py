"""Sprites drawn by code: Pellu, the enemies and bosses, the friendly
characters, the goal post, letters, water, warp bubbles and platforms.

Each picture is composed from filled shapes and then outlined once, so all
characters share one line weight. Frame sizes and where the collision box
sits inside each frame follow the offsets the game draws them with: a frame
is drawn at its box's top-left corner plus the class's draw offset, so the
box occupies (-offset x, -offset y) onward inside the picture."""

import math

from PIL import Image

from art import C, SKITTER_SOURCE, canvas, draw_text_centered, mirror, outline, pen, rgba


def _ellipse(d, box, colour, alpha=255):
    d.ellipse(box, fill=rgba(colour, alpha))


def _poly(d, pts, colour, alpha=255):
    d.polygon(pts, fill=rgba(colour, alpha))


def _line(d, pts, colour, width=1):
    d.line(pts, fill=rgba(colour), width=width)


def _px(d, x, y, colour):
    d.point((x, y), fill=rgba(colour))


# --- Pellu -----------------------------------------------------------------
# 40 x 28, facing right; the 15 x 22 box covers x 12-26, y 5-26.
PELLU_SIZE = (40, 28)


def pellu(wing="fold", legs="stand", eyes="open", bob=0, beak="closed", umbrella=False, tilt=0):
    img = canvas(*PELLU_SIZE)
    d = pen(img)
    b = bob
    # Legs first, so the body overlaps their tops.
    leg_x = {"stand": (17, 21), "a": (15, 22), "b": (19, 19), "c": (22, 15), "d": (19, 19),
             "tuck": (16, 20), "dangle": (17, 21)}[legs]
    for i, lx in enumerate(leg_x):
        if legs == "tuck":
            _line(d, [(lx, 22), (lx + 1, 24)], "orange2")
        else:
            lift = 1 if (legs in ("b", "d") and i == (0 if legs == "b" else 1)) else 0
            _line(d, [(lx, 22), (lx, 26 - lift)], "orange3")
            _line(d, [(lx, 26 - lift), (lx + 2, 26 - lift)], "orange2")
    # Tail and body.
    _poly(d, [(13, 15 + b), (8, 13 + b), (8, 18 + b), (13, 20 + b)], "cream")
    _ellipse(d, (11, 10 + b, 26, 24 + b), "cream")
    _ellipse(d, (13, 17 + b, 25, 24 + b), "grey1")
    # Satchel on a strap.
    _line(d, [(18, 11 + b), (23, 18 + b)], "brown3")
    d.rectangle((20, 18 + b, 25, 22 + b), fill=rgba("brown2"))
    d.rectangle((20, 18 + b, 25, 19 + b), fill=rgba("brown3"))
    _px(d, 22, 20 + b, "yellow2")
    # Head with the postal cap.
    _ellipse(d, (18, 2 + b + tilt, 27, 12 + b + tilt), "cream")
    h = b + tilt
    _poly(d, [(18, 5 + h), (19, 1 + h), (26, 1 + h), (27, 5 + h)], "blue3")
    d.rectangle((26, 3 + h, 29, 4 + h), fill=rgba("blue4"))
    _px(d, 22, 2 + h, "yellow2")
    # Beak with its pouch.
    if beak == "open":
        _poly(d, [(26, 6 + h), (37, 5 + h), (37, 7 + h), (26, 9 + h)], "orange2")
        _poly(d, [(26, 10 + h), (36, 11 + h), (33, 14 + h), (27, 14 + h)], "orange1")
    else:
        _poly(d, [(26, 7 + h), (37, 8 + h), (37, 9 + h), (26, 10 + h)], "orange2")
        _poly(d, [(26, 10 + h), (36, 10 + h), (33, 13 + h), (27, 13 + h)], "orange1")
    # Eye.
    if eyes == "open":
        d.rectangle((23, 5 + h, 23, 6 + h), fill=rgba("ink"))
    elif eyes == "closed":
        _line(d, [(22, 6 + h), (24, 6 + h)], "ink")
    elif eyes == "x":
        for dx, dy in ((-1, -1), (1, 1), (-1, 1), (1, -1), (0, 0)):
            _px(d, 23 + dx, 6 + h + dy, "ink")
    elif eyes == "wide":
        d.rectangle((22, 5 + h, 24, 7 + h), fill=rgba("white"))
        _px(d, 23, 6 + h, "ink")
    # Wing.
    shapes = {
        "fold": [(14, 13), (22, 14), (21, 20), (15, 21), (12, 18)],
        "up": [(16, 14), (11, 3), (7, 6), (13, 18)],
        "high": [(16, 14), (6, 6), (4, 10), (14, 18)],
        "mid": [(17, 14), (5, 12), (4, 16), (16, 18)],
        "down": [(17, 14), (12, 25), (9, 23), (14, 15)],
        "wave": [(20, 14), (27, 4), (30, 6), (22, 17)],
        "hold": [(18, 14), (14, 6), (12, 7), (15, 17)],
    }
    pts = [(x, y + b) for x, y in shapes[wing]]
    _poly(d, pts, "grey1")
    _line(d, pts[1:3], "grey2")
    if umbrella:
        _line(d, [(14, 5), (14, 9 + b)], "brown3")
        d.pieslice((3, 0, 25, 12), 180, 360, fill=rgba("red2"))
        for x in (7, 14, 21):
            _line(d, [(14, 1), (x, 5)], "red1")
        _px(d, 14, 10 + b, "brown3")
    return outline(img)


def pellu_frames():
    """Every animation of Pellu, by slot name: list of frames."""
    return {
        "Stand": [pellu(), pellu(eyes="closed")],
        "Spare": [pellu(wing="wave", beak="open")],
        "Walk": [pellu(legs="a"), pellu(legs="b", bob=-1), pellu(legs="c"), pellu(legs="d", bob=-1)],
        "Air": [pellu(wing="up", legs="tuck"), pellu(wing="mid", legs="tuck"),
                pellu(wing="down", legs="dangle"), pellu(wing="high", legs="dangle", eyes="wide")],
        "Flap": [pellu(wing="down", legs="tuck"), pellu(wing="high", legs="tuck", beak="open")],
        "Dying": [pellu(wing="high", eyes="wide", beak="open"), pellu(wing="up", eyes="x", beak="open", tilt=1),
                  pellu(wing="mid", eyes="x", beak="open", legs="dangle", tilt=2)],
        "Pimbrella": [pellu(wing="hold", umbrella=True, legs="a"), pellu(wing="hold", umbrella=True, legs="b", bob=-1),
                      pellu(wing="hold", umbrella=True, legs="c"), pellu(wing="hold", umbrella=True, legs="d", bob=-1)],
    }


def pellu_face(mood):
    """The 20 x 22 HUD portrait: neutral, happy, sad or down."""
    img = canvas(20, 22)
    d = pen(img)
    d.rectangle((0, 0, 19, 21), fill=rgba({"neutral": "blue2", "happy": "green2", "sad": "orange2",
                                           "down": "red2"}[mood]))
    d.rectangle((1, 1, 18, 20), fill=rgba({"neutral": "blue3", "happy": "green3", "sad": "orange3",
                                           "down": "red3"}[mood]))
    _ellipse(d, (3, 5, 15, 18), "cream")
    _poly(d, [(3, 8), (4, 3), (14, 3), (15, 8)], "blue3")
    d.rectangle((13, 6, 17, 7), fill=rgba("blue4"))
    beak_y = {"neutral": 12, "happy": 11, "sad": 13, "down": 14}[mood]
    _poly(d, [(12, beak_y), (19, beak_y + 1), (19, beak_y + 2), (12, beak_y + 3)], "orange2")
    if mood == "happy":
        _line(d, [(8, 10), (9, 9), (10, 10)], "ink")
    elif mood == "down":
        for dx, dy in ((-1, -1), (1, 1), (-1, 1), (1, -1), (0, 0)):
            _px(d, 9 + dx, 10 + dy, "ink")
    else:
        d.rectangle((9, 9, 9, 10), fill=rgba("ink"))
    if mood == "sad":
        _line(d, [(7, 8), (10, 7)], "ink")
        _px(d, 8, 12, "blue1")
    return img


# --- Small enemies ---------------------------------------------------------

def skitterling(frame):
    """24 x 17, the 20 x 7 box at (2, 10). Body in the three shader source
    colours only; wings and eyes in others, which the recolouring keeps."""
    img = canvas(24, 17)
    d = pen(img)
    dark, mid, light = SKITTER_SOURCE
    wing_h = [0, 2, 4, 2][frame]
    for wx in (5, 11):
        _ellipse(d, (wx, 2 + wing_h, wx + 8, 10), "white", 200)
    d.ellipse((2, 9, 21, 16), fill=dark + (255,))
    d.ellipse((4, 9, 19, 14), fill=mid + (255,))
    d.rectangle((7, 10, 13, 11), fill=light + (255,))
    for lx in (6, 11, 16):
        d.point((lx + (frame % 2), 16), fill=dark + (255,))
    d.rectangle((17, 10, 18, 11), fill=rgba("white"))
    _px(d, 18, 11, "ink")
    return outline(img)


def bat(frame):
    """64 x 30, drawn at half size: the 18 x 9 box covers (14, 6)-(50, 24) of
    the picture. Six wing positions."""
    img = canvas(64, 30)
    d = pen(img)
    lift = [0, -6, -10, -6, 0, 6][frame]
    for side in (-1, 1):
        cx = 32
        tip = (cx + side * 30, 14 + lift)
        pts = [(cx + side * 6, 12), (cx + side * 18, 8 + lift // 2), tip, (cx + side * 22, 20 + lift // 3),
               (cx + side * 14, 18), (cx + side * 8, 20)]
        _poly(d, pts, "purple3")
        _line(d, [(cx + side * 6, 12), tip], "purple2", 2)
    _ellipse(d, (24, 8, 40, 26), "purple3")
    _ellipse(d, (26, 12, 38, 24), "purple2")
    _poly(d, [(25, 10), (27, 2), (30, 9)], "purple3")
    _poly(d, [(39, 10), (37, 2), (34, 9)], "purple3")
    d.rectangle((27, 13, 29, 15), fill=rgba("yellow2"))
    d.rectangle((35, 13, 37, 15), fill=rgba("yellow2"))
    _poly(d, [(30, 20), (31, 23), (32, 20)], "white")
    _poly(d, [(33, 20), (34, 23), (35, 20)], "white")
    return outline(img)


def spider(frame, diamond=False):
    """24 x 20, the 16 x 12 box at (4, 4)."""
    img = canvas(24, 20)
    d = pen(img)
    body, shade = ("teal2", "teal3") if diamond else ("brown3", "brown4")
    for i, side in enumerate((-1, 1)):
        for k in range(3):
            wiggle = ((frame + k + i) % 2) * 2 - 1
            x0 = 12 + side * 4
            _line(d, [(x0, 10 + k * 2), (x0 + side * 6, 6 + k * 3 + wiggle), (x0 + side * 9, 12 + k * 3)], shade)
    _ellipse(d, (6, 5, 17, 16), body)
    _ellipse(d, (8, 12, 15, 18), body)
    d.rectangle((9, 8, 10, 9), fill=rgba("red1"))
    d.rectangle((13, 8, 14, 9), fill=rgba("red1"))
    if diamond:
        for x, y in ((8, 6), (15, 7), (11, 14), (13, 11)):
            _px(d, x, y, "white")
        _poly(d, [(11, 11), (12, 10), (13, 11), (12, 12)], "teal1")
    return outline(img)


def spiderweb():
    """A 5 x 8 strand, uniform from top to bottom so that a cut piece looks
    the same whichever way up it is drawn."""
    img = canvas(5, 8)
    d = pen(img)
    _line(d, [(2, 0), (2, 7)], "grey1")
    for y in (1, 5):
        _px(d, 1, y, "grey2")
        _px(d, 3, y + 1, "grey2")
    return img


def frog(frame):
    """20 x 20 facing right, the 15 x 11 box at (2, 8): sitting, crouch,
    leap, stretch and airborne."""
    img = canvas(20, 20)
    d = pen(img)
    lift = [0, 1, -2, -3, -2][frame]
    crouch = frame == 1
    if frame in (2, 3, 4):
        _line(d, [(5, 14 + lift), (1, 19 if frame != 4 else 17)], "green3", 2)
        _line(d, [(14, 15 + lift), (17, 19 if frame == 2 else 17)], "green3", 2)
    else:
        _ellipse(d, (2, 14, 8, 19), "green3")
        d.rectangle((11, 17, 16, 18), fill=rgba("green3"))
    top = 9 + lift + (2 if crouch else 0)
    _ellipse(d, (3, top, 17, 18 + lift), "green2")
    _ellipse(d, (6, top + 4, 15, 18 + lift), "yellow1")
    _ellipse(d, (10, top - 3, 15, top + 3), "green2")
    d.rectangle((12, top - 2, 13, top), fill=rgba("white"))
    _px(d, 13, top - 1, "ink")
    _line(d, [(14, top + 4), (17, top + 4)], "green4")
    return outline(img)


def lizard(frame):
    """34 x 12 facing right, the 25 x 6 box at (4, 3)."""
    img = canvas(34, 12)
    d = pen(img)
    tail_y = [6, 5, 6, 7][frame]
    _poly(d, [(8, 5), (0, tail_y), (1, tail_y + 1), (8, 8)], "orange3")
    _ellipse(d, (6, 3, 26, 9), "orange2")
    _ellipse(d, (22, 2, 31, 8), "orange2")
    for i, lx in enumerate((10, 20)):
        step = 2 if (frame + i) % 2 else -2
        _line(d, [(lx, 8), (lx + step, 10)], "orange3")
        _line(d, [(lx + step, 10), (lx + step + 1, 10)], "orange3")
    for x in (11, 15, 19):
        _px(d, x, 4, "yellow2")
    _px(d, 28, 4, "ink")
    _line(d, [(29, 7), (31, 7)], "red3")
    return outline(img)


# --- Bosses ----------------------------------------------------------------

def timber_wolf(frame):
    """52 x 32 facing left (the game mirrors it when it goes right); the
    30 x 20 box at (11, 10). Frames: on the ground, take-off, airborne."""
    img = canvas(52, 32)
    d = pen(img)
    up = [0, -2, -3][frame]
    # Legs.
    if frame == 0:
        legs = [(16, 22, 15, 29), (22, 22, 21, 29), (32, 22, 33, 29), (37, 22, 38, 29)]
    elif frame == 1:
        legs = [(15, 20, 10, 27), (21, 20, 16, 28), (33, 20, 38, 28), (37, 20, 43, 27)]
    else:
        legs = [(15, 19, 9, 23), (21, 19, 16, 25), (33, 19, 39, 24), (37, 19, 44, 22)]
    for x0, y0, x1, y1 in legs:
        _line(d, [(x0, y0 + up), (x1, y1 + up)], "grey3", 3)
    # Tail, body, head (facing left).
    _poly(d, [(38, 14 + up), (49, 8 + up), (50, 12 + up), (40, 20 + up)], "grey2")
    _ellipse(d, (13, 11 + up, 42, 25 + up), "grey2")
    _ellipse(d, (16, 17 + up, 40, 25 + up), "grey1")
    _ellipse(d, (5, 7 + up, 21, 20 + up), "grey2")
    _poly(d, [(6, 13 + up), (0, 16 + up), (1, 19 + up), (9, 19 + up)], "grey2")
    _poly(d, [(12, 9 + up), (14, 1 + up), (18, 8 + up)], "grey3")
    _poly(d, [(16, 9 + up), (19, 2 + up), (21, 10 + up)], "grey3")
    d.rectangle((9, 11 + up, 10, 12 + up), fill=rgba("yellow2"))
    _px(d, 9, 12 + up, "ink")
    _px(d, 1, 16 + up, "ink")
    _line(d, [(2, 19 + up), (7, 19 + up)], "white")
    return outline(img)


def hydra_head(frame):
    """Hydra frames facing right. 0 resting, 1 hurt, 2-4 rearing to aim
    (52 x 32); 5-6 breathing fire (98 x 32, the flames reaching 45 pixels
    past the head, as far as its fire does)."""
    wide = frame in (5, 6)
    img = canvas(98 if wide else 52, 32)
    d = pen(img)
    open_jaw = {0: 1, 1: 2, 2: 2, 3: 4, 4: 6, 5: 7, 6: 7}[frame]
    back = {0: 0, 1: 0, 2: 2, 3: 4, 4: 5, 5: 0, 6: 0}[frame]
    ox = 6 - back
    _ellipse(d, (ox, 6, ox + 30, 30), "green2")
    _ellipse(d, (ox + 4, 14, ox + 26, 30), "green1")
    # Crest.
    for i in range(4):
        _poly(d, [(ox + 2 + i * 6, 9), (ox + 5 + i * 6, 0 + (i % 2) * 2), (ox + 8 + i * 6, 8)], "teal2")
    # Snout with the jaw.
    _poly(d, [(ox + 22, 8), (ox + 44, 12), (ox + 44, 16), (ox + 24, 17)], "green2")
    _poly(d, [(ox + 24, 17 + open_jaw), (ox + 42, 18 + open_jaw), (ox + 40, 22 + open_jaw), (ox + 24, 24)], "green3")
    if open_jaw > 2:
        _poly(d, [(ox + 25, 17), (ox + 43, 16), (ox + 41, 18 + open_jaw), (ox + 25, 17 + open_jaw)], "red3")
    if frame == 1:
        for dx, dy in ((-1, -1), (1, 1), (-1, 1), (1, -1), (0, 0)):
            _px(d, ox + 24 + dx, 11 + dy, "ink")
    else:
        d.rectangle((ox + 23, 10, ox + 25, 12), fill=rgba("yellow2"))
        _px(d, ox + 24, 11, "ink")
    _px(d, ox + 41, 12, "ink")
    if wide:
        flicker = frame - 5
        x0 = ox + 42
        for k in range(6):
            y = 14 + ((k + flicker) % 3) - 1
            r = 4 + k
            cx = x0 + 6 + k * 8
            _ellipse(d, (cx - r, y - r // 2 + 3, cx + r, y + r // 2 + 5), "orange2")
            _ellipse(d, (cx - r + 3, y - r // 2 + 5, cx + r - 3, y + r // 2 + 3), "yellow2")
    return outline(img)


def hydra_neck():
    """12 x 12, stacked downward from the head to the surface."""
    img = canvas(12, 12)
    d = pen(img)
    d.rectangle((1, 0, 10, 11), fill=rgba("green2"))
    d.rectangle((3, 0, 8, 11), fill=rgba("green1"))
    _line(d, [(1, 11), (10, 11)], "green3")
    _line(d, [(0, 0), (0, 11)], "ink")
    _line(d, [(11, 0), (11, 11)], "ink")
    return img


def giant_spider(frame):
    """46 x 36, the 24 x 24 box at (11, 6); drawn the same way up whatever it
    clings to."""
    img = canvas(46, 36)
    d = pen(img)
    for side in (-1, 1):
        for k in range(4):
            phase = ((frame + k) % 4) - 1.5
            x0 = 23 + side * 8
            y0 = 14 + k * 3
            knee = (x0 + side * 10, 6 + k * 4 + int(phase))
            foot = (x0 + side * 15, 22 + k * 3 - int(phase))
            _line(d, [(x0, y0), knee, foot], "purple3", 2)
    _ellipse(d, (11, 12, 35, 34), "purple2")
    _ellipse(d, (14, 6, 32, 22), "purple3")
    for x, y in ((17, 11), (21, 9), (25, 9), (29, 11)):
        d.rectangle((x, y, x + 1, y + 1), fill=rgba("red1"))
    for x in (18, 23, 28):
        _line(d, [(x, 26), (x, 30)], "purple1")
    _poly(d, [(19, 21), (21, 25), (22, 21)], "white")
    _poly(d, [(24, 21), (25, 25), (27, 21)], "white")
    return outline(img)


def gloomwing(kind, n):
    """34 x 32 facing right, the 20 x 22 box at (7, 5). Flap 0-3, downed 0-2
    and the eleven frames of its change back into a friendly owl."""
    img = canvas(34, 32)
    d = pen(img)
    if kind == "Revert":
        t = n / 10.0
        dark = tuple(int(C["purple4"][i] * (1 - t) + C["cream"][i] * t) for i in range(3))
        wing = tuple(int(C["purple3"][i] * (1 - t) + C["brown1"][i] * t) for i in range(3))
        _ellipse(d, (9, 10, 25, 27), wing)
        _ellipse(d, (11, 6, 23, 22), dark)
        _ellipse(d, (11, 12, 23, 26), dark)
        eye = "yellow2" if n < 6 else "ink"
        d.rectangle((13, 11, 15, 13), fill=rgba("white" if n >= 6 else "purple1"))
        d.rectangle((19, 11, 21, 13), fill=rgba("white" if n >= 6 else "purple1"))
        _px(d, 14, 12, eye)
        _px(d, 20, 12, eye)
        _poly(d, [(16, 15), (18, 15), (17, 17)], "orange2")
        if n >= 4:
            for k in range(n - 3):
                a = k * 2.1 + n * 0.7
                sx, sy = 17 + int(13 * math.cos(a)), 16 + int(12 * math.sin(a))
                _px(d, sx, sy, "yellow1")
        return outline(img)
    if kind == "Downed":
        squash = n
        _ellipse(d, (4, 20 + squash, 30, 31), "purple3")
        _ellipse(d, (9, 14 + squash, 25, 30), "purple4")
        _poly(d, [(11, 16 + squash), (12, 9 + squash), (15, 15 + squash)], "purple4")
        _poly(d, [(23, 16 + squash), (22, 9 + squash), (19, 15 + squash)], "purple4")
        for x in (13, 19):
            for dx, dy in ((-1, -1), (1, 1), (-1, 1), (1, -1), (0, 0)):
                _px(d, x + 1 + dx, 20 + squash + dy, "yellow2")
        return outline(img)
    lift = [4, -2, -8, -4][n]
    for side in (-1, 1):
        cx = 17
        tip = (cx + side * 16, 12 + lift)
        _poly(d, [(cx + side * 3, 12), tip, (cx + side * 15, 22 + lift // 2), (cx + side * 5, 22)], "purple3")
        _line(d, [(cx + side * 3, 12), tip], "purple2")
    _ellipse(d, (10, 8, 24, 28), "purple4")
    _poly(d, [(11, 10), (12, 2), (15, 8)], "purple4")
    _poly(d, [(23, 10), (22, 2), (19, 8)], "purple4")
    d.rectangle((13, 12, 15, 14), fill=rgba("yellow2"))
    d.rectangle((19, 12, 21, 14), fill=rgba("yellow2"))
    _px(d, 15, 13, "red2")
    _px(d, 21, 13, "red2")
    _poly(d, [(16, 17), (18, 17), (17, 19)], "grey3")
    for x in (13, 17, 21):
        _line(d, [(x, 27), (x, 29)], "purple2")
    return outline(img)


# --- Friendly characters, goal post, letters ------------------------------
# Checkpoint characters are 45 x 38 facing right; their 17 x 23 box sits at
# (14, 15). "Before" waits for mail, "After" holds the delivered letter.
NPCS = {
    # name: (body, belly, feature)
    "Hedda": ("brown2", "cream", "spines"),
    "Tova": ("green3", "yellow1", "shell"),
    "Mott": ("grey3", "pink1", "claws"),
    "Squeak": ("grey2", "cream", "ears"),
}


def npc(name, happy):
    body, belly, feature = NPCS[name]
    img = canvas(45, 38)
    d = pen(img)
    if feature == "spines":
        for i in range(6):
            _poly(d, [(13 + i * 3, 22), (11 + i * 3, 14 - (i % 2) * 2), (16 + i * 3, 21)], "brown4")
    if feature == "shell":
        _ellipse(d, (11, 18, 29, 34), "green4")
        for x, y in ((15, 22), (21, 21), (18, 27)):
            _ellipse(d, (x, y, x + 5, y + 4), "green2")
    if feature == "ears":
        _ellipse(d, (15, 8, 22, 16), "grey2")
        _ellipse(d, (23, 8, 30, 16), "grey2")
        _ellipse(d, (17, 10, 20, 14), "pink1")
        _ellipse(d, (25, 10, 28, 14), "pink1")
        _line(d, [(14, 34), (6, 30), (5, 26)], "grey3")
    _ellipse(d, (15, 17, 31, 37), body)
    _ellipse(d, (18, 24, 29, 37), belly)
    _ellipse(d, (19, 12, 32, 25), body)
    _ellipse(d, (26, 17, 33, 23), belly)
    _px(d, 33, 19, "ink")
    # Eyes and mouth by mood.
    if happy:
        _line(d, [(26, 16), (27, 15), (28, 16)], "ink")
        _line(d, [(27, 21), (29, 22), (31, 21)], "ink")
    else:
        d.rectangle((27, 15, 27, 16), fill=rgba("ink"))
        _line(d, [(27, 22), (29, 21), (31, 22)], "ink")
        _px(d, 26, 18, "blue1")
    if feature == "claws":
        for y in (28, 31):
            _line(d, [(30, y), (34, y - 1)], "white")
    d.rectangle((16, 36, 20, 37), fill=rgba(body))
    d.rectangle((25, 36, 29, 37), fill=rgba(body))
    if happy:
        d.rectangle((29, 25, 37, 31), fill=rgba("white"))
        _line(d, [(29, 25), (33, 28), (37, 25)], "grey2")
        _px(d, 33, 29, "red2")
    else:
        _line(d, [(30, 27), (33, 31)], rgba(body)[:3])
    return outline(img)


def goal_post(frame):
    """22 x 22 mailbox on a post; the 18 x 20 box at (2, 2). Frame 0 waits
    with the flag down; 1-3 raise the flag and sparkle."""
    img = canvas(22, 22)
    d = pen(img)
    d.rectangle((9, 12, 12, 21), fill=rgba("brown2"))
    d.rectangle((2, 2, 19, 13), fill=rgba("red2"))
    d.pieslice((2, -3, 19, 8), 180, 360, fill=rgba("red2"))
    d.rectangle((4, 6, 17, 8), fill=rgba("red3"))
    _line(d, [(5, 10), (16, 10)], "red1")
    if frame == 0:
        _line(d, [(19, 9), (21, 9)], "grey3")
        d.rectangle((20, 9, 21, 12), fill=rgba("yellow2"))
    else:
        _line(d, [(19, 9), (20, 1)], "grey3")
        d.rectangle((20, 0, 21, 3), fill=rgba("yellow2"))
    img = outline(img)
    if frame:
        d = pen(img)
        for k in range(frame):
            x, y = [(3, 1), (16, 15), (1, 16)][k]
            _px(d, x, y, "yellow1")
            _px(d, x + 1, y, "white")
    return img


def letter():
    """8 x 8 envelope, both the thrown letter and the HUD's letter icon."""
    img = canvas(8, 8)
    d = pen(img)
    d.rectangle((0, 1, 7, 6), fill=rgba("white"))
    _line(d, [(0, 1), (3, 4), (4, 4), (7, 1)], "grey2")
    _px(d, 6, 5, "red2")
    d.rectangle((0, 1, 7, 6), outline=rgba("grey3"))
    return img


def water(frame):
    """12 x 12 surface tile; frames run along the strip and in time."""
    img = canvas(12, 12)
    d = pen(img)
    d.rectangle((0, 3, 11, 11), fill=rgba("blue2", 200))
    d.rectangle((0, 7, 11, 11), fill=rgba("blue3", 220))
    crest = [0, 3, 6, 9][frame]
    for x in range(12):
        y = 2 + round(math.sin((x + crest) / 12 * 2 * math.pi))
        d.point((x, y), fill=rgba("blue1"))
        d.point((x, y + 1), fill=rgba("sky1", 230))
    _px(d, (crest + 4) % 12, 6, "white")
    return img


BUBBLE_TINTS = {"Forest": "green2", "Lake": "blue2", "Cave": "purple2", "Castle": "orange2"}


def bubble(world, label):
    """24 x 24 warp bubble with the level's number (or B for the boss)."""
    img = canvas(24, 24)
    d = pen(img)
    tint = BUBBLE_TINTS[world]
    _ellipse(d, (0, 0, 23, 23), tint, 110)
    _ellipse(d, (2, 2, 21, 21), tint, 70)
    d.arc((0, 0, 23, 23), 0, 360, fill=rgba("white", 230))
    d.arc((4, 3, 12, 11), 180, 270, fill=rgba("white"))
    draw_text_centered(img, 12, 8, label, "white", 1, shadow="ink")
    return img


def platform(style, w=36, h=12, frame=0):
    """Platform pictures per world (drawn by platform render scripts)."""
    img = canvas(w, h)
    d = pen(img)
    top, body, line = {
        "Forest": ("green2", "brown2", "brown3"),
        "Lake": ("brown1", "brown2", "brown3"),
        "Cave": ("purple1", "grey3", "grey4"),
        "Castle": ("grey1", "grey2", "grey3"),
    }[style]
    d.rectangle((0, 0, w - 1, h - 1), fill=rgba(body))
    d.rectangle((0, 0, w - 1, 2), fill=rgba(top))
    for x in range(6, w, 12):
        _line(d, [(x, 3), (x, h - 1)], line)
    if frame:
        # Crumbling: cracks and missing corners grow with the frame.
        for k in range(frame * 3):
            x = (k * 7 + 3) % (w - 2)
            _line(d, [(x, 3), (x + 2, h - 2)], "ink")
        d.rectangle((0, h - frame * 2, 2 * frame, h - 1), fill=(0, 0, 0, 0))
        d.rectangle((w - 2 * frame, h - frame * 2, w - 1, h - 1), fill=(0, 0, 0, 0))
    d.rectangle((0, 0, w - 1, h - 1), outline=rgba("ink"))
    return img


def all_sprites():
    """Every sprite picture by its lump name (the library path without its
    "Root/Images/" prefix)."""
    out = {}
    for anim, frames in pellu_frames().items():
        for i, f in enumerate(frames):
            out["Characters/Pellu|%s/%d" % (anim, i)] = f
    for name in NPCS:
        out["Characters/%s|Before/0" % name] = npc(name, False)
        out["Characters/%s|After/0" % name] = npc(name, True)
    for i in range(4):
        out["Entities/Skitterling|Anim/%d" % i] = skitterling(i)
        out["Entities/Spider|Anim/%d" % i] = spider(i)
        out["Entities/DSpider|Anim/%d" % i] = spider(i, diamond=True)
        out["Entities/Water|Anim/%d" % i] = water(i)
        out["Lizard/All/Lizard%d" % i] = lizard(i)
        out["GSpider/All/GSpider%d" % i] = giant_spider(i)
        out["Characters/Gloomwing|Flap/%d" % i] = gloomwing("Flap", i)
        out["Entities/GoalPost|Anim/%d" % i] = goal_post(i)
    out["Entities/Spiderweb|Anim/0"] = spiderweb()
    for i in range(6):
        out["Bat/All/Bat%d" % i] = bat(i)
    for i in range(5):
        out["Frog/All/Frog%d" % i] = frog(i)
    for i in range(3):
        out["TimberWolf/All/TimberWolf%d" % i] = timber_wolf(i)
        out["Characters/Gloomwing|Downed/%d" % i] = gloomwing("Downed", i)
    for i in range(7):
        out["Hydra/All/Hydra%d" % i] = hydra_head(i)
    out["Hydra/All/HydraNeck"] = hydra_neck()
    for i in range(11):
        out["Characters/Gloomwing|Revert/%d" % i] = gloomwing("Revert", i)
    out["Envelope/All/Letter"] = letter()
    for world in BUBBLE_TINTS:
        for label in ("1", "2", "3", "B"):
            out["Bubbles/%s/%s" % (world, label)] = bubble(world, label)
    for style in ("Forest", "Lake", "Cave", "Castle"):
        out["Entities/Platform|%s/0" % style] = platform(style)
        for f in range(3):
            out["Entities/Crumble|%s/%d" % (style, f)] = platform(style, frame=f + 1 if f else 0)
        out["Entities/Lift|%s/0" % style] = platform(style, 48, 12)
    return out
