#!/usr/bin/python3
"""Builds the game data twice into a scratch folder and checks it against
tools/assets/INVENTORY.md: every listed file and picture exists with its
listed size, everything built is listed, the two builds are byte for byte
the same, the map folder holds only maps, and every music loop lies inside
its file.

Usage: game_data_inventory.py VLFMAKE SOURCE_DIR"""

import ctypes
import os
import re
import struct
import subprocess
import sys
import tempfile
import wave

errors = []


def error(text):
    errors.append(text)


def expand(pattern):
    """Expands {a,b} and {0..3} groups into every name they stand for."""
    m = re.search(r"\{([^{}]*)\}", pattern)
    if not m:
        return [pattern]
    body = m.group(1)
    r = re.fullmatch(r"(\d+)\.\.(\d+)", body)
    items = [str(i) for i in range(int(r.group(1)), int(r.group(2)) + 1)] if r else body.split(",")
    out = []
    for item in items:
        out += expand(pattern[:m.start()] + item + pattern[m.end():])
    return out


def inventory_rows(path):
    """(name, kind, size) of every row of the tables whose first column is
    "Path or name"."""
    rows, in_table = [], False
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.startswith("|"):
                in_table = False
                continue
            cells = [c.strip().replace("\\|", "|") for c in re.split(r"(?<!\\)\|", line)[1:-1]]
            if cells[0] == "Path or name":
                in_table = True
                continue
            if not in_table or set(cells[0]) <= set("-"):
                continue
            for name in expand(cells[0].strip("`")):
                rows.append((name, cells[1], cells[2]))
    return rows


def read_lumps(path):
    """Lump name -> bytes after the name, from a VLF file."""
    with open(path, "rb") as f:
        data = f.read()
    count = struct.unpack_from("<I", data, 16)[0]
    pos, entries = 20, []
    for _ in range(count):
        n = data[pos]
        name = data[pos + 1:pos + 1 + n].decode()
        offset = struct.unpack_from("<Q", data, pos + 1 + n)[0]
        entries.append((name, offset))
        pos += 1 + n + 8
    return {name: data[offset:] for name, offset in entries}


def image_size(lump):
    if lump[:10].rstrip(b"\0") != b"IMAGE":
        return None
    _, full_w, full_h, _, _, w, h = struct.unpack_from("<BiiiiII", lump, 10)
    return (w, h) if (w, h) == (full_w, full_h) else None


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def ogg_seconds(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"OggS":
        return None
    ident = data.find(b"\x01vorbis")
    rate = struct.unpack_from("<I", data, ident + 12)[0]
    last = data.rfind(b"OggS")
    return struct.unpack_from("<q", data, last + 6)[0] / rate


def wav_seconds(path):
    with wave.open(path) as w:
        return w.getnframes() / w.getframerate()


def check(out, source):
    rows = inventory_rows(os.path.join(source, "tools/assets/INVENTORY.md"))
    lumps = {}
    for kind in ("GUI", "Sprites", "Backgrounds"):
        p = os.path.join(out, "Data/Graphics/%s.vlf" % kind)
        lumps[kind] = read_lumps(p) if os.path.exists(p) else {}
        if not lumps[kind]:
            error("Data/Graphics/%s.vlf is missing or empty" % kind)
    listed_files, listed_lumps = set(), set()
    for name, kind, size in rows:
        dims = re.fullmatch(r"(\d+)x(\d+)", size)
        want = (int(dims.group(1)), int(dims.group(2))) if dims else None
        if kind.startswith("lump "):
            file_kind = kind.split()[1]
            lump = name[len("Root/Images/"):]
            listed_lumps.add((file_kind, lump))
            data = lumps.get(file_kind, {}).get(lump)
            if data is None:
                error("%s: no IMAGE lump %s in %s.vlf" % (name, lump, file_kind))
            elif image_size(data) != want:
                error("%s: IMAGE lump is %s, listed %s" % (name, image_size(data), size))
            continue
        path = os.path.join(out, name)
        if not os.path.exists(path):
            committed = os.path.join(source, "game", name)
            if kind == "font" and os.path.exists(committed):
                path = committed
            else:
                error("%s: missing" % name)
                continue
        listed_files.add(name)
        if kind == "png" and png_size(path) != want:
            error("%s: picture is %s, listed %s" % (name, png_size(path), size))
        elif kind == "map":
            info = read_lumps(path).get("AMapInfo", b"")
            if info[:10].rstrip(b"\0") != b"MAPINFO":
                error("%s: no map information" % name)
                continue
            _, cols, rows_, _, cw, ch = struct.unpack_from("<BIIIII", info, 10)
            if (cols * cw, rows_ * ch) != want or (cw, ch) != (240, 180):
                error("%s: map is %dx%d in chunks of %dx%d, listed %s" % (name, cols * cw, rows_ * ch, cw, ch, size))
        elif kind in ("wav", "ogg"):
            seconds = wav_seconds(path) if kind == "wav" else ogg_seconds(path)
            listed = float(re.match(r"([\d.]+) s", size).group(1))
            if seconds is None or abs(seconds - listed) > 0.05:
                error("%s: plays %s s, listed %s" % (name, seconds, size))
        elif kind == "font":
            with open(path, "rb") as f:
                magic = f.read(4)
            if magic not in (b"\0\1\0\0", b"OTTO", b"true"):
                error("%s: not a TrueType or OpenType font" % name)
    # Everything built is listed.
    for kind, contents in lumps.items():
        for lump in contents:
            if (kind, lump) not in listed_lumps:
                error("the lump %s in %s.vlf is not in the inventory" % (lump, kind))
    for folder, _, files in os.walk(out):
        for f in files:
            rel = os.path.relpath(os.path.join(folder, f), out)
            if rel == ".gamedata-stamp" or re.fullmatch(r"Data/Graphics/(GUI|Sprites|Backgrounds)\.vlf", rel):
                continue
            if rel not in listed_files:
                error("the built file %s is not in the inventory" % rel)
    for f in os.listdir(os.path.join(out, "Data/Maps")):
        if not f.endswith(".vlf"):
            error("Data/Maps holds %s, which the level list would take for a map" % f)
    # Loops lie inside their files.
    with open(os.path.join(out, "Data/Scripts/Generated/Assets.lua"), encoding="utf-8") as f:
        table = f.read()
    for name, start, end in re.findall(r'name = "(\w+)", path = "[^"]+", loop = \{([\d.]+), ([\d.]+)\}', table):
        seconds = ogg_seconds(os.path.join(out, "Data/Audio/Music/%s.ogg" % name))
        if not (0 < float(start) < float(end) <= seconds):
            error("%s: loop %s-%s does not lie inside its %s s" % (name, start, end, seconds))


def run_lua(paths):
    """Runs the generated tables in one Lua 5.2 state, as the start-up and
    map scripts will, and checks that each defined its global."""
    lua = ctypes.CDLL("liblua5.2.so.0")
    lua.luaL_newstate.restype = ctypes.c_void_p
    lua.lua_tolstring.restype = ctypes.c_char_p
    state = ctypes.c_void_p(lua.luaL_newstate())
    lua.luaL_openlibs(state)
    for path in paths:
        if lua.luaL_loadfilex(state, path.encode(), None) or lua.lua_pcallk(state, 0, 0, 0, 0, None):
            error("%s: %s" % (path, lua.lua_tolstring(state, -1, None).decode()))
            lua.lua_settop(state, 0)
    for name in ("Assets", "Layouts"):
        lua.lua_getglobal(state, name.encode())
        if lua.lua_type(state, -1) != 5:  # LUA_TTABLE
            error("the tables do not define the global %s" % name)
        lua.lua_settop(state, 0)
    lua.lua_close(state)


def main():
    vlfmake, source = sys.argv[1], sys.argv[2]
    build = os.path.join(source, "tools/assets/build.py")
    with tempfile.TemporaryDirectory() as tmp:
        outs = []
        for i in (1, 2):
            out = os.path.join(tmp, "game%d" % i)
            subprocess.run([sys.executable, build, "--vlfmake", vlfmake, "--out", out, "--work",
                            os.path.join(tmp, "work%d" % i)], check=True)
            outs.append(out)
        check(outs[0], source)
        generated = os.path.join(outs[0], "Data/Scripts/Generated")
        run_lua([os.path.join(generated, "Assets.lua")] +
                sorted(os.path.join(generated, "Layouts", f) for f in os.listdir(os.path.join(generated, "Layouts"))))
        diff = subprocess.run(["diff", "-rq", outs[0], outs[1]], stdout=subprocess.PIPE, text=True)
        if diff.returncode != 0:
            error("two builds differ:\n" + diff.stdout)
    for e in errors:
        print("FAIL: " + e)
    print("%d passed, %d failed" % (0 if errors else 1, 1 if errors else 0))
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
