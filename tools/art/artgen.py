#!/usr/bin/env python3
"""Picture generator: writes the SVG of every picture family member (dungeon views, town places, monsters,
icons, cards, moon phases, symbols, windows, effect frames) from the templates in families/ and the
palettes in assets/Art/Palettes.

  artgen.py list  --assets DIR            print "resource-path density" for every generated picture
  artgen.py write --assets DIR --out DIR  write <out>/<resource-path>[@Nx].svg for each, touching only files
                                          whose text changed (so the build renders only what changed)

A picture that has a hand-drawn source (assets/Art/<resource-path>[@Nx].svg) is left to that source and
not generated. Python 3 standard library only."""

import argparse
import csv
import importlib
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from sizes import Sizes  # noqa: E402

FAMILIES = ["stage", "town", "ui", "moon", "symbols", "monsters", "icons", "cards", "people", "effects"]


def load_palettes(assets):
    folder = os.path.join(assets, "Art", "Palettes")
    out = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".json"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                out[name[:-5]] = json.load(f)
    return out


def hand_drawn(assets):
    """File names (resource path with its density mark) of the hand-drawn SVGs under assets/Art."""
    root = os.path.join(assets, "Art")
    found = set()
    for folder, _, files in os.walk(os.path.join(root, "Images")):
        for name in files:
            if name.endswith(".svg"):
                found.add(os.path.relpath(os.path.join(folder, name), root)[:-4].replace(os.sep, "/"))
    return found


def prune(folder, keep, extension):
    """Removes the files with `extension` under folder/Images whose name (without it) is not in keep."""
    removed = 0
    for sub, _, files in os.walk(os.path.join(folder, "Images")):
        for name in files:
            if not name.endswith(extension):
                continue
            rel = os.path.relpath(os.path.join(sub, name), folder)[:-len(extension)].replace(os.sep, "/")
            if rel not in keep:
                os.remove(os.path.join(sub, name))
                removed += 1
    return removed


def strip_density(path):
    """("Images/Monster/Mon_Rat_Cave", 3) for "Images/Monster/Mon_Rat_Cave@3x"."""
    base, sep, tail = path.rpartition("@")
    if sep and tail.endswith("x") and tail[:-1].isdigit():
        return base, int(tail[:-1])
    return path, 1


def file_name(path, density):
    return path + ("@%dx" % density if density != 1 else "")


class Context:
    """What a family reads: the palettes, the family sizes and the designer tables."""

    def __init__(self, assets):
        self.assets = assets
        self.palettes = load_palettes(assets)
        self.sizes = Sizes(assets)
        self._tables = {}

    def table(self, name):
        if name not in self._tables:
            with open(os.path.join(self.assets, "Data", name + ".csv"), encoding="utf-8-sig", newline="") as f:
                self._tables[name] = list(csv.DictReader(f))
        return self._tables[name]


def collect(assets):
    ctx = Context(assets)
    skip = {strip_density(name)[0] for name in hand_drawn(assets)}
    pictures = []
    seen = set()
    for family in FAMILIES:
        module = importlib.import_module("families." + family)
        for path, density, build in module.pictures(ctx):
            if path in seen:
                raise SystemExit("artgen: %s is made twice (family %s)" % (path, family))
            seen.add(path)
            if path in skip:
                continue
            pictures.append((path, density, build))
    return pictures


def write_if_changed(file, text):
    try:
        with open(file, encoding="utf-8") as f:
            if f.read() == text:
                return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(file), exist_ok=True)
    tmp = file + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, file)
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["list", "write"])
    parser.add_argument("--assets", required=True)
    parser.add_argument("--out")
    parser.add_argument("--only", action="append", default=[], help="write only these resource paths")
    parser.add_argument("--rendered", help="the folder of rendered PNGs: remove those no source makes any more")
    args = parser.parse_args()
    pictures = collect(args.assets)
    if args.command == "list":
        for path, density, _ in pictures:
            print(path, density)
        return 0
    if not args.out:
        parser.error("write needs --out")
    changed = 0
    for path, density, build in pictures:
        if args.only and path not in args.only:
            continue
        doc = build()
        if write_if_changed(os.path.join(args.out, file_name(path, density) + ".svg"), doc.svg()):
            changed += 1
    if not args.only:
        family = {file_name(path, density) for path, density, _ in pictures}
        prune(args.out, family, ".svg")
        if args.rendered:
            prune(args.rendered, family | hand_drawn(args.assets), ".png")
    print("artgen: %d of %d pictures changed" % (changed, len(pictures)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
