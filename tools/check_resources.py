#!/usr/bin/python3
"""Check Resources/ and, optionally, draw a contact sheet of it.

usage: check_resources.py REPO_ROOT [--contact OUT.png] [--density image|imagehd]

Checks: every name in tools/resource_names.txt is present (pictures in both
densities, frames in the sheet that draws them, sounds, font, language
files); every sheet parses as a format-2 property list whose frames lie
inside its texture; image/ and imagehd/ hold the same files and frames with
imagehd exactly twice the size; each language file is one object with the
text keys of the list as strings; the font has a glyph for every character;
each text fits where the game shows it; the sounds are MPEG audio of the
right length. Exit status 1 on any failure; 77 when everything checked
passed but the font checks could not run because fontTools is missing
(apt-get install python3-fonttools).

The contact sheet shows every picture and frame on a checkerboard (so
transparency shows) plus three mock-ups (game board, menu, pause panel) built
from the real files at the positions the game uses.
"""
import json
import os
import plistlib
import re
import struct
import sys

DENSITIES = ("image", "imagehd")
SKIPPED_FONT_CHECKS = 77

# font size and the widest the text may be (design units), from where the
# game shows it: popup board 240 wide, confirmation board 210, mode buttons
# 96 (plate about 88), link plates 100, summary captions beside a value
# (the best line's too: centred with its value, under 240 wide in all),
# tutorial lines inside their dashed board (about 298 wide, with a margin)
FITS = {"common.ready.text": (22, 216), "common.gameover.text": (22, 216),
        "common.quit.text": (16, 186), "common.confirm.text": (16, 186),
        "menu.classic.text": (20, 84), "menu.time.text": (20, 84), "menu.crazy.text": (20, 84),
        "menu.moregame.text": (20, 92), "menu.rate.text": (20, 92),
        "summary.text.1": (20, 150), "summary.text.2": (20, 150), "summary.text.3": (20, 150),
        "summary.best.text": (20, 180), "summary.newbest.text": (20, 180)}
TUTORIAL_FIT = (20, 272)

FAILS = []


def fail(msg):
    FAILS.append(msg)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError("not a PNG: " + path)
    return struct.unpack(">II", head[16:24])


RECT = re.compile(r"^\{\{(-?\d+),(-?\d+)\},\{(\d+),(\d+)\}\}$")
PAIR = re.compile(r"^\{(-?\d+),(-?\d+)\}$")


def parse_rect(s):
    m = RECT.match(s.replace(" ", ""))
    if not m:
        raise ValueError("bad rect %r" % s)
    return tuple(int(v) for v in m.groups())


def parse_pair(s):
    m = PAIR.match(s.replace(" ", ""))
    if not m:
        raise ValueError("bad pair %r" % s)
    return tuple(int(v) for v in m.groups())


def load_sheet(res, density, sheet):
    """Returns (texture path, {frame: (x, y, w, h, rotated)}) after checking it."""
    path = os.path.join(res, density, sheet)
    with open(path, "rb") as f:
        doc = plistlib.load(f)
    meta = doc["metadata"]
    if meta.get("format") != 2:
        fail("%s: format is not 2" % path)
    tex_name = meta["textureFileName"]
    if meta.get("realTextureFileName", tex_name) != tex_name:
        fail("%s: textureFileName and realTextureFileName differ" % path)
    tex = os.path.join(os.path.dirname(path), tex_name)
    tw, th = png_size(tex)
    if parse_pair(meta["size"]) != (tw, th):
        fail("%s: metadata size %s but texture is %dx%d" % (path, meta["size"], tw, th))
    frames = {}
    for name, fr in doc["frames"].items():
        x, y, w, h = parse_rect(fr["frame"])
        rot = bool(fr["rotated"])
        sw, sh = parse_pair(fr["sourceSize"])
        cx, cy, cw, ch = parse_rect(fr["sourceColorRect"])
        parse_pair(fr["offset"])
        if cw != w or ch != h or cx < 0 or cy < 0 or cx + cw > sw or cy + ch > sh:
            fail("%s %s: sourceColorRect does not match the frame" % (path, name))
        pw, ph = (h, w) if rot else (w, h)
        if x < 0 or y < 0 or x + pw > tw or y + ph > th:
            fail("%s %s: frame %s lies outside the %dx%d texture" % (path, name, fr["frame"], tw, th))
        frames[name] = (x, y, w, h, rot)
    return tex, frames


def mp3_duration(path):
    """Seconds of MPEG-1/2 layer III audio, by walking the frame headers."""
    with open(path, "rb") as f:
        data = f.read()
    i = 0
    if data[:3] == b"ID3":
        i = 10 + ((data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9])
    rates = {3: (44100, 48000, 32000), 2: (22050, 24000, 16000), 0: (11025, 12000, 8000)}
    br1 = (0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320)
    br2 = (0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160)
    samples = 0
    rate = None
    frames = 0
    while i + 4 <= len(data):
        b1, b2, b3 = data[i + 1], data[i + 2], data[i + 3]
        if data[i] != 0xFF or (b1 & 0xE0) != 0xE0 or ((b1 >> 1) & 3) != 1:
            break
        ver = (b1 >> 3) & 3
        bri, sri, pad = b2 >> 4, (b2 >> 2) & 3, (b2 >> 1) & 1
        if ver == 1 or bri in (0, 15) or sri == 3:
            break
        rate = rates[ver][sri]
        if ver == 3:
            size = 144000 * br1[bri] // rate + pad
            samples += 1152
        else:
            size = 72000 * br2[bri] // rate + pad
            samples += 576
        frames += 1
        i += size
    if not frames:
        raise ValueError("no MPEG audio frames in " + path)
    return samples / rate


def read_names(root):
    """(kind, name) pairs of tools/resource_names.txt."""
    names = os.path.join(root, "tools", "resource_names.txt")
    with open(names, encoding="utf-8") as f:
        return [tuple(l.split(" ", 1)) for l in f.read().splitlines() if l and not l.startswith("#")]


def check_names(res, entries, sheets):
    for kind, name in entries:
        if kind == "picture":
            for d in DENSITIES:
                if not os.path.isfile(os.path.join(res, d, name)):
                    fail("missing picture %s/%s" % (d, name))
        elif kind == "sheet":
            for d in DENSITIES:
                if (d, name) not in sheets:
                    fail("missing sheet %s/%s" % (d, name))
        elif kind == "frame":
            sheet, frame = name.split(" ", 1)
            for d in DENSITIES:
                if frame not in sheets.get((d, sheet), (None, {}))[1]:
                    fail("frame %s not in %s/%s" % (frame, d, sheet))
        elif kind in ("effect", "music"):
            path = os.path.join(res, name)
            if not os.path.isfile(path):
                fail("missing sound " + name)
                continue
            try:
                secs = mp3_duration(path)
            except ValueError as e:
                fail(str(e))
                continue
            if kind == "effect" and not secs < 1.0:
                fail("%s lasts %.2f s, an effect must be under 1 s" % (name, secs))
            if kind == "music" and not 20.0 <= secs <= 60.0:
                fail("%s lasts %.2f s, music must last 20 to 60 s" % (name, secs))
        elif kind == "font":
            if not os.path.isfile(os.path.join(res, name)):
                fail("missing font " + name)
        elif kind == "lang":
            if not os.path.isfile(os.path.join(res, "config", name)):
                fail("missing language file " + name)
        elif kind == "text":
            pass  # check_texts looks for it in every language file
        else:
            fail("unknown kind %r in resource_names.txt" % kind)


def check_densities(res, sheets):
    files = {}
    for d in DENSITIES:
        base = os.path.join(res, d)
        files[d] = sorted(os.path.relpath(os.path.join(dp, f), base)
                          for dp, _, fs in os.walk(base) for f in fs)
    if files["image"] != files["imagehd"]:
        fail("image/ and imagehd/ hold different files: %s" %
             sorted(set(files["image"]) ^ set(files["imagehd"])))
    for rel in files["image"]:
        if rel.endswith(".png") and rel in files["imagehd"]:
            w1, h1 = png_size(os.path.join(res, "image", rel))
            w2, h2 = png_size(os.path.join(res, "imagehd", rel))
            if (w2, h2) != (2 * w1, 2 * h1):
                fail("%s: imagehd %dx%d is not twice image %dx%d" % (rel, w2, h2, w1, h1))
    for (d, sheet), (_, frames) in sheets.items():
        if d != "image":
            continue
        hd = sheets.get(("imagehd", sheet), (None, {}))[1]
        if sorted(frames) != sorted(hd):
            fail("%s: frame names differ between densities" % sheet)
            continue
        for name, (x, y, w, h, rot) in frames.items():
            X, Y, Wd, Hd, R = hd[name]
            if (X, Y, Wd, Hd, R) != (2 * x, 2 * y, 2 * w, 2 * h, rot):
                fail("%s %s: imagehd rect is not twice the image rect" % (sheet, name))
    return files["image"]


def open_font(res):
    """(cmap, hmtx, units per em) of the game's font, or None without fontTools."""
    try:
        from fontTools.ttLib import TTFont
    except ImportError:
        return None
    font = TTFont(os.path.join(res, "FrLt DFGirl.ttf"))
    return font.getBestCmap(), font["hmtx"], font["head"].unitsPerEm


def check_texts(res, langs, keys, font):
    """Checks the language files against the text keys, and against the font when there is one."""
    texts = {}
    for lang in langs:
        path = os.path.join(res, "config", lang)
        try:
            with open(path, encoding="utf-8") as f:
                doc = json.load(f)
        except (OSError, ValueError) as e:
            fail("%s: %s" % (lang, e))
            continue
        if not isinstance(doc, dict):
            fail("%s: the root is not one object" % lang)
            continue
        if sorted(doc) != sorted(keys):
            fail("%s: keys differ from the %d text keys: %s" % (lang, len(keys), sorted(set(doc) ^ set(keys))))
        for key, text in doc.items():
            if not isinstance(text, str) or not text.strip():
                fail("%s %s: not a non-empty string" % (lang, key))
                continue
            if font is None:
                continue
            cmap, hmtx, upem = font
            missing = sorted(set(c for c in text if ord(c) not in cmap))
            if missing:
                fail("%s %s: the font has no glyph for %s" % (lang, key, "".join(missing)))
                continue
            fit = FITS.get(key, TUTORIAL_FIT if key.startswith("tutorial.") else None)
            if fit:
                size, limit = fit
                width = sum(hmtx[cmap[ord(c)]][0] for c in text) * size / upem
                if width > limit:
                    fail("%s %s: %.0f units wide at size %d, room for %d" % (lang, key, width, size, limit))
        texts[lang] = doc
    return texts


# ---------------------------------------------------------------- pixels

def png_rows(path):
    """Pixels of an 8-bit RGBA or RGB PNG as a list of rows of RGBA bytes."""
    import zlib
    with open(path, "rb") as f:
        data = f.read()
    pos, idat = 8, b""
    width = height = None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("%s: not 8-bit RGB or RGBA" % path)
            bpp = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = width * bpp
    prev = bytearray(stride)
    rows = []
    for y in range(height):
        ft = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ft == 1:
                line[i] = (line[i] + a) & 255
            elif ft == 2:
                line[i] = (line[i] + b) & 255
            elif ft == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif ft == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 4 else
                    b"".join(bytes(line[i:i + 3]) + b"\xff" for i in range(0, stride, 3)))
        prev = line
    return rows


def png_alpha(path):
    """Alpha channel of an 8-bit RGBA or RGB PNG as a list of rows (bytes)."""
    return [row[3::4] for row in png_rows(path)]


# creatures: 80 x 80 frames rising 68 units out of holes at these places
HOLES_X = (55, 160, 265)
HOLES_Y = (96, 211, 326)
RISE = 68
BAND = 34          # ink may reach this far above and below a creature's centre
# table pictures (row they belong to, centre) and the creature rows they
# are drawn in front of, from the z-orders -97 row 2 < -96 table 1 < -95
# row 1 < -94 table 2 < -93 row 0 < -92 table 3
TABLES = {"game/classic_table1.png": (2, 328), "game/classic_table2.png": (1, 212),
          "game/classic_table3.png": (0, 55)}
IN_FRONT_OF = {2: (2,), 1: (1, 2), 0: (0, 1, 2)}   # table row -> creature rows drawn under it
CLEAR = 8          # alpha up to this counts as transparent


def check_creature_pixels(res, sheets):
    """A creature's ink must stay within BAND of its centre, or a table
    could not both hide it at home and show it whole when risen."""
    for sheet in ("game/images.plist", "game/special.plist"):
        tex, frames = sheets.get(("image", sheet), (None, {}))
        if not tex:
            continue
        alpha = png_alpha(tex)
        for name, (x, y, w, h, rot) in frames.items():
            if not name.startswith("wobblet_") or name.startswith("wobblet_bomb_v"):
                continue
            if rot or (w, h) != (80, 80):
                fail("%s %s: a creature frame is 80 x 80 and not turned" % (sheet, name))
                continue
            for row in list(range(0, 40 - BAND)) + list(range(40 + BAND, 80)):
                if max(alpha[y + row][x:x + w]) > CLEAR:
                    fail("%s %s: ink on row %d, outside the %d-unit band" % (sheet, name, row, 2 * BAND))
                    break


def check_tables(res):
    """Each table hides the creatures of its own row at home completely and
    leaves every creature row it is drawn over uncovered when risen."""
    for path, (row, centre) in TABLES.items():
        full = os.path.join(res, "image", path)
        if not os.path.isfile(full):
            continue
        alpha = png_alpha(full)
        h, w = len(alpha), len(alpha[0])
        top = centre + h / 2.0          # design y of the picture's top row

        def pixels(x0, x1, y0, y1):
            """alpha values of the table over design box [x0,x1) x [y0,y1)"""
            out = []
            for dy in range(int(y0), int(y1)):
                r = int(top - dy - 1)
                if 0 <= r < h:
                    out.append(alpha[r][max(0, x0):min(w, x1)])
            return out

        for x in HOLES_X:
            home = HOLES_Y[row]
            box = pixels(x - 40, x + 40, home - BAND, home + BAND)
            if any(min(r) < 255 for r in box):
                fail("%s does not hide a creature at home at (%d, %d)" % (path, x, home))
            for r in IN_FRONT_OF[row]:
                up = HOLES_Y[r] + RISE
                box = pixels(x - 40, x + 40, up - BAND, up + BAND)
                if any(max(rr) > CLEAR for rr in box):
                    fail("%s covers part of a risen creature at (%d, %d)" % (path, x, up))


# ---------------------------------------------------------------- contact sheet

def contact_sheet(root, res, density, sheets, image_files, texts, out):
    import cairo
    sys.path.insert(0, os.path.join(root, "tools", "art"))
    import gfx
    gfx.set_font(os.path.join(res, "FrLt DFGirl.ttf"))
    scale = 1 if density == "image" else 2
    base = os.path.join(res, density)

    def load(rel):
        return cairo.ImageSurface.create_from_png(os.path.join(base, rel))

    textures = {}

    def frame_surface(sheet, name):
        tex, frames = sheets[(density, sheet)]
        if tex not in textures:
            textures[tex] = cairo.ImageSurface.create_from_png(tex)
        x, y, w, h, rot = frames[name]
        surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        c = cairo.Context(surf)
        if rot:
            # stored turned clockwise: turn back
            c.translate(0, h)
            c.rotate(-3.141592653589793 / 2)
        c.set_source_surface(textures[tex], -x, -y)
        c.paint()
        return surf

    frame_sheet = {}
    for (d, sheet), (_, frames) in sheets.items():
        if d == density:
            for name in frames:
                frame_sheet[name] = sheet

    def frame_by_name(name):
        return frame_surface(frame_sheet[name], name)

    tiles = [(rel, load(rel)) for rel in image_files if rel.endswith(".png")
             and not any(rel == os.path.relpath(t, base) for t, _ in sheets.values())]
    tiles += [(n, frame_surface(s, n))
              for s, n in sorted((s, n) for n, s in frame_sheet.items())]

    mockups = [mock_game(frame_by_name, load, scale, texts, gfx, cairo),
               mock_menu(frame_by_name, load, scale, texts, gfx, cairo),
               mock_pause(frame_by_name, load, scale, texts, gfx, cairo)]

    width = 1400 * scale
    label_h = 12 * scale
    x = y = 0
    row_h = 0
    places = []
    for label, surf in tiles:
        w, h = surf.get_width(), surf.get_height()
        cell_w = max(w, 6 * scale * min(len(label), 28)) + 8 * scale
        if x + cell_w > width:
            x = 0
            y += row_h
            row_h = 0
        places.append((label, surf, x, y))
        x += cell_w
        row_h = max(row_h, h + label_h + 8 * scale)
    y += row_h
    mock_y = y + 10 * scale
    total_h = mock_y + max(m.get_height() for m in mockups) + 10 * scale
    out_surf = cairo.ImageSurface(cairo.FORMAT_RGB24, width, total_h)
    c = cairo.Context(out_surf)
    c.set_source_rgb(1, 1, 1)
    c.paint()
    for label, surf, x, y in places:
        w, h = surf.get_width(), surf.get_height()
        checker(c, x, y, w, h, 6 * scale)
        c.set_source_surface(surf, x, y)
        c.paint()
        c.set_source_rgb(0.8, 0.1, 0.1)
        c.set_line_width(1)
        c.rectangle(x + 0.5, y + 0.5, w - 1, h - 1)
        c.stroke()
        c.set_source_rgb(0, 0, 0)
        c.select_font_face("monospace")
        c.set_font_size(9.5 * scale)
        c.move_to(x, y + h + 10 * scale)
        c.show_text(label[-28:])
    x = 0
    for m in mockups:
        c.set_source_surface(m, x, mock_y)
        c.paint()
        x += m.get_width() + 10 * scale
    out_surf.write_to_png(out)


def checker(c, x, y, w, h, step):
    c.save()
    c.rectangle(x, y, w, h)
    c.clip()
    for j in range(0, h // step + 1):
        for i in range(0, w // step + 1):
            v = 0.82 if (i + j) % 2 else 0.95
            c.set_source_rgb(v, v, v)
            c.rectangle(x + i * step, y + j * step, step, step)
            c.fill()
    c.restore()


class Stage:
    """Puts pictures centred at design positions (y up) on a 320 x 512 screen."""

    def __init__(self, cairo, scale, gfx):
        self.scale = scale
        self.gfx = gfx
        self.surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, 320 * scale, 512 * scale)
        self.c = cairo.Context(self.surf)
        self.c.set_source_rgb(0.2, 0.2, 0.2)
        self.c.paint()

    def put(self, surf, x, y, anchor=(0.5, 0.5), rotate=0.0):
        c, s = self.c, self.scale
        c.save()
        c.translate(x * s, (512 - y) * s)
        c.rotate(rotate)
        c.set_source_surface(surf, -surf.get_width() * anchor[0], -surf.get_height() * (1 - anchor[1]))
        c.paint()
        c.restore()

    def label(self, text, x, y, size, colour=(1, 1, 1), anchor=0.5):
        if not text:
            return
        c, s = self.c, self.scale
        g = self.gfx.FONT
        em = size / g.upem
        width = g.advance(text) * em
        c.save()
        c.scale(s, s)
        cx = x - width * anchor + width / 2
        g.path(c, text, size, cx, 512 - y)
        c.set_source_rgb(*colour)
        c.fill()
        c.restore()


def mock_game(frame, load, scale, texts, gfx, cairo):
    st = Stage(cairo, scale, gfx)
    st.put(load("game/classic_background.png"), 160, 256)
    st.put(frame("game_wobblet-e1.png"), 209, 448)
    kinds = ["wobblet_1.png", "wobblet_2v.png", "wobblet_bomb_e1.png", "wobblet_4.png", "wobblet_5.png",
             "wobblet_ice_e1.png", "wobblet_golden_e1.png", "wobblet_7.png", "wobblet_multiplier_e1.png"]
    risen = {0, 2, 4, 6, 8, 3}
    tables = {0: ("game/classic_table3.png", 55), 1: ("game/classic_table2.png", 212),
              2: ("game/classic_table1.png", 328)}
    for r in (2, 1, 0):
        for col in range(3):
            i = 3 * r + col
            y = 96 + 115 * r + (68 if i in risen else 0)
            st.put(frame(kinds[i]), 55 + 105 * col, y)
        st.put(load(tables[r][0]), 160, tables[r][1])
    st.put(load("game/score_wobblet.png"), 5 + 16, 494)
    for i, d in enumerate("1205"):
        st.put(frame("score_%s.png" % d), 50 + 22 * i, 494)
    for i, (x, y) in enumerate(((240, 492), (270, 482), (300, 492))):
        st.put(frame("full_heart.png" if i < 2 else "no_heart.png"), x, y)
    st.put(load("game/classic_pause1.png"), 30, 85)
    # combo display over the middle creature of the top row: 12 COMBO
    px, py = 160, 326 + 100
    st.put(frame("combo_1.png"), px - 20, py + 30)
    st.put(frame("combo_2.png"), px - 10, py + 30)
    st.put(frame("game_combo.png"), px - 3, py + 30, anchor=(0, 0.5))
    st.put(frame("cross2_e2.png"), 55, 96 + 100 + 30)
    st.put(frame("star_1.png"), 265 - 38 + 23, 96 + 108 + 7)
    st.put(frame("star_2.png"), 265 - 38, 96 + 108)
    st.put(frame("star_3.png"), 265 - 38 + 68, 96 + 108)
    return st.surf


def mock_menu(frame, load, scale, texts, gfx, cairo):
    st = Stage(cairo, scale, gfx)
    t = texts.get("lang_en.json", {})
    z = texts.get("lang_zh.json", {})
    st.put(load("menu/menu_background.png"), 160, 256)
    title = load("menu/menu_title.png")
    st.put(title, 160, 512 - title.get_height() / scale / 2)
    st.put(load("menu/menu_pink_wobblet.png"), 100, 376)
    st.put(load("menu/menu_hammer.png"), 88, 389, anchor=(0.75, 0.1))
    st.put(frame("wobblet_1_eye_e1.png"), 257, 206)
    st.put(frame("wobblet_3_eye_e2.png"), 170, 206)
    st.put(frame("wobblet_5_l_e1.png"), 24, 370)
    st.put(frame("wobblet_5_r_e2.png"), 44, 370)
    st.put(frame("wobblet_5_eye.png"), 34, 379)
    for i, (x, key) in enumerate(((55, "menu.classic.text"), (160, "menu.time.text"), (265, "menu.crazy.text"))):
        st.put(load("menu/menu_button%d_1.png" % (i + 1)), x, 312)
        st.label((t if i != 1 else z).get(key, ""), x, 312, 20)
    for x, key in ((55, "menu.moregame.text"), (160, "menu.rate.text")):
        st.put(load("menu/menu_button4_1.png"), x, 186)
        st.label(t.get(key, ""), x, 186, 20)
    for x, name in ((40, "option"), (100, "tutorial"), (220, "facebook"), (280, "weibo")):
        st.put(load("common/common_%s1.png" % name), x, 101)
    # options column over the options button
    st.put(load("menu/menu_option_background.png"), 40, 101, anchor=(0.5, 0.125))
    st.put(load("option/option_support1.png"), 40, 257)
    st.put(load("option/option_music1.png"), 40, 205)
    st.put(load("option/option_sound1m.png"), 40, 153)
    return st.surf


def mock_pause(frame, load, scale, texts, gfx, cairo):
    st = Stage(cairo, scale, gfx)
    st.put(load("tutorial/tutorial_background.png"), 160, 256)
    st.put(load("tutorial/tutorial_4.png"), 160, 321)
    t = texts.get("lang_en.json", {})
    st.label(t.get("tutorial.text.4.1", ""), 160, 196, 20)
    st.label(texts.get("lang_zh-Hant.json", {}).get("tutorial.text.4.2", ""), 160, 166, 20)
    st.put(load("tutorial/tutorial_back1.png"), 50, 104)
    st.put(load("tutorial/tutorial_next2.png"), 270, 104)
    st.put(load("option/option_bg.png"), 160, 256)
    st.put(load("option/option_panel.png"), 160, 256)
    for x, y, name in ((28, -20, "music1"), (78, -20, "sound2m"), (-28, -20, "restart1"),
                       (-78, -20, "home1"), (-78, 27, "resume1")):
        st.put(load("option/option_%s.png" % name), 160 + x, 256 + y)
    st.put(load("option/option_confirm.png"), 160, 256 - 150)
    st.put(load("option/option_yes1.png"), 160 + 28, 256 - 170)
    st.put(load("option/option_no1.png"), 160 - 28, 256 - 170)
    st.label(texts.get("lang_zh.json", {}).get("common.quit.text", ""), 160, 256 - 130, 16)
    st.put(load("common/common_board.png"), 160, 256 + 150)
    st.label(texts.get("lang_zh.json", {}).get("common.ready.text", ""), 160, 256 + 150, 22)
    return st.surf


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    root = args[0]
    contact = None
    density = "imagehd"
    if "--contact" in args:
        contact = args[args.index("--contact") + 1]
    if "--density" in args:
        density = args[args.index("--density") + 1]
    res = os.path.join(root, "Resources")
    sheets = {}
    for d in DENSITIES:
        base = os.path.join(res, d)
        for dp, _, fs in os.walk(base):
            for f in fs:
                if f.endswith(".plist"):
                    rel = os.path.relpath(os.path.join(dp, f), base)
                    try:
                        sheets[(d, rel)] = load_sheet(res, d, rel)
                    except (OSError, ValueError, KeyError, plistlib.InvalidFileException) as e:
                        fail("%s/%s: %s" % (d, rel, e))
    entries = read_names(root)
    check_names(res, entries, sheets)
    image_files = check_densities(res, sheets)
    font = open_font(res)
    texts = check_texts(res, [n for k, n in entries if k == "lang"], [n for k, n in entries if k == "text"], font)
    check_creature_pixels(res, sheets)
    check_tables(res)
    if contact:
        contact_sheet(root, res, density, sheets, image_files, texts, contact)
    for msg in FAILS:
        print("FAIL: " + msg)
    if FAILS:
        sys.exit(1)
    print("resources ok: %d sheets, %d files per density, %d language files" %
          (len(sheets) // 2, len(image_files), len(texts)))
    if font is None:
        print("font checks skipped: fontTools is missing (apt-get install python3-fonttools)")
        sys.exit(SKIPPED_FONT_CHECKS)


if __name__ == "__main__":
    main()
