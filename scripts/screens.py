#!/usr/bin/env python3
"""Screenshots of the game's screens, and what changed between two sets of them.

  scripts/screens.py shoot WOBBLET RESOURCES OUTDIR [--renderer gles|sdl]
                                   the screens with text, in three languages and sizes
  scripts/screens.py compare BEFORE AFTER [--tolerance N]

compare prints, for each screenshot, how many pixels differ by more than the tolerance (per channel) and
the bounding boxes of the separate regions of difference, so a label that moved by a pixel can be told from
one that changed size or lost a glyph. It exits 1 when any screenshot is missing or of another size.
"""
import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from check_resources import png_rows  # noqa: E402  (the PNG reader the resource check uses)

# Screen name: (frames, input script). Design points: the tutorial button, its next button, the classic
# button, the pause button and the pause panel's restart button.
SCREENS = {
    "menu": (30, ""),
    "quit": (60, "30 back\n"),
    "tutorial1": (60, "20 tap 100 101\n"),
    "tutorial5": (160, "20 tap 100 101\n60 tap 270 104\n80 tap 270 104\n100 tap 270 104\n120 tap 270 104\n"),
    "ready": (50, "20 tap 55 312\n"),
    "pause": (240, "20 tap 55 312\n150 tap 30 85\n200 tap 132 236\n"),
    "gameover": (300, "20 tap 55 312\n"),
    "summary": (600, "20 tap 55 312\n"),
}
LANGUAGES = ["en", "zh_CN", "zh_TW"]
SIZES = ["640x1024", "400x900", "320x480"]


def shoot(program, resources, outdir, renderer):
    os.makedirs(outdir, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        for name, (frames, script) in SCREENS.items():
            script_path = os.path.join(scratch, name + ".txt")
            with open(script_path, "w") as f:
                f.write(script)
            for language in LANGUAGES:
                for size in SIZES:
                    stem = os.path.join(outdir, f"{name}_{language}_{size}")
                    data = tempfile.mkdtemp(dir=scratch)
                    subprocess.run([program, "--headless", "--size", size, "--frames", str(frames), "--input",
                                    script_path, "--seed", "7", "--lang", language, "--resources", resources,
                                    "--data-dir", data, "--screenshot", stem + ".png", "--dump-tree",
                                    stem + ".json"] + (["--renderer", renderer] if renderer else []),
                                   check=True, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)


def read_png(path):
    """Returns (width, height, rows of RGBA bytes)."""
    rows = png_rows(path)
    return (len(rows[0]) // 4 if rows else 0), len(rows), rows


def regions(mask, gap=3):
    """Bounding boxes (x0, y0, x1, y1) of the groups of marked pixels, pixels up to `gap` apart joined."""
    seen, boxes = set(), []
    for start in sorted(mask):
        if start in seen:
            continue
        stack, box = [start], [start[0], start[1], start[0], start[1]]
        seen.add(start)
        while stack:
            x, y = stack.pop()
            box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
            for dx in range(-gap, gap + 1):
                for dy in range(-gap, gap + 1):
                    n = (x + dx, y + dy)
                    if n in mask and n not in seen:
                        seen.add(n)
                        stack.append(n)
        boxes.append(tuple(box))
    return sorted(boxes, key=lambda b: (b[1], b[0]))


def compare(before_dir, after_dir, tolerance):
    failed = False
    names = sorted(n for n in os.listdir(before_dir) if n.endswith(".png"))
    for name in names:
        after = os.path.join(after_dir, name)
        if not os.path.exists(after):
            print(f"{name}: missing after")
            failed = True
            continue
        w1, h1, a = read_png(os.path.join(before_dir, name))
        w2, h2, b = read_png(after)
        if (w1, h1) != (w2, h2):
            print(f"{name}: {w1}x{h1} before, {w2}x{h2} after")
            failed = True
            continue
        mask = set()
        for y in range(h1):
            if a[y] == b[y]:
                continue
            for x in range(w1):
                p, q = a[y][x * 4:x * 4 + 4], b[y][x * 4:x * 4 + 4]
                if max(abs(p[i] - q[i]) for i in range(4)) > tolerance:
                    mask.add((x, y))
        boxes = regions(mask) if mask else []
        listed = " ".join(f"[{x0},{y0} {x1 - x0 + 1}x{y1 - y0 + 1}]" for x0, y0, x1, y1 in boxes)
        print(f"{name}: {len(mask)} pixels differ" + (f" in {len(boxes)} regions: {listed}" if boxes else ""))
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    shooting = commands.add_parser("shoot")
    shooting.add_argument("program")
    shooting.add_argument("resources")
    shooting.add_argument("outdir")
    shooting.add_argument("--renderer", help="passed on to the program (builds that have the option)")
    comparing = commands.add_parser("compare")
    comparing.add_argument("before")
    comparing.add_argument("after")
    comparing.add_argument("--tolerance", type=int, default=8)
    args = parser.parse_args()
    if args.command == "shoot":
        shoot(args.program, args.resources, args.outdir, args.renderer)
        return 0
    return compare(args.before, args.after, args.tolerance)


if __name__ == "__main__":
    sys.exit(main())
