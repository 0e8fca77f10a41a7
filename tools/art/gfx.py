"""Drawing helpers shared by every picture: colours, outlined shapes, glossy
buttons, icons and text drawn from the game font's own glyph outlines (so the
pictures do not depend on the fonts installed on the machine that draws them).

All coordinates are design units with y pointing down, inside one picture.
"""
import math

import cairo
from fontTools.pens.basePen import BasePen
from fontTools.pens.boundsPen import BoundsPen
from fontTools.ttLib import TTFont

INK = "#3b2752"        # outline colour of everything
WHITE = "#ffffff"


def rgb(hexcolour):
    h = hexcolour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    """Blend two hex colours; t=0 gives a, t=1 gives b."""
    ca, cb = rgb(a), rgb(b)
    return "#%02x%02x%02x" % tuple(int(round((x + (y - x) * t) * 255)) for x, y in zip(ca, cb))


def lighter(c, t=0.45):
    return mix(c, WHITE, t)


def darker(c, t=0.3):
    return mix(c, "#000000", t)


def src(ctx, colour, alpha=1.0):
    r, g, b = rgb(colour)
    ctx.set_source_rgba(r, g, b, alpha)


def vgrad(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for off, colour, *a in stops:
        r, gg, b = rgb(colour)
        g.add_color_stop_rgba(off, r, gg, b, a[0] if a else 1.0)
    return g


def rgrad(cx, cy, r0, r1, stops, fx=None, fy=None):
    g = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, r0, cx, cy, r1)
    for off, colour, *a in stops:
        r, gg, b = rgb(colour)
        g.add_color_stop_rgba(off, r, gg, b, a[0] if a else 1.0)
    return g


def rrect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def star_path(ctx, cx, cy, r_out, r_in, points=5, rot=-math.pi / 2):
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


def heart_path(ctx, cx, cy, w, h):
    """Heart centred on (cx, cy), w wide and h tall."""
    x0, y0 = cx - w / 2, cy - h / 2
    ctx.move_to(cx, y0 + h)
    ctx.curve_to(x0 + w * 0.15, y0 + h * 0.72, x0 - w * 0.02, y0 + h * 0.42, x0 + w * 0.04, y0 + h * 0.24)
    ctx.curve_to(x0 + w * 0.12, y0 - h * 0.02, x0 + w * 0.42, y0 - h * 0.04, cx, y0 + h * 0.22)
    ctx.curve_to(x0 + w * 0.58, y0 - h * 0.04, x0 + w * 0.88, y0 - h * 0.02, x0 + w * 0.96, y0 + h * 0.24)
    ctx.curve_to(x0 + w * 1.02, y0 + h * 0.42, x0 + w * 0.85, y0 + h * 0.72, cx, y0 + h)
    ctx.close_path()


def fill_stroke(ctx, fill, lw=2.0, stroke=INK, alpha=1.0):
    """Fill the current path (colour or pattern) and outline it."""
    if isinstance(fill, str):
        src(ctx, fill, alpha)
    else:
        ctx.set_source(fill)
    if lw > 0:
        ctx.fill_preserve()
        src(ctx, stroke)
        ctx.set_line_width(lw)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.stroke()
    else:
        ctx.fill()


def line(ctx, pts, lw, colour=INK, alpha=1.0):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    src(ctx, colour, alpha)
    ctx.set_line_width(lw)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()


def gloss(ctx, cx, cy, rx, ry, alpha=0.55):
    ellipse(ctx, cx, cy, rx, ry)
    ctx.set_source(rgrad(cx, cy, 0, max(rx, ry), [(0, WHITE, alpha), (1, WHITE, 0)]))
    ctx.fill()


# ---------------------------------------------------------------- text

class GlyphFont:
    """Text as vector paths taken from a TrueType file."""

    def __init__(self, path):
        self.font = TTFont(path)
        self.cmap = self.font.getBestCmap()
        self.glyphs = self.font.getGlyphSet()
        self.upem = self.font["head"].unitsPerEm
        self.hmtx = self.font["hmtx"]

    def _names(self, text):
        return [self.cmap[ord(c)] for c in text]

    def advance(self, text):
        return sum(self.hmtx[n][0] for n in self._names(text))

    def bounds(self, text, tracking=0):
        """Ink bounds in font units: (xmin, ymin, xmax, ymax), y up."""
        x = 0
        box = None
        for n in self._names(text):
            bp = BoundsPen(self.glyphs)
            self.glyphs[n].draw(bp)
            if bp.bounds:
                b = (bp.bounds[0] + x, bp.bounds[1], bp.bounds[2] + x, bp.bounds[3])
                box = b if box is None else (min(box[0], b[0]), min(box[1], b[1]),
                                             max(box[2], b[2]), max(box[3], b[3]))
            x += self.hmtx[n][0] + tracking
        return box

    def path(self, ctx, text, size, cx, cy, tracking=0.0, fit=None):
        """Add the outline of text centred (ink box) on (cx, cy) at size
        units per em; fit=(w, h) shrinks it to fit that box."""
        tr = tracking * self.upem / size
        xmin, ymin, xmax, ymax = self.bounds(text, tr)
        s = size / self.upem
        if fit:
            s = min(s, fit[0] / (xmax - xmin), fit[1] / (ymax - ymin))
        ox = cx - (xmin + xmax) / 2 * s
        oy = cy + (ymin + ymax) / 2 * s
        x = 0
        for n in self._names(text):
            pen = _CairoPen(self.glyphs, ctx, ox + x * s, oy, s)
            self.glyphs[n].draw(pen)
            x += self.hmtx[n][0] + tr
        return s


class _CairoPen(BasePen):
    def __init__(self, glyphset, ctx, x, y, s):
        super().__init__(glyphset)
        self.ctx, self.x, self.y, self.s = ctx, x, y, s

    def _t(self, p):
        return self.x + p[0] * self.s, self.y - p[1] * self.s

    def _moveTo(self, p):
        self.ctx.move_to(*self._t(p))

    def _lineTo(self, p):
        self.ctx.line_to(*self._t(p))

    def _curveToOne(self, p1, p2, p3):
        self.ctx.curve_to(*self._t(p1), *self._t(p2), *self._t(p3))

    def _closePath(self):
        self.ctx.close_path()


FONT = None


def set_font(path):
    global FONT
    FONT = GlyphFont(path)


def toon_text(ctx, text, cx, cy, size, fill, outline=INK, ow=None, fit=None, tracking=0.0,
              bold=None, shade=True):
    """Chunky cartoon text: the glyphs are widened by a stroke of their own
    colour (the font is a regular weight) and ringed with a dark outline."""
    s = FONT.path(ctx, text, size, cx, cy, tracking=tracking, fit=fit)
    em = s * FONT.upem
    bold = em * 0.07 if bold is None else bold
    ow = em * 0.16 if ow is None else ow
    path = ctx.copy_path()
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    src(ctx, outline)
    ctx.set_line_width(bold + ow)
    ctx.stroke_preserve()
    ctx.fill()
    ctx.append_path(path)
    if isinstance(fill, str):
        src(ctx, fill)
    else:
        ctx.set_source(fill)
    ctx.set_line_width(bold)
    ctx.stroke_preserve()
    ctx.fill()
    if shade and isinstance(fill, str):
        # a soft lower shade gives the letters some volume
        ctx.append_path(path)
        ctx.set_line_width(bold)
        ctx.stroke_preserve()
        ctx.save()
        ctx.clip()
        ctx.set_source(vgrad(cy - em * 0.4, cy + em * 0.4, [(0, WHITE, 0.35), (0.5, WHITE, 0.0),
                                                            (0.55, "#000000", 0.0), (1, "#000000", 0.18)]))
        ctx.paint()
        ctx.restore()
    ctx.new_path()


# ---------------------------------------------------------------- buttons

def round_button(ctx, w, h, colour, icon, pressed=False, off=False, shape="circle"):
    """A glossy round (or rounded-square) button filling a w x h picture;
    the pressed look is darker and sits a little lower."""
    pad = 2.0
    dy = 1.5 if pressed else 0.0
    base = darker(colour, 0.18) if pressed else colour
    if off:
        base = mix(base, "#9a96a8", 0.75)
    x, y, bw, bh = pad, pad + dy, w - 2 * pad, h - 2 * pad - 1.5
    # drop shadow
    if not pressed:
        if shape == "circle":
            ellipse(ctx, w / 2, y + bh / 2 + 1.8, bw / 2, bh / 2)
        else:
            rrect(ctx, x, y + 1.8, bw, bh, min(bw, bh) * 0.3)
        src(ctx, INK, 0.45)
        ctx.fill()
    if shape == "circle":
        ellipse(ctx, w / 2, y + bh / 2, bw / 2, bh / 2)
    else:
        rrect(ctx, x, y, bw, bh, min(bw, bh) * 0.3)
    fill_stroke(ctx, vgrad(y, y + bh, [(0, lighter(base, 0.35)), (0.55, base), (1, darker(base, 0.15))]),
                lw=2.0)
    if not pressed:
        gloss(ctx, w / 2 - bw * 0.12, y + bh * 0.26, bw * 0.3, bh * 0.16, 0.6)
    ctx.save()
    ctx.translate(w / 2, y + bh / 2)
    icon(ctx, min(bw, bh))
    ctx.restore()
    if off:
        # the "off" slash across the icon
        r = min(bw, bh) * 0.3
        line(ctx, [(w / 2 - r, y + bh / 2 + r), (w / 2 + r, y + bh / 2 - r)], min(bw, bh) * 0.13, INK)
        line(ctx, [(w / 2 - r, y + bh / 2 + r), (w / 2 + r, y + bh / 2 - r)], min(bw, bh) * 0.07, "#ff4a4a")


def icon_fill(ctx, lw=None, colour=WHITE, d=20):
    fill_stroke(ctx, colour, lw=d * 0.06 if lw is None else lw)


def icon_pause(ctx, d):
    for sx in (-1, 1):
        rrect(ctx, sx * d * 0.13 - d * 0.08, -d * 0.22, d * 0.16, d * 0.44, d * 0.04)
        icon_fill(ctx, d=d)


def icon_play(ctx, d):
    ctx.move_to(-d * 0.14, -d * 0.24)
    ctx.line_to(d * 0.24, 0)
    ctx.line_to(-d * 0.14, d * 0.24)
    ctx.close_path()
    icon_fill(ctx, d=d)


def icon_note(ctx, d):
    # two beamed quavers
    ellipse(ctx, -d * 0.14, d * 0.16, d * 0.1, d * 0.075)
    ellipse(ctx, d * 0.16, d * 0.11, d * 0.1, d * 0.075)
    ctx.move_to(-d * 0.06, d * 0.16)
    ctx.line_to(-d * 0.06, -d * 0.2)
    ctx.line_to(d * 0.24, -d * 0.26)
    ctx.line_to(d * 0.24, d * 0.11)
    ctx.line_to(d * 0.2, d * 0.11)
    ctx.line_to(d * 0.2, -d * 0.14)
    ctx.line_to(-d * 0.02, -d * 0.1)
    ctx.line_to(-d * 0.02, d * 0.16)
    ctx.close_path()
    icon_fill(ctx, d=d)


def icon_speaker(ctx, d):
    ctx.move_to(-d * 0.26, -d * 0.09)
    ctx.line_to(-d * 0.14, -d * 0.09)
    ctx.line_to(d * 0.02, -d * 0.23)
    ctx.line_to(d * 0.02, d * 0.23)
    ctx.line_to(-d * 0.14, d * 0.09)
    ctx.line_to(-d * 0.26, d * 0.09)
    ctx.close_path()
    icon_fill(ctx, d=d)
    for r in (0.12, 0.22):
        ctx.new_sub_path()
        ctx.arc(d * 0.04, 0, d * r, -0.8, 0.8)
        src(ctx, INK)
        ctx.set_line_width(d * 0.1)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.stroke_preserve()
        src(ctx, WHITE)
        ctx.set_line_width(d * 0.05)
        ctx.stroke()


def icon_home(ctx, d):
    ctx.move_to(0, -d * 0.27)
    ctx.line_to(d * 0.27, -d * 0.02)
    ctx.line_to(d * 0.18, -d * 0.02)
    ctx.line_to(d * 0.18, d * 0.24)
    ctx.line_to(d * 0.05, d * 0.24)
    ctx.line_to(d * 0.05, d * 0.09)
    ctx.line_to(-d * 0.05, d * 0.09)
    ctx.line_to(-d * 0.05, d * 0.24)
    ctx.line_to(-d * 0.18, d * 0.24)
    ctx.line_to(-d * 0.18, -d * 0.02)
    ctx.line_to(-d * 0.27, -d * 0.02)
    ctx.close_path()
    icon_fill(ctx, d=d)


def icon_restart(ctx, d):
    r = d * 0.19
    ctx.new_sub_path()
    ctx.arc(0, 0, r, -math.pi * 0.35, math.pi * 1.45)
    for colour, lw in ((INK, d * 0.16), (WHITE, d * 0.09)):
        src(ctx, colour)
        ctx.set_line_width(lw)
        ctx.set_line_cap(cairo.LINE_CAP_BUTT)
        ctx.stroke_preserve()
    ctx.new_path()
    a = -math.pi * 0.35
    tx, ty = r * math.cos(a), r * math.sin(a)
    ctx.move_to(tx - d * 0.05, ty - d * 0.15)
    ctx.line_to(tx + d * 0.14, ty - d * 0.01)
    ctx.line_to(tx - d * 0.06, ty + d * 0.1)
    ctx.close_path()
    icon_fill(ctx, d=d)


def icon_check(ctx, d):
    pts = [(-d * 0.2, 0), (-d * 0.05, d * 0.15), (d * 0.22, -d * 0.16)]
    line(ctx, pts, d * 0.2, INK)
    line(ctx, pts, d * 0.11, WHITE)


def icon_cross(ctx, d):
    r = d * 0.16
    for a, b in (((-r, -r), (r, r)), ((-r, r), (r, -r))):
        line(ctx, [a, b], d * 0.2, INK)
    for a, b in (((-r, -r), (r, r)), ((-r, r), (r, -r))):
        line(ctx, [a, b], d * 0.11, WHITE)


def icon_mail(ctx, d):
    rrect(ctx, -d * 0.25, -d * 0.16, d * 0.5, d * 0.34, d * 0.04)
    icon_fill(ctx, d=d)
    line(ctx, [(-d * 0.22, -d * 0.12), (0, d * 0.04), (d * 0.22, -d * 0.12)], d * 0.05, INK)


def icon_gear(ctx, d):
    teeth = 8
    ro, ri = d * 0.27, d * 0.2
    for i in range(teeth * 4):
        a = i * 2 * math.pi / (teeth * 4)
        r = ro if (i % 4) in (1, 2) else ri
        x, y = r * math.cos(a), r * math.sin(a)
        ctx.line_to(x, y) if i else ctx.move_to(x, y)
    ctx.close_path()
    ctx.new_sub_path()
    ctx.arc_negative(0, 0, d * 0.09, 0, -2 * math.pi)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    icon_fill(ctx, d=d)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)


def icon_book(ctx, d):
    # an open book with a question mark
    for sx in (-1, 1):
        ctx.move_to(0, -d * 0.14)
        ctx.curve_to(sx * d * 0.08, -d * 0.2, sx * d * 0.18, -d * 0.2, sx * d * 0.27, -d * 0.16)
        ctx.line_to(sx * d * 0.27, d * 0.18)
        ctx.curve_to(sx * d * 0.18, d * 0.14, sx * d * 0.08, d * 0.14, 0, d * 0.2)
        ctx.close_path()
        icon_fill(ctx, d=d)
    toon_text(ctx, "?", d * 0.13, 0, d * 0.3, "#ff8a3d", ow=d * 0.04, bold=d * 0.03, shade=False)
    toon_text(ctx, "?", -d * 0.13, 0, d * 0.3, "#ff8a3d", ow=d * 0.04, bold=d * 0.03, shade=False)


def icon_letter(letter, colour=WHITE):
    def draw(ctx, d):
        toon_text(ctx, letter, 0, 0, d * 0.62, colour, ow=d * 0.07, bold=d * 0.05, shade=False)
    return draw


def icon_weibo(ctx, d):
    # a friendly eye in a speech bubble: a generic social link
    ellipse(ctx, -d * 0.02, d * 0.03, d * 0.25, d * 0.19)
    icon_fill(ctx, d=d)
    ctx.move_to(-d * 0.2, d * 0.12)
    ctx.line_to(-d * 0.27, d * 0.27)
    ctx.line_to(-d * 0.07, d * 0.19)
    ctx.close_path()
    icon_fill(ctx, d=d)
    ellipse(ctx, -d * 0.02, d * 0.03, d * 0.08, d * 0.08)
    src(ctx, "#e84a3c")
    ctx.fill()
    ellipse(ctx, -d * 0.02, d * 0.03, d * 0.035, d * 0.035)
    src(ctx, INK)
    ctx.fill()
    for i, r in enumerate((0.2, 0.28)):
        ctx.new_sub_path()
        ctx.arc(d * 0.02, -d * 0.02, d * r, -math.pi * 0.45, -math.pi * 0.05)
        src(ctx, "#ffd84a")
        ctx.set_line_width(d * 0.05)
        ctx.stroke()


def icon_arrow(direction):
    def draw(ctx, d):
        s = direction
        pts = [(-s * d * 0.22, 0), (s * d * 0.02, -d * 0.22), (s * d * 0.02, -d * 0.09),
               (s * d * 0.22, -d * 0.09), (s * d * 0.22, d * 0.09), (s * d * 0.02, d * 0.09),
               (s * d * 0.02, d * 0.22)]
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.close_path()
        icon_fill(ctx, d=d)
    return draw


def board(ctx, x, y, w, h, colour="#7b52d9", rim="#ffd84a", r=18):
    """The purple board used under every panel and popup: white text on it
    stays readable."""
    rrect(ctx, x, y + 3, w, h, r)
    src(ctx, INK, 0.35)
    ctx.fill()
    rrect(ctx, x, y, w, h, r)
    fill_stroke(ctx, vgrad(y, y + h, [(0, lighter(colour, 0.12)), (1, darker(colour, 0.12))]), lw=2.5)
    rrect(ctx, x + 5, y + 5, w - 10, h - 10, r - 5)
    src(ctx, rim, 0.9)
    ctx.set_line_width(2.0)
    ctx.set_dash([5, 4])
    ctx.stroke()
    ctx.set_dash([])
    gloss(ctx, x + w * 0.3, y + h * 0.16, w * 0.22, h * 0.08, 0.3)
