#!/usr/bin/python3
"""Draw every picture and sprite sheet of the game in both densities.

usage: make_art.py RESOURCES_DIR

Writes RESOURCES_DIR/image (1 pixel per design unit) and RESOURCES_DIR/imagehd
(2 pixels per unit). The text on pictures (title, digits, COMBO, CRITICAL,
x2) is drawn from the outlines of RESOURCES_DIR/"FrLt DFGirl.ttf", so run the
font subsetter first.

Sizes come from where the game places each picture (design area 320 x 512,
holes at x 55/160/265, y 96/211/326, a creature rising 68 units).
"""
import math
import os
import random
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import creatures as cr  # noqa: E402
import gfx  # noqa: E402
import pack  # noqa: E402
from gfx import (INK, WHITE, board, darker, ellipse, fill_stroke, gloss, heart_path, lighter, line,  # noqa: E402
                 mix, rgrad, round_button, rrect, src, star_path, toon_text, vgrad)

W, H = 320, 512
SCALES = {"image": 1, "imagehd": 2}

PICTURES = []          # (path, w, h, draw(ctx, w, h))
SHEETS = {}            # plist path -> (texture path, [(name, w, h, draw(ctx))])

SHEET_TEXTURES = {
    "menu/menu.plist": "menu/menu.png",
    "game/images.plist": "game/images.png",
    "game/combo.plist": "game/combo.png",
    "game/game.plist": "game/game.png",
    "game/score.plist": "game/score.png",
    "game/special.plist": "game/special.png",
}


def picture(path, w, h):
    def reg(fn):
        PICTURES.append((path, w, h, fn))
        return fn
    return reg


def frame(sheet, name, w, h, fn):
    SHEETS.setdefault(sheet, (SHEET_TEXTURES[sheet], []))[1].append((name, w, h, fn))


def dy(y):
    """Design y (up from the bottom) to picture y (down from the top) of a
    full-screen picture."""
    return H - y


# ================================================================ frames

def register_frames():
    # normal wobblets and their hit pictures
    for n in range(1, 8):
        frame("game/images.plist", "wobblet_%d.png" % n, 80, 80, lambda c, n=n: cr.wobblet(c, n))
        frame("game/images.plist", "wobblet_%dv.png" % n, 80, 80, lambda c, n=n: cr.wobblet(c, n, hit=True))

    sp = "game/special.plist"
    for f in (1, 2):
        frame(sp, "wobblet_bomb_e%d.png" % f, 80, 80, lambda c, f=f: cr.bomb(c, f))
        frame(sp, "wobblet_dummy_e%d.png" % f, 80, 80, lambda c, f=f: cr.dummy(c, f))
        frame(sp, "wobblet_dummy_v%d.png" % f, 80, 80, lambda c, f=f: cr.dummy(c, 1, hit=f))
        frame(sp, "wobblet_ice_e%d.png" % f, 80, 80, lambda c, f=f: cr.ice(c, f))
        frame(sp, "wobblet_multiplier_e%d.png" % f, 80, 80, lambda c, f=f: cr.multiplier(c, f))
        frame(sp, "wobblet_golden_e%d.png" % f, 80, 80, lambda c, f=f: cr.golden(c, f))
    frame(sp, "wobblet_bombv.png", 80, 80, lambda c: cr.bomb(c, hit=True))
    frame(sp, "wobblet_icev.png", 80, 80, lambda c: cr.ice(c, hit=True))
    frame(sp, "wobblet_multiplierv.png", 80, 80, lambda c: cr.multiplier(c, hit=True))
    frame(sp, "wobblet_goldenv.png", 80, 80, lambda c: cr.golden(c, hit=True))
    for f in range(1, 7):
        frame(sp, "wobblet_bomb_v%d.png" % f, 120, 120, lambda c, f=f: cr.explosion(c, f))

    gm = "game/game.plist"
    frame(gm, "full_heart.png", 28, 26, lambda c: cr.heart(c, 24, 21, True))
    frame(gm, "no_heart.png", 28, 26, lambda c: cr.heart(c, 24, 21, False))
    for n, r in ((1, 8.0), (2, 6.5), (3, 5.0)):
        frame(gm, "star_%d.png" % n, int(2 * r + 3), int(2 * r + 3), lambda c, r=r: cr.star(c, r))
    for f in range(1, 11):
        frame(gm, "game_wobblet-e%d.png" % f, 64, 56, lambda c, f=f: cr.mascot(c, f))

    # combo display: digits every 10 units, so 14-unit digits touch
    cb = "game/combo.plist"
    for d in range(10):
        frame(cb, "combo_%d.png" % d, 14, 20,
              lambda c, d=d: toon_text(c, str(d), 0, 0, 20, "#ffd23f", fit=(10, 14), ow=3.0, bold=1.2))
    frame(cb, "game_combo.png", 50, 20,
          lambda c: toon_text(c, "COMBO", 0, 0, 20, "#ff9b3d", fit=(45, 13), ow=3.0, bold=1.0))
    frame(cb, "game_critical.png", 54, 20,
          lambda c: toon_text(c, "CRITICAL", 0, 0, 20, "#ff4f7b", fit=(50, 13), ow=3.0, bold=0.9,
                              tracking=0.3))
    for f, (s, glow) in enumerate(((0.8, False), (1.0, True), (0.9, False)), start=1):
        frame(cb, "cross2_e%d.png" % f, 36, 30, lambda c, s=s, glow=glow: cross2(c, s, glow))

    sc = "game/score.plist"
    for d in range(10):
        frame(sc, "score_%d.png" % d, 20, 28,
              lambda c, d=d: toon_text(c, str(d), 0, 0, 28, WHITE, fit=(13, 19), ow=3.4, bold=2.8))
    frame(sc, "colon.png", 10, 28, colon)

    mn = "menu/menu.plist"
    for look in (1, 3):
        frame(mn, "wobblet_%d_eye_e1.png" % look, 36, 20, lambda c, lk=look: menu_eyes(c, lk, False))
        frame(mn, "wobblet_%d_eye_e2.png" % look, 36, 20, lambda c, lk=look: menu_eyes(c, lk, True))
    for f in (1, 2):
        frame(mn, "wobblet_5_l_e%d.png" % f, 20, 40, lambda c, f=f: wobblet5_half(c, -1, f))
        frame(mn, "wobblet_5_r_e%d.png" % f, 20, 40, lambda c, f=f: wobblet5_half(c, 1, f))
    frame(mn, "wobblet_5_eye.png", 26, 14, wobblet5_eyes)


def cross2(c, s, glow):
    c.scale(s, s)
    if glow:
        ellipse(c, 0, 0, 18, 14)
        c.set_source(rgrad(0, 0, 2, 18, [(0, "#fff6a0", 0.9), (1, "#ff4fd8", 0)]))
        c.fill()
    toon_text(c, "x2", 0, 0, 26, "#ffe14a", fit=(30, 22), ow=3.6, bold=1.6, outline="#a0106a")


def colon(c):
    for y in (-5.5, 5.5):
        ellipse(c, 0, y, 2.6, 2.6)
        fill_stroke(c, WHITE, lw=2.4)


MENU_EYE_SCALE = 0.66


def menu_eyes(c, look, closed):
    """The eyes of the peeking menu wobblets; the bodies are in the menu
    background. Closed eyes get lids of the body colour."""
    colour = cr.LOOKS[look][0]
    c.scale(MENU_EYE_SCALE, MENU_EYE_SCALE)
    for sx in (-1, 1):
        if closed:
            ellipse(c, sx * 12, 0, 8.5, 10.5)
            fill_stroke(c, lighter(colour, 0.15), lw=2.0)
            cr.closed_eye(c, sx * 12, 2, 7)
        else:
            cr.eye(c, sx * 12, 0, look=(sx * -1.0, 1.5))


def wobblet5_body(c):
    c.translate(0, -5)
    c.scale(0.5, 0.5)
    colour, kind = cr.LOOKS[5]
    cr.feature_back(c, kind, colour, -20)
    cr.draw_body(c, colour)


def wobblet5_half(c, side, f):
    """Half of the little menu wobblet; the two halves sit 20 units apart and
    each leans outwards in frame 2 (the wiggle)."""
    c.translate(-side * 10, 0)        # to the centre of the whole wobblet
    c.rectangle(0 if side > 0 else -20, -20, 20, 40)
    c.clip()
    if f == 2:
        c.translate(0, 15)
        c.transform(cairo.Matrix(1, 0, -side * 0.12, 1, 0, 0))
        c.translate(0, -15)
    wobblet5_body(c)


def wobblet5_eyes(c):
    c.scale(0.5, 0.5)
    cr.eye(c, -12, 0)
    cr.eye(c, 12, 0)


# ================================================================ game screen

TABLE_TOPS = {3: 130, 2: 245, 1: 360}       # design y of the front edge
TABLE_CENTRES = {3: 55, 2: 212, 1: 328}
TABLE_SIZES = {3: 150, 2: 124, 1: 126}      # picture heights
TABLE_BOTTOMS = {3: -20, 2: 150, 1: 265}    # lowest design y of the front face
HOLE_X = (55, 160, 265)
WOOD = {3: "#f0a35a", 2: "#f5b06a", 1: "#f8bd7a"}


@picture("game/classic_background.png", W, H)
def game_background(c, w, h):
    c.rectangle(0, 0, w, h)
    c.set_source(vgrad(0, h, [(0, "#9fdcff"), (0.35, "#d6f1ff"), (0.7, "#fff3d1"), (1, "#ffe4b0")]))
    c.fill()
    # soft wallpaper dots
    rng = random.Random(11)
    for i in range(60):
        x, y = rng.uniform(0, w), rng.uniform(40, 160)
        ellipse(c, x, y, 3 + rng.random() * 3, 3 + rng.random() * 3)
        src(c, WHITE, 0.35)
        c.fill()
    # clouds on the wall
    for x, y, s in ((48, 84, 1.0), (290, 120, 0.8), (130, 130, 0.6)):
        cloud(c, x, y, s, 0.8)
    # the mascot's cloud
    cloud(c, 209, dy(420) + 6, 0.9, 1.0)
    # top bar behind score and hearts
    rrect(c, -10, -10, w + 20, 52, 14)
    src(c, "#7b52d9", 0.35)
    c.fill()
    # counter tops with the back halves of the holes
    for t in (3, 2, 1):
        top = TABLE_TOPS[t]
        depth = 24
        c.move_to(0, dy(top))
        c.line_to(w, dy(top))
        c.line_to(w, dy(top + depth))
        c.line_to(0, dy(top + depth))
        c.close_path()
        c.set_source(vgrad(dy(top + depth), dy(top), [(0, darker(WOOD[t], 0.1)), (1, lighter(WOOD[t], 0.35))]))
        c.fill()
        line(c, [(0, dy(top + depth)), (w, dy(top + depth))], 1.5, darker(WOOD[t], 0.35))
        for x in HOLE_X:
            hole(c, x, dy(top))


def cloud(c, x, y, s, alpha):
    c.save()
    c.translate(x, y)
    c.scale(s, s)
    for dx, ddy, r in ((-18, 4, 12), (0, -4, 16), (18, 3, 12), (6, 6, 12), (-8, 6, 11)):
        ellipse(c, dx, ddy, r, r * 0.85)
    c.set_source_rgba(1, 1, 1, alpha)
    c.fill()
    c.restore()


def hole(c, x, y):
    ellipse(c, x, y, 44, 10)
    c.set_source(rgrad(x, y + 4, 2, 44, [(0, "#1d1030"), (1, "#4a2f63")]))
    c.fill_preserve()
    src(c, darker("#f0a35a", 0.5))
    c.set_line_width(2)
    c.stroke()


def table_picture(t):
    """Front face of one table: transparent above its front edge, so a
    risen creature shows whole; opaque from the edge down, so a creature at
    home is hidden."""
    ph = TABLE_SIZES[t]
    centre = TABLE_CENTRES[t]
    pic_top = centre + ph / 2            # design y of the picture's top row

    def draw(c, w, h):
        y0 = pic_top - TABLE_TOPS[t]       # picture y of the front edge
        y1 = pic_top - TABLE_BOTTOMS[t]
        wood = WOOD[t]
        # nothing may be drawn above the front edge
        c.rectangle(0, y0, w, h - y0)
        c.clip()
        c.rectangle(0, y0, w, y1 - y0)
        c.set_source(vgrad(y0, y1, [(0, lighter(wood, 0.1)), (1, darker(wood, 0.25))]))
        c.fill()
        # planks
        for k in range(1, 8):
            yy = y0 + 14 + k * 18
            if yy < y1 - 2:
                line(c, [(4, yy), (w - 4, yy)], 1.2, darker(wood, 0.3), 0.6)
        # polka stripe for fun
        rng = random.Random(t)
        for i in range(12):
            ellipse(c, 14 + i * 27 + rng.uniform(-3, 3), y0 + 34 + rng.uniform(-4, 4), 3, 3)
            src(c, WHITE, 0.25)
            c.fill()
        # rounded lip
        rrect(c, -4, y0, w + 8, 9, 4)
        fill_stroke(c, vgrad(y0, y0 + 9, [(0, lighter(wood, 0.5)), (1, wood)]), lw=2.0,
                    stroke=darker(wood, 0.45))
        # front halves of the holes, cut into the lip
        for x in HOLE_X:
            c.save()
            c.rectangle(0, y0, w, 20)
            c.clip()
            ellipse(c, x, y0, 44, 10)
            c.set_source(rgrad(x, y0 - 3, 2, 44, [(0, "#1d1030"), (1, "#4a2f63")]))
            c.fill_preserve()
            src(c, darker(wood, 0.5))
            c.set_line_width(2)
            c.stroke()
            c.restore()
            # little front rim highlight
            c.new_sub_path()
            c.save()
            c.translate(x, y0)
            c.scale(46, 12)
            c.arc(0, 0, 1, 0.15 * math.pi, 0.85 * math.pi)
            c.restore()
            src(c, lighter(wood, 0.55))
            c.set_line_width(2)
            c.stroke()
    return draw


for _t in (1, 2, 3):
    picture("game/classic_table%d.png" % _t, W, TABLE_SIZES[_t])(table_picture(_t))


@picture("game/score_wobblet.png", 32, 32)
def score_icon(c, w, h):
    c.translate(16, 17)
    c.scale(0.42, 0.42)
    cr.wobblet(c, 1)


def button_pair(path_fmt, w, h, colour, icon, shape="circle", suffix=("1", "2")):
    picture(path_fmt % suffix[0], w, h)(lambda c, w, h: round_button(c, w, h, colour, icon, shape=shape))
    picture(path_fmt % suffix[1], w, h)(lambda c, w, h: round_button(c, w, h, colour, icon, True, shape=shape))


button_pair("game/classic_pause%s.png", 40, 40, "#7b52d9", gfx.icon_pause)


def state_tint(colour, edge_alpha, centre_alpha):
    def draw(c, w, h):
        c.rectangle(0, 0, w, h)
        c.set_source(rgrad(w / 2, h / 2, 60, 330, [(0, colour, centre_alpha), (0.6, colour, centre_alpha * 1.5),
                                                   (1, colour, edge_alpha)]))
        c.fill()
    return draw


@picture("common/common_multiplier_background.png", W, H)
def multiplier_background(c, w, h):
    state_tint("#ff4fd8", 0.45, 0.06)(c, w, h)
    rng = random.Random(4)
    for i in range(14):
        side = i % 4
        x = rng.uniform(15, w - 15) if side < 2 else (16 if side == 2 else w - 16)
        y = (rng.uniform(60, h - 60)) if side >= 2 else (56 if side == 0 else h - 16)
        c.save()
        c.translate(x, y)
        c.rotate(rng.uniform(-0.4, 0.4))
        c.push_group()
        toon_text(c, "x2", 0, 0, 16, "#ffe14a", outline="#c0108a", fit=(20, 14), ow=2.4, bold=1.0)
        c.pop_group_to_source()
        c.paint_with_alpha(0.55)
        c.restore()


@picture("common/common_dummy_background.png", W, H)
def dummy_background(c, w, h):
    # a warm spotlight: the board is zoomed on the dummy meanwhile
    state_tint("#ff9b1f", 0.5, 0.05)(c, w, h)
    rng = random.Random(5)
    for i in range(18):
        a = i * 2 * math.pi / 18
        x = w / 2 + math.cos(a) * 190
        y = h / 2 + math.sin(a) * 290
        star_path(c, max(10, min(w - 10, x)), max(10, min(h - 10, y)), 7, 3)
        src(c, "#fff1a0", 0.6)
        c.fill()


@picture("common/common_ice_background.png", W, H)
def ice_background(c, w, h):
    state_tint("#7fd8ff", 0.5, 0.08)(c, w, h)
    rng = random.Random(6)
    # frost crystals along the edges
    for i in range(40):
        side = i % 4
        if side == 0:
            x, y = rng.uniform(0, w), rng.uniform(0, 18)
        elif side == 1:
            x, y = rng.uniform(0, w), rng.uniform(h - 18, h)
        elif side == 2:
            x, y = rng.uniform(0, 16), rng.uniform(0, h)
        else:
            x, y = rng.uniform(w - 16, w), rng.uniform(0, h)
        snowflake(c, x, y, rng.uniform(4, 9), 0.7)


def snowflake(c, x, y, r, alpha=1.0, colour=WHITE, lw=None):
    lw = lw or max(1.0, r * 0.22)
    for i in range(6):
        a = i * math.pi / 3
        line(c, [(x, y), (x + r * math.cos(a), y + r * math.sin(a))], lw, colour, alpha)
        bx, by = x + r * 0.6 * math.cos(a), y + r * 0.6 * math.sin(a)
        for da in (-0.8, 0.8):
            line(c, [(bx, by), (bx + r * 0.35 * math.cos(a + da), by + r * 0.35 * math.sin(a + da))],
                 lw * 0.8, colour, alpha)


@picture("common/common_snow.png", 16, 16)
def snow(c, w, h):
    snowflake(c, 8, 8, 6.5, 1.0, "#6fb8e8", lw=2.6)
    snowflake(c, 8, 8, 6.0, 1.0, WHITE, lw=1.4)


@picture("common/common_board.png", 240, 90)
def popup_board(c, w, h):
    board(c, 4, 4, w - 8, h - 10, colour="#7b52d9")
    for x, y in ((16, 14), (w - 16, 14), (16, h - 20), (w - 16, h - 20)):
        star_path(c, x, y, 6, 2.6)
        fill_stroke(c, "#ffe14a", lw=1.4)


for _n, _s in ((1, 22), (2, 26), (3, 22)):
    picture("common/common_golden_star%d.png" % _n, _s, _s)(
        lambda c, w, h: (c.translate(w / 2, h / 2), cr.star(c, w / 2 - 1.5)))


button_pair("common/common_option%s.png", 52, 52, "#5a7bd8", gfx.icon_gear)
button_pair("common/common_tutorial%s.png", 52, 52, "#ff9b3d", gfx.icon_book)
button_pair("common/common_facebook%s.png", 52, 52, "#3b5fc0", gfx.icon_letter("f"))
button_pair("common/common_weibo%s.png", 52, 52, "#e84a3c", gfx.icon_weibo)


# ================================================================ menu

@picture("menu/menu_background.png", W, H)
def menu_background(c, w, h):
    c.rectangle(0, 0, w, h)
    c.set_source(vgrad(0, h, [(0, "#6fcbff"), (0.45, "#c9efff"), (1, "#eafaff")]))
    c.fill()
    # sun rays behind the title
    c.save()
    c.translate(w / 2, 60)
    for i in range(16):
        a = i * math.pi / 8
        c.move_to(0, 0)
        c.arc(0, 0, 420, a, a + math.pi / 16)
        c.close_path()
    src(c, WHITE, 0.18)
    c.fill()
    c.restore()
    for x, y, s in ((40, 150, 1.1), (270, 140, 0.9), (200, 225, 0.6)):
        cloud(c, x, y, s, 0.9)
    # hills
    for y0, colour, amp, ph in ((250, "#9be07a", 16, 0.3), (300, "#7ccf5a", 12, 1.7), (380, "#5fbb48", 10, 2.9)):
        c.move_to(0, h)
        for x in range(0, w + 1, 8):
            c.line_to(x, y0 + amp * math.sin(x / 48.0 + ph))
        c.line_to(w, h)
        c.close_path()
        fill_stroke(c, colour, lw=2.0, stroke=darker(colour, 0.35))
    # flowers
    rng = random.Random(3)
    for i in range(22):
        x, y = rng.uniform(8, w - 8), rng.uniform(395, h - 6)
        for k in range(5):
            a = k * 2 * math.pi / 5
            ellipse(c, x + 2.6 * math.cos(a), y + 2.6 * math.sin(a), 2.2, 2.2)
        src(c, rng.choice(["#ffffff", "#ffd23f", "#ff9ec0"]))
        c.fill()
        ellipse(c, x, y, 1.6, 1.6)
        src(c, "#ff9b3d")
        c.fill()
    # the two peeking wobblets whose eyes are separate, blinking frames
    for look, x in ((1, 257), (3, 170)):
        c.save()
        c.translate(x, dy(206) - 3 * MENU_EYE_SCALE)
        c.scale(MENU_EYE_SCALE, MENU_EYE_SCALE)
        cr.wobblet(c, look, face=False)
        cr.cheeks(c, 16)
        cr.smile(c, 21)
        c.restore()
    # a bush in front of the right one
    for dx, r in ((-18, 10), (-4, 13), (12, 11), (24, 8)):
        ellipse(c, 257 + dx, dy(206) + 26, r, r * 0.8)
    fill_stroke(c, "#4fae3e", lw=2.0, stroke="#2f6e25")


@picture("menu/menu_title.png", 300, 96)
def menu_title(c, w, h):
    colours = ["#ff7aa8", "#ff9b3d", "#ffd23f", "#7ed957", "#4fb3ff", "#b98cff", "#3fd0c9"]
    text = "Wobblet"
    widths = [gfx.FONT.advance(ch) for ch in text]
    total = sum(widths)
    size = 58.0
    scale = size / gfx.FONT.upem
    x = (w - total * scale * 1.05) / 2
    for i, ch in enumerate(text):
        cw = widths[i] * scale * 1.05
        c.save()
        cx = x + cw / 2
        cy = h / 2 + 4 + (4 if i % 2 else -3)
        c.translate(cx, cy)
        c.rotate((-0.08, 0.06, -0.04, 0.08, -0.06, 0.05, -0.07)[i])
        toon_text(c, ch, 0, 0, size, colours[i], ow=7.0, bold=4.5)
        c.restore()
        if ch == "o":
            # the o looks at you
            for sx in (-1, 1):
                cr.eye(c, cx + sx * 5.5, cy + 2, 4.5, 5.5, look=(0.5, 0.8))
        x += cw
    for sx, sy, r in ((14, 14, 7), (w - 14, 16, 6), (w - 28, h - 14, 4.5)):
        star_path(c, sx, sy, r, r * 0.45)
        fill_stroke(c, "#ffe14a", lw=1.6)


def mode_button(colour, badge):
    def draw(c, w, h, pressed=False):
        dyp = 1.5 if pressed else 0
        base = darker(colour, 0.18) if pressed else colour
        if not pressed:
            rrect(c, 3, 15, w - 6, h - 18, 22)
            src(c, INK, 0.4)
            c.fill()
        rrect(c, 3, 12 + dyp, w - 6, h - 18, 22)
        fill_stroke(c, vgrad(12, h - 6, [(0, lighter(base, 0.3)), (0.6, base), (1, darker(base, 0.2))]), lw=2.5)
        if not pressed:
            gloss(c, w * 0.4, 22, w * 0.3, 6, 0.5)
        # badge on top
        ellipse(c, w / 2, 12 + dyp, 12, 12)
        fill_stroke(c, WHITE, lw=2.2)
        c.save()
        c.translate(w / 2, 12 + dyp)
        badge(c)
        c.restore()
    return draw


def badge_heart(c):
    heart_path(c, 0, 0.5, 14, 12)
    fill_stroke(c, "#ff3b5c", lw=1.6)


def badge_clock(c):
    ellipse(c, 0, 0, 7.5, 7.5)
    fill_stroke(c, "#4fb3ff", lw=1.6)
    line(c, [(0, -4.5), (0, 0), (3.5, 1.5)], 1.6, WHITE)


def badge_bolt(c):
    pts = [(2, -8), (-5, 1), (-0.5, 1), (-2.5, 8), (5, -1.5), (0.5, -1.5)]
    c.move_to(*pts[0])
    for p in pts[1:]:
        c.line_to(*p)
    c.close_path()
    fill_stroke(c, "#ffd23f", lw=1.4)


for _i, (_col, _badge) in enumerate((("#36b24a", badge_heart), ("#2f8fe0", badge_clock),
                                      ("#f0503c", badge_bolt)), start=1):
    _d = mode_button(_col, _badge)
    picture("menu/menu_button%d_1.png" % _i, 96, 80)(lambda c, w, h, d=_d: d(c, w, h))
    picture("menu/menu_button%d_2.png" % _i, 96, 80)(lambda c, w, h, d=_d: d(c, w, h, True))


def plate_button(pressed):
    """More-games and rate-us: the label is centred on the picture
    (56, 34.5); the plate is kept low so the peeking wobblet's eyes stay
    above it, and narrower than the 105-unit spacing."""
    def draw(c, w, h):
        pw, ph = 100, 28
        x, y = (w - pw) / 2, h / 2 - ph / 2
        dyp = 1.2 if pressed else 0
        colour = "#6a44c8" if pressed else "#7b52d9"
        if not pressed:
            rrect(c, x, y + 2.5, pw, ph, 13)
            src(c, INK, 0.4)
            c.fill()
        rrect(c, x, y + dyp, pw, ph, 13)
        fill_stroke(c, vgrad(y, y + ph, [(0, lighter(colour, 0.3)), (1, darker(colour, 0.15))]), lw=2.2)
        if not pressed:
            gloss(c, x + pw * 0.35, y + 7, pw * 0.25, 3.5, 0.45)
    return draw


picture("menu/menu_button4_1.png", 112, 69)(plate_button(False))
picture("menu/menu_button4_2.png", 112, 69)(plate_button(True))


# hammer pivot: anchor (0.75, 0.1) of a 56 x 64 picture
HAMMER_W, HAMMER_H = 56, 64


@picture("menu/menu_hammer.png", HAMMER_W, HAMMER_H)
def hammer(c, w, h):
    px, py = w * 0.75, h * 0.9      # the pivot, in picture coordinates
    hx, hy = 18, 16                 # centre of the head
    line(c, [(px, py), (hx + 4, hy + 4)], 7.5, INK)
    line(c, [(px, py), (hx + 4, hy + 4)], 4.0, "#ffd23f")
    c.save()
    c.translate(hx, hy)
    c.rotate(-math.atan2(px - hx, py - hy) + math.pi / 2 + math.pi / 2)
    rrect(c, -16, -10, 32, 20, 8)
    fill_stroke(c, vgrad(-10, 10, [(0, "#ff8fa0"), (1, "#e8323c")]), lw=2.3)
    for sx in (-1, 1):
        rrect(c, sx * 16 - 3, -11, 6, 22, 3)
        fill_stroke(c, "#ffd23f", lw=2.0)
    gloss(c, -4, -5, 8, 3, 0.7)
    c.restore()
    ellipse(c, px, py, 3.5, 3.5)
    fill_stroke(c, "#ffd23f", lw=1.8)


@picture("menu/menu_pink_wobblet.png", 72, 60)
def pink_wobblet(c, w, h):
    c.translate(w / 2, h / 2 - 1)
    c.scale(0.84, 0.84)
    colour = "#ff7aa8"
    cr.draw_body(c, colour)
    cr.eye(c, -12, 3, look=(-1.5, -1.5))
    cr.eye(c, 12, 3, look=(-1.5, -1.5))
    cr.cheeks(c, 16)
    cr.open_mouth(c, 21, 5, 4)
    # the arm reaching up to the hammer grip (which is drawn over it)
    arm = [(-31, 4), (-27, -10), (-15, -15)]
    line(c, arm, 11, INK)
    line(c, arm, 6.5, colour)
    ellipse(c, -15, -15, 5.5, 5.5)
    fill_stroke(c, colour, lw=2.2)


OPTION_COL_W, OPTION_COL_H = 64, 208


@picture("menu/menu_option_background.png", OPTION_COL_W, OPTION_COL_H)
def option_column(c, w, h):
    # anchor (0.5, 0.125): the options button sits in the round window at
    # the bottom, which is cut out so the button below shows
    ax, ay = w / 2, h * (1 - 0.125)
    c.push_group()
    rrect(c, 3, 2, w - 6, ay + 12, 28)
    panel = c.copy_path()
    fill_stroke(c, vgrad(0, h, [(0, "#fff6e0"), (1, "#ffd8a8")]), lw=2.5)
    for y in (ay - 52, ay - 104, ay - 156):
        ellipse(c, ax, y, 25, 25)
        src(c, "#ff9b3d", 0.25)
        c.fill()
    # the cradle round the options button: cut out, then outlined
    c.set_operator(cairo.OPERATOR_CLEAR)
    ellipse(c, ax, ay, 28, 28)
    c.fill()
    c.set_operator(cairo.OPERATOR_OVER)
    c.save()
    c.append_path(panel)
    c.clip()
    ellipse(c, ax, ay, 28, 28)
    src(c, INK)
    c.set_line_width(2.5)
    c.stroke()
    c.restore()
    c.pop_group_to_source()
    c.paint_with_alpha(0.95)


# ================================================================ options

picture("option/option_bg.png", W, H)(lambda c, w, h: (c.rectangle(0, 0, w, h), src(c, "#1d1030", 0.5), c.fill()))


@picture("option/option_panel.png", 240, 130)
def option_panel(c, w, h):
    board(c, 3, 3, w - 6, h - 8, colour="#7b52d9")
    # pause mark in the free corner above the right-hand switches
    for x in (150, 166):
        rrect(c, x, 22, 10, 30, 3)
        fill_stroke(c, "#ffd23f", lw=2.0)
    for x, y in ((200, 30), (120, 28)):
        star_path(c, x, y, 6, 2.6)
        fill_stroke(c, "#ffe14a", lw=1.4)


@picture("option/option_confirm.png", 210, 104)
def option_confirm(c, w, h):
    board(c, 3, 3, w - 6, h - 8, colour="#5b3fa8", rim="#ff9ec0")


OPT = 44
button_pair("option/option_yes%s.png", OPT, OPT, "#36b24a", gfx.icon_check)
button_pair("option/option_no%s.png", OPT, OPT, "#f0503c", gfx.icon_cross)
button_pair("option/option_restart%s.png", OPT, OPT, "#ff9b3d", gfx.icon_restart)
button_pair("option/option_home%s.png", OPT, OPT, "#f0503c", gfx.icon_home)
button_pair("option/option_resume%s.png", OPT, OPT, "#36b24a", gfx.icon_play)
button_pair("option/option_support%s.png", OPT, OPT, "#7b52d9", gfx.icon_mail)
for _name, _col, _icon in (("music", "#2f8fe0", gfx.icon_note), ("sound", "#3fb8c9", gfx.icon_speaker)):
    button_pair("option/option_" + _name + "%s.png", OPT, OPT, _col, _icon)
    picture("option/option_%s1m.png" % _name, OPT, OPT)(
        lambda c, w, h, col=_col, ic=_icon: round_button(c, w, h, col, ic, off=True))
    picture("option/option_%s2m.png" % _name, OPT, OPT)(
        lambda c, w, h, col=_col, ic=_icon: round_button(c, w, h, col, ic, True, off=True))


# ================================================================ summary

@picture("summary/summary_background.png", W, H)
def summary_background(c, w, h):
    c.rectangle(0, 0, w, h)
    src(c, "#1d1030", 0.45)
    c.fill()
    bx, by, bw, bh = 20, dy(392), 280, 280
    board(c, bx, by, bw, bh, colour="#7b52d9", r=24)
    # row strips behind the three captions and values
    for row_y in (75, 45, 15):
        rrect(c, 30, dy(256 + row_y) - 13, 260, 26, 10)
        src(c, "#3b2280", 0.45)
        c.fill()
    # ribbon with stars on top of the board
    ry = by - 6
    c.move_to(60, ry)
    c.line_to(260, ry)
    c.line_to(250, ry + 20)
    c.line_to(260, ry + 40)
    c.line_to(60, ry + 40)
    c.line_to(70, ry + 20)
    c.close_path()
    fill_stroke(c, vgrad(ry, ry + 40, [(0, "#ff9ec0"), (1, "#f0507a")]), lw=2.5)
    for x, r in ((120, 10), (160, 14), (200, 10)):
        star_path(c, x, ry + 20, r, r * 0.45)
        fill_stroke(c, vgrad(ry + 20 - r, ry + 20 + r, [(0, "#fff7a8"), (1, "#ffb800")]), lw=2.0)
    # a happy wobblet beside the buttons
    c.save()
    c.translate(236, dy(146))
    c.scale(0.8, 0.8)
    cr.wobblet(c, 4)
    c.restore()
    for x, y in ((190, dy(160)), (285, dy(125))):
        star_path(c, x, y, 6, 2.6)
        fill_stroke(c, "#ffe14a", lw=1.4)


button_pair("summary/summary_home%s.png", 52, 52, "#f0503c", gfx.icon_home)
button_pair("summary/summary_restart%s.png", 52, 52, "#36b24a", gfx.icon_restart)


# ================================================================ tutorial

@picture("tutorial/tutorial_background.png", W, H)
def tutorial_background(c, w, h):
    c.rectangle(0, 0, w, h)
    c.set_source(vgrad(0, h, [(0, "#b7e6ff"), (1, "#e6d8ff")]))
    c.fill()
    rng = random.Random(9)
    for i in range(26):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        star_path(c, x, y, 5, 2.2, 5, rot=rng.uniform(0, 1))
        src(c, WHITE, 0.5)
        c.fill()
    # dark band behind the two text lines (white labels at y 196 and 166)
    rrect(c, 6, dy(214), w - 12, 66, 18)
    fill_stroke(c, vgrad(dy(214), dy(148), [(0, "#6a44c8"), (1, "#4a2f9a")]), lw=2.5)
    rrect(c, 11, dy(214) + 5, w - 22, 56, 14)
    src(c, "#ffd84a", 0.8)
    c.set_line_width(1.6)
    c.set_dash([5, 4])
    c.stroke()
    c.set_dash([])
    # frame behind the page picture (280 x 216 at (160, 321))
    rrect(c, 14, dy(321 + 108) - 6, 292, 228, 20)
    src(c, "#7b52d9", 0.35)
    c.fill()


button_pair("tutorial/tutorial_back%s.png", 56, 56, "#f0503c", gfx.icon_arrow(1))
button_pair("tutorial/tutorial_next%s.png", 56, 56, "#36b24a", gfx.icon_arrow(-1))

TP_W, TP_H = 280, 216


def put(c, x, y, s, fn, *args, **kw):
    c.save()
    c.translate(x, y)
    c.scale(s, s)
    fn(c, *args, **kw)
    c.restore()


def page_card(c, w, h, colour):
    rrect(c, 2, 2, w - 4, h - 4, 18)
    fill_stroke(c, vgrad(0, h, [(0, WHITE), (1, lighter(colour, 0.55))]), lw=2.5)


def mini_table(c, x, y, wd=70):
    """A bit of table front with one hole, for the page pictures."""
    rrect(c, x - wd / 2, y, wd, 26, 4)
    fill_stroke(c, vgrad(y, y + 26, [(0, "#f8bd7a"), (1, "#d8894a")]), lw=2.0)
    c.save()
    c.rectangle(x - wd / 2, y, wd, 12)
    c.clip()
    ellipse(c, x, y, wd * 0.42, 6)
    src(c, "#2a1a3a")
    c.fill()
    c.restore()


def finger(c, x, y, s=1.0):
    """A tapping fingertip with tap rings."""
    c.save()
    c.translate(x, y)
    c.scale(s, s)
    for r in (6, 11):
        c.new_sub_path()
        c.arc(0, 0, r, math.pi * 1.1, math.pi * 1.9)
        src(c, "#ff4f7b")
        c.set_line_width(2)
        c.stroke()
    c.move_to(-5, 4)
    c.curve_to(-5, -3, 5, -3, 5, 4)
    c.line_to(6, 24)
    c.line_to(-6, 24)
    c.close_path()
    fill_stroke(c, "#ffd9bf", lw=2)
    c.restore()


def arrow(c, x0, y0, x1, y1, colour="#ff4f7b"):
    line(c, [(x0, y0), (x1, y1)], 5, INK)
    line(c, [(x0, y0), (x1, y1)], 2.6, colour)
    a = math.atan2(y1 - y0, x1 - x0)
    c.move_to(x1 + 6 * math.cos(a), y1 + 6 * math.sin(a))
    c.line_to(x1 + 7 * math.cos(a + 2.3), y1 + 7 * math.sin(a + 2.3))
    c.line_to(x1 + 7 * math.cos(a - 2.3), y1 + 7 * math.sin(a - 2.3))
    c.close_path()
    fill_stroke(c, colour, lw=2)


def hearts_row(c, x, y, full, s=1.0):
    for i in range(3):
        put(c, x + i * 26 * s, y, s, cr.heart, 24, 21, i < full)


def tutorial_page(n):
    def draw(c, w, h):
        colours = {1: "#7ed957", 2: "#ff7aa8", 3: "#9a9aaa", 4: "#ff9b3d", 5: "#ff4f7b", 6: "#4fb3ff",
                   7: "#ffc21a"}
        page_card(c, w, h, colours[n])
        if n == 1:
            # three modes: hearts, clock, lightning
            for i, (col, badge, label) in enumerate((("#36b24a", badge_heart, None),
                                                     ("#2f8fe0", badge_clock, "90"),
                                                     ("#f0503c", badge_bolt, None))):
                x = 50 + i * 90
                rrect(c, x - 38, 40, 76, 128, 18)
                fill_stroke(c, vgrad(40, 168, [(0, lighter(col, 0.3)), (1, col)]), lw=2.5)
                put(c, x, 70, 2.0, badge)
                put(c, x, 132, 0.62, cr.wobblet, (1, 5, 2)[i])
            hearts_row(c, 24, 190, 3, 0.8)
            toon_text(c, "90", 140, 190, 22, WHITE, fit=(40, 18))
            for k in range(3):
                put(c, 212 + k * 16, 190, 0.28, cr.wobblet, (3, 6, 7)[k])
        elif n == 2:
            mini_table(c, 80, 130, 90)
            c.save()
            c.rectangle(0, 0, w, 130)
            c.clip()
            put(c, 80, 118, 0.9, cr.wobblet, 4)
            c.restore()
            arrow(c, 128, 70, 128, 120)
            hearts_row(c, 170, 70, 2, 1.3)
            arrow(c, 215, 110, 255, 84, "#ffd23f")
            toon_text(c, "-1", 230, 130, 26, "#ff4f7b", fit=(34, 22))
        elif n == 3:
            put(c, 85, 105, 1.35, cr.bomb, 2)
            ellipse(c, 85, 105, 56, 56)
            src(c, "#e8203a")
            c.set_line_width(8)
            c.stroke()
            line(c, [(45, 145), (125, 65)], 8, "#e8203a")
            put(c, 200, 80, 0.55, cr.explosion, 3)
            hearts_row(c, 168, 160, 0, 1.2)
            toon_text(c, "-3", 214, 196, 22, "#ff4f7b", fit=(30, 18))
        elif n == 4:
            for i, look in enumerate((2, 6, 7)):
                put(c, 50 + i * 70, 120, 0.7, cr.wobblet, look, hit=True)
                finger(c, 58 + i * 70, 128, 1.0)
            put(c, 98, 40, 1.5, lambda cc: toon_text(cc, "3", 0, 0, 20, "#ffd23f", fit=(10, 14), ow=3.0,
                                                     bold=1.2))
            put(c, 118, 40, 1.5, lambda cc: toon_text(cc, "COMBO", 19, 0, 20, "#ff9b3d", fit=(45, 13),
                                                      ow=3.0, bold=1.0))
            toon_text(c, "+3", 140, 190, 24, "#36b24a", fit=(40, 20))
        elif n == 5:
            put(c, 80, 130, 1.0, cr.wobblet, 5, hit=True)
            for dx, dyy, r in ((-30, -40, 8), (-8, -52, 6.5), (15, -46, 5), (34, -38, 8)):
                put(c, 80 + dx, 130 + dyy, 1.0, cr.star, r)
            finger(c, 90, 140, 1.2)
            put(c, 190, 70, 1.5, lambda cc: [toon_text(cc, "3", -12, 0, 20, "#ffd23f", fit=(10, 14), ow=3.0,
                                                       bold=1.2),
                                             toon_text(cc, "0", -2, 0, 20, "#ffd23f", fit=(10, 14), ow=3.0,
                                                       bold=1.2)])
            put(c, 190, 110, 1.4, lambda cc: toon_text(cc, "CRITICAL", 0, 0, 20, "#ff4f7b", fit=(50, 13),
                                                       ow=3.0, bold=0.9, tracking=0.3))
            toon_text(c, "3 x 10", 190, 160, 26, WHITE, fit=(80, 22))
        elif n == 6:
            put(c, 70, 80, 1.0, cr.multiplier, 2)
            arrow(c, 120, 80, 150, 80)
            put(c, 200, 80, 1.4, cross2, 1.0, True)
            put(c, 70, 165, 0.85, cr.ice, 1)
            arrow(c, 120, 165, 150, 165, "#4fb3ff")
            for x, y, r in ((175, 150, 8), (205, 170, 6), (235, 148, 9), (252, 180, 5)):
                snowflake(c, x, y, r, 1.0, "#4fb3ff", lw=2.4)
            put(c, 215, 178, 0.35, cr.wobblet, 2)
        elif n == 7:
            put(c, 70, 80, 1.0, cr.dummy, 1, hit=1)
            for k in range(3):
                finger(c, 40 + k * 26, 110 + (k % 2) * 6, 0.8)
            toon_text(c, "+1 +1 +1", 190, 75, 22, "#36b24a", fit=(110, 20))
            put(c, 70, 168, 0.8, cr.golden, 1)
            arrow(c, 115, 168, 150, 168, "#ffc21a")
            put(c, 180, 168, 1.6, cr.heart, 24, 21, True)
            toon_text(c, "+1", 228, 168, 26, "#ff4f7b", fit=(34, 22))
    return draw


for _n in range(1, 8):
    picture("tutorial/tutorial_%d.png" % _n, TP_W, TP_H)(tutorial_page(_n))


# ================================================================ output

def render(w, h, scale, draw, centred):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w * scale, h * scale)
    c = cairo.Context(surf)
    c.scale(scale, scale)
    if centred:
        c.translate(w / 2, h / 2)
        draw(c)
    else:
        draw(c, w, h)
    surf.flush()
    return surf


def write_png(surf, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    surf.write_to_png(path)


def main():
    res = sys.argv[1]
    gfx.set_font(os.path.join(res, "FrLt DFGirl.ttf"))
    register_frames()
    for folder, scale in SCALES.items():
        root = os.path.join(res, folder)
        for path, w, h, draw in PICTURES:
            write_png(render(w, h, scale, draw, False), os.path.join(root, path))
        for plist, (texture, frames) in sorted(SHEETS.items()):
            sizes = [(n, w, h) for n, w, h, _ in frames]
            tw, th, places = pack.layout(sizes)
            sheet = cairo.ImageSurface(cairo.FORMAT_ARGB32, tw * scale, th * scale)
            c = cairo.Context(sheet)
            for name, w, h, draw in frames:
                img = render(w, h, scale, draw, True)
                x, y, rot = places[name]
                c.save()
                c.translate(x * scale, y * scale)
                if rot:
                    # turned 90 degrees clockwise: the frame's top row
                    # becomes the right-hand column
                    c.translate(h * scale, 0)
                    c.rotate(math.pi / 2)
                c.set_source_surface(img, 0, 0)
                c.paint()
                c.restore()
            sheet.flush()
            write_png(sheet, os.path.join(root, texture))
            with open(os.path.join(root, plist), "wb") as f:
                f.write(pack.plist_bytes(os.path.basename(texture), (tw, th), sizes, places, scale))
        print("%s: %d pictures, %d sheets" % (root, len(PICTURES), len(SHEETS)))


if __name__ == "__main__":
    main()
