"""Sprite-sheet packer: simple shelf packing, written as a format-2 property
list.

Rectangles are placed in design units, then multiplied by the density, so
the 2x sheet is exactly twice the 1x sheet, frame by frame. Frames at least
twice as tall as wide are stored turned 90 degrees clockwise (they then lie
flat on a shelf); their "frame" size stays the unturned size, as the format
says.
"""
import plistlib

PAD = 2  # units of empty space around each frame, against texture bleeding


def next_pow2(n):
    p = 1
    while p < n:
        p *= 2
    return p


def layout(frames):
    """frames: list of (name, w, h) in units. Returns (W, H, places) with
    places[name] = (x, y, rotated), all in units."""
    items = []
    for name, w, h in frames:
        rot = h >= 2 * w
        pw, ph = (h, w) if rot else (w, h)
        items.append((name, pw, ph, rot))
    area = sum((pw + PAD) * (ph + PAD) for _, pw, ph, _ in items)
    widest = max(pw for _, pw, _, _ in items) + PAD
    width = max(next_pow2(int(area ** 0.5)), next_pow2(widest))
    # tallest first, then by name, so the result never depends on dict order
    items.sort(key=lambda it: (-it[2], -it[1], it[0]))
    places = {}
    x = y = 0
    shelf = 0
    for name, pw, ph, rot in items:
        if x + pw + PAD > width:
            x = 0
            y += shelf
            shelf = 0
        places[name] = (x + PAD // 2, y + PAD // 2, rot)
        x += pw + PAD
        shelf = max(shelf, ph + PAD)
    height = next_pow2(y + shelf)
    return width, height, places


def plist_bytes(texture_name, size, frames, places, scale):
    """frames: list of (name, w, h) in units; sizes in the plist are pixels."""
    entries = {}
    for name, w, h in frames:
        x, y, rot = places[name]
        pw, ph = w * scale, h * scale
        entries[name] = {
            "frame": "{{%d,%d},{%d,%d}}" % (x * scale, y * scale, pw, ph),
            "offset": "{0,0}",
            "rotated": rot,
            "sourceColorRect": "{{0,0},{%d,%d}}" % (pw, ph),
            "sourceSize": "{%d,%d}" % (pw, ph),
        }
    doc = {
        "frames": entries,
        "metadata": {
            "format": 2,
            "realTextureFileName": texture_name,
            "size": "{%d,%d}" % (size[0] * scale, size[1] * scale),
            "textureFileName": texture_name,
        },
    }
    return plistlib.dumps(doc, fmt=plistlib.FMT_XML, sort_keys=True)
