#!/usr/bin/python3
"""The engine's floors: every #include "folder/..." in the sources under
src/ must be a pair of folders that the table below allows, and the table
itself must only ever point down the picture of the house, but for the one
pair of floors that call each other.

Usage: floors.py SOURCE_DIR/src"""

import os
import re
import sys

# The house, top to bottom; folders on one floor stand side by side and do
# not include each other. The start of the program (src/main.cpp, the
# folder "") stands on the engine, the ground is the core, and the platform
# layers stand apart underneath, reached only by the subsystems they serve:
# the audio device, the sockets, and the regular-file check that every
# reader of data files goes through.
FLOORS = [
    [""],
    ["engine"],
    ["actors"],
    ["gui"],
    ["world"],
    ["graphics", "audio", "debuglink"],
    ["scripting"],
    ["core"],
    ["platform"],
]

# (folder, folder it may include): why.
ALLOWED = {
    ("", "engine"): "main hands the program to the engine's start-up",
    ("engine", "actors"): "start-up registers the actors' script functions and fills the palettes; the reset resets their values",
    ("engine", "gui"): "start-up makes the GUI and its standard screens; the gears update and draw them",
    ("engine", "world"): "start-up makes the world's managers; the gears update and draw them",
    ("engine", "graphics"): "start-up opens the window, the shaders and the loading screen; the gears draw the frames",
    ("engine", "audio"): "start-up makes the audio manager and sets its switches and volumes",
    ("engine", "debuglink"): "start-up makes the socket manager and every tick polls it",
    ("engine", "scripting"): "start-up makes the Lua host and the DataLibrary and registers every script family",
    ("engine", "core"): "the engine record owns the controls and the options, and the engine stands on the ground",
    ("engine", "platform"): "the process reset puts the audio device and the sockets back; the loss of the X server and the stop signals end the game; start-up names a display where no X server answers",
    ("actors", "world"): "every actor is an entity of the world, moved through its terrain and seen by its camera",
    ("actors", "gui"): "the goal post, the tally screen, the warp bubbles and the characters show GUI objects",
    ("actors", "graphics"): "actors draw textures and animations",
    ("actors", "audio"): "actors play their sounds",
    ("actors", "scripting"): "actors have script functions and find their images in the DataLibrary",
    ("actors", "core"): "the ground",
    ("actors", "platform"): "the unlock file is read through the platform's regular-file check",
    ("gui", "world"): "a GUI object is an entity, a button runs executors, and a hotkey reads the camera",
    ("gui", "graphics"): "the GUI draws textures and fonts",
    ("gui", "audio"): "the menus and the dialogue box play sounds",
    ("gui", "debuglink"): "a hotkey connects the debug link",
    ("gui", "scripting"): "GUI objects are data lists, find their images in the DataLibrary and have script functions",
    ("gui", "core"): "the ground",
    ("gui", "platform"): "the level list takes only regular files, as the platform tells them",
    ("world", "actors"): "the one pair that call each other: the world's entities, events, camera and level flow drive the player, who stands in the world",
    ("world", "graphics"): "levels, backgrounds and transitions are drawn from textures, and the maps come from the lump file",
    ("world", "audio"): "the level flow and the executors play music and sounds",
    ("world", "debuglink"): "the entity manager sends its report over the debug link every tick",
    ("world", "scripting"): "map scripts, the entities' data lists and the world's script functions",
    ("world", "core"): "the ground",
    ("world", "platform"): "map scripts are opened through the platform's regular-file check",
    ("graphics", "scripting"): "resources are stored in the DataLibrary and scripts are read from lump files; script functions",
    ("graphics", "core"): "the ground",
    ("graphics", "platform"): "lump files, pictures, fonts and shader sources are opened through the platform's regular-file check",
    ("audio", "scripting"): "the AudioManager_ and AudioPackage_ script functions",
    ("audio", "platform"): "the audio device layer",
    ("audio", "core"): "the ground",
    ("debuglink", "platform"): "the socket layer",
    ("debuglink", "core"): "the ground",
    ("scripting", "core"): "the ground",
    ("scripting", "platform"): "scripts on the disk are opened through the platform's regular-file check",
}

# The pair that points up reaches the player alone, not every actor.
ONLY = {("world", "actors"): {"actors/PlayerTarrow.h"}}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/([^"]+)"')


def floor_of(folder):
    for level, folders in enumerate(FLOORS):
        if folder in folders:
            return level
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    src = sys.argv[1]
    errors = []

    # The table is the picture: every pair points down, but the one that
    # calls back up, and names folders the picture has.
    for (folder, target), reason in ALLOWED.items():
        a, b = floor_of(folder), floor_of(target)
        if a is None or b is None:
            errors.append(f"the table allows {folder or 'src'} -> {target}, a folder the picture lacks")
        elif b <= a and (folder, target) not in ONLY:
            errors.append(f"the table allows {folder or 'src'} -> {target}, which does not point down the picture")
        if not reason:
            errors.append(f"the table allows {folder or 'src'} -> {target} without a reason")

    files = 0
    for root, dirs, names in os.walk(src):
        dirs.sort()
        folder = os.path.relpath(root, src)
        folder = "" if folder == "." else folder
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            shown = os.path.relpath(path, os.path.dirname(src))
            files += 1
            if floor_of(folder) is None:
                errors.append(f"{shown}: the folder {folder} is on no floor of the picture")
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target, header = m.group(1), f"{m.group(1)}/{m.group(2)}"
                    if target == folder:
                        continue
                    pair = (folder, target)
                    if pair not in ALLOWED:
                        errors.append(f"{shown}:{number}: {folder or 'src'} includes {header}, "
                                      f"and {folder or 'src'} -> {target} is not an allowed pair")
                    elif pair in ONLY and header not in ONLY[pair]:
                        errors.append(f"{shown}:{number}: {folder} includes {header}; "
                                      f"{folder} -> {target} allows only {', '.join(sorted(ONLY[pair]))}")
    if files == 0:
        errors.append(f"no sources found under {src}")

    for e in errors:
        print(e)
    if errors:
        print(f"{len(errors)} break(s) in the floors")
        return 1
    print(f"{files} sources, every include keeps to the floors")
    return 0


if __name__ == "__main__":
    sys.exit(main())
