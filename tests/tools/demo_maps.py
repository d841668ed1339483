"""The demo's map sources, for the tests over the maps' data."""

import glob
import os
import sys


def paths(source):
    """The map sources under SOURCE_DIR, in name order."""
    return sorted(glob.glob(os.path.join(source, "tools", "assets", "maps", "*.map")))


def load(source):
    """The data build's map module (tools/assets/maps.py) and the map
    sources; no paths when there are none, which it says."""
    sys.path.insert(0, os.path.join(source, "tools", "assets"))
    import maps
    found = paths(source)
    if not found:
        print("no maps under %s" % source)
    return maps, found
