"""The wobblets: seven normal looks, the specials, their hit pictures, the
explosion and the small sprites (stars, hearts, digits).

A creature frame is 80 x 80 units, drawn around its centre. Everything that
is opaque stays inside the band y -33 .. +33: the tables are cut so that a
creature at home (centre at the hole) is hidden completely and a creature
risen by 68 units shows completely, which only works if its ink is at most
68 units tall.
"""
import math
import random

import cairo

from gfx import (INK, WHITE, darker, ellipse, fill_stroke, gloss, heart_path, lighter, line, mix,
                 rgrad, rrect, src, star_path, toon_text, vgrad)

BOTTOM = 32.6    # lowest path line below the frame centre; outlines add 1.25
TOP = -32.6      # highest path line

LOOKS = {
    1: ("#ff7aa8", "cat"),
    2: ("#ff9b3d", "antenna"),
    3: ("#ffd23f", "horn"),
    4: ("#7ed957", "sprout"),
    5: ("#4fb3ff", "spikes"),
    6: ("#b98cff", "bunny"),
    7: ("#3fd0c9", "bear"),
}


def body_path(ctx, w=68.0, top=-20.0, bottom=BOTTOM):
    """Jelly dome: a round top (a half ellipse) on a soft, flared foot."""
    rx = w / 2
    mid = top + (bottom - top) * 0.62
    ry = mid - top
    k = 0.56
    ctx.move_to(-rx, mid)
    ctx.curve_to(-rx, mid - k * ry, -k * rx, top, 0, top)
    ctx.curve_to(k * rx, top, rx, mid - k * ry, rx, mid)
    ctx.curve_to(rx, bottom - 5, rx + 1.5, bottom, rx - 7, bottom)
    ctx.line_to(-rx + 7, bottom)
    ctx.curve_to(-rx - 1.5, bottom, -rx, bottom - 5, -rx, mid)
    ctx.close_path()


def jelly_fill(ctx, colour, top=-20.0, bottom=BOTTOM):
    return rgrad(-10, top + 14, 2, 60, [(0, lighter(colour, 0.5)), (0.45, colour), (1, darker(colour, 0.22))])


def draw_body(ctx, colour, w=68.0, top=-20.0):
    body_path(ctx, w, top)
    fill_stroke(ctx, jelly_fill(ctx, colour, top), lw=2.5)
    # shine and a darker foot make it read as jelly
    gloss(ctx, -w * 0.2, top + 9, w * 0.16, 5, 0.75)
    ellipse(ctx, w * 0.28, top + 12, 2.2, 2.2)
    src(ctx, WHITE, 0.7)
    ctx.fill()
    ctx.save()
    body_path(ctx, w, top)
    ctx.clip()
    ellipse(ctx, 0, BOTTOM + 2, w * 0.55, 7)
    src(ctx, darker(colour, 0.35), 0.35)
    ctx.fill()
    ctx.restore()


def eye(ctx, x, y, rx=8.5, ry=10.5, look=(0.5, 1.5)):
    ellipse(ctx, x, y, rx, ry)
    fill_stroke(ctx, WHITE, lw=2.0)
    px, py = x + look[0], y + look[1]
    ellipse(ctx, px, py, rx * 0.62, ry * 0.6)
    src(ctx, INK)
    ctx.fill()
    ellipse(ctx, px - rx * 0.25, py - ry * 0.28, rx * 0.24, ry * 0.2)
    src(ctx, WHITE)
    ctx.fill()
    ellipse(ctx, px + rx * 0.2, py + ry * 0.25, rx * 0.1, ry * 0.08)
    ctx.fill()



def shut_eye(ctx, x, y, side, size=7.0):
    """'>' and '<' shaped squeezed-shut eyes of a hit wobblet."""
    s = side
    pts = [(x - s * size * 0.7, y - size * 0.6), (x + s * size * 0.5, y), (x - s * size * 0.7, y + size * 0.6)]
    line(ctx, pts, 3.2, INK)


def closed_eye(ctx, x, y, w=8.0):
    ctx.new_sub_path()
    ctx.arc(x, y - 1, w, math.pi * 0.15, math.pi * 0.85)
    src(ctx, INK)
    ctx.set_line_width(2.6)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()


def cheeks(ctx, y, dx=23, alpha=0.55):
    for sx in (-1, 1):
        ellipse(ctx, sx * dx, y, 5, 3)
        src(ctx, "#ff4f7b", alpha)
        ctx.fill()


def smile(ctx, y, w=6.0):
    ctx.new_sub_path()
    ctx.arc(0, y - w * 0.6, w, math.pi * 0.2, math.pi * 0.8)
    src(ctx, INK)
    ctx.set_line_width(2.4)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()


def open_mouth(ctx, y, w=5.0, h=4.0):
    ellipse(ctx, 0, y, w, h)
    fill_stroke(ctx, "#c2314f", lw=2.0)


# ------------------------------------------------------------ features

def feature_back(ctx, kind, colour, top):
    dark = darker(colour, 0.2)
    if kind == "cat":
        for s in (-1, 1):
            ctx.move_to(s * 29, top + 16)
            ctx.line_to(s * 24, TOP + 1)
            ctx.line_to(s * 7, top + 4)
            ctx.close_path()
            fill_stroke(ctx, colour, lw=2.5)
            ctx.move_to(s * 24, top + 10)
            ctx.line_to(s * 23, TOP + 7)
            ctx.line_to(s * 13, top + 5)
            ctx.close_path()
            src(ctx, "#ffd0e0")
            ctx.fill()
    elif kind == "horn":
        # one tall striped horn in the middle
        ctx.move_to(-10, top + 6)
        ctx.curve_to(-6, top - 4, -2, TOP + 4, 0, TOP + 0.5)
        ctx.curve_to(2, TOP + 4, 6, top - 4, 10, top + 6)
        ctx.close_path()
        fill_stroke(ctx, vgrad(TOP, top + 4, [(0, "#ffffff"), (0.5, "#ffe9f6"), (1, "#ff9ed2")]), lw=2.4)
        for k in range(3):
            y = top - 1 - k * 4
            hw = 5.5 - k * 1.5
            line(ctx, [(-hw, y + 1.5), (hw, y - 1.5)], 1.5, "#e86aa8")
    elif kind == "spikes":
        for x, h in ((-18, 8), (-6, 11.5), (6, 11.5), (18, 8)):
            ctx.move_to(x - 7, top + 8 + abs(x) * 0.2)
            ctx.line_to(x, top - h)
            ctx.line_to(x + 7, top + 8 + abs(x) * 0.2)
            ctx.close_path()
            fill_stroke(ctx, vgrad(top - h, top + 6, [(0, WHITE), (0.35, lighter(colour, 0.3)), (1, dark)]),
                        lw=2.3)
    elif kind == "bunny":
        for s in (-1, 1):
            ctx.save()
            ctx.translate(s * 13, top + 2)
            ctx.rotate(s * 0.32)
            ellipse(ctx, 0, -6.0, 6.5, 8.5)
            fill_stroke(ctx, colour, lw=2.4)
            ellipse(ctx, 0, -6, 3, 6)
            src(ctx, "#ffd6f1")
            ctx.fill()
            ctx.restore()
    elif kind == "bear":
        for s in (-1, 1):
            ellipse(ctx, s * 22, top + 4, 9.5, 9.5)
            fill_stroke(ctx, colour, lw=2.4)
            ellipse(ctx, s * 22, top + 4, 5, 5)
            src(ctx, darker(colour, 0.25))
            ctx.fill()


def feature_front(ctx, kind, colour, top):
    if kind == "antenna":
        ctx.move_to(0, top + 1)
        ctx.curve_to(1, top - 5, 6, top - 6, 6, TOP + 6)
        src(ctx, INK)
        ctx.set_line_width(2.4)
        ctx.stroke()
        ellipse(ctx, 6, TOP + 5.5, 5, 5)
        fill_stroke(ctx, rgrad(4.5, TOP + 4, 0.5, 6, [(0, "#fff7b0"), (1, "#ffd000")]), lw=2.2)
    elif kind == "sprout":
        line(ctx, [(0, top + 1), (0, top - 6)], 2.6, "#2f7d32")
        for s, ang in ((-1, -0.5), (1, 0.5)):
            ctx.save()
            ctx.translate(0, top - 6)
            ctx.rotate(ang)
            ctx.move_to(0, 0)
            ctx.curve_to(s * 3, -8, s * 10, -9, s * 12, -5)
            ctx.curve_to(s * 10, 0, s * 4, 2, 0, 0)
            ctx.close_path()
            fill_stroke(ctx, vgrad(-9, 2, [(0, "#b6f27a"), (1, "#3da13f")]), lw=2.0)
            ctx.restore()


# ------------------------------------------------------------ wobblets

def wobblet(ctx, look, hit=False, face=True):
    """Normal wobblet of look 1..7; hit=True gives the squashed, eyes-shut picture."""
    colour, kind = LOOKS[look]
    top = -20.0
    ctx.save()
    if hit:
        ctx.translate(0, BOTTOM)
        ctx.scale(1.14, 0.68)
        ctx.translate(0, -BOTTOM)
    feature_back(ctx, kind, colour, top)
    draw_body(ctx, colour, top=top)
    feature_front(ctx, kind, colour, top)
    ctx.restore()
    if not face:
        return
    if hit:
        ey = BOTTOM - (BOTTOM - 2) * 0.68
        shut_eye(ctx, -13, ey, 1)
        shut_eye(ctx, 13, ey, -1)
        cheeks(ctx, ey + 8, dx=26, alpha=0.7)
        open_mouth(ctx, ey + 10, 4.5, 3.5)
        # little impact marks
        for sx in (-1, 1):
            line(ctx, [(sx * 33, ey - 10), (sx * 38, ey - 16)], 2.0, INK)
            line(ctx, [(sx * 37, ey - 4), (sx * 40, ey - 6)], 2.0, INK)
    else:
        eye(ctx, -12, 3)
        eye(ctx, 12, 3)
        cheeks(ctx, 16)
        smile(ctx, 21)


# ------------------------------------------------------------ specials

def bomb(ctx, frame=1, hit=False):
    ctx.save()
    if hit:
        ctx.translate(0, BOTTOM)
        ctx.scale(1.12, 0.7)
        ctx.translate(0, -BOTTOM)
    cy, r = 6.5, 25.2
    # cap and fuse
    rrect(ctx, -8, cy - r - 5, 16, 9, 2.5)
    fill_stroke(ctx, vgrad(cy - r - 5, cy - r + 4, [(0, "#b9bcc9"), (1, "#6c6f80")]), lw=2.2)
    if not hit:
        ctx.move_to(0, cy - r - 5)
        ctx.curve_to(2, cy - r - 10, 8, cy - r - 9, 10, TOP + 8)
        src(ctx, "#8a5a2b")
        ctx.set_line_width(3.0)
        ctx.stroke()
    ellipse(ctx, 0, cy, r, r)
    fill_stroke(ctx, rgrad(-9, cy - 10, 2, r * 1.6, [(0, "#7b7f9c"), (0.4, "#3a3d56"), (1, "#15162a")]), lw=2.5)
    gloss(ctx, -10, cy - 13, 8, 5, 0.55)
    ctx.restore()
    if hit:
        ey = BOTTOM - (BOTTOM - cy) * 0.7
        for sx in (-1, 1):
            x = sx * 11
            line(ctx, [(x - 4, ey - 4), (x + 4, ey + 4)], 3.0, WHITE)
            line(ctx, [(x - 4, ey + 4), (x + 4, ey - 4)], 3.0, WHITE)
        # soot puffs
        for x, y, rr in ((-30, ey - 12, 6), (29, ey - 14, 5), (-20, ey - 20, 4)):
            ellipse(ctx, x, y, rr, rr)
            fill_stroke(ctx, "#8a8a99", lw=1.6)
        return
    # spark: two frames flicker
    sx, sy = 10.5, TOP + 7.5
    big = frame == 2
    star_path(ctx, sx, sy, 6.5 if big else 5.0, 2.6, 6 if big else 5, rot=0.3 if big else -math.pi / 2)
    fill_stroke(ctx, "#ffe14a" if big else "#ff8a1f", lw=1.6, stroke="#d9480f")
    ellipse(ctx, sx, sy, 1.8, 1.8)
    src(ctx, WHITE)
    ctx.fill()
    # angry face: slanted brows, red eyes
    for s in (-1, 1):
        ellipse(ctx, s * 10, cy + 1, 6.5, 7)
        fill_stroke(ctx, WHITE, lw=1.8)
        ellipse(ctx, s * 9.5, cy + 2.5, 3.4, 3.8)
        src(ctx, "#e8202a")
        ctx.fill()
        ellipse(ctx, s * 9.5, cy + 2.5, 1.6, 1.8)
        src(ctx, INK)
        ctx.fill()
        line(ctx, [(s * 17, cy - 9), (s * 4, cy - 4)], 3.2, "#ffb23a")
    ctx.new_sub_path()
    ctx.arc(0, cy + 17, 6, math.pi * 1.2, math.pi * 1.8)
    src(ctx, WHITE)
    ctx.set_line_width(2.4)
    ctx.stroke()


def explosion(ctx, frame):
    """Six frames in a 120 x 120 box centred on the origin: flash, burst,
    fireball, clouds, smoke, last wisps."""
    rng = random.Random(frame * 7919)
    t = (frame - 1) / 5.0
    if frame <= 3:
        r = (20, 42, 54)[frame - 1]
        for k, (col, scale) in enumerate(((("#ff5a1f"), 1.0), ("#ffb01f", 0.78), ("#fff27a", 0.52),
                                         (WHITE, 0.28))):
            pts = 14
            for i in range(pts * 2):
                rr = r * scale * (1.0 if i % 2 == 0 else 0.62 + 0.12 * rng.random())
                a = i * math.pi / pts + frame * 0.2
                x, y = rr * math.cos(a), rr * math.sin(a)
                ctx.line_to(x, y) if i else ctx.move_to(x, y)
            ctx.close_path()
            fill_stroke(ctx, col, lw=2.5 if k == 0 else 0)
        if frame == 3:
            for i in range(8):
                a = i * math.pi / 4 + 0.3
                line(ctx, [(54 * math.cos(a), 54 * math.sin(a)), (58 * math.cos(a), 58 * math.sin(a))],
                     3, "#ffb01f")
        return
    alpha = (1.0, 0.75, 0.45)[frame - 4]
    n = (9, 8, 6)[frame - 4]
    spread = (30, 38, 44)[frame - 4]
    size = (20, 16, 12)[frame - 4]
    for i in range(n):
        a = i * 2 * math.pi / n + rng.random() * 0.4
        d = spread * (0.6 + 0.4 * rng.random())
        x, y = d * math.cos(a), d * math.sin(a) - t * 8
        rr = size * (0.8 + 0.4 * rng.random())
        ellipse(ctx, x, y, rr, rr)
        col = mix("#ff8a3d", "#9a9aaa", min(1.0, (frame - 3) / 2.0))
        ctx.save()
        ctx.push_group()
        fill_stroke(ctx, rgrad(x - rr * 0.3, y - rr * 0.3, 1, rr * 1.3,
                               [(0, lighter(col, 0.45)), (1, col)]), lw=2.0, stroke=darker(col, 0.45))
        ctx.pop_group_to_source()
        ctx.paint_with_alpha(alpha)
        ctx.restore()
    if frame == 4:
        ellipse(ctx, 0, 0, 18, 18)
        ctx.set_source(rgrad(0, 0, 0, 18, [(0, "#fff27a"), (1, "#ff8a1f", 0)]))
        ctx.fill()


def lean(ctx, k):
    """Shear sideways about the foot line: the top sways, the foot stays."""
    ctx.transform(cairo.Matrix(1, 0, -k, 1, k * BOTTOM, 0))


def dummy(ctx, frame=1, hit=0):
    """Training dummy: a stitched sack with a target on its belly."""
    ctx.save()
    if not hit:
        lean(ctx, 0.12 if frame == 2 else -0.12)
    if hit:
        ctx.translate(0, BOTTOM)
        ctx.scale(1.1 if hit == 1 else 1.16, 0.8 if hit == 1 else 0.7)
        ctx.translate(0, -BOTTOM)
    sack = "#e9c98b"
    top = -22.0
    # straw tuft
    for i, a in enumerate((-0.7, -0.35, 0.0, 0.35, 0.7)):
        x2, y2 = 13 * math.sin(a), top - 10 * math.cos(a) + 0.5
        line(ctx, [(0, top + 3), (x2, max(y2, TOP + 1))], 4.2, INK)
        line(ctx, [(0, top + 3), (x2, max(y2, TOP + 1))], 2.4, "#ffd54a")
    body_path(ctx, 62, top)
    fill_stroke(ctx, rgrad(-10, top + 12, 2, 60, [(0, "#fff1d2"), (0.5, sack), (1, "#b88a4c")]), lw=2.5)
    # rope belt and stitches
    ctx.save()
    body_path(ctx, 62, top)
    ctx.clip()
    ctx.rectangle(-40, 22, 80, 5)
    src(ctx, "#a0642c")
    ctx.fill()
    ctx.restore()
    line(ctx, [(-31, 22), (31, 22)], 1.5, INK)
    line(ctx, [(-31, 27), (31, 27)], 1.5, INK)
    for x in (-20, -10, 0, 10, 20):
        line(ctx, [(x - 1, 23), (x + 1, 26)], 1.2, "#5a3412")
    # target
    for rr, col in ((10, "#e8323c"), (7, WHITE), (4, "#e8323c")):
        ellipse(ctx, 0, 11, rr, rr)
        fill_stroke(ctx, col, lw=1.6 if rr == 10 else 0)
    ctx.restore()
    if hit:
        ey = -6 if hit == 1 else -1
        ey = BOTTOM - (BOTTOM - (-7)) * (0.8 if hit == 1 else 0.7)
        for sx in (-1, 1):
            # spiral dizzy eyes
            ctx.new_path()
            for i in range(30):
                a = i * 0.45
                rr = i * 0.2
                ctx.line_to(sx * 11 + rr * math.cos(a * sx), ey + rr * math.sin(a * sx))
            src(ctx, INK)
            ctx.set_line_width(2.2)
            ctx.stroke()
        # "pow" stars around the head
        for x, y, rr in ((-30, ey - 14, 5.5), (28, ey - 17, 6.5), (33, ey + 2, 4.0)) if hit == 1 else \
                ((-33, ey - 8, 6.0), (24, ey - 20, 5.0), (-22, ey - 20, 4.0), (34, ey - 4, 5.0)):
            star_path(ctx, x, y, rr, rr * 0.45)
            fill_stroke(ctx, "#ffe14a", lw=1.6)
        return
    # button eyes with cross stitches
    ctx.save()
    lean(ctx, -0.12 if frame == 1 else 0.12)
    for sx in (-1, 1):
        ellipse(ctx, sx * 11, -7, 6, 6)
        fill_stroke(ctx, "#4a3a6a", lw=2.0)
        line(ctx, [(sx * 11 - 2.5, -9.5), (sx * 11 + 2.5, -4.5)], 1.4, WHITE)
        line(ctx, [(sx * 11 - 2.5, -4.5), (sx * 11 + 2.5, -9.5)], 1.4, WHITE)
    line(ctx, [(-5, 1), (-2, 0), (1, 1), (4, 0), (6, 1)], 1.6, INK)
    ctx.restore()


def ice(ctx, frame=1, hit=False):
    """Ice wobblet: a frosty, faceted cube of jelly with a snowflake."""
    ctx.save()
    if hit:
        ctx.translate(0, BOTTOM)
        ctx.scale(1.12, 0.7)
        ctx.translate(0, -BOTTOM)
    top = -27.0
    rrect(ctx, -30, top, 60, BOTTOM - top, 12)
    fill_stroke(ctx, vgrad(top, BOTTOM, [(0, "#f2fdff"), (0.45, "#9fe3ff"), (1, "#4aa8e8")]), lw=2.5,
                stroke="#1f4f8a")
    # facets
    line(ctx, [(-30, top + 14), (-18, top + 4), (18, top + 4), (30, top + 14)], 1.4, WHITE, 0.9)
    ctx.move_to(-18, top + 4)
    ctx.line_to(18, top + 4)
    ctx.line_to(30, top + 14)
    ctx.line_to(-30, top + 14)
    ctx.close_path()
    src(ctx, WHITE, 0.35)
    ctx.fill()
    # snowflake on the forehead
    cx, cy = 0, top + 10
    for i in range(6):
        a = i * math.pi / 3
        line(ctx, [(cx, cy), (cx + 7 * math.cos(a), cy + 7 * math.sin(a))], 2.0, "#2f7fd0")
        bx, by = cx + 4.5 * math.cos(a), cy + 4.5 * math.sin(a)
        for da in (-0.9, 0.9):
            line(ctx, [(bx, by), (bx + 2.5 * math.cos(a + da), by + 2.5 * math.sin(a + da))], 1.5, "#2f7fd0")
    ctx.restore()
    if hit:
        ey = BOTTOM - (BOTTOM - 6) * 0.7
        shut_eye(ctx, -12, ey, 1)
        shut_eye(ctx, 12, ey, -1)
        open_mouth(ctx, ey + 9, 4, 3)
        # cracks
        line(ctx, [(-34, ey - 4), (-26, ey + 1), (-29, ey + 7)], 1.6, "#1f4f8a")
        line(ctx, [(30, ey - 9), (24, ey - 3), (31, ey + 3), (27, ey + 8)], 1.6, "#1f4f8a")
        for x, y in ((-36, ey - 12), (37, ey - 14), (0, ey - 20)):
            star_path(ctx, x, y, 3.5, 1.2, 4, rot=0)
            fill_stroke(ctx, WHITE, lw=1.0, stroke="#4aa8e8")
        return
    eye(ctx, -12, 7, 7.5, 9)
    eye(ctx, 12, 7, 7.5, 9)
    ellipse(ctx, 0, 22, 4, 2.5)
    fill_stroke(ctx, "#2f7fd0", lw=1.5)
    # glints alternate between the two frames
    glints = ((-22, -8), (23, 24)) if frame == 1 else ((22, -10), (-24, 22))
    for x, y in glints:
        star_path(ctx, x, y, 5, 1.3, 4, rot=0)
        fill_stroke(ctx, WHITE, lw=0.8, stroke="#7fd0ff")


def x2_badge(ctx, cx, cy, scale=1.0, glow=False):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(scale, scale)
    if glow:
        ellipse(ctx, 0, 0, 17, 13)
        ctx.set_source(rgrad(0, 0, 4, 17, [(0, "#fff6a0", 0.9), (1, "#fff6a0", 0)]))
        ctx.fill()
    star_path(ctx, 0, 0, 14, 10, 10)
    fill_stroke(ctx, vgrad(-14, 14, [(0, "#fff1a0"), (1, "#ffb300")]), lw=2.0)
    toon_text(ctx, "x2", 0, 0.5, 13, "#e8207a", fit=(15, 10), ow=2.0, bold=0.9, shade=False)
    ctx.restore()


def multiplier(ctx, frame=1, hit=False):
    colour = "#f24fd0"
    ctx.save()
    if hit:
        ctx.translate(0, BOTTOM)
        ctx.scale(1.14, 0.68)
        ctx.translate(0, -BOTTOM)
    top = -22.0
    # two little star antennae so the shape differs from look 1
    for s in (-1, 1):
        line(ctx, [(s * 8, top + 2), (s * 14, TOP + 6)], 2.4, INK)
        star_path(ctx, s * 14.5, TOP + 5.5, 5.5, 2.4)
        fill_stroke(ctx, "#ffe14a", lw=1.6)
    draw_body(ctx, colour, w=70, top=top)
    ctx.restore()
    if hit:
        ey = BOTTOM - (BOTTOM - (-4)) * 0.68
        shut_eye(ctx, -13, ey, 1)
        shut_eye(ctx, 13, ey, -1)
        x2_badge(ctx, 0, ey + 14, 0.72)
        return
    eye(ctx, -12, -4, 8, 9.5)
    eye(ctx, 12, -4, 8, 9.5)
    x2_badge(ctx, 0, 17, 1.0 if frame == 1 else 1.08, glow=frame == 2)


def crown(ctx, cx, cy, w=26.0, h=12.0):
    ctx.move_to(cx - w / 2, cy + h / 2)
    ctx.line_to(cx - w / 2, cy - h / 2 + 2)
    ctx.line_to(cx - w / 4, cy)
    ctx.line_to(cx, cy - h / 2)
    ctx.line_to(cx + w / 4, cy)
    ctx.line_to(cx + w / 2, cy - h / 2 + 2)
    ctx.line_to(cx + w / 2, cy + h / 2)
    ctx.close_path()
    fill_stroke(ctx, vgrad(cy - h / 2, cy + h / 2, [(0, "#fff3a0"), (1, "#f0a800")]), lw=2.0)
    for x in (-w / 4, 0, w / 4):
        ellipse(ctx, cx + x, cy + h * 0.22, 1.8, 1.8)
        src(ctx, "#e8323c")
        ctx.fill()


def golden(ctx, frame=1, hit=False):
    colour = "#ffc21a"
    ctx.save()
    if hit:
        ctx.translate(0, BOTTOM)
        ctx.scale(1.14, 0.68)
        ctx.translate(0, -BOTTOM)
    top = -20.0
    body_path(ctx, 68, top)
    fill_stroke(ctx, rgrad(-12, top + 10, 1, 60, [(0, "#fffbe0"), (0.3, "#ffe066"), (0.75, colour),
                                                  (1, "#d98a00")]), lw=2.5, stroke="#7a4a00")
    gloss(ctx, -14, top + 9, 11, 5, 0.9)
    crown(ctx, 0, top - 6.5)
    ctx.restore()
    if hit:
        ey = BOTTOM - (BOTTOM - 2) * 0.68
        shut_eye(ctx, -13, ey, 1)
        shut_eye(ctx, 13, ey, -1)
        heart_path(ctx, 0, ey + 12, 11, 9)
        fill_stroke(ctx, "#ff3b5c", lw=1.8)
        for x, y in ((-34, ey - 12), (35, ey - 10)):
            star_path(ctx, x, y, 5, 1.5, 4, rot=0)
            fill_stroke(ctx, WHITE, lw=1.0, stroke="#f0a800")
        return
    eye(ctx, -12, 2)
    eye(ctx, 12, 2)
    heart_path(ctx, 0, 21, 12, 10)
    fill_stroke(ctx, "#ff3b5c", lw=1.8)
    gloss(ctx, -2, 18.5, 3, 2, 0.8)
    sparks = ((-29, -14, 6), (30, 4, 4.5), (-31, 24, 3.5)) if frame == 1 else \
        ((29, -16, 6), (-30, 2, 4.5), (31, 25, 3.5))
    for x, y, rr in sparks:
        star_path(ctx, x, y, rr, rr * 0.28, 4, rot=0)
        fill_stroke(ctx, WHITE, lw=1.0, stroke="#f0a800")


# ------------------------------------------------------------ mascot

def mascot(ctx, frame):
    """Frames 1..10 of the little green mascot: bounce, wave, blink. Frame 1
    is also its resting picture. Drawn in a 64 x 56 box around its centre."""
    dy, sx, sy, arm, shut = [
        (0, 1.0, 1.0, None, False),
        (2, 1.08, 0.9, None, False),
        (-4, 0.94, 1.08, -0.6, False),
        (-6, 0.96, 1.05, -1.2, False),
        (-4, 1.0, 1.0, -0.6, False),
        (-2, 1.0, 1.0, -1.2, False),
        (0, 1.0, 1.0, -0.6, False),
        (2, 1.06, 0.92, None, False),
        (0, 1.0, 1.0, None, True),
        (0, 1.0, 1.0, None, False),
    ][frame - 1]
    colour = "#7ed957"
    base = 24.0
    # shadow stays on the ground
    ellipse(ctx, 0, base - 1, 20 - dy * 0.6, 3)
    src(ctx, INK, 0.25)
    ctx.fill()
    ctx.save()
    ctx.translate(0, base + dy)
    ctx.scale(sx * 0.62, sy * 0.62)
    ctx.translate(0, -BOTTOM)
    feature_front(ctx, "sprout", colour, -20)
    draw_body(ctx, colour)
    if shut:
        closed_eye(ctx, -12, 5)
        closed_eye(ctx, 12, 5)
    else:
        eye(ctx, -12, 3)
        eye(ctx, 12, 3)
    cheeks(ctx, 16)
    if arm is None:
        smile(ctx, 21)
    else:
        open_mouth(ctx, 21, 5, 4)
    # arms: one waving, one resting
    ctx.save()
    ctx.translate(32, 8)
    ctx.rotate(arm if arm is not None else 0.5)
    ellipse(ctx, 8, 0, 10, 5.5)
    fill_stroke(ctx, colour, lw=2.5)
    ctx.restore()
    ctx.save()
    ctx.translate(-32, 8)
    ctx.rotate(-0.5)
    ellipse(ctx, -8, 0, 10, 5.5)
    fill_stroke(ctx, colour, lw=2.5)
    ctx.restore()
    ctx.restore()


# ------------------------------------------------------------ small sprites

def star(ctx, r):
    star_path(ctx, 0, 0, r, r * 0.48)
    fill_stroke(ctx, vgrad(-r, r, [(0, "#fff7a8"), (1, "#ffb800")]), lw=max(1.2, r * 0.16), stroke="#c0670a")
    gloss(ctx, -r * 0.2, -r * 0.25, r * 0.25, r * 0.15, 0.8)


def heart(ctx, w, h, full=True):
    heart_path(ctx, 0, 0.5, w, h)
    if full:
        fill_stroke(ctx, rgrad(-w * 0.2, -h * 0.2, 1, w, [(0, "#ff9eb0"), (0.5, "#ff3b5c"), (1, "#c8103a")]),
                    lw=2.2)
        gloss(ctx, -w * 0.2, -h * 0.15, w * 0.14, h * 0.1, 0.9)
    else:
        fill_stroke(ctx, "#cfc6dc", lw=2.2, stroke="#6f6482")
        heart_path(ctx, 0, 1.5, w * 0.55, h * 0.5)
        src(ctx, "#a79cb6", 0.8)
        ctx.fill()


def digit(ctx, text, w, h, fill, outline=INK, size=None):
    toon_text(ctx, text, 0, 0, size or h, fill, outline=outline, fit=(w - 5, h - 5))
