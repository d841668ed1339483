"""Maps: reads the text sources in maps/, draws each map's three layer
pictures (back, front and collision) and writes the table of where the map
script is to place its actors.

A source is a few header lines, then a grid of 12 x 12 pixel cells between
"grid" and "end" (20 cells make one 240-pixel screen across, 15 one
180-pixel screen down). Cells:

  .  air                  #  ground              =  blocks (bricks, planks)
  /  slope up to the right (45 degrees)         \\  slope down to the right
  ^  thorns (not solid; a hazard zone)          w  water (not solid)
  %  foliage in front of Pellu (not solid)

and markers, which are air for the terrain (water, between two water cells):

  P  Pellu's start        E  goal post           X  exit ("NEXT" warp zone)
  N  checkpoint character (in order, from the "npc" header lines), standing
     on the floor under its cell; its box (17 wide, from 2 pixels left of
     the cell) must be clear of walls and steps beside it, and stays
     inside the map in the first and last column
  s  Skitterling  d  spider  f  frog  l  lizard  (spawn points)
  W  timber wolf  H  hydra  G  giant spider  M  gloomwing
  B  warp bubble (targets from the "warp" lines, in order)
  o  platform  c  crumbling platform  m  moving platform (paths from the
     "path" lines, in order)   t  trigger zone (purposes from "trigger" lines)

Markers are numbered in reading order (rows top to bottom, each row left to
right); runs of o, c, m and t in one row make one object, and a run of t
continues down while the rows below repeat it.

The HUD strip covers the bottom 28 pixels of the picture, so the ground must
show above it: on a map one screen high, every floor's top at y 144 (grid
row 12) or higher, or else the header line "bounds minX minY maxX maxY"
gives camera bounds that keep the view low enough (e.g. "bounds 0 12 480
192" shows a floor at y 156 where one at 144 would be). The test
MapFloorsTest holds every map to it.
"""

import math
import os

import numpy as np
from PIL import Image

import backgrounds
from art import C, Rng, canvas, pen, rgba, seed_of

CELL = 12
SCREEN_W, SCREEN_H = 240, 180
MARKERS = set("PENXsdflWHGMBocmt")
TERRAIN = set(".#=/\\^w%")
ENEMY_KINDS = {"s": (1, "Skitterling"), "d": (2, "Spider"), "f": (3, "Frog"), "W": (4, "TimberWolf"),
               "H": (5, "Hydra"), "G": (6, "GiantSpider"), "l": (7, "Lizard"), "M": (8, "Gloomwing")}
WORLDS = ("Forest", "Lake", "Caves", "Castle", "Meadow")


class MapError(Exception):
    pass


class MapSource:
    def __init__(self, name):
        self.name = name
        self.world = None
        self.backdrop = None
        self.music = None
        self.next = None
        self.bats = False
        self.diamonds = False
        self.npcs = []
        self.paths = []
        self.warps = []
        self.triggers = []
        self.bounds = None
        self.rows = []
        self.terrain = []


def parse(path):
    name = os.path.splitext(os.path.basename(path))[0]
    src = MapSource(name)
    in_grid = False
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, raw in enumerate(lines, 1):
        where = "%s:%d" % (path, number)
        if in_grid:
            if raw.strip() == "end":
                in_grid = False
                continue
            bad = set(raw) - MARKERS - TERRAIN
            if bad:
                raise MapError("%s: unknown cells %s" % (where, "".join(sorted(bad))))
            src.rows.append(raw)
            continue
        line = raw.split("#", 1)[0].strip() if not raw.lstrip().startswith("#") else ""
        if not line:
            continue
        words = line.split()
        key, args = words[0], words[1:]
        if key == "grid":
            in_grid = True
        elif key in ("world", "backdrop", "music", "next") and len(args) == 1:
            setattr(src, key, args[0])
        elif key in ("bats", "diamonds") and args in (["yes"], ["no"]):
            setattr(src, key, args[0] == "yes")
        elif key == "npc" and len(args) == 3:
            src.npcs.append((args[0], int(args[1]), args[2]))
        elif key == "path" and args and len(args) % 2 == 0:
            src.paths.append([(float(args[i]), float(args[i + 1])) for i in range(0, len(args), 2)])
        elif key == "warp" and len(args) == 1:
            src.warps.append(args[0])
        elif key == "trigger" and len(args) == 1:
            src.triggers.append(args[0])
        elif key == "bounds" and len(args) == 4:
            src.bounds = [int(a) for a in args]
        else:
            raise MapError("%s: cannot read the line \"%s\"" % (where, line))
    if in_grid:
        raise MapError("%s: the grid has no \"end\" line" % path)
    if src.world not in WORLDS:
        raise MapError("%s: \"world\" must be one of %s" % (path, ", ".join(WORLDS)))
    if not src.rows:
        raise MapError("%s: no grid" % path)
    w = len(src.rows[0])
    for i, r in enumerate(src.rows):
        if len(r) != w:
            raise MapError("%s: grid row %d is %d cells long, the first is %d" % (path, i + 1, len(r), w))
    if (w * CELL) % SCREEN_W or (len(src.rows) * CELL) % SCREEN_H:
        raise MapError("%s: the grid must be whole screens of 20 x 15 cells, not %d x %d" %
                       (path, w, len(src.rows)))
    src.backdrop = src.backdrop or src.world
    src.terrain = [terrain_row(r) for r in src.rows]
    return src


def terrain_row(row):
    """The row's terrain: markers are air, except one standing in water
    (water on both sides), which stays water so the pool has no hole."""
    out = []
    for c, ch in enumerate(row):
        if ch in TERRAIN:
            out.append(ch)
        elif 0 < c < len(row) - 1 and row[c - 1] == "w" and row[c + 1] == "w":
            out.append("w")
        else:
            out.append(".")
    return "".join(out)


# --- Geometry -----------------------------------------------------------------

def cell_mask(ch):
    """The solid pixels of one cell."""
    y, x = np.mgrid[0:CELL, 0:CELL]
    if ch in "#=":
        return np.ones((CELL, CELL), bool)
    if ch == "/":
        return x + y >= CELL - 1
    if ch == "\\":
        return y >= x
    return np.zeros((CELL, CELL), bool)


def solid_mask(src):
    h, w = len(src.rows), len(src.rows[0])
    mask = np.zeros((h * CELL, w * CELL), bool)
    for r, row in enumerate(src.terrain):
        for c, t in enumerate(row):
            if t in "#=/\\":
                mask[r * CELL:(r + 1) * CELL, c * CELL:(c + 1) * CELL] = cell_mask(t)
    return mask


def ground_below(mask, x0, x1, y):
    """The first solid row at or below y under the columns x0..x1-1 (the
    map's height when there is none)."""
    h = mask.shape[0]
    for yy in range(max(y, 0), h):
        if mask[yy, max(x0, 0):min(x1, mask.shape[1])].any():
            return yy
    return h


# A friend's box (17 x 23) stands 2 pixels left of its cell.
FRIEND_W, FRIEND_H, FRIEND_SHIFT = 17, 23, 2


def friend_place(src, mask, name, r, c):
    """The top-left corner of the friend of the N cell at row r, column c:
    standing on the floor under its own cell, its box clear of the ground
    (a wall or step beside the cell would stand in it) and inside the map,
    against its edge in the first or last column."""
    h, w = mask.shape
    x = min(max(c * CELL - FRIEND_SHIFT, 0), w - FRIEND_W)
    floor = ground_below(mask, c * CELL, (c + 1) * CELL, r * CELL)
    where = "%s: the friend %s (N at grid row %d, column %d)" % (src.name, name, r + 1, c + 1)
    if floor >= h:
        raise MapError("%s has no floor under it" % where)
    if mask[floor - FRIEND_H:floor, x:x + FRIEND_W].any():
        raise MapError("%s would stand in a wall or a step beside its cell (its box: x %d to %d, y %d to %d); "
                       "move it from the wall" % (where, x, x + FRIEND_W - 1, floor - FRIEND_H, floor - 1))
    return x, floor - FRIEND_H


def runs(row, ch):
    """Start and length of each run of one character in a row."""
    out, c = [], 0
    while c < len(row):
        if row[c] == ch:
            start = c
            while c < len(row) and row[c] == ch:
                c += 1
            out.append((start, c - start))
        else:
            c += 1
    return out


# --- Placements -------------------------------------------------------------

def placements(src, mask):
    """Where the map script places everything, in world pixels."""
    rows = src.rows
    h, w = len(rows) * CELL, len(rows[0]) * CELL
    out = {"width": w, "height": h, "world": src.world, "music": src.music, "next": src.next,
           "bats": src.bats, "diamonds": src.diamonds, "start": None, "spawns": [], "npcs": [], "goal": None,
           "exits": [], "warps": [], "platforms": [], "moving": [], "triggers": [], "pits": [], "hazards": [],
           "water": [], "bounds": src.bounds}
    counts = {}
    npc_i = warp_i = path_i = trig_i = 0
    seen_trigger = set()
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            x, y = c * CELL, r * CELL
            if ch == "P":
                if out["start"]:
                    raise MapError("%s: more than one start (P)" % src.name)
                out["start"] = {"x": x, "y": ground_below(mask, x, x + 15, y) - 22}
            elif ch in ENEMY_KINDS:
                kind, cls = ENEMY_KINDS[ch]
                counts[cls] = counts.get(cls, 0) + 1
                out["spawns"].append({"name": "%s%d" % (cls, counts[cls]), "kind": kind, "x": x, "y": y})
            elif ch == "N":
                if npc_i >= len(src.npcs):
                    raise MapError("%s: more N markers than npc lines" % src.name)
                who, checkpoint, dialogue = src.npcs[npc_i]
                npc_i += 1
                name = "%s%d" % (who, npc_i)
                fx, fy = friend_place(src, mask, name, r, c)
                out["npcs"].append({"name": name, "character": who, "x": fx,
                                    "y": fy, "checkpoint": checkpoint,
                                    "dialogue": dialogue,
                                    "before": "Root/Animations/NPC/%s/Before" % who,
                                    "after": "Root/Animations/NPC/%s/After" % who})
            elif ch == "E":
                out["goal"] = {"x": x - 3, "y": ground_below(mask, x - 3, x + 15, y) - 20,
                               "animation": "Root/Animations/Entities/GoalPost/Anim"}
            elif ch == "X":
                out["exits"].append({"x": x, "y": 0, "w": CELL, "h": h})
            elif ch == "B":
                if warp_i >= len(src.warps):
                    raise MapError("%s: more B markers than warp lines" % src.name)
                out["warps"].append({"name": "Warp%d" % (warp_i + 1), "target": src.warps[warp_i], "x": x, "y": y,
                                     "w": 24, "h": 24})
                warp_i += 1
        for ch in "ocm":
            for c, n in runs(row, ch):
                x, y = c * CELL, r * CELL
                style = {"Meadow": "Forest", "Caves": "Cave"}.get(src.world, src.world)
                if ch == "m":
                    if path_i >= len(src.paths):
                        raise MapError("%s: more moving platforms than path lines" % src.name)
                    nodes = [{"x": x, "y": y}] + [{"x": round(x + dx * CELL), "y": round(y + dy * CELL)}
                                                  for dx, dy in src.paths[path_i]]
                    path_i += 1
                    out["moving"].append({"name": "Lift%d" % path_i, "x": x, "y": y, "w": n * CELL, "h": CELL,
                                          "nodes": nodes, "animation": "Root/Animations/Entities/Lift/%s" % style})
                else:
                    k = len(out["platforms"]) + 1
                    item = {"name": "Platform%d" % k, "x": x, "y": y, "w": n * CELL, "h": CELL,
                            "crumble": ch == "c"}
                    item["animation"] = ("Root/Animations/Entities/Crumble/%s" if ch == "c" else
                                     "Root/Animations/Entities/Platform/%s") % style
                    out["platforms"].append(item)
        for c, n in runs(row, "t"):
            if (r, c) in seen_trigger:
                continue
            depth = 1
            while r + depth < len(rows) and rows[r + depth][c:c + n] == "t" * n:
                seen_trigger.add((r + depth, c))
                depth += 1
            if trig_i >= len(src.triggers):
                raise MapError("%s: more trigger zones than trigger lines" % src.name)
            out["triggers"].append({"name": "Trigger%d" % (trig_i + 1), "purpose": src.triggers[trig_i],
                                    "x": c * CELL, "y": r * CELL, "w": n * CELL, "h": depth * CELL})
            trig_i += 1
        land = src.terrain[r]
        for c, n in runs(land, "^"):
            out["hazards"].append({"x": c * CELL, "y": r * CELL + 6, "w": n * CELL, "h": 6})
        for c, n in runs(land, "w"):
            above = src.terrain[r - 1][c:c + n] if r else ""
            if r == 0 or "w" not in above:
                depth = 1
                while r + depth < len(rows) and src.terrain[r + depth][c] == "w":
                    depth += 1
                out["water"].append({"x": c * CELL, "y": r * CELL, "w": n * CELL, "h": depth * CELL})
    if not out["start"]:
        raise MapError("%s: no start (P)" % src.name)
    for unused, what in ((len(src.npcs) - npc_i, "npc"), (len(src.warps) - warp_i, "warp"),
                         (len(src.paths) - path_i, "path"), (len(src.triggers) - trig_i, "trigger")):
        if unused:
            raise MapError("%s: %d %s line(s) without a marker" % (src.name, unused, what))
    # Death pits: every stretch of the bottom row with no ground under it.
    bottom = ~mask[h - 1]
    x = 0
    while x < w:
        if bottom[x]:
            start = x
            while x < w and bottom[x]:
                x += 1
            out["pits"].append({"x": start, "y": h - CELL, "w": x - start, "h": CELL})
        else:
            x += 1
    out["backgrounds"] = background_packs(src.backdrop, w, h, src.name == "Credits")
    return out


def background_packs(backdrop, w, h, credits):
    """Background packs for the map: a sky that stays with the screen, far and
    near layers sliding at a quarter and half of the camera's pace (a pack
    whose picture is q wide over an area w wide moves at (q - 240) / (w - 240)
    of the camera's pace), the far layers standing on the map's bottom edge.
    The credits scroll every layer by the static view offset instead, so
    their packs start far to the left, are narrower than the screen (which
    keeps them from sliding) and repeat across the whole scroll."""
    packs = []
    for i, (layer, rate, depth) in enumerate((("Sky", 0.0, -0.98), ("Far", 0.25, -0.96), ("Near", 0.5, -0.94))):
        iw, ih = backgrounds.SIZES[layer]
        image = "Root/Images/Backgrounds/%s/%s" % (backdrop, layer)
        if credits:
            x1, x2 = -2880, -2880 + 200
            repeat_x = 3360.0 / iw
        else:
            x1, x2 = 0, w
            repeat_x = (SCREEN_W + rate * (w - SCREEN_W)) / iw
        if layer == "Sky":
            y1, y2 = 0, h
        else:
            y1, y2 = h - ih, h
        packs.append({"name": layer, "image": image, "depth": depth, "x1": x1, "y1": y1, "x2": x2, "y2": y2,
                      "repeatx": round(repeat_x, 6), "repeaty": 1})
    return packs


# --- Pictures -----------------------------------------------------------------

STYLE = {
    # ground fill, speckle, cap line, cap body, block fill, block line
    "Forest": ("brown2", "brown3", "green1", "green2", "brown1", "brown3"),
    "Lake": ("brown1", "brown2", "green1", "green2", "grey2", "grey3"),
    "Caves": ("grey3", "purple3", "grey1", "grey2", "purple2", "purple3"),
    "Castle": ("grey4", "grey3", "grey1", "grey2", "brown1", "brown2"),
    "Meadow": ("brown2", "brown1", "yellow1", "green1", "brown1", "brown3"),
}


def _hash_noise(h, w, salt):
    y, x = np.mgrid[0:h, 0:w]
    v = (x * 73856093) ^ (y * 19349663) ^ (salt * 83492791)
    v = (v ^ (v >> 13)) * 1274126177
    return (v >> 7) & 1023


def draw_back(src, mask):
    h, w = mask.shape
    fill, speck, cap_line, cap_body, block, block_line = (np.array(C[k], np.uint8) for k in STYLE[src.world])
    img = np.zeros((h, w, 4), np.uint8)
    img[mask, :3] = fill
    img[mask, 3] = 255
    noise = _hash_noise(h, w, seed_of(src.name) & 0xFFFF)
    img[mask & (noise < 60), :3] = speck
    # Blocks: bricks with mortar lines, in their own colours.
    blocks = np.zeros_like(mask)
    for r, row in enumerate(src.terrain):
        for c, ch in enumerate(row):
            if ch == "=":
                blocks[r * CELL:(r + 1) * CELL, c * CELL:(c + 1) * CELL] = True
    img[blocks, :3] = block
    y, x = np.mgrid[0:h, 0:w]
    mortar = blocks & (((y % 6) == 5) | (((x + (y // 6) % 2 * 6) % 12) == 0))
    img[mortar, :3] = block_line
    # Caps: the top three pixels of every surface that faces the sky.
    air_above = np.zeros_like(mask)
    air_above[1:] = ~mask[:-1]
    air_above[0] = False
    cap = np.zeros_like(mask)
    for k in range(3):
        shifted = np.zeros_like(mask)
        shifted[k:] = air_above[:h - k] if k else air_above
        cap |= shifted
    cap &= mask
    img[cap, :3] = cap_body
    img[air_above & mask, :3] = cap_line
    # The line art: an ink edge wherever ground meets air.
    edge = np.zeros_like(mask)
    edge[1:] |= ~mask[:-1]
    edge[:-1] |= ~mask[1:]
    edge[:, 1:] |= ~mask[:, :-1]
    edge[:, :-1] |= ~mask[:, 1:]
    edge &= mask
    img[edge, :3] = np.array(C["ink"], np.uint8)
    # Water: the surface row stays clear for the animated water strip drawn
    # behind the level; deeper rows are tinted.
    for r, row in enumerate(src.terrain):
        for c, ch in enumerate(row):
            if ch == "w" and r > 0 and src.terrain[r - 1][c] == "w":
                img[r * CELL:(r + 1) * CELL, c * CELL:(c + 1) * CELL] = rgba("blue3", 170)
    pic = Image.fromarray(img, "RGBA")
    decorate_back(src, mask, pic)
    return pic


def surfaces(src, mask):
    """Columns where ground faces open air, with the height of the surface,
    away from markers and water."""
    h, w = mask.shape
    out = []
    for x in range(2, w - 2):
        col = mask[:, x]
        for y in range(1, h):
            if col[y] and not col[y - 1]:
                ch = src.terrain[(y - 1) // CELL][x // CELL]
                if ch not in "w^" and not (y >= CELL and src.terrain[(y - CELL) // CELL][x // CELL] in "w"):
                    out.append((x, y))
    return out


def decorations(src, mask):
    """The decorations of the back layer in drawing order, each a dict with
    its kind, its spot (x, y: the surface's top pixel below it, or for a
    stalactite the ceiling's lowest pixel above it), what else drawing it
    needs, and the box it covers (x0, y0, x1, y1, inclusive). Spots are
    picked at random, so a pick may land on or beside one of its own kind:
    it is left out (a second canopy on a tree reads as a fault), and the
    picks after it stay where they were."""
    rng = Rng(seed_of(src.name))
    spots = surfaces(src, mask)
    h = mask.shape[0]
    out = []

    def place(item):
        x0, y0, x1, y1 = item["box"]
        for other in out:
            a0, b0, a1, b1 = other["box"]
            if other["kind"] == item["kind"] and x0 <= a1 and a0 <= x1 and y0 <= b1 and b0 <= y1:
                return
        out.append(item)

    if not spots:
        return out
    for _ in range(max(1, len(spots) // 90)):
        x, y = spots[rng.int(0, len(spots) - 1)]
        if y < 20:
            continue
        world = src.world
        item = None
        if world in ("Forest", "Meadow"):
            if rng.chance(0.5) and y > 44:
                item = {"kind": "tree", "box": (x - 9, y - 36, x + 9, y - 1)}
            else:
                item = {"kind": "flower", "colour": "yellow2" if rng.chance(0.5) else "pink1",
                        "box": (x, y - 2, x, y - 1)}
        elif world == "Lake":
            top = y - rng.int(8, 16)
            item = {"kind": "reed", "top": top, "box": (x, top, x + 1, y - 1)}
        elif world == "Caves":
            item = {"kind": "crystal", "box": (x - 3, y - 9, x + 3, y - 1)}
        elif world == "Castle" and y > 30:
            item = {"kind": "torch", "box": (x - 3, y - 20, x + 3, y - 1)}
        if item:
            item.update(x=x, y=y)
            place(item)
    # Stalactites under cave ceilings.
    if src.world == "Caves":
        w = mask.shape[1]
        for _ in range(w // 40):
            x = rng.int(2, w - 3)
            col = mask[:, x]
            for y in range(h - 1):
                if col[y] and not col[y + 1]:
                    if y < h // 2:
                        length = rng.int(6, 12)
                        place({"kind": "stalactite", "x": x, "y": y, "length": length,
                               "box": (x - 3, y + 1, x + 3, y + length)})
                    break
    return out


def decorate_back(src, mask, pic):
    d = pen(pic)
    # Thorns.
    for r, row in enumerate(src.terrain):
        for c, ch in enumerate(row):
            if ch == "^":
                x, y = c * CELL, r * CELL + CELL - 1
                for k in range(3):
                    px = x + k * 4
                    d.polygon([(px, y), (px + 2, y - 7), (px + 4, y)], fill=rgba("grey1"), outline=rgba("ink"))
    for item in decorations(src, mask):
        kind, x, y = item["kind"], item["x"], item["y"]
        if kind == "tree":
            d.rectangle((x - 1, y - 22, x + 1, y - 1), fill=rgba("brown3"))
            d.ellipse((x - 9, y - 36, x + 9, y - 16), fill=rgba("green3"), outline=rgba("ink"))
            d.ellipse((x - 6, y - 34, x + 4, y - 24), fill=rgba("green2"))
        elif kind == "flower":
            d.point((x, y - 2), fill=rgba(item["colour"]))
            d.line((x, y - 1, x, y - 1), fill=rgba("green3"))
        elif kind == "reed":
            d.line((x, item["top"], x, y - 1), fill=rgba("green3"))
            d.rectangle((x, item["top"], x + 1, item["top"] + 4), fill=rgba("brown3"))
        elif kind == "crystal":
            d.polygon([(x - 3, y - 1), (x, y - 9), (x + 3, y - 1)], fill=rgba("teal2"), outline=rgba("ink"))
            d.line((x, y - 7, x, y - 2), fill=rgba("teal1"))
        elif kind == "torch":
            d.rectangle((x - 1, y - 14, x + 1, y - 1), fill=rgba("brown3"), outline=rgba("ink"))
            d.ellipse((x - 3, y - 20, x + 3, y - 13), fill=rgba("orange2"))
            d.ellipse((x - 1, y - 18, x + 1, y - 15), fill=rgba("yellow1"))
        elif kind == "stalactite":
            d.polygon([(x - 3, y + 1), (x, y + item["length"]), (x + 3, y + 1)], fill=rgba("grey2"),
                      outline=rgba("ink"))


def draw_front(src, mask):
    """The front layer: grass tufts and foliage over Pellu's feet, and a
    tint over water so that whatever sinks into it looks under water."""
    h, w = mask.shape
    pic = canvas(w, h)
    d = pen(pic)
    rng = Rng(seed_of(src.name) ^ 0x5A5A)
    if src.world in ("Forest", "Lake", "Meadow"):
        for x, y in surfaces(src, mask):
            if rng.chance(0.12):
                tall = rng.int(2, 4)
                d.line((x, y - tall, x, y - 1), fill=rgba("green2"))
                d.point((x - 1, y - 1), fill=rgba("green3"))
    for r, row in enumerate(src.terrain):
        for c, ch in enumerate(row):
            x, y = c * CELL, r * CELL
            if ch == "w":
                top = 6 if (r == 0 or src.terrain[r - 1][c] != "w") else 0
                d.rectangle((x, y + top, x + CELL - 1, y + CELL - 1), fill=rgba("blue2", 90))
            elif ch == "%":
                d.ellipse((x - 2, y, x + CELL + 1, y + CELL + 3), fill=rgba("green3"), outline=rgba("ink"))
    return pic


def draw_clip(mask):
    """Black where solid, clear elsewhere: the collision picture that
    vlfmake reads (solid = opaque and dark)."""
    a = np.zeros(mask.shape + (4,), np.uint8)
    a[mask, 3] = 255
    return Image.fromarray(a, "RGBA")


# --- The placement table ---------------------------------------------------

def lua_value(v, indent):
    pad = "  " * indent
    if v is None:
        return "nil"
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, (int, float)):
        if isinstance(v, float) and v.is_integer():
            return str(int(v))
        return repr(v)
    if isinstance(v, str):
        return '"%s"' % v.replace("\\", "\\\\").replace('"', '\\"')
    if isinstance(v, list):
        if not v:
            return "{}"
        if all(not isinstance(i, (dict, list)) for i in v):
            return "{" + ", ".join(lua_value(i, 0) for i in v) + "}"
        return "{\n" + "".join("%s  %s,\n" % (pad, lua_value(i, indent + 1)) for i in v) + pad + "}"
    if isinstance(v, dict):
        if all(not isinstance(i, (dict, list)) for i in v.values()):
            return "{" + ", ".join("%s = %s" % (k, lua_value(i, 0)) for k, i in v.items()) + "}"
        return "{\n" + "".join("%s  %s = %s,\n" % (pad, k, lua_value(i, indent + 1)) for k, i in v.items()) + pad + "}"
    raise TypeError(v)


FIELD_ORDER = ["width", "height", "world", "music", "next", "bats", "diamonds", "bounds", "start", "goal",
               "exits", "spawns", "npcs", "warps", "platforms", "moving", "triggers", "pits", "hazards", "water",
               "backgrounds"]


def layout_lua(name, data):
    ordered = {k: data[k] for k in FIELD_ORDER if data.get(k) is not None}
    return ("-- Made by tools/assets from tools/assets/maps/%s.map; change that file, not this one.\n"
            "-- World pixels, y downward; every box is its top-left corner and size.\n"
            "Layouts = Layouts or {}\n"
            "Layouts[\"%s\"] = %s\n" % (name, name, lua_value(ordered, 0)))


def build_map(path, workdir):
    """Draws one map's layers into workdir and returns (name, layer paths,
    placements)."""
    src = parse(path)
    mask = solid_mask(src)
    data = placements(src, mask)
    os.makedirs(workdir, exist_ok=True)
    layers = {}
    for layer, pic in (("back", draw_back(src, mask)), ("front", draw_front(src, mask)), ("clip", draw_clip(mask))):
        p = os.path.join(workdir, "%s.%s.png" % (src.name, layer))
        pic.save(p)
        layers[layer] = p
    return src.name, layers, data
