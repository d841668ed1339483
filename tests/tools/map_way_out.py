#!/usr/bin/python3
"""Checks that no place of a level can trap Pellu: from every place he can
reach from his start, he can still reach the level's way on (its goal post,
its exit, or in the hub the warp bubble that is never locked) or something
that ends his life (a thorn bed, or the pit under the map where the ground
has a gap). For every map of tools/assets/maps/ with a way on of its own;
the boss rooms (their way on is the beaten boss) and the screens (the
tally, the sorting room and the credits, which move Pellu themselves) are
not judged, and the test names them.

What Pellu can do, from his own figures (pixels and ticks):
  - his box is 15 wide and 22 high; he walks at 1.5 a tick, which the
    terrain mover turns into steps of 1 and 2 pixels in turn, and he climbs
    and descends one-pixel rises on the ground (45-degree slopes);
  - a jump starts at 2.2 a tick upward, gravity adds 0.08 a tick, and
    letting go of Jump while rising stops the rise;
  - a flap, when Jump is pressed again in the air, costs one unit of the
    flight meter (3 units, full after a short stand on the ground, 1/60 of
    a unit back per tick in the air) and sets a falling Pellu rising at
    2.0 a tick; pressing Jump takes letting go of it first, and he cannot
    press it while rising without cutting the rise, so every flap starts
    from a fall. So his highest climb from the ground is a jump and a
    flap at the start of each fall while the meter lasts; the test works it
    out from these figures tick by tick and prints it (146 pixels);
  - in the air he steers freely: each tick left, right or neither;
  - pressing Jump while standing over a friend talks instead of jumping.
The terrain mover is followed pixel by pixel against the collision picture
(with everything above the map reading like its top row, and everything
left, right and below it solid) and the platforms, which are solid on all
four edges: remainders of whole pixels carried as the engine carries them,
single-precision speeds, the ledge walk-off, and the fall with no limit on
its speed.

What the test assumes, to keep the search small:
  - the tick he jumps in, he goes straight up (a tick's step of run-up is
    left out); a walk off a ledge starts its fall with no run-up either;
  - what he does with Jump in the air comes from a few plans: let go after
    2, 6 or 12 ticks or at the top of the jump; then flap as soon as he
    falls (after a jump let go early, or after a walk off a ledge as well),
    or 3, 12 or 30 ticks into each fall; and stop flapping after any flap.
    His highest climb by these plans is within a few pixels of the best
    timing (the test prints both);
  - in the air, the pixels he can be at on one row form the positions he
    can steer to, a tick's steps of 1 and 2 in turn from where he started
    (what a single path's remainder would allow differs by a pixel at
    most); a bump on a ceiling stops his rise (vertical speed 0) as the
    engine does; a sideways step down a corner that only his top row
    touches is left out;
  - a crumbling platform is whole when he comes to it (they grow back),
    and standing on one he falls through it when it gives way;
  - a moving platform is wherever on its way he needs it and nowhere else:
    he may land on it at any point of its way, ride it along the whole
    way, and walk or jump off it anywhere; it is never in his way. He
    leaves it as it stands (its 0.2 pixels a tick while he is in the air
    are left out);
  - enemies neither help (no bounce off a stomped enemy) nor end his life
    (they may be gone), and a dialogue only holds him for a while.

The test first checks itself on small maps of its own, a shaft between
his start and the goal post: one a cell deeper than his highest climb is
found, and so is one he could climb but that a crumbling platform, once
grown back, closes over him; one a cell shallower is not, nor the deeper
one with thorns at its floor, a ledge halfway up its wall or a moving
platform from its floor to its rim.

Usage: map_way_out.py SOURCE_DIR"""

import os
import sys
import tempfile
from collections import defaultdict

import numpy as np

import demo_maps

f32 = np.float32

PELLU_W, PELLU_H = 15, 22
JUMP = f32(-2.2)
GRAVITY = f32(0.08)
FLAP_FROM_FALL = f32(-2.0)
FLAP_STEP = f32(1.0)
FLAP_TOP = f32(-3.0)
FLAP_COST = f32(1.0)
METER_MAX = f32(3.0)
AIR_REGEN = f32(1.0) / f32(60.0)
FRIEND_W, FRIEND_H = 17, 23
GOAL_W, GOAL_H = 18, 20
# A warp bubble to the first level is never locked.
FIRST_LEVEL = "Forest1"

# The rows above the map that he can reach: more than his highest climb.
SKY = 200
# Rows of a group are told apart by component and top: top + SKY is less.
ROW_SPAN = 1 << 20
# Long enough for a whole flight with every flap: the meter runs out and he
# comes down well within it.
LONGEST_FLIGHT = 700

# Plans for Jump: let go after so many ticks (FULL: at the top of the jump),
# and the ticks of each fall he waits before a flap.
FULL = 0
HOLDS = (2, 6, 12, FULL)
WAITS = (0, 3, 12, 30)


def split_move(frac, d):
    """The terrain mover's whole steps for a move of d, with the remainder
    it carries: returns (steps, new remainder)."""
    steps = int(d)
    frac = f32(float(frac) + (d - steps))
    if frac >= 1:
        return steps + 1, f32(frac - f32(1))
    if frac <= -1:
        return steps - 1, f32(frac + f32(1))
    return steps, frac


class Flight:
    """What Pellu does with Jump and how he rises and falls, one plan: the
    state of his vertical motion, which every pixel he may have steered to
    shares. phase: "hold" (Jump held since the jump), "flap" (held since a
    flap), "free" (let go)."""

    __slots__ = ("vy", "ry", "meter", "phase", "held", "waited", "hold", "wait", "stop", "steer")

    def __init__(self, vy, ry, meter, phase, hold, wait, steer):
        self.vy, self.ry, self.meter, self.phase = vy, ry, meter, phase
        self.held, self.waited = 1, 0
        self.hold, self.wait, self.stop, self.steer = hold, wait, False, steer

    def copy(self):
        other = Flight.__new__(Flight)
        for name in Flight.__slots__:
            setattr(other, name, getattr(self, name))
        return other

    def key(self):
        return (float(self.vy), float(self.ry), float(self.meter), self.phase, self.held, self.waited, self.hold,
                self.wait, self.stop, self.steer % 2)

    def plans(self):
        """This tick's Jump, as (pressed, released, flight) for each plan
        that differs from here on: a flap may also be the last."""
        vy = self.vy
        if self.phase == "hold":
            if (self.hold == FULL and vy >= 0) or (self.hold != FULL and self.held >= self.hold):
                after = self.copy()
                after.phase, after.held, after.hold, after.waited = "free", 0, None, 0
                return [(False, True, after)]
            after = self.copy()
            after.held += 1
            return [(False, False, after)]
        if self.phase == "flap":
            after = self.copy()
            if vy >= 0:
                after.phase, after.waited = "free", 0
                return [(False, True, after)]
            return [(False, False, after)]
        if self.stop or vy <= 0:
            return [(False, False, self.copy())]
        if self.waited >= self.wait and self.meter >= FLAP_COST:
            flap = self.copy()
            flap.phase, flap.waited = "flap", 0
            last = self.copy()
            last.stop, last.wait, last.waited = True, None, 0
            return [(True, False, flap), (False, False, last)]
        after = self.copy()
        after.waited = min(after.waited + 1, self.wait)
        return [(False, False, after)]

    def tick(self, pressed, released, bumped):
        """The air step's vertical part; returns the whole steps of this
        tick's move (the remainder is kept)."""
        vy = self.vy
        if bumped and vy < 0:
            vy = f32(0)
        if vy < 0 and released:
            vy = f32(0)
        if pressed and self.meter >= FLAP_COST:
            self.meter = f32(self.meter - FLAP_COST)
            if vy > 0:
                vy = FLAP_FROM_FALL
            elif vy > FLAP_TOP:
                vy = max(f32(vy - FLAP_STEP), FLAP_TOP)
        self.meter = min(f32(self.meter + AIR_REGEN), METER_MAX)
        self.vy = f32(vy + GRAVITY)
        steps, self.ry = split_move(self.ry, float(self.vy))
        self.steer += 1
        return steps


def jump_flights():
    """The plans of a jump from the ground, as they stand after the tick of
    the jump, with that tick's rise."""
    out = []
    for hold in HOLDS:
        for wait in (WAITS if hold == FULL else WAITS[:1]):
            flight = Flight(JUMP, f32(0), METER_MAX, "hold", hold, wait, 0)
            rise, flight.ry = split_move(f32(0), float(JUMP))
            out.append((flight, rise))
    return out


def fall_flights():
    return [Flight(f32(0), f32(0), METER_MAX, "free", None, wait, 0) for wait in WAITS]


def highest_climb_by_plans():
    """How far above the ground his box's bottom gets by the test's plans,
    in open air."""
    best = 0
    for start, rise in jump_flights():
        todo = [(start, rise)]
        while todo:
            flight, y = todo.pop()
            best = min(best, y)
            for _ in range(LONGEST_FLIGHT):
                plans = flight.plans()
                for pressed, released, other in plans[1:]:
                    todo.append((other, y))
                pressed, released, flight = plans[0]
                y += flight.tick(pressed, released, False)
                best = min(best, y)
                if y > 0:
                    break
    return -best


def highest_climb():
    """His highest climb with the best timing of every flap: the jump held
    to its top, then each flap pressed any number of ticks into its fall;
    a search over those times, keeping for each number of flaps the states
    that no other beats in height reached, meter and height now."""
    def step(state, pressed=False, released=False):
        flight, y, best = state
        flight = flight.copy()
        y += flight.tick(pressed, released, False)
        return flight, y, min(best, y)

    flight = Flight(JUMP, f32(0), METER_MAX, "hold", FULL, 0, 0)
    rise, flight.ry = split_move(f32(0), float(JUMP))
    state = (flight, rise, rise)
    while state[0].vy < 0:
        state = step(state)
    state = step(state, released=True)
    frontier, best = [state], state[2]
    while frontier:
        reached = []
        for state in frontier:
            while state[1] <= 0:
                if state[0].vy > 0 and state[0].meter >= FLAP_COST:
                    after = step(state, pressed=True)
                    while after[0].vy < 0:
                        after = step(after)
                    reached.append(step(after, released=True))
                state = step(state)
        best = min([best] + [s[2] for s in reached])
        reached.sort(key=lambda s: (s[2], -s[0].meter, s[1]))
        frontier, most = [], None
        for s in reached:
            if most is None or s[0].meter > most:
                frontier.append(s)
                most = s[0].meter
    return -best


# --- The level as Pellu meets it ------------------------------------------------


def overlap_positions(table, x, y, w, h):
    """Marks the positions (top, left) where Pellu's box overlaps the box
    (x, y, w, h), edges inclusive, as the zones and the goal post test it."""
    rows, cols = table.shape
    t0, t1 = max(y - PELLU_H + SKY, 0), min(y + h + SKY, rows - 1)
    l0, l1 = max(x - PELLU_W, 0), min(x + w, cols - 1)
    if t0 <= t1 and l0 <= l1:
        table[t0:t1 + 1, l0:l1 + 1] = True


class Terrain:
    """One way the level's solid pixels may be, with SKY rows on top that
    read like its top row. free[top + SKY, left]: Pellu's box fits there."""

    def __init__(self, solid):
        self.h, self.w = solid.shape
        ext = np.vstack([np.repeat(solid[:1], SKY, axis=0), solid])
        area = np.zeros((ext.shape[0] + 1, self.w + 1), np.int32)
        area[1:, 1:] = np.cumsum(np.cumsum(ext, axis=0), axis=1)
        rows, cols = ext.shape[0] - PELLU_H + 1, self.w - PELLU_W + 1
        box = (area[PELLU_H:PELLU_H + rows, PELLU_W:PELLU_W + cols] - area[:rows, PELLU_W:PELLU_W + cols]
               - area[PELLU_H:PELLU_H + rows, :cols] + area[:rows, :cols])
        # One more row at the bottom, never free, so that a row below any
        # box can be read.
        self.free = np.zeros((rows + 1, cols), bool)
        self.free[:rows] = box == 0
        down = np.zeros((ext.shape[0] + 1, self.w), np.int32)
        down[1:] = np.cumsum(ext, axis=0)
        self.down = down
        across = np.zeros((ext.shape[0], self.w + 1), np.int32)
        across[:, 1:] = np.cumsum(ext, axis=1)
        self.across = across

    def column_clear(self, x, top, bottom, extra=None):
        if top >= bottom:
            return True
        if x < 0 or x >= self.w or bottom > self.h:
            return False
        if extra and extra[0] <= x <= extra[2] and top <= extra[3] and extra[1] < bottom:
            return False
        return self.down[bottom + SKY, x] == self.down[top + SKY, x]

    def row_clear(self, y, left, right, extra=None):
        if left >= right:
            return True
        if left < 0 or right > self.w or y >= self.h:
            return False
        if extra and extra[1] <= y <= extra[3] and left <= extra[2] and extra[0] < right:
            return False
        return self.across[y + SKY, right] == self.across[y + SKY, left]


class Level:
    """A map's terrain and actors as Pellu meets them."""

    def __init__(self, maps, src):
        mask = maps.solid_mask(src)
        data = maps.placements(src, mask)
        self.data = data
        # Crumbling platforms whole, and gone (the fall through one).
        fixed, whole = mask.copy(), mask.copy()
        for p in data["platforms"]:
            box = (p["x"], p["y"], p["x"] + p["w"], p["y"] + p["h"])
            self._fill(whole, box)
            if not p["crumble"]:
                self._fill(fixed, box)
        self.whole = Terrain(whole)
        self.gone = Terrain(fixed)
        self.lifts = []
        for p in data["moving"]:
            self.lifts.append(self._lift_stops(p))
        rows, cols = self.whole.free.shape
        self.death = np.zeros((rows, cols), bool)
        for zone in data["pits"] + data["hazards"]:
            overlap_positions(self.death, zone["x"], zone["y"], zone["w"], zone["h"])
        self.way_on = np.zeros((rows, cols), bool)
        goal = data["goal"]
        if goal:
            overlap_positions(self.way_on, goal["x"], goal["y"], GOAL_W, GOAL_H)
        for exit_ in data["exits"]:
            overlap_positions(self.way_on, exit_["x"], exit_["y"], exit_["w"], exit_["h"])
        self.bubbles = [b for b in data["warps"] if b["target"] == FIRST_LEVEL]
        for b in self.bubbles:
            overlap_positions(self.way_on, b["x"], b["y"], b["w"], b["h"])
        self.talk = np.zeros((rows, cols), bool)
        for n in data["npcs"]:
            overlap_positions(self.talk, n["x"], n["y"], FRIEND_W, FRIEND_H)

    @property
    def judged(self):
        return bool(self.data["goal"] or self.data["exits"] or self.bubbles)

    @staticmethod
    def _fill(mask, box):
        h, w = mask.shape
        x0, y0, x1, y1 = max(box[0], 0), max(box[1], 0), min(box[2], w - 1), min(box[3], h - 1)
        if x0 <= x1 and y0 <= y1:
            mask[y0:y1 + 1, x0:x1 + 1] = True

    @staticmethod
    def _lift_stops(p):
        """Every place of a moving platform's rectangle along its way, a
        pixel apart, as (x1, y1, x2, y2)."""
        nodes = p["nodes"]
        stops = []
        for a, b in zip(nodes, nodes[1:] + nodes[:1]):
            n = max(abs(b["x"] - a["x"]), abs(b["y"] - a["y"]), 1)
            for i in range(n):
                x = round(a["x"] + (b["x"] - a["x"]) * i / n)
                y = round(a["y"] + (b["y"] - a["y"]) * i / n)
                stop = (x, y, x + p["w"], y + p["h"])
                if stop not in stops:
                    stops.append(stop)
        return stops


# --- Standing and walking --------------------------------------------------------


class Places:
    """The places Pellu can stand: on the terrain and platforms (by their
    (top, left)), and on each place of each moving platform. Numbered in
    that order."""

    def __init__(self, level):
        t = level.whole
        free = t.free
        stand = free[:-1] & ~free[1:]
        stand = np.vstack([stand, np.zeros((1, stand.shape[1]), bool)])
        self.ids = np.full(free.shape, -1, np.int64)
        tops, lefts = np.nonzero(stand)
        self.ids[tops, lefts] = np.arange(len(tops))
        self.where = [(int(tp) - SKY, int(lf), None) for tp, lf in zip(tops, lefts)]
        self.lift_ids = {}
        for li, stops in enumerate(level.lifts):
            for si, (x1, y1, x2, y2) in enumerate(stops):
                top = y1 - PELLU_H
                for left in range(max(x1 - PELLU_W + 1, 0), min(x2, t.w - PELLU_W) + 1):
                    if top + SKY < 0 or not free[top + SKY, left]:
                        continue
                    self.lift_ids[(li, si, left)] = len(self.where)
                    self.where.append((top, left, (li, si)))

    def at(self, top, left):
        i = top + SKY
        if 0 <= i < self.ids.shape[0] and 0 <= left < self.ids.shape[1]:
            return int(self.ids[i, left])
        return -1


def walk_step(terrain, top, left, d, extra=None):
    """One tick of walking from a stand, as the ground step moves him:
    one pixel across, up a one-pixel rise, or snapped down onto ground one
    pixel below. Returns the new (top, left), or None when he cannot move."""
    right, bottom = left + PELLU_W, top + PELLU_H
    climb = terrain.row_clear(top - 1, left, right, extra)
    column = right if d > 0 else left - 1
    moved = False
    if terrain.column_clear(column, top, bottom, extra):
        left += d
        moved = True
    elif climb and terrain.column_clear(column, top, bottom - 1, extra):
        left += d
        top -= 1
        climb = False
        moved = True
    if climb and terrain.row_clear(top + PELLU_H, left, left + PELLU_W, extra) and \
            not terrain.row_clear(top + PELLU_H + 1, left, left + PELLU_W, extra):
        top += 1
    return (top, left) if moved else None


def grounded(terrain, top, left, extra=None):
    return not terrain.row_clear(top + PELLU_H, left, left + PELLU_W, extra)


def closure(starts, edges):
    """The nodes reached from the starts along the edges (edges[i] lists
    i's successors), the starts with them."""
    seen = set(starts)
    todo = list(seen)
    while todo:
        for d in edges[todo.pop()]:
            if d not in seen:
                seen.add(d)
                todo.append(d)
    return seen


def strongly_connected(n, edges):
    """Tarjan's components of a graph of n nodes; edges[i] lists i's
    successors. Returns the component of each node."""
    index = [-1] * n
    low = [0] * n
    on_stack = [False] * n
    comp = [-1] * n
    stack, counter, count = [], 0, 0
    for root in range(n):
        if index[root] != -1:
            continue
        work = [(root, 0)]
        while work:
            v, i = work.pop()
            if i == 0:
                index[v] = low[v] = counter
                counter += 1
                stack.append(v)
                on_stack[v] = True
            recurse = False
            succ = edges[v]
            while i < len(succ):
                u = succ[i]
                i += 1
                if index[u] == -1:
                    work.append((v, i))
                    work.append((u, 0))
                    recurse = True
                    break
                if on_stack[u]:
                    low[v] = min(low[v], index[u])
            if recurse:
                continue
            if low[v] == index[v]:
                while True:
                    u = stack.pop()
                    on_stack[u] = False
                    comp[u] = count
                    if u == v:
                        break
                count += 1
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[v])
    return comp, count


# --- Flights ---------------------------------------------------------------------------


class Group:
    """Pellu in the air on one plan: rows of the pixels (lefts) he may be
    at, each row for one component he set off from and at its own top;
    the plan's rise moves every row alike."""

    __slots__ = ("world", "flight", "comp", "top", "x0", "mask")

    def __init__(self, world, flight, comp, top, x0, mask):
        self.world, self.flight = world, flight
        self.comp, self.top, self.x0, self.mask = comp, top, x0, mask

    def key(self):
        return (self.world,) + self.flight.key()

    def part(self, mask, flight=None):
        """The same rows with another mask (and plan)."""
        return Group(self.world, flight or self.flight, self.comp, self.top.copy(), self.x0, mask)


def merge(a, b):
    """One group of two on the same plan; a row of both holds what either
    holds."""
    keys = np.concatenate([a.comp * ROW_SPAN + a.top + SKY, b.comp * ROW_SPAN + b.top + SKY])
    rows, where = np.unique(keys, return_inverse=True)
    x0 = min(a.x0, b.x0)
    x1 = max(a.x0 + a.mask.shape[1], b.x0 + b.mask.shape[1])
    mask = np.zeros((len(rows), x1 - x0), bool)
    mask[where[:len(a.top)], a.x0 - x0:a.x0 - x0 + a.mask.shape[1]] |= a.mask
    mask[where[len(a.top):], b.x0 - x0:b.x0 - x0 + b.mask.shape[1]] |= b.mask
    return Group(a.world, a.flight, rows // ROW_SPAN, rows % ROW_SPAN - SKY, x0, mask)


class Flights:
    """Follows every launch through the air and collects what each
    component reaches: places it lands on, the way on, a death."""

    def __init__(self, level, places, comp, count):
        self.level, self.places = level, places
        self.comp_of = np.asarray(comp, np.int64)
        self.count = count
        self._landed = []
        self.deadly = set()
        self.way_on = set()
        # Where his box would stand on a moving platform (by top and
        # left, as free), a place there: riding makes all the places of one
        # platform one, so any of them will do.
        self.on_lift = np.full(level.whole.free.shape, -1, np.int64)
        for (li, si, left), i in places.lift_ids.items():
            self.on_lift[level.lifts[li][si][1] - PELLU_H + SKY, left] = i
        self.lift_rows = self.on_lift.max(axis=1) >= 0

    def run(self, groups):
        live = {}
        for g in groups:
            self._add(live, g)
        for _ in range(LONGEST_FLIGHT):
            if not live:
                break
            nxt = {}
            for g in live.values():
                for out in self._tick(g):
                    self._add(nxt, out)
            live = nxt

    @staticmethod
    def _add(groups, g):
        if not g.mask.any():
            return
        rows = g.mask.any(axis=1)
        cols = np.nonzero(g.mask.any(axis=0))[0]
        g.mask = g.mask[rows, cols[0]:cols[-1] + 1]
        g.comp, g.top = g.comp[rows], g.top[rows]
        g.x0 += int(cols[0])
        k = g.key()
        groups[k] = merge(groups[k], g) if k in groups else g

    @staticmethod
    def _slice(table, g, dy=0):
        return table[g.top + dy + SKY, g.x0:g.x0 + g.mask.shape[1]]

    def _reach(self, comps, places):
        """Notes that the components reach the places' components."""
        self._landed.append(comps * self.count + self.comp_of[places])
        if len(self._landed) > 500:
            self._landed = [np.unique(np.concatenate(self._landed))]

    def landings(self):
        """(from, to) for every component that lands in another."""
        if not self._landed:
            return []
        codes = np.unique(np.concatenate(self._landed))
        return [(c, d) for c, d in zip((codes // self.count).tolist(), (codes % self.count).tolist()) if c != d]

    def _land(self, g, cells):
        r, x = np.nonzero(cells)
        ids = self.places.ids[g.top[r] + SKY, g.x0 + x]
        keep = ids >= 0
        self._reach(g.comp[r][keep], ids[keep])

    def _lift_landings(self, g):
        """Where he would land on a moving platform if it stood there: his
        bottom on its top row, his columns over it."""
        if not self.lift_rows[g.top + SKY].any():
            return
        ids = self._slice(self.on_lift, g)
        on = g.mask & (ids >= 0)
        if on.any():
            self._reach(np.broadcast_to(g.comp[:, None], ids.shape)[on], ids[on])

    def _tick(self, g):
        free = (self.level.whole if g.world == "whole" else self.level.gone).free
        out = []
        # Room in the window for this tick's steps.
        x0 = max(g.x0 - 2, 0)
        x1 = min(g.x0 + g.mask.shape[1] + 2, free.shape[1])
        mask = np.zeros((len(g.top), x1 - x0), bool)
        mask[:, g.x0 - x0:g.x0 - x0 + g.mask.shape[1]] = g.mask
        g.x0, g.mask = x0, mask
        flight = g.flight
        parts = [(g, False)]
        if flight.vy >= 0:
            # Standing on ground and not rising: he has landed.
            ground = g.mask & ~self._slice(free, g, 1)
            if ground.any():
                self._land(g, ground)
                g.mask &= ~ground
        else:
            # A ceiling over him while rising: the rise stops.
            ceiling = g.mask & ~self._slice(free, g, -1)
            if ceiling.any():
                parts.append((g.part(ceiling), True))
                g.mask &= ~ceiling
        for part, bumped in parts:
            if not part.mask.any():
                continue
            for pressed, released, after in part.flight.plans():
                moved = part.part(part.mask.copy(), after)
                steps = after.tick(pressed, released, bumped)
                out += self.move(moved, steps, 1 if after.steer % 2 else 2)
        return out

    def move(self, g, steps, across):
        """One tick's move: up to `across` steps of steering either way,
        then or between them the shared vertical steps; returns the groups
        that go on (a part stopped under a ceiling goes on apart)."""
        free = (self.level.whole if g.world == "whole" else self.level.gone).free
        out = [g]
        d = 1 if steps > 0 else -1
        for i in range(max(across, abs(steps))):
            if i < across:
                m = g.mask
                wider = m.copy()
                wider[:, 1:] |= m[:, :-1]
                wider[:, :-1] |= m[:, 1:]
                g.mask = m | (wider & self._slice(free, g))
            if i < abs(steps):
                if d > 0:
                    self._lift_landings(g)
                blocked = g.mask & ~self._slice(free, g, d)
                if blocked.any():
                    if d > 0:
                        self._land(g, blocked)
                    else:
                        out.append(g.part(blocked, g.flight.copy()))
                    g.mask &= ~blocked
                g.top = g.top + d
        for part in out:
            for table, found in ((self.level.death, self.deadly), (self.level.way_on, self.way_on)):
                hit = part.mask & self._slice(table, part)
                if hit.any():
                    found.update(part.comp[hit.any(axis=1)].tolist())
                    part.mask &= ~hit
        return out


# --- The whole check -------------------------------------------------------------


def judge(maps, src):
    """The places of one parsed map where Pellu can be trapped, as lines of
    text; None for a map that is not judged."""
    level = Level(maps, src)
    if not level.judged:
        return None
    places = Places(level)
    n = len(places.where)
    walks = [[] for _ in range(n)]
    falls = []
    for i, (top, left, on) in enumerate(places.where):
        extra = None
        if on is not None:
            extra = level.lifts[on[0]][on[1]]
        for d in (-1, 1):
            step = walk_step(level.whole, top, left, d, extra)
            if step is None:
                continue
            t2, l2 = step
            before = len(walks[i])
            if on is not None and t2 == top and (on[0], on[1], l2) in places.lift_ids:
                walks[i].append(places.lift_ids[(on[0], on[1], l2)])
            j = places.at(t2, l2)
            if j >= 0:
                walks[i].append(j)
            if len(walks[i]) == before and not grounded(level.whole, t2, l2, extra):
                falls.append((i, t2, l2, "whole"))
    # Riding: each place on a moving platform leads to the same place one
    # step further along its way, and back.
    for (li, si, left), i in places.lift_ids.items():
        j = places.lift_ids.get((li, (si + 1) % len(level.lifts[li]), left))
        if j is not None:
            walks[i].append(j)
            walks[j].append(i)
    comp, count = strongly_connected(n, walks)
    # Standing on a crumbling platform alone, he falls through it.
    for i, (top, left, on) in enumerate(places.where):
        if on is None and not grounded(level.gone, top, left):
            falls.append((i, top, left, "gone"))

    jumps = defaultdict(list)
    for i, (top, left, on) in enumerate(places.where):
        if not level.talk[top + SKY, left]:
            jumps[(comp[i], top)].append(left)
    fall_rows = {"whole": defaultdict(list), "gone": defaultdict(list)}
    for i, top, left, world in falls:
        fall_rows[world][(comp[i], top)].append(left)

    flights = Flights(level, places, comp, count)
    width = level.whole.free.shape[1]

    def launch(rows, world, plans):
        if not rows:
            return []
        keys = sorted(rows)
        mask = np.zeros((len(keys), width), bool)
        for k, key in enumerate(keys):
            mask[k, rows[key]] = True
        comps = np.array([c for c, _ in keys], np.int64)
        tops = np.array([t for _, t in keys], np.int64)
        return [Group(world, plan, comps, tops.copy(), 0, mask.copy()) for plan in plans]

    # The jump's own tick: straight up.
    groups = []
    starts = jump_flights()
    for g in launch(jumps, "whole", [flight for flight, _ in starts]):
        groups += flights.move(g, starts[0][1], 0)
    for world in ("whole", "gone"):
        groups += launch(fall_rows[world], world, fall_flights())
    flights.run(groups)

    # The components each reaches.
    reach = [set() for _ in range(count)]
    for i in range(n):
        for j in walks[i]:
            if comp[j] != comp[i]:
                reach[comp[i]].add(comp[j])
    for c, d in flights.landings():
        reach[c].add(d)
    out = set(flights.deadly | flights.way_on)
    for i, (top, left, on) in enumerate(places.where):
        if level.death[top + SKY, left] or level.way_on[top + SKY, left]:
            out.add(comp[i])
    # A component that reaches one with a way out has one too.
    back = [[] for _ in range(count)]
    for c in range(count):
        for d in reach[c]:
            back[d].append(c)
    good = closure(out, back)
    # Forward from the start.
    sx, sy = level.data["start"]["x"], level.data["start"]["y"]
    while level.whole.row_clear(sy + PELLU_H, sx, sx + PELLU_W):
        sy += 1
    start = places.at(sy, sx)
    if start < 0:
        return ["%s: Pellu's start (%d, %d) is no place to stand" % (src.name, sx, sy)]
    trapped = sorted(closure([comp[start]], reach) - good)
    findings = []
    members = defaultdict(list)
    for i, (top, left, on) in enumerate(places.where):
        members[comp[i]].append((top, left, on))
    for c in trapped:
        spots = members[c]
        tops = [t for t, _, _ in spots]
        lefts = [l for _, l, _ in spots]
        where = "standing with his box's top-left corner at x %d to %d, y %d to %d" % (
            min(lefts), max(lefts), min(tops), max(tops))
        if any(on is not None for _, _, on in spots):
            where += " (on a moving platform)"
        findings.append("%s: Pellu can be trapped %s: from there neither the way on nor anything that ends his life "
                        "is in his reach" % (src.name, where))
    return findings


# --- The test's own rows ------------------------------------------------------


def shaft_map(depth, floor=None, wall=None, lid=None, lift=False):
    """A small map two screens high: Pellu's start and the goal post on a
    rim at y 168, and between them a shaft 4 cells wide and `depth` cells
    deep into the ground (its floor at y 168 + 12 * depth). floor: the
    cells of its floor row instead of air; wall: a (depth, cells) to set in
    its row that many cells down; lid: the cells over its mouth; lift: a
    moving platform from its floor to the rim."""
    rows = 15 * -(-(14 + depth + 2) // 15)
    grid = ["." * 20] * 13 + ["..P..............E.."]
    shaft = ["########....########" for _ in range(depth)]
    if lid:
        shaft[0] = "########%s########" % lid
    if wall:
        at, cells = wall
        shaft[at] = "########%s########" % cells
    if floor:
        shaft[-1] = "########%s########" % floor
    if lift:
        shaft[-1] = "########mmm.########"
    grid += shaft + ["#" * 20] * (rows - len(grid) - depth)
    head = "world Caves\n"
    if lift:
        head += "path 0 %d\n" % -(depth - 1)
    return head + "grid\n" + "\n".join(grid) + "\nend\n"


def own_rows(climb, climb_by_plans):
    deeper = climb // 12 + 1
    climbable = climb_by_plans // 12
    return [
        ("a shaft one cell deeper than his highest climb (%d cells)" % deeper, shaft_map(deeper), True),
        ("a shaft he can climb (%d cells)" % climbable, shaft_map(climbable), False),
        ("the deeper shaft with thorns at its floor", shaft_map(deeper, floor="^^^^"), False),
        ("the deeper shaft with a ledge halfway up its wall", shaft_map(deeper, wall=(deeper // 2, "#...")), False),
        ("the deeper shaft with a moving platform from its floor to the rim", shaft_map(deeper, lift=True), False),
        ("the climbable shaft under a crumbling lid", shaft_map(climbable, lid="cccc"), True),
    ]


def self_check(maps, tmp, climb, climb_by_plans):
    """Runs the test's own rows; returns the lines of the rows that went
    wrong."""
    wrong = []
    for what, text, trapped in own_rows(climb, climb_by_plans):
        path = os.path.join(tmp, "Shaft.map")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        found = judge(maps, maps.parse(path))
        if bool(found) != trapped:
            wrong.append("own row \"%s\": %s" % (what, "; ".join(found) if found else "no trap found"))
    return wrong


def main():
    source = sys.argv[1]
    maps, paths = demo_maps.load(source)
    if not paths:
        return 1
    climb, by_plans = highest_climb(), highest_climb_by_plans()
    print("Pellu's highest climb: %d pixels, %d by the test's plans" % (climb, by_plans))
    with tempfile.TemporaryDirectory() as tmp:
        wrong = self_check(maps, tmp, climb, by_plans)
    findings, skipped = [], []
    for path in paths:
        src = maps.parse(path)
        found = judge(maps, src)
        if found is None:
            skipped.append(src.name)
            continue
        findings += found
    for line in wrong + findings:
        print(line)
    print("not judged, having no way on of their own: %s" % ", ".join(skipped))
    print("%d maps, %d places that trap Pellu" % (len(paths), len(findings)))
    return 1 if findings or wrong else 0


if __name__ == "__main__":
    sys.exit(main())
