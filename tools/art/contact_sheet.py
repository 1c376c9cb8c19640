#!/usr/bin/env python3
"""Contact sheet: one PNG grid of every picture under the asset roots, each with its resource path under it.

  contact_sheet.py --out sheet.png ROOT [ROOT...] [--prefix Images/Stage] [--columns 6] [--cell 200]

Roots are searched in order like the game's resolver: a picture in the first root hides the same path in
the ones behind it (its label then says "hand-made"). The grid is composed as one SVG with the pictures
embedded and rendered with rsvg-convert."""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from artgen import strip_density  # noqa: E402


def png_size(file):
    with open(file, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def collect(roots, prefix):
    found = {}
    for index, root in enumerate(roots):
        for folder, _, files in os.walk(os.path.join(root, "Images")):
            for name in sorted(files):
                if not name.endswith(".png"):
                    continue
                rel = os.path.relpath(os.path.join(folder, name), root)[:-4].replace(os.sep, "/")
                path, density = strip_density(rel)
                if prefix and not path.startswith(prefix):
                    continue
                if path not in found:
                    found[path] = (os.path.join(folder, name), density, index)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("roots", nargs="+")
    parser.add_argument("--out", required=True)
    parser.add_argument("--prefix", default="")
    parser.add_argument("--columns", type=int, default=6)
    parser.add_argument("--cell", type=int, default=200)
    args = parser.parse_args()

    pictures = collect(args.roots, args.prefix)
    if not pictures:
        print("contact_sheet: no pictures found", file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory() as work:
        draw(args, pictures, work)
    print("contact_sheet: %d pictures -> %s" % (len(pictures), args.out))
    return 0


def draw(args, pictures, work):
    cell = args.cell
    label = 34
    pad = 10
    cols = args.columns
    rows = (len(pictures) + cols - 1) // cols
    width = cols * (cell + pad) + pad
    height = rows * (cell + label + pad) + pad
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             'width="%d" height="%d">' % (width, height),
             '<defs><pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
             '<rect width="16" height="16" fill="#3a3a44"/><rect width="8" height="8" fill="#4a4a56"/>'
             '<rect x="8" y="8" width="8" height="8" fill="#4a4a56"/></pattern></defs>',
             '<rect width="100%" height="100%" fill="#22222a"/>']
    for i, (path, (file, density, root)) in enumerate(sorted(pictures.items())):
        x = pad + (i % cols) * (cell + pad)
        y = pad + (i // cols) * (cell + label + pad)
        size = png_size(file)
        parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="url(#chk)"/>' % (x, y, cell, cell))
        if size is None:
            parts.append('<text x="%d" y="%d" fill="#ff5050" font-size="14" font-family="DejaVu Sans">'
                         'not a PNG</text>' % (x + 8, y + 24))
        else:
            w, h = size
            k = min(cell / w, cell / h)
            dw, dh = w * k, h * k
            # librsvg reads pictures only from beside the sheet, so each is copied next to it.
            local = "p%05d.png" % i
            shutil.copyfile(file, os.path.join(work, local))
            parts.append('<image x="%.1f" y="%.1f" width="%.1f" height="%.1f" xlink:href="%s"/>'
                         % (x + (cell - dw) / 2, y + (cell - dh) / 2, dw, dh, local))
        name = path[len("Images/"):] if path.startswith("Images/") else path
        logical = "" if size is None else "%dx%d" % (size[0] // density, size[1] // density)
        note = logical + (" @%dx" % density if density != 1 else "") + (" hand-made" if root == 0 and
                                                                          len(args.roots) > 1 else "")
        parts.append('<text x="%d" y="%d" fill="#e8e4da" font-size="13" font-family="DejaVu Sans">%s</text>' %
                     (x, y + cell + 15, escape(shorten(name, cell))))
        parts.append('<text x="%d" y="%d" fill="#9a96a0" font-size="11" font-family="DejaVu Sans">%s</text>' %
                     (x, y + cell + 29, escape(note)))
    parts.append("</svg>")
    svg = os.path.join(work, "sheet.svg")
    with open(svg, "w", encoding="utf-8") as f:
        f.write("\n".join(parts))
    subprocess.run(["rsvg-convert", svg, "-o", os.path.abspath(args.out)], check=True)


def shorten(text, cell):
    limit = max(8, cell // 7)
    return text if len(text) <= limit else "..." + text[-(limit - 3):]


def escape(s):
    return s.replace("&", "&amp;").replace("<", "&lt;")


if __name__ == "__main__":
    sys.exit(main())
