"""Attribute symbols: a round badge in the attribute's colour with one clear sign on it. The file names keep
the letter case the game asks for ("Lightsymbol", "DarkSymbol")."""

import math

from svgkit import Doc, poly_path, shade, smooth_path

# name -> (palette colour, sign)
SYMBOLS = [
    ("NoneSymbol", "none", "ring"),
    ("Lightsymbol", "lightEl", "sun"),
    ("DarkSymbol", "darkEl", "moon"),
    ("Flamesymbol", "flame", "flame"),
    ("IceSymbol", "ice", "crystal"),
    ("DragonSymbol", "dragon", "claw"),
]


def _sign(doc, kind, cx, cy, r, color):
    line = doc.outline
    if kind == "ring":
        doc.circle(cx, cy, r * 0.42, "none", extra='stroke="%s" stroke-width="%.1f"' % (color, r * 0.16))
    elif kind == "sun":
        rays = []
        for i in range(16):
            a = math.pi * 2 * i / 16 - math.pi / 2
            rr = r * (0.62 if i % 2 == 0 else 0.36)
            rays.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
        doc.path(poly_path(rays), color, line, r * 0.06)
        doc.circle(cx, cy, r * 0.22, shade(color, 0.15))
    elif kind == "moon":
        # A crescent: the outer half circle to the left, then a flatter arc back (light side to the left).
        x0 = cx + r * 0.18
        doc.path("M%.1f,%.1f A%.1f,%.1f 0 0 0 %.1f,%.1f A%.1f,%.1f 0 0 1 %.1f,%.1f Z" %
                 (x0, cy - r * 0.58, r * 0.58, r * 0.58, x0, cy + r * 0.58, r * 0.8, r * 0.8, x0, cy - r * 0.58),
                 color, line, r * 0.06)
    elif kind == "flame":
        doc.path(smooth_path([(cx, cy - r * 0.66), (cx + r * 0.2, cy - r * 0.25), (cx + r * 0.44, cy + r * 0.1),
                              (cx + r * 0.3, cy + r * 0.5), (cx, cy + r * 0.6), (cx - r * 0.3, cy + r * 0.5),
                              (cx - r * 0.44, cy + r * 0.1), (cx - r * 0.12, cy - r * 0.12)]), color, line, r * 0.06)
        doc.path(smooth_path([(cx, cy - r * 0.05), (cx + r * 0.18, cy + r * 0.3), (cx, cy + r * 0.45),
                              (cx - r * 0.18, cy + r * 0.3)]), "#fff2c0")
    elif kind == "crystal":
        for i in range(3):
            a = math.pi * i / 3
            dx, dy = math.cos(a) * r * 0.62, math.sin(a) * r * 0.62
            doc.path("M%.1f,%.1f L%.1f,%.1f" % (cx - dx, cy - dy, cx + dx, cy + dy), "none", line, r * 0.24)
            doc.path("M%.1f,%.1f L%.1f,%.1f" % (cx - dx, cy - dy, cx + dx, cy + dy), "none", color, r * 0.13)
        doc.circle(cx, cy, r * 0.12, "#ffffff")
    elif kind == "claw":
        for k in (-1, 0, 1):
            x = cx + k * r * 0.3
            doc.path(smooth_path([(x - r * 0.12, cy + r * 0.5), (x - r * 0.06, cy - r * 0.1),
                                  (x + r * 0.14, cy - r * 0.62), (x + r * 0.1, cy - r * 0.05),
                                  (x + r * 0.12, cy + r * 0.5)]), color, line, r * 0.05)


def draw(ctx, pal, path, key, kind):
    w, h, d = ctx.sizes.of(path)
    s = w * d
    doc = Doc(s, s, d, outline=pal["dark"])
    cx = cy = s / 2
    r = s * 0.44
    base = pal[key]
    doc.circle(cx, cy + s * 0.02, r, "#000000", opacity=0.35)
    doc.circle(cx, cy, r, doc.radial([(0, shade(base, 0.2)), (0.6, base), (1, shade(base, -0.22))], 0.36, 0.32, 0.75))
    doc.circle(cx, cy, r * 0.8, doc.radial([(0, "#2a2630"), (1, "#15121a")], 0.4, 0.35, 0.7))
    sign_color = shade(base, 0.18) if key != "none" else "#c8c4bc"
    _sign(doc, kind, cx, cy, r, sign_color)
    doc.ellipse(cx - r * 0.3, cy - r * 0.55, r * 0.4, r * 0.16, "#ffffff", opacity=0.35)
    doc.circle(cx, cy, r, "none", extra='stroke="%s" stroke-width="%.1f"' % (pal["dark"], doc.outline_width()))
    return doc


def pictures(ctx):
    pal = ctx.palettes["Elements"]
    out = []
    for name, key, kind in SYMBOLS:
        path = "Images/System/" + name
        out.append((path, ctx.sizes.of(path)[2], lambda p=path, k=key, kk=kind: draw(ctx, pal, p, k, kk)))
    return out
