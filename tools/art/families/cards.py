"""Cards: a frame colour per kind (physical warm red-orange, magical cool blue, skill green), the level as
large pips across the top (readable while a card is dragged), one icon in the middle that grows with the
level. "Dummy" is an empty slot; "01", "02", "03" are the special physical, magical and skill faces (a gold
frame with a glow). CardBack, CardGuard and CardRect are the back shown while the row shuffles, the stone
guard over a card, and the highlight around a card that can be merged."""

import math

from families.monsters import Box
from families.ui import rounded
from svgkit import Doc, mix, shade, smooth_path, poly_path

KINDS = {
    "Physical": ("#c8522e", "#ffb070"),
    "Magic": ("#3a6ec8", "#a8d8ff"),
    "Skill": ("#3f9a4e", "#c8f0a0"),
}
GOLD = "#e0b04a"


def _frame(doc, w, h, frame, light, special=False):
    r = 14
    doc.path(rounded(3, 5, w - 6, h - 6, r), "#000000", opacity=0.45)
    doc.path(rounded(2, 2, w - 4, h - 6, r), doc.linear([(0, shade(frame, 0.18)), (0.5, frame), (1, shade(frame, -0.2))],
                                                        0, 0, 1, 1))
    doc.path(rounded(2, 2, w - 4, h - 6, r), "none", doc.outline, 4)
    inner = rounded(11, 30, w - 22, h - 48, 8)
    doc.path(inner, doc.radial([(0, shade(light, -0.1)), (0.6, shade(frame, -0.25)), (1, shade(frame, -0.42))],
                               0.4, 0.38, 0.75))
    doc.path(inner, "none", shade(frame, 0.35) if not special else "#fff0b0", 2)
    if special:
        doc.glow(w / 2, h * 0.55, w * 0.55, "#fff0b0", 0.35)
    # A lit band along the top edge of the frame.
    doc.path(rounded(6, 6, w - 12, 14, 7), doc.linear([(0, "#ffffff", 0.35), (1, "#ffffff", 0)]))


def _pips(doc, w, level, frame):
    size = 11
    gap = 3
    total = level * (size * 2) + (level - 1) * gap
    x = (w - total) / 2 + size
    for i in range(level):
        cx = x + i * (size * 2 + gap)
        cy = 17
        doc.path(poly_path([(cx, cy - size), (cx + size * 0.9, cy), (cx, cy + size), (cx - size * 0.9, cy)]),
                 doc.radial([(0, "#fffbe0"), (0.6, GOLD), (1, shade(GOLD, -0.25))], 0.35, 0.3, 0.8), doc.outline, 2.5)


def _icon(b, kind, level, light):
    """The middle icon: blades for physical cards, an orb of fire for magic, a blade through an orb for skills."""
    d = b.d
    cy = 56
    if kind in ("Magic", "Skill"):
        r = 13 + level * 2.2
        d.glow(50 * b.k, cy * b.k, (r + 16) * b.k, light, 0.6)
        b.blob([(50, cy - r), (50 + r, cy), (50, cy + r), (50 - r, cy)], shade(light, -0.05), tension=0.75, lit=0.25)
        for i in range(level):
            a = 2 * math.pi * i / max(1, level) - math.pi / 2
            d.circle((50 + math.cos(a) * (r + 9)) * b.k, (cy + math.sin(a) * (r + 9)) * b.k, 2.6 * b.k, "#ffffff",
                     opacity=0.9)
    if kind in ("Physical", "Skill"):
        blades = 1 if level < 3 else 2
        length = 26 + level * 3.5
        for j in range(blades):
            ang = -math.pi / 4 if j == 0 else -3 * math.pi / 4
            ux, uy = math.cos(ang), math.sin(ang)
            tipx, tipy = 50 + ux * length, cy + uy * length
            basex, basey = 50 - ux * length * 0.55, cy - uy * length * 0.55
            px, py = -uy, ux
            wdt = 4 + level * 0.5
            b.poly([(basex + px * wdt, basey + py * wdt), (tipx + px * 1.5, tipy + py * 1.5), (tipx + ux * 6, tipy + uy * 6),
                    (tipx - px * 1.5, tipy - py * 1.5), (basex - px * wdt, basey - py * wdt)], "#d8dee8", line=3)
            gx, gy = basex, basey
            b.line([(gx + px * 10, gy + py * 10), (gx - px * 10, gy - py * 10)], b.d.outline, 7)
            b.line([(gx + px * 10, gy + py * 10), (gx - px * 10, gy - py * 10)], GOLD, 4)
            b.line([(gx, gy), (gx - ux * 12, gy - uy * 12)], b.d.outline, 7)
            b.line([(gx, gy), (gx - ux * 12, gy - uy * 12)], "#6a4a30", 4)
    if level >= 5:
        d.glow(50 * b.k, cy * b.k, 44 * b.k, "#fff6c0", 0.35)


def card(ctx, path, kind, level, special=False):
    w, h, _ = ctx.sizes.of(path)
    doc = Doc(w, h, 1, outline="#1a1420")
    frame, light = KINDS[kind]
    _frame(doc, w, h, GOLD if special else frame, light, special)
    _pips(doc, w, level, frame)
    b = Box(doc, w)
    doc.open('transform="translate(0,%.1f)"' % ((h - w) * 0.5))
    _icon(b, kind, level, light)
    doc.close()
    return doc


def dummy(ctx, path):
    w, h, _ = ctx.sizes.of(path)
    doc = Doc(w, h, 1)
    doc.path(rounded(4, 4, w - 8, h - 10, 14), "#0e1018", opacity=0.45)
    doc.path(rounded(4, 4, w - 8, h - 10, 14), "none", "#e6d5ac", 2.5, opacity=0.45,
             extra='stroke-dasharray="10 8"')
    return doc


def back(ctx, path):
    w, h, _ = ctx.sizes.of(path)
    doc = Doc(w, h, 1, outline="#1a1420")
    _frame(doc, w, h, "#5a3a6a", "#c8a8e0")
    cx, cy = w / 2, h * 0.52
    for i in range(8):
        a = math.pi * i / 4
        doc.path(poly_path([(cx, cy), (cx + math.cos(a) * 40, cy + math.sin(a) * 40),
                            (cx + math.cos(a + 0.3) * 22, cy + math.sin(a + 0.3) * 22)]), GOLD, opacity=0.8)
    doc.circle(cx, cy, 12, GOLD, extra='stroke="#1a1420" stroke-width="3"')
    return doc


def guard(ctx, path):
    """A slab of stone laid over a card while the stones guard the row."""
    w, h, _ = ctx.sizes.of(path)
    doc = Doc(w, h, 1, outline="#1a1420")
    slab = rounded(4, 4, w - 8, h - 10, 12)
    doc.painted(slab, "#7a7680", highlight=True)
    for crack in ([(30, 40), (48, 70), (40, 96)], [(100, 120), (84, 150), (96, 176)]):
        doc.path(poly_path(crack, closed=False), "none", "#3a3640", 3)
    doc.circle(w / 2, h * 0.5, 20, doc.radial([(0, "#c8f4ff"), (1, "#5ad0e0")]),
               extra='stroke="#1a1420" stroke-width="4"')
    return doc


def highlight(ctx, path):
    w, h, _ = ctx.sizes.of(path)
    doc = Doc(w, h, 1)
    doc.path(rounded(3, 3, w - 6, h - 8, 15), "none", "#fff0a0", 6, extra='filter="%s"' % doc.blur(3))
    doc.path(rounded(3, 3, w - 6, h - 8, 15), "none", "#fffbe0", 3)
    return doc


def pictures(ctx):
    out = []
    names = {}
    for kind in KINDS:
        for level in range(1, 6):
            names["Card_%s%d" % (kind, level)] = (kind, level)
    for row in ctx.table("CardData"):
        name = row["CardImage"]
        if name and name not in names:
            raise SystemExit("artgen: CardData names %s, which no card template makes" % name)
    for name, (kind, level) in names.items():
        path = "Images/Card/" + name
        out.append((path, 1, lambda p=path, k=kind, lv=level: card(ctx, p, k, lv)))
    for name, kind in (("01", "Physical"), ("02", "Magic"), ("03", "Skill")):
        path = "Images/Card/" + name
        out.append((path, 1, lambda p=path, k=kind: card(ctx, p, k, 5, special=True)))
    out.append(("Images/Card/Dummy", 1, lambda: dummy(ctx, "Images/Card/Dummy")))
    out.append(("Images/Card/CardBack", 1, lambda: back(ctx, "Images/Card/CardBack")))
    out.append(("Images/Card/CardGuard", 1, lambda: guard(ctx, "Images/Card/CardGuard")))
    out.append(("Images/Card/CardRect", 1, lambda: highlight(ctx, "Images/Card/CardRect")))
    return out
