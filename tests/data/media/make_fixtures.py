#!/usr/bin/env python3
"""Writes the tiny pictures of the media tests (standard library only): run it here to remake them."""
import struct
import zlib

RED, GREEN, BLUE, YELLOW = (255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 0, 255)
WHITE, GREY, MAGENTA = (255, 255, 255, 255), (128, 128, 128, 255), (255, 0, 255, 255)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def write_chunks(path, width, height, color_type, rows, extra=b""):
    """rows: the filtered scanlines (a 0 filter byte, then the pixels as stored)."""
    header = struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", zlib.compress(rows))
                  + chunk(b"IEND", b""))


def write_png(path, width, height, color_at):
    rows = b"".join(b"\0" + b"".join(bytes(color_at(x, y)) for x in range(width)) for y in range(height))
    write_chunks(path, width, height, 6, rows)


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
# Stored otherwise than RGBA, for the decoder's conversion: a 2 x 1 palette picture whose second entry is
# half transparent, and a 2 x 1 grey one.
write_chunks("palette.png", 2, 1, 3, b"\0\0\1", chunk(b"PLTE", bytes([255, 0, 0, 0, 0, 255])) + chunk(b"tRNS", bytes([255, 128])))
write_chunks("grey.png", 2, 1, 0, b"\0\x40\xc0")
# A header that claims 60000 x 60000 pixels (14 GB of RGBA) over two pixels' worth of data.
write_chunks("huge.png", 60000, 60000, 6, b"\0" + bytes(8))
