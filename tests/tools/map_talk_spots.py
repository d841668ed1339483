#!/usr/bin/python3
"""Checks that no enemy of a map can reach Pellu while a conversation holds
him still: while a friend talks, and while a hint zone's note is open, the
controls are locked but the enemies go on moving. For every map of
tools/assets/maps/, each friend's place and each hint zone's (a trigger
zone whose script shows a note) is held against every enemy spawn point's
start and everywhere its enemy can go from there, worked out from the
map's collision picture (with its platforms) and the enemies' own motion.

Where Pellu is while the box is open:
  - talking to a friend: standing on the ground with his box (15 x 22)
    overlapping the friend's (17 x 23, edges inclusive), which is the only
    way to start a talk; the locked controls keep him standing;
  - in a hint zone: anywhere his box overlaps the zone. The note opens on
    the first tick of his stay and he may come in flying: under the lock
    he keeps his sideways speed (at most 1.5 px a tick) and falls (0.08 px
    a tick faster each tick, from at most 3 px a tick upward, a flap's
    speed) until he stands on the ground. The test follows him from every
    box overlapping the zone, going left, right or straight, until he
    lands.
Every place he can be is grown by MARGIN pixels on all sides, for the
fractions of a pixel the enemies carry from move to move.

Where an enemy reaches (its box with the part that hurts: small enemies
and the wolf and giant spider hurt below their top 5 pixels, the hydra and
the gloomwing below their top 10; the hydra's fire hurts whole):
  - Skitterling (spawn point at x, y): hovers at the spot, bobbing 2 px up
    and down (box 20 x 7), or, as a bat, circles it on an ellipse 24 px
    wide and 12 high (box 18 x 9): together x - 12 to x + 30, y - 6 to
    y + 15. It never leaves the spot.
  - Spider (16 x 12): hangs at x, goes down to one pixel above the floor
    below and back up to the ceiling above (the level's top edge at the
    latest), when Pellu comes within 30 px. Platforms are left out: a
    spider would stop on them, so without them it reaches further.
  - Frog (15 x 11), dropped onto the ground: every 121 ticks it hops
    towards Pellu (away from a wall beside it): 1.3 px a tick sideways,
    1.5 px a tick up, 0.1 px a tick slower each tick, so it rises 12 px
    (13 with a carried fraction) in 15 ticks and comes down as fast,
    about 40 px sideways over level ground; it lands on anything below
    it once it is falling, walks off ledges in the air, and is stopped by
    walls. The test hops it both ways from every place it can land, tick
    by tick against the collision picture, with the fractions it may carry.
  - Lizard (25 x 6), dropped onto the ground: walks its floor, turning at
    a wall or where the floor ends; it never climbs or falls. The test
    takes the whole run of floor from its start with room for it above.
  - Timber wolf (30 x 20), dropped onto the ground: hops 3 px a tick up,
    0.07 px a tick slower each tick (about 66 px high), 24/43 or 30/43 px
    a tick sideways; followed tick by tick like the frog, both ways. It
    never leaves the map.
  - Hydra: 30 ticks at its spawn point, then it surfaces with its top at
    y 180 at x 64, 196, 220 or 352 (box 46 x 28), rises to Pellu's height
    (at most to y 10) and breathes fire 48 px to its left (x - 48 to x) or
    45 px to its right, from 10 to 31 px below its top.
  - Giant spider (24 x 24): crawls the floor, walls and ceiling of its
    cave and drops from the ceiling onto whatever is below it: all the air
    its spawn point lies in.
  - Gloomwing (20 x 22): flies to and fro between x 60 and 420, flapping
    (2 px a tick up, 0.05 px a tick slower each tick) whenever its top
    sinks to y 45; from a flap point (moving left with its left edge at 190
    or more, moving right with its right edge at 290 or less) it swoops:
    straight on sideways at 1 px a tick, down until its bottom passes 145
    and up again to 45. The test flies the swoop from every such point.
Frogs and wolves hop with every platform there or gone: platforms,
crumbling ones (they give way and grow back) and lifts, drawn solid over
their whole way. A lizard walks onto any of them, and turns only at the
terrain's own walls.

A finding names the map, the enemy, its kind and spawn point, and the
friend or the hint zone. The test first checks itself on rows made from
the real maps and small maps of its own: a frog, a lizard or a
Skitterling put beside a real map's first friend is found, and so is an
enemy on a friend's floor or over the friend in a small map, while one
behind a wall, below a high step or across a wide gap is not; and the map
module stands a friend on the floor under its own cell, inside the map, and
refuses a map that puts one beside a wall or a step.

Usage: map_talk_spots.py SOURCE_DIR"""

import os
import re
import sys
import tempfile
from collections import deque

import numpy as np

import demo_maps

MARGIN = 4
PELLU_W, PELLU_H = 15, 22
FRIEND_W, FRIEND_H = 17, 23

# Fractions a mover may carry into a move: whole-pixel steps come from the
# speed plus what is left over from the moves before.
CARRIES = [(0.0, 0.0), (0.95, -0.95), (-0.95, -0.95), (0.95, 0.95), (-0.95, 0.95)]


class World:
    """The collision picture: solid pixels, with everything left, right
    and below the map solid and the rows above it reading like its top
    row (open sky)."""

    def __init__(self, solid):
        self.solid = solid
        self.h, self.w = solid.shape
        # Running counts of solid pixels down each column and along each
        # row, as lists: the hoppers ask them millions of times.
        down = np.zeros((self.h + 1, self.w), np.int32)
        down[1:] = np.cumsum(solid, axis=0)
        self.down = [list(map(int, column)) for column in down.T]
        across = np.zeros((self.h, self.w + 1), np.int32)
        across[:, 1:] = np.cumsum(solid, axis=1)
        self.across = [list(map(int, row)) for row in across]
        self.sky = [bool(v) for v in solid[0]]

    def at(self, x, y):
        if x < 0 or x >= self.w or y >= self.h:
            return True
        return bool(self.solid[max(y, 0), x])

    def column_clear(self, x, top, bottom, sky=True):
        """Rows top..bottom-1 of column x hold no solid pixel."""
        if top >= bottom:
            return True
        if x < 0 or x >= self.w or bottom > self.h:
            return False
        if top < 0:
            if not sky or self.sky[x]:
                return False
            top = 0
        column = self.down[x]
        return column[bottom] == column[top]

    def row_clear(self, y, left, right, sky=True):
        """Columns left..right-1 of row y hold no solid pixel."""
        if left >= right:
            return True
        if left < 0 or right > self.w or y >= self.h:
            return False
        if y < 0:
            if not sky:
                return False
            y = 0
        row = self.across[y]
        return row[right] == row[left]


class Box:
    __slots__ = ("left", "top", "w", "h", "rx", "ry")

    def __init__(self, left, top, w, h, rx=0.0, ry=0.0):
        self.left, self.top, self.w, self.h = left, top, w, h
        self.rx, self.ry = rx, ry

    @property
    def right(self):
        return self.left + self.w

    @property
    def bottom(self):
        return self.top + self.h


def whole_steps(d, carried):
    """The whole pixels of a move and the fraction carried to the next, which
    turns into a pixel of its own once it reaches one either way."""
    steps = int(d)
    fraction = carried + d - steps
    if fraction >= 1:
        return steps + 1, fraction - 1
    if fraction <= -1:
        return steps - 1, fraction + 1
    return steps, fraction


def move(world, box, dx, dy):
    """The terrain mover as walkers and hoppers use it: whole-pixel steps
    with the fractions carried, horizontal before vertical, one pixel at a
    time; a step into a solid column or row is dropped; ledges do not stop
    it (no slopes climbed)."""
    sx, box.rx = whole_steps(dx, box.rx)
    sy, box.ry = whole_steps(dy, box.ry)
    left, top, w, h = box.left, box.top, box.w, box.h
    column_clear, row_clear = world.column_clear, world.row_clear
    for _ in range(50):
        if not sx and not sy:
            break
        if sx:
            d = 1 if sx > 0 else -1
            if column_clear(left + w if d > 0 else left - 1, top, top + h):
                left += d
            sx -= d
        if sy:
            d = 1 if sy > 0 else -1
            if row_clear(top + h if d > 0 else top - 1, left, left + w):
                top += d
            sy -= d
    box.left, box.top = left, top


def drop(world, left, top, w, h):
    """Where a box lands when dropped straight down: the top of its first
    solid row below."""
    while world.row_clear(top + h, left, left + w):
        top += 1
    return top


def hop(world, start, vx, vy0, gravity, land_before_move):
    """One hop from a standing box, tick by tick; the boxes it passes
    through and where it lands. The frog tests for ground before it
    speeds up and moves; the wolf moves first and lands when it finds
    ground under it."""
    box = start
    passed = [(box.left, box.top)]
    vy = vy0
    move(world, box, vx, vy)
    passed.append((box.left, box.top))
    for _ in range(600):
        grounded = not world.row_clear(box.bottom, box.left, box.right)
        if grounded and (vy >= 0 or not land_before_move):
            break
        vy = min(vy + gravity, 5.0)
        move(world, box, vx, vy)
        passed.append((box.left, box.top))
        if not land_before_move and not world.row_clear(box.bottom, box.left, box.right):
            break
    return passed, (box.left, box.top)


def hopper_reach(ground, x, y, w, h, speeds, vy0, gravity, land_before_move):
    """Every box of a hopper that may hop either way from every place it
    lands, starting dropped onto the ground at (x, y); each hop with the
    platforms there and not there."""
    start = (x, drop(ground.full, x, y, w, h))
    seen = {start}
    boxes = {start}
    todo = deque([start])
    while todo:
        left, top = todo.popleft()
        for world in ground.variants:
            for speed in speeds:
                for d in (-1, 1):
                    for rx, ry in CARRIES:
                        passed, landed = hop(world, Box(left, top, w, h, rx, ry), d * speed, vy0, gravity,
                                             land_before_move)
                        boxes.update(passed)
                        if landed not in seen:
                            seen.add(landed)
                            todo.append(landed)
    return boxes


class Reach:
    """Pixels a map's enemy may hurt from, as a mask over the map."""

    def __init__(self, w, h):
        self.mask = np.zeros((h, w), bool)

    def add(self, x0, y0, x1, y1):
        """An inclusive rectangle, clipped to the map."""
        h, w = self.mask.shape
        x0, y0 = max(int(x0), 0), max(int(y0), 0)
        x1, y1 = min(int(x1), w - 1), min(int(y1), h - 1)
        if x0 <= x1 and y0 <= y1:
            self.mask[y0:y1 + 1, x0:x1 + 1] = True


def skitterling(reach, ground, s):
    x, y = s["x"], s["y"]
    reach.add(x - 12, y - 6 + 5, x + 30, y + 15)


def spider(reach, ground, s):
    terrain = ground.terrain
    x, top, bottom = s["x"], s["y"], s["y"] + 12
    while terrain.row_clear(bottom + 1, x, x + 16):
        bottom += 1
    while terrain.row_clear(top - 1, x, x + 16, sky=False):
        top -= 1
    reach.add(x, top + 5, x + 16, bottom)


def frog(reach, ground, s):
    for left, top in hopper_reach(ground, s["x"], s["y"], 15, 11, [1.3], -1.5, 0.1, True):
        reach.add(left, top + 5, left + 15, top + 11)


def lizard(reach, ground, s):
    # It stands on whatever may be under it and turns only at the terrain's
    # walls, which are there for good.
    floor_world, walls = ground.full, ground.terrain
    x = s["x"]
    top = drop(floor_world, x, s["y"], 25, 6)
    floor = top + 6
    left = x
    while walls.column_clear(left - 1, top, floor) and floor_world.at(left - 1, floor):
        left -= 1
    right = x + 25
    while walls.column_clear(right, top, floor) and floor_world.at(right, floor):
        right += 1
    reach.add(left, top + 5, right, floor)


def timber_wolf(reach, ground, s):
    for left, top in hopper_reach(ground, s["x"], s["y"], 30, 20, [24 / 43, 30 / 43], -3.0, 0.07, False):
        reach.add(left, top + 5, left + 30, top + 20)


def hydra(reach, ground, s):
    reach.add(s["x"], s["y"] + 10, s["x"] + 46, s["y"] + 28)
    for x in (64, 196, 220, 352):
        reach.add(x, 10 + 10, x + 46, 180 + 28)
        reach.add(x - 48, 10 + 10, x, 180 + 31)
        reach.add(x + 46, 10 + 10, x + 46 + 45, 180 + 31)


def giant_spider(reach, ground, s):
    world = ground.terrain
    x, y = s["x"], drop(world, s["x"], s["y"], 24, 24)
    seen = np.zeros(world.solid.shape, bool)
    todo = deque()
    for yy in range(y, y + 24):
        for xx in range(x, x + 24):
            if 0 <= xx < world.w and 0 <= yy < world.h and not world.solid[yy, xx]:
                seen[yy, xx] = True
                todo.append((xx, yy))
    while todo:
        xx, yy = todo.popleft()
        for nx, ny in ((xx + 1, yy), (xx - 1, yy), (xx, yy + 1), (xx, yy - 1)):
            if 0 <= nx < world.w and 0 <= ny < world.h and not seen[ny, nx] and not world.solid[ny, nx]:
                seen[ny, nx] = True
                todo.append((nx, ny))
    reach.mask |= seen


def gloomwing_swoop(vy):
    """The swoop from a flap point, as (ticks since, top since) pairs: the
    tick it starts is a patrol tick, then it dives and climbs back."""
    top = 45.0
    path = [(0, top)]
    vy = min(vy + 0.05, 5.0)
    top += vy
    path.append((1, top))
    climbing = False
    for t in range(2, 2000):
        bottom = top + 22
        if not climbing:
            vy = min(vy + 0.05, 5.0)
            if bottom >= 125:
                vy -= 0.07
            if bottom >= 115:
                vy -= 0.07
            top += vy
            if top + 22 >= 145:
                climbing = True
        else:
            vy = min(vy - 0.05, 5.0)
            if bottom >= 125:
                vy -= 0.05
            if bottom >= 115:
                vy -= 0.05
            if bottom <= 65:
                vy += 0.1
            if bottom <= 85:
                vy += 0.1
            top += vy
            path.append((t, top))
            if top + 22 <= 45:
                break
            continue
        path.append((t, top))
    return path


def gloomwing(reach, ground, s):
    # On patrol: the flap at top 45 throws it up at 2 px a tick, 0.05 px a
    # tick slower each tick: up to 40 px higher, and a tick's fall below.
    reach.add(59, 45 - 41 + 10, 421, 45 + 3 + 22)
    reach.add(s["x"], s["y"] + 10, s["x"] + 20, s["y"] + 22)
    # A swoop starts at a flap point, falling at about the 2 px a tick the
    # flap threw it up with, or slower at the first one (21 px down from its
    # spawn point at 0.05 px a tick faster each tick: about 1.45).
    for vy in (1.4, 1.6, 1.8, 1.9, 2.0, 2.1, 2.2):
        for t, top in gloomwing_swoop(vy):
            # Moving left from a left edge of 190 to 421, or right from a
            # left edge of 59 to 270 (right edge 290).
            reach.add(190 - t, top + 10, 421 - t + 20, top + 22)
            reach.add(59 + t, top + 10, 270 + t + 20, top + 22)


KINDS = {1: ("Skitterling", skitterling), 2: ("spider", spider), 3: ("frog", frog), 4: ("timber wolf", timber_wolf),
         5: ("hydra", hydra), 6: ("giant spider", giant_spider), 7: ("lizard", lizard), 8: ("gloomwing", gloomwing)}


def standing_boxes(world, friend):
    """Pellu's boxes (left, top) standing on the ground overlapping the
    friend's box, edges inclusive."""
    fx, fy = friend["x"], friend["y"]
    out = []
    for left in range(fx - PELLU_W, fx + FRIEND_W + 1):
        for bottom in range(fy, fy + FRIEND_H + PELLU_H + 1):
            top = bottom - PELLU_H
            if (world.row_clear(top, left, left + PELLU_W) and world.row_clear(bottom - 1, left, left + PELLU_W)
                    and not world.row_clear(bottom, left, left + PELLU_W)
                    and all(world.column_clear(c, top, bottom) for c in range(left, left + PELLU_W))):
                out.append((left, top))
    return out


def drifting_boxes(world, zone):
    """Pellu's boxes from the first tick in a hint zone until he stands:
    from every box overlapping the zone, going on left, right or straight
    at the speeds he can have."""
    out = set()
    # Every second pixel: the paths of the boxes between lie within MARGIN.
    for left in range(zone["x"] - PELLU_W, zone["x"] + zone["w"] + 1, 2):
        for top in range(zone["y"] - PELLU_H, zone["y"] + zone["h"] + 1, 2):
            if not all(world.column_clear(c, top, top + PELLU_H) for c in range(left, left + PELLU_W)):
                continue
            out.add((left, top))
            for vx in (-1.5, 0.0, 1.5):
                for vy0 in (-3.0, -1.5, 0.0, 3.0):
                    box = Box(left, top, PELLU_W, PELLU_H)
                    vy = vy0
                    for _ in range(600):
                        if vy >= 0 and not world.row_clear(box.bottom, box.left, box.right):
                            break
                        if vy < 0 and not world.row_clear(box.top - 1, box.left, box.right):
                            vy = 0.0
                        vy += 0.08
                        move(world, box, vx, vy)
                        out.add((box.left, box.top))
    return sorted(out)


def pellu_area(w, h, boxes):
    area = np.zeros((h, w), bool)
    for left, top in boxes:
        x0, y0 = max(left - MARGIN, 0), max(top - MARGIN, 0)
        x1, y1 = min(left + PELLU_W + MARGIN, w - 1), min(top + PELLU_H + MARGIN, h - 1)
        if x0 <= x1 and y0 <= y1:
            area[y0:y1 + 1, x0:x1 + 1] = True
    return area


def is_hint(source, purpose):
    """Whether a trigger zone's script shows a note."""
    path = os.path.join(source, "game", "Data", "Scripts", "Zones", purpose + ".lua")
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError:
        return False
    return re.search(r"\b(HintOnce|ShowHint|Say)\s*\(", text) is not None


class Ground:
    """The collision picture in the ways it may be: with everything that
    stands on it (platforms, crumbling ones, lifts drawn solid over their
    whole way), with the platforms but no lifts, and the terrain alone (the
    crumbling platforms gone)."""

    def __init__(self, maps, src, data):
        mask = maps.solid_mask(src)
        h, w = mask.shape
        fixed = mask.copy()
        for p in data["platforms"]:
            self._fill(fixed, p["x"], p["y"], p["x"] + p["w"], p["y"] + p["h"])
        full = fixed.copy()
        for p in data["moving"]:
            nodes = p["nodes"]
            for a, b in zip(nodes, nodes[1:] + nodes[:1]):
                self._fill(full, min(a["x"], b["x"]), min(a["y"], b["y"]), max(a["x"], b["x"]) + p["w"],
                           max(a["y"], b["y"]) + p["h"])
        self.terrain = World(mask)
        self.full = World(full)
        self.variants = [self.full]
        if data["moving"]:
            self.variants.append(World(fixed))
        if data["platforms"] or data["moving"]:
            self.variants.append(self.terrain)

    @staticmethod
    def _fill(mask, x0, y0, x1, y1):
        """Platforms are solid on all four edges."""
        h, w = mask.shape
        x0, y0, x1, y1 = max(int(x0), 0), max(int(y0), 0), min(int(x1), w - 1), min(int(y1), h - 1)
        if x0 <= x1 and y0 <= y1:
            mask[y0:y1 + 1, x0:x1 + 1] = True


def check(maps, source, src, spawn_at=None, spots_of=None):
    """The findings of one parsed map, each a line of text; only for the
    enemy spawned at the place spawn_at (x, y) when given. spots_of keeps
    Pellu's places by map for maps that differ only in their enemies."""
    data = maps.placements(src, maps.solid_mask(src))
    ground = Ground(maps, src, data)
    w, h = data["width"], data["height"]
    if spots_of is not None and src.name in spots_of:
        spots = spots_of[src.name]
    else:
        spots = [("%s (friend, at %d, %d)" % (n["name"], n["x"], n["y"]),
                  [b for world in ground.variants for b in standing_boxes(world, n)]) for n in data["npcs"]]
        spots += [("the hint zone %s (%s, at %d, %d)" % (t["name"], t["purpose"], t["x"], t["y"]),
                   [b for world in ground.variants for b in drifting_boxes(world, t)])
                  for t in data["triggers"] if is_hint(source, t["purpose"])]
        if spots_of is not None:
            spots_of[src.name] = spots
    if not spots:
        return []
    areas = [(what, pellu_area(w, h, boxes)) for what, boxes in spots]
    findings = []
    for s in data["spawns"]:
        if spawn_at and (s["x"], s["y"]) != spawn_at:
            continue
        kind, reach_of = KINDS[s["kind"]]
        reach = Reach(w, h)
        reach_of(reach, ground, s)
        for what, area in areas:
            if (reach.mask & area).any():
                findings.append("%s: %s, a %s from (%d, %d), reaches Pellu talking with %s" %
                                (src.name, s["name"], kind, s["x"], s["y"], what))
    return findings


# --- The test's own rows ---------------------------------------------------

SMALL = """world Forest
npc Hedda 0 Forest1/Hedda
grid
%s
end
"""

AIR = "...................."
GROUND = ["####################"] * 3

# (what, the grid's twelve rows above the ground (and its three rows of
# ground when they are not whole), the enemies found)
SMALL_ROWS = [
    ("a frog on the friend's floor", [AIR] * 11 + ["..P....N.......f...."], ["Frog1"]),
    ("a frog behind a wall two cells high",
     [AIR] * 10 + ["..........=.........", "..P....N..=....f...."], []),
    ("a frog below a step of one cell",
     [AIR] * 10 + ["..P....N............", ".....=========...f.."], ["Frog1"]),
    ("a frog across a gap of four cells",
     [AIR] * 11 + ["..P.N.........f....."], ["########....########"] * 3, ["Frog1"]),
    ("a frog across a gap of five cells",
     [AIR] * 11 + ["..P.N.........f....."], ["#######.....########"] * 3, []),
    ("a frog below a step of two cells",
     [AIR] * 9 + ["..P....N............", ".....=========......", ".....=========...f.."], []),
    ("a lizard on the friend's floor", [AIR] * 11 + ["..P....N.......l...."], ["Lizard1"]),
    ("a lizard behind a step of one cell", [AIR] * 11 + ["..P....N..=....l...."], []),
    ("a Skitterling over the friend", [AIR] * 10 + [".......s............", "..P....N............"],
     ["Skitterling1"]),
    ("a Skitterling three cells off", [AIR] * 10 + ["...........s........", "..P....N............"], []),
    ("a spider over the friend", [AIR] * 2 + [".......d............"] + [AIR] * 8 + ["..P....N............"],
     ["Spider1"]),
    ("a spider three cells off", [AIR] * 2 + ["..........d........."] + [AIR] * 8 + ["..P....N............"],
     []),
]


# Where the map module puts a friend: (what, the grid's row above the
# ground, the friend's top-left corner, or None when the module refuses the
# map). A friend stands on the floor under its own cell (y 144 - 23), its
# box clear of walls and inside the map.
FRIEND_ROWS = [
    ("a friend on open ground", "..P....N............", (82, 121)),
    ("a friend beside a wall", "=N.P................", None),
    ("a friend beside a step", "..P.N=..............", None),
    ("a friend in the first column", "N.P.................", (0, 121)),
    ("a friend in the last column", "..P................N", (223, 121)),
]


def self_check(maps, source, tmp):
    """Runs the test's own rows; returns the lines of the rows that went
    wrong."""
    wrong = []

    for what, row, place in FRIEND_ROWS:
        path = os.path.join(tmp, "Friend.map")
        with open(path, "w", encoding="utf-8") as f:
            f.write(SMALL % "\n".join([AIR] * 11 + [row] + GROUND))
        src = maps.parse(path)
        try:
            npc = maps.placements(src, maps.solid_mask(src))["npcs"][0]
            found = (npc["x"], npc["y"])
        except maps.MapError:
            found = None
        if found != place:
            wrong.append("own row \"%s\": the friend at %s, expected %s" % (what, found, place))

    spots_of = {}

    def findings_of(text, name, spawn_at=None):
        path = os.path.join(tmp, name + ".map")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return check(maps, source, maps.parse(path), spawn_at, spots_of if spawn_at else None)

    for row in SMALL_ROWS:
        what, rows, expected = row[0], row[1], row[-1]
        ground = row[2] if len(row) == 4 else GROUND
        found = findings_of(SMALL % "\n".join(rows + ground), "Small")
        names = sorted(line.split(": ", 1)[1].split(",", 1)[0] for line in found)
        if names != sorted(expected):
            wrong.append("own row \"%s\": found %s, expected %s" % (what, names, sorted(expected)))

    # A frog, a lizard or a Skitterling put two cells beside a real map's
    # first friend, on the friend's row, is found.
    for path in demo_maps.paths(source):
        src = maps.parse(path)
        spot = next(((r, c) for r, row in enumerate(src.rows) for c, ch in enumerate(row) if ch == "N"), None)
        if spot is None:
            continue
        r, c = spot
        target = c + 2 if src.rows[r][c + 2:c + 3] == "." else c - 2
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        grid = lines.index("grid")
        friend = "%s1" % src.npcs[0][0]
        for marker, name in (("f", "Frog"), ("l", "Lizard"), ("s", "Skitterling")):
            moved = list(src.rows[r])
            moved[target] = marker
            lines[grid + 1 + r] = "".join(moved)
            found = findings_of("\n".join(lines), src.name, (target * 12, r * 12))
            if not any(line.startswith(src.name + ": " + name) and friend + " " in line for line in found):
                wrong.append("%s with a %s beside %s: not found" % (src.name, name, friend))
    return wrong


def main():
    source = sys.argv[1]
    maps, paths = demo_maps.load(source)
    if not paths:
        return 1
    with tempfile.TemporaryDirectory() as tmp:
        wrong = self_check(maps, source, tmp)
    for line in wrong:
        print(line)
    findings = []
    for path in paths:
        findings += check(maps, source, maps.parse(path))
    for line in findings:
        print(line)
    print("%d maps, %d enemies reaching a conversation" % (len(paths), len(findings)))
    return 1 if findings or wrong else 0


if __name__ == "__main__":
    sys.exit(main())
