#!/usr/bin/env python3
"""Writes the seeds of the picture and font fuzz target into a folder.

Each seed is a first byte that picks what the rest is (0 a picture file,
1 the payload of an IMAGE lump, 2 a font) and the bytes:
  picture-*  the PNGs of the seed folder, a PNG wider than the largest
             texture (split into tiles) and the header of one of 20000 by
             20000 pixels with next to no data (refused unread);
  image-*    IMAGE payloads of RGBA, DXT1 and single-texel pictures;
  font-tiny  a TrueType font of three glyphs made here, small enough for the
             fuzzer's input length (the game's fonts are hundreds of KiB).

Usage: make_picture_seeds.py SEED_FOLDER OUTPUT_FOLDER
"""
import os
import struct
import sys
import zlib


def png(width, height, rows=None):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    if rows is None:
        rows = b"".join(b"\x00" + bytes((x * 7) & 0xFF for x in range(width * 4)) for _ in range(height))
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def image_payload(flag, width, height, texels, regions=1):
    fields = struct.pack("<B7i", flag, width, height, 0, 0, width, height, len(texels))
    return fields + texels + struct.pack("<B", regions) + struct.pack("<4h", 0, 0, width, height) * regions


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def tiny_font():
    """A TrueType font: .notdef, a square and a triangle; every printable
    character but the space shows one of the two."""
    units = 1000
    square = struct.pack(">5h", 1, 50, 0, 550, 700) + struct.pack(">HH", 3, 0) + b"\x01" * 4 + \
        struct.pack(">4h", 50, 500, 0, -500) + struct.pack(">4h", 0, 0, 700, 0)
    triangle = struct.pack(">5h", 1, 50, 0, 550, 700) + struct.pack(">HH", 2, 0) + b"\x01" * 3 + \
        struct.pack(">3h", 50, 500, -250) + struct.pack(">3h", 0, 0, 700)
    triangle += b"\0" * (len(triangle) % 2)
    glyf = square + triangle
    loca = struct.pack(">4H", 0, 0, len(square) // 2, len(glyf) // 2)

    first, last = 0x20, 0x7E
    ids = [0 if c == 0x20 else 1 + c % 2 for c in range(first, last + 1)]
    seg_count = 2
    subtable = struct.pack(">7H", 4, 0, 0, seg_count * 2, 4, 1, 0)
    subtable += struct.pack(">2H", last, 0xFFFF) + struct.pack(">H", 0)
    subtable += struct.pack(">2H", first, 0xFFFF) + struct.pack(">2h", 0, 1) + struct.pack(">2H", 4, 0)
    subtable += struct.pack(">%dH" % len(ids), *ids)
    subtable = subtable[:2] + struct.pack(">H", len(subtable)) + subtable[4:]
    cmap = struct.pack(">HH", 0, 1) + struct.pack(">HHI", 3, 1, 12) + subtable

    tables = {
        b"cmap": cmap,
        b"glyf": glyf,
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 3, units, 0, 0,
                             0, 0, 550, 700, 0, 8, 2, 0, 0),
        b"hhea": struct.pack(">I3hH3h3h4hhH", 0x00010000, 800, -200, 0, 600, 0, 50, 550, 1, 0, 0, 0, 0, 0, 0,
                             0, 3),
        b"hmtx": struct.pack(">HhHhHh", 500, 0, 600, 50, 600, 50),
        b"loca": loca,
        b"maxp": struct.pack(">I14H", 0x00010000, 3, 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0),
        b"name": struct.pack(">3H", 0, 0, 6),
        b"post": struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0),
    }
    count = len(tables)
    power = 1
    while power * 2 <= count:
        power *= 2
    entry_selector = power.bit_length() - 1
    font = struct.pack(">IHHHH", 0x00010000, count, power * 16, entry_selector, count * 16 - power * 16)
    offset = len(font) + 16 * count
    directory, body = b"", b""
    for tag in sorted(tables):
        data = tables[tag]
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return font + directory + body


def main():
    seeds, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    found = {}
    for name in sorted(os.listdir(seeds)):
        if name.endswith(".png"):
            with open(os.path.join(seeds, name), "rb") as f:
                found["picture-" + name[:-4]] = b"\x00" + f.read()
    # One row of 17000 pixels: wider than the 16384 the software renderer
    # takes, so it is split in two.
    found["picture-wide"] = b"\x00" + png(17000, 1)
    found["picture-huge"] = b"\x00" + png(20000, 20000, rows=b"\x00" * 64)
    rgba = bytes(range(64))
    found["image-rgba"] = b"\x01" + image_payload(1, 4, 4, rgba)
    found["image-dxt1"] = b"\x01" + image_payload(4, 4, 4, bytes([0x00, 0xF8, 0x1F, 0x00, 0x50, 0x50, 0x50, 0x50]))
    found["image-texel"] = b"\x01" + image_payload(7, 9, 9, b"\xff\x80\x00\xff", regions=0)
    found["font-tiny"] = b"\x02" + tiny_font()
    for name, data in found.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
