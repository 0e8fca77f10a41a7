#!/usr/bin/env python3
"""Writes the tiny pictures of the media tests (standard library only): run it here to remake them."""
import struct
import zlib

RED, GREEN, BLUE, YELLOW = (255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 0, 255)
WHITE, GREY, MAGENTA = (255, 255, 255, 255), (128, 128, 128, 255), (255, 0, 255, 255)


def write_png(path, width, height, color_at):
    rows = b"".join(b"\0" + b"".join(bytes(color_at(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def sheet_color(x, y):
    if x < 4 and y < 4:
        return RED  # "red.png"
    if 4 <= x < 8 and y < 2:
        return GREEN  # "trimmed.png"
    if 8 <= x < 12 and y < 6:
        # "rotated.png": a 6 x 4 picture (left half blue, right half yellow, top row white) stored turned
        # 90 degrees clockwise, so its top row is the stored region's right column.
        if x == 11:
            return WHITE
        return BLUE if y < 3 else YELLOW
    return MAGENTA  # never shown


write_png("sheet.png", 16, 8, sheet_color)
write_png("button1.png", 40, 20, lambda x, y: WHITE)
write_png("button2.png", 40, 20, lambda x, y: GREY)
