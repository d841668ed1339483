#!/usr/bin/python3
"""Checks the decorations that the data build scatters over every map's back
layer (tools/assets/maps.py): no two of one kind stand at one place, where
one would be drawn over the other (a tree with a second canopy, a flower or
a reed drawn twice).

Usage: map_decorations.py SOURCE_DIR"""

import sys

import demo_maps


def overlap(a, b):
    return a[0] <= b[2] and b[0] <= a[2] and a[1] <= b[3] and b[1] <= a[3]


def main():
    source = sys.argv[1]
    maps, paths = demo_maps.load(source)
    if not paths:
        return 1
    errors = []
    for path in paths:
        src = maps.parse(path)
        items = maps.decorations(src, maps.solid_mask(src))
        for i, a in enumerate(items):
            for b in items[i + 1:]:
                if a["kind"] == b["kind"] and overlap(a["box"], b["box"]):
                    errors.append("%s: a %s at (%d, %d) and another at (%d, %d)" %
                                  (src.name, a["kind"], a["x"], a["y"], b["x"], b["y"]))
    for e in errors:
        print(e)
    print("%d maps, %d decorations at one place" % (len(paths), len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
