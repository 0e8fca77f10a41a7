#!/usr/bin/python3
"""Cut the game font down to printable ASCII plus every character the three
language files use, so the shipped font stays small.

usage: subset_font.py SOURCE_FONT RESOURCES_DIR
SOURCE_FONT may be a .ttc (the first face is used).
"""
import json
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

LANG_FILES = ("lang_en.json", "lang_zh.json", "lang_zh-Hant.json")
FONT_NAME = "FrLt DFGirl.ttf"


def wanted_characters(resources):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    for name in LANG_FILES:
        with open(os.path.join(resources, "config", name), encoding="utf-8") as f:
            for text in json.load(f).values():
                chars.update(text)
    return chars


def main():
    source, resources = sys.argv[1], sys.argv[2]
    chars = wanted_characters(resources)
    # recalcTimestamp=False keeps head.modified from the source, so the
    # output has the same bytes on every run.
    font = TTFont(source, fontNumber=0, recalcTimestamp=False, lazy=False)
    options = subset.Options()
    options.hinting = False
    options.desubroutinize = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.layout_features = []
    sub = subset.Subsetter(options)
    sub.populate(unicodes=sorted(ord(c) for c in chars))
    sub.subset(font)
    missing = [c for c in chars if ord(c) not in font.getBestCmap()]
    if missing:
        sys.exit("font lacks: " + "".join(sorted(missing)))
    out = os.path.join(resources, FONT_NAME)
    font.save(out)
    print("%s: %d characters" % (out, len(chars)))


if __name__ == "__main__":
    main()
