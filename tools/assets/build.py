#!/usr/bin/python3
"""Builds every generated file of the game data into a game folder:

  Data/Graphics/GUI.vlf, Sprites.vlf, Backgrounds.vlf   IMAGE lumps
  Data/Graphics/Icon.png, MenuAlphabet.png, Loading/      pictures read as files
  Data/Maps/<Map>.vlf                                     maps (vlfmake)
  Data/Scripts/Generated/Assets.lua                       what to load and register
  Data/Scripts/Generated/Layouts/<Map>.lua                where each map's actors go
  Data/Audio/Sounds/*.wav, Data/Audio/Music/*.ogg         sounds and music
  Data/DialogueFont.ttf, Data/Quenmoria.otf               fonts from Debian packages

Usage: build.py --vlfmake PATH [--out GAME_DIR] [--work DIR] [--if-stale]

Everything is drawn or synthesised by the modules beside this file; the
output depends only on the sources, so two builds write the same bytes."""

import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import time
from multiprocessing import Pool

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import audio  # noqa: E402
import backgrounds  # noqa: E402
import gui  # noqa: E402
import maps  # noqa: E402
import sprites  # noqa: E402
from maps import lua_value  # noqa: E402

FONTS = {
    # game file: (Debian package, installed file); the package's copyright
    # file goes beside the font as <name>-LICENSE.txt.
    "Data/DialogueFont.ttf": ("fonts-dejavu-extra", "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"),
    "Data/Quenmoria.otf": ("fonts-linuxlibertine", "/usr/share/fonts/opentype/linux-libertine/LinLibertine_RB.otf"),
}


def font_files():
    """(game file, installed file) of every font and its licence."""
    out = []
    for dst, (package, src) in FONTS.items():
        out.append((dst, src))
        out.append((os.path.splitext(dst)[0] + "-LICENSE.txt", "/usr/share/doc/%s/copyright" % package))
    return out
LUMP_FILES = ("GUI", "Sprites", "Backgrounds")
STAMP = ".gamedata-stamp"
MANIFEST = "Data/Scripts/Generated/Assets.lua"


class BuildError(Exception):
    pass


def fail(message):
    raise BuildError(message)


def source_digest():
    """A digest of every input: the sources here, the lump tool's source and
    the font files copied in."""
    h = hashlib.sha256()
    paths = []
    for folder, _, files in os.walk(HERE):
        if "__pycache__" in folder:
            continue
        paths += [os.path.join(folder, f) for f in files if not f.endswith(".pyc")]
    paths += [os.path.join(ROOT, "tools", "vlfmake.cpp")] + [src for _, src in font_files()]
    for p in sorted(paths):
        h.update(p.encode())
        with open(p, "rb") as f:
            h.update(hashlib.sha256(f.read()).digest())
    return h.hexdigest()


def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".part"
    img.save(tmp, format="PNG")
    os.replace(tmp, path)


def run_vlfmake(vlfmake, out, args):
    os.makedirs(os.path.dirname(out), exist_ok=True)
    r = subprocess.run([vlfmake, out] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        fail("vlfmake could not write %s: %s" % (out, r.stderr.strip()))


def lump_file(job):
    """Draws one lump file's pictures and packs them with vlfmake."""
    name, vlfmake, out, work = job
    pictures = {"GUI": gui.all_gui_lumps, "Sprites": sprites.all_sprites,
                "Backgrounds": backgrounds.all_backgrounds}[name]()
    args = []
    for lump in sorted(pictures):
        png = os.path.join(work, "images", name, lump.replace("/", "_").replace("|", "+") + ".png")
        save_png(pictures[lump], png)
        args += ["--image", lump, png]
    run_vlfmake(vlfmake, os.path.join(out, "Data/Graphics/%s.vlf" % name), args)
    return name, sorted(pictures)


def one_map(job):
    path, vlfmake, out, work = job
    name, layers, data = maps.build_map(path, os.path.join(work, "maps"))
    run_vlfmake(vlfmake, os.path.join(out, "Data/Maps/%s.vlf" % name),
                ["--chunk", "%dx%d" % (maps.SCREEN_W, maps.SCREEN_H), "--map-back", layers["back"],
                 "--map-front", layers["front"], "--map-clip", layers["clip"]])
    write_text(os.path.join(out, "Data/Scripts/Generated/Layouts/%s.lua" % name), maps.layout_lua(name, data))
    return name


def one_music(job):
    name, out, work = job
    return name, audio.build_music(name, os.path.join(work, "music"), os.path.join(out, "Data/Audio/Music/%s.ogg" % name))


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".part"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


# Player animation slots in order, with the ticks each frame lasts where the
# player picks frames by tick (walking, carrying the Pimbrella).
PLAYER_SLOTS = [("Stand", 30), ("Spare", 30), ("Walk", 8), ("Air", 8), ("Flap", 8), ("Dying", 8), ("Pimbrella", 8)]


def animations(sprite_lumps):
    """Animations the scripts assemble from the extracted pictures."""
    anims = []

    def frames_of(prefix):
        return ["Root/Images/" + n for n in sorted((n for n in sprite_lumps if n.startswith(prefix)),
                                                   key=lambda n: int(n.rsplit("/", 1)[1]))]

    for slot, ticks in PLAYER_SLOTS:
        anims.append({"path": "Root/Animations/Pellu/All/" + slot, "ticksPerFrame": ticks,
                      "frames": frames_of("Characters/Pellu|%s/" % slot)})
    for who in sprites.NPCS:
        for look in ("Before", "After"):
            anims.append({"path": "Root/Animations/NPC/%s/%s" % (who, look), "ticksPerFrame": 1,
                          "frames": frames_of("Characters/%s|%s/" % (who, look))})
    anims.append({"path": "Root/Animations/Entities/GoalPost/Anim", "ticksPerFrame": 8,
                  "frames": frames_of("Entities/GoalPost|Anim/")})
    for style in ("Forest", "Lake", "Cave", "Castle"):
        for kind in ("Platform", "Crumble", "Lift"):
            anims.append({"path": "Root/Animations/Entities/%s/%s" % (kind, style), "ticksPerFrame": 20,
                          "frames": frames_of("Entities/%s|%s/" % (kind, style))})
    return anims


def manifest(lumps, loops):
    files = []
    for name in LUMP_FILES:
        item = {"path": "Data/Graphics/%s.vlf" % name, "images": lumps[name]}
        if name == "Backgrounds":
            # Background packs repeat their pictures through texture wrapping.
            item["wrap"] = "GL_REPEAT"
        files.append(item)
    sounds = [{"name": n, "path": "Data/Audio/Sounds/%s.wav" % n} for n in sorted(audio.sfx_names())]
    music = []
    for n in audio.MUSIC_NAMES:
        entry = {"name": n, "path": "Data/Audio/Music/%s.ogg" % n}
        if loops[n]:
            entry["loop"] = list(loops[n])
        music.append(entry)
    data = {
        "lumpFiles": files,
        "animations": animations(lumps["Sprites"]),
        "playerSlots": ["Root/Animations/Pellu/All/" + s for s, _ in PLAYER_SLOTS],
        "sounds": sounds,
        "music": music,
        "maps": sorted(os.path.splitext(f)[0] for f in os.listdir(os.path.join(HERE, "maps")) if f.endswith(".map")),
    }
    return ("-- Made by tools/assets/build.py; change the generators, not this file.\n"
            "-- lumpFiles: every image lump is extracted to \"Root/Images/\" .. its lump name.\n"
            "-- sounds are registered \"AsSound\" as samples; music \"AsMusic\" \"AsStream\",\n"
            "-- with loop = {start, end} in seconds for AudioPackage_ActivateLoop.\n"
            "Assets = %s\n" % lua_value(data, 0))


def build(args):
    out, work, vlfmake = args.out, args.work, args.vlfmake
    for dst, (package, src) in FONTS.items():
        if not os.path.exists(src):
            fail("%s is missing: install the Debian package %s (scripts/setup does)" % (src, package))
    digest = source_digest()
    stamp = os.path.join(out, STAMP)
    if args.if_stale and os.path.exists(stamp) and os.path.exists(os.path.join(out, MANIFEST)):
        with open(stamp) as f:
            if f.read().strip() == digest:
                return False
    started = time.time()
    os.makedirs(work, exist_ok=True)
    map_sources = sorted(os.path.join(HERE, "maps", f) for f in os.listdir(os.path.join(HERE, "maps"))
                         if f.endswith(".map"))
    # The folder of maps holds nothing else: the level list is made from it.
    maps_dir = os.path.join(out, "Data/Maps")
    if os.path.isdir(maps_dir):
        keep = {os.path.splitext(os.path.basename(p))[0] + ".vlf" for p in map_sources}
        for f in os.listdir(maps_dir):
            if f not in keep:
                os.remove(os.path.join(maps_dir, f))
    with Pool(min(4, os.cpu_count() or 1)) as pool:
        lump_jobs = pool.map_async(lump_file, [(n, vlfmake, out, work) for n in LUMP_FILES])
        map_jobs = pool.map_async(one_map, [(p, vlfmake, out, work) for p in map_sources])
        music_jobs = pool.map_async(one_music, [(n, out, work) for n in audio.MUSIC_NAMES])
        for path, img in gui.all_gui_files().items():
            save_png(img, os.path.join(out, path))
        sound_dir = os.path.join(out, "Data/Audio/Sounds")
        os.makedirs(sound_dir, exist_ok=True)
        for name, samples in audio.sfx().items():
            audio.write_wav(os.path.join(sound_dir, name + ".wav"), samples)
        for dst, src in font_files():
            tmp = os.path.join(out, dst + ".part")
            shutil.copyfile(src, tmp)
            os.replace(tmp, os.path.join(out, dst))
        lumps = dict(lump_jobs.get())
        map_jobs.get()
        loops = dict(music_jobs.get())
    write_text(os.path.join(out, MANIFEST), manifest(lumps, loops))
    write_text(stamp, digest + "\n")
    sys.stderr.write("makedata: game data built in %.1f s\n" % (time.time() - started))
    return True


def main():
    parser = argparse.ArgumentParser(description="Builds the game's generated data.")
    parser.add_argument("--vlfmake", required=True, help="the vlfmake tool")
    parser.add_argument("--out", default=os.path.join(ROOT, "game"), help="the game folder to fill")
    parser.add_argument("--work", default=os.path.join(ROOT, "build", "gamedata"),
                        help="a folder for intermediate files (layer pictures, WAV music)")
    parser.add_argument("--if-stale", action="store_true", help="do nothing when the sources have not changed")
    args = parser.parse_args()
    try:
        if not os.access(args.vlfmake, os.X_OK):
            fail("no vlfmake at %s" % args.vlfmake)
        build(args)
    except (BuildError, maps.MapError) as error:
        sys.stderr.write("makedata: %s\n" % error)
        sys.exit(1)


if __name__ == "__main__":
    main()
