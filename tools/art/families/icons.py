"""Item, equipment and material icons, the coin and the stone: one silhouette per kind on a transparent
ground, tinted per tier. assets/Art/Icons.csv names each picture's shape and two colours; a table row whose
picture has no line there gets the plain shape of its folder, so every picture the tables name exists."""

import csv
import math
import os

from families.monsters import Box
from svgkit import Doc, mix, shade

FALLBACK = {"Images/Item/": ("pouch", "#a08a6a", "#e8dcc8"),
            "Images/Equip/": ("sword", "#a8b0bc", "#8a6040"),
            "Images/Material/": ("ore", "#8a8a90", "#c8c8d0")}


def _shine(b, x, y, r=5):
    b.d.ellipse(x * b.k, y * b.k, r * b.k, r * 0.6 * b.k, "#ffffff", opacity=0.7)


def empty(b, c):
    b.d.path("M%.1f,%.1f h%.1f v%.1f h%.1f Z" % (16 * b.k, 16 * b.k, 68 * b.k, 68 * b.k, -68 * b.k), "none",
             c["color"], 3 * b.k, opacity=0.5, extra='stroke-dasharray="%.1f %.1f"' % (8 * b.k, 6 * b.k))


def flask(b, c):
    b.blob([(40, 8), (60, 8), (58, 30), (80, 56), (74, 88), (26, 88), (20, 56), (42, 30)], "#d8eef4", tension=0.35,
           lit=0.1)
    b.blob([(24, 60), (76, 60), (72, 84), (28, 84)], c["color"], tension=0.5, lit=0.22)
    b.poly([(38, 4), (62, 4), (62, 12), (38, 12)], "#8a6040")
    _shine(b, 34, 52, 6)
    b.d.circle(60 * b.k, 70 * b.k, 4 * b.k, c["accent"], opacity=0.8)


def leaf(b, c):
    b.line([(50, 92), (52, 60), (46, 30)], b.d.outline, 6, smooth=True)
    b.line([(50, 92), (52, 60), (46, 30)], shade(c["color"], -0.15), 3, smooth=True)
    for (x, y, a, s) in ((46, 30, -0.3, 1.0), (52, 56, 0.9, 0.9), (50, 66, -1.2, 0.85), (47, 44, -1.7, 0.8)):
        dx, dy = math.cos(a - math.pi / 2) * 30 * s, math.sin(a - math.pi / 2) * 30 * s
        px, py = -dy * 0.35, dx * 0.35
        b.blob([(x, y), (x + dx * 0.5 + px, y + dy * 0.5 + py), (x + dx, y + dy), (x + dx * 0.5 - px, y + dy * 0.5 - py)],
               c["color"], tension=0.6)
    b.d.circle(60 * b.k, 24 * b.k, 7 * b.k, c["accent"], extra='stroke="%s" stroke-width="3"' % b.d.outline)


def pouch(b, c):
    b.blob([(30, 34), (70, 34), (86, 66), (74, 90), (26, 90), (14, 66)], c["color"], tension=0.5)
    b.blob([(34, 18), (44, 26), (56, 26), (66, 18), (62, 34), (38, 34)], shade(c["color"], 0.05), tension=0.3)
    b.line([(34, 34), (66, 34)], "#6a4a30", 3)
    b.d.circle(50 * b.k, 64 * b.k, 9 * b.k, c["accent"], opacity=0.6)


def bomb(b, c):
    b.blob([(50, 28), (76, 40), (82, 66), (64, 88), (36, 88), (18, 66), (24, 40)], c["color"], tension=0.6)
    b.poly([(44, 22), (56, 22), (56, 30), (44, 30)], "#3a3a40")
    b.line([(50, 22), (58, 12), (68, 10)], "#8a6040", 3, smooth=True)
    b.d.glow(68 * b.k, 10 * b.k, 10 * b.k, "#ffc040", 0.9)
    for (x, y) in ((64, 40), (72, 30), (30, 36)):
        b.d.circle(x * b.k, y * b.k, 7 * b.k, c["accent"], opacity=0.4)
    _shine(b, 36, 46, 7)


def flash(b, c):
    rays = []
    for i in range(16):
        a = 2 * math.pi * i / 16
        r = 44 if i % 2 == 0 else 24
        rays.append((50 + math.cos(a) * r, 52 + math.sin(a) * r))
    b.d.glow(50 * b.k, 52 * b.k, 48 * b.k, c["color"], 0.6)
    b.poly(rays, c["color"], lit=0.25)
    b.blob([(50, 36), (66, 52), (50, 68), (34, 52)], c["accent"], lit=0.3)


def fruit(b, c):
    b.blob([(50, 26), (76, 32), (84, 60), (66, 88), (34, 88), (16, 60), (24, 32)], c["color"], tension=0.6)
    b.line([(50, 28), (52, 12)], "#5a3a20", 4)
    b.blob([(52, 16), (70, 8), (76, 18), (60, 24)], c["accent"], tension=0.5)
    _shine(b, 34, 44, 7)


def heartfruit(b, c):
    b.blob([(50, 36), (64, 22), (84, 30), (84, 54), (50, 90), (16, 54), (16, 30), (36, 22)], c["color"], tension=0.45)
    b.blob([(50, 26), (62, 10), (70, 16), (56, 28)], c["accent"], tension=0.5)
    _shine(b, 30, 40, 7)


def seed(b, c):
    b.blob([(50, 14), (72, 40), (70, 76), (50, 90), (30, 76), (28, 40)], c["color"], tension=0.6)
    b.line([(50, 22), (50, 84)], shade(c["color"], -0.3), 2)
    b.d.glow(50 * b.k, 52 * b.k, 30 * b.k, c["accent"], 0.35)
    _shine(b, 40, 36, 5)


def box(b, c):
    b.poly([(14, 40), (86, 40), (82, 90), (18, 90)], c["color"])
    b.poly([(10, 26), (90, 26), (86, 42), (14, 42)], shade(c["color"], 0.08))
    b.poly([(44, 36), (56, 36), (56, 52), (44, 52)], c["accent"])
    for y in (58, 74):
        b.line([(18, y), (82, y)], shade(c["color"], -0.3), 2.5)


def stone(b, c):
    b.poly([(14, 48), (40, 30), (86, 36), (86, 62), (60, 80), (14, 72)], c["color"])
    b.poly([(14, 48), (40, 30), (86, 36), (62, 52)], shade(c["color"], 0.15), highlight=False)
    b.line([(30, 60), (54, 64)], c["accent"], 2)


def crystal(b, c):
    b.d.glow(50 * b.k, 54 * b.k, 40 * b.k, c["accent"], 0.35)
    for (x, h, w) in ((34, 46, 12), (66, 50, 12), (50, 78, 16)):
        b.poly([(x, 90 - h), (x + w, 90 - h * 0.7), (x + w * 0.8, 90), (x - w * 0.8, 90), (x - w, 90 - h * 0.7)],
               c["color"], lit=0.25)
        b.line([(x, 90 - h), (x, 90)], c["accent"], 1.5)


def feather(b, c):
    b.blob([(26, 88), (34, 60), (52, 28), (76, 10), (72, 36), (56, 64), (36, 84)], c["color"], tension=0.45)
    b.line([(24, 92), (40, 66), (58, 36), (74, 14)], c["accent"], 2.5, smooth=True)
    for t in range(4):
        y = 44 + t * 10
        b.line([(50 - t * 5, y), (62 - t * 5, y - 4)], shade(c["color"], -0.15), 1.5)


def doll(b, c):
    b.blob([(36, 44), (64, 44), (74, 84), (26, 84)], c["accent"], tension=0.35)
    b.blob([(34, 16), (66, 16), (68, 42), (32, 42)], c["color"], tension=0.6)
    for ax in (-1, 1):
        b.blob([(50 + ax * 14, 50), (50 + ax * 30, 56), (50 + ax * 28, 64), (50 + ax * 14, 60)], c["color"])
    b.d.circle(44 * b.k, 28 * b.k, 2.5 * b.k, "#2a1a1a")
    b.d.circle(56 * b.k, 28 * b.k, 2.5 * b.k, "#2a1a1a")
    b.line([(40, 60), (60, 70)], "#f0e0c0", 2)
    b.line([(60, 60), (40, 70)], "#f0e0c0", 2)


def eye(b, c):
    b.line([(50, 4), (50, 20)], "#c8a040", 3)
    b.blob([(10, 52), (30, 30), (70, 30), (90, 52), (70, 74), (30, 74)], c["color"], tension=0.5)
    b.blob([(22, 52), (36, 38), (64, 38), (78, 52), (64, 66), (36, 66)], "#f4f0e8", tension=0.5, highlight=False)
    b.eye(50, 52, 11, c["accent"], slit=True)


def cup(b, c):
    b.d.path("M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f" % (70 * b.k, 48 * b.k, 92 * b.k, 44 * b.k, 92 * b.k,
                                                            70 * b.k, 68 * b.k, 72 * b.k), "none", b.d.outline,
             9 * b.k)
    b.d.path("M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f" % (70 * b.k, 48 * b.k, 92 * b.k, 44 * b.k, 92 * b.k,
                                                            70 * b.k, 68 * b.k, 72 * b.k), "none", c["color"],
             4 * b.k)
    b.blob([(18, 40), (82, 40), (74, 82), (26, 82)], c["color"], tension=0.3)
    b.blob([(20, 42), (80, 42), (74, 50), (26, 50)], c["accent"], tension=0.4, highlight=False)
    b.blob([(10, 84), (90, 84), (84, 92), (16, 92)], shade(c["color"], -0.05), tension=0.3)
    for x in (40, 52, 62):
        b.line([(x, 34), (x + 4, 24), (x, 14)], "#ffffff", 2, smooth=True)


def talisman(b, c):
    b.poly([(30, 10), (70, 10), (72, 90), (28, 90)], c["color"])
    b.d.circle(50 * b.k, 40 * b.k, 12 * b.k, "none", extra='stroke="%s" stroke-width="%.1f"' % (c["accent"], 3 * b.k))
    for y in (60, 70, 80):
        b.line([(40, y), (60, y)], c["accent"], 2.5)


def scroll(b, c):
    b.poly([(22, 20), (78, 20), (78, 80), (22, 80)], c["color"])
    for x in (22, 78):
        b.blob([(x - 8, 14), (x + 8, 14), (x + 8, 86), (x - 8, 86)], shade(c["color"], -0.1), tension=0.3)
    for y in (36, 48, 60):
        b.line([(34, y), (66, y)], shade(c["color"], -0.35), 2)
    b.line([(46, 80), (46, 94)], c["accent"], 4)


def coin(b, c):
    for i, (x, y) in enumerate(((38, 62), (58, 50), (46, 36))):
        b.d.ellipse(x * b.k, (y + 4) * b.k, 24 * b.k, 24 * b.k, "#000000", opacity=0.25)
        b.blob([(x - 24, y), (x, y - 24), (x + 24, y), (x, y + 24)], c["color"], tension=0.75, lit=0.2)
        b.d.circle(x * b.k, y * b.k, 15 * b.k, "none",
                   extra='stroke="%s" stroke-width="%.1f"' % (shade(c["color"], -0.2), 2.5 * b.k))
        b.poly([(x - 4, y - 8), (x + 4, y - 8), (x + 4, y + 8), (x - 4, y + 8)], c["accent"], line=2, highlight=False)


def gem(b, c):
    b.d.glow(50 * b.k, 52 * b.k, 42 * b.k, c["color"], 0.35)
    b.poly([(30, 24), (70, 24), (88, 44), (50, 90), (12, 44)], c["color"], lit=0.22)
    b.line([(12, 44), (88, 44)], c["accent"], 2)
    b.line([(30, 24), (40, 44), (50, 90), (60, 44), (70, 24)], c["accent"], 1.5)


def ring(b, c):
    b.d.circle(50 * b.k, 58 * b.k, 28 * b.k, "none", extra='stroke="%s" stroke-width="%.1f"' % (b.d.outline, 16 * b.k))
    b.d.circle(50 * b.k, 58 * b.k, 28 * b.k, "none", extra='stroke="%s" stroke-width="%.1f"' % (c["color"], 9 * b.k))
    b.d.circle(42 * b.k, 36 * b.k, 5 * b.k, "#ffffff", opacity=0.6)
    b.poly([(50, 14), (62, 26), (50, 38), (38, 26)], c["accent"], lit=0.3)


def _handle(b, x0, y0, x1, y1, color, width=7):
    b.line([(x0, y0), (x1, y1)], b.d.outline, width + 4)
    b.line([(x0, y0), (x1, y1)], color, width)


def hammer(b, c):
    _handle(b, 30, 90, 62, 34, c["accent"])
    b.poly([(40, 20), (84, 44), (74, 62), (30, 38)], c["color"])


def axe(b, c):
    _handle(b, 28, 92, 64, 20, c["accent"])
    b.blob([(56, 22), (88, 20), (92, 50), (66, 48)], c["color"], tension=0.35)


def spear(b, c):
    _handle(b, 18, 92, 70, 26, c["accent"], 5)
    b.poly([(66, 30), (90, 6), (76, 34)], c["color"])


def dagger(b, c):
    _handle(b, 28, 84, 40, 70, c["accent"], 8)
    b.poly([(32, 64), (42, 74), (48, 68), (38, 58)], "#c8a040", line=3)
    b.poly([(40, 62), (78, 18), (84, 14), (80, 22), (46, 68)], c["color"])


def sword(b, c):
    _handle(b, 18, 88, 30, 74, c["accent"], 8)
    b.poly([(20, 62), (40, 82), (46, 76), (26, 56)], "#c8a040", line=3)
    b.poly([(32, 66), (80, 14), (88, 10), (84, 20), (38, 72)], c["color"])
    b.line([(36, 68), (82, 16)], "#ffffff", 1.5)


def greatsword(b, c):
    _handle(b, 14, 92, 28, 76, "#6a4a30", 9)
    b.poly([(14, 60), (40, 86), (46, 80), (20, 54)], c["accent"], line=3)
    b.poly([(26, 66), (78, 10), (92, 6), (88, 20), (36, 76)], c["color"])
    b.line([(32, 70), (86, 12)], "#ffffff", 2)


def knuckle(b, c):
    b.blob([(14, 40), (86, 40), (88, 66), (12, 66)], c["color"], tension=0.35)
    for x in (26, 42, 58, 74):
        b.d.circle(x * b.k, 44 * b.k, 9 * b.k, shade(c["color"], 0.1),
                   extra='stroke="%s" stroke-width="3"' % b.d.outline)
    b.blob([(24, 66), (76, 66), (70, 84), (30, 84)], c["accent"], tension=0.35)


def bow(b, c):
    b.line([(30, 10), (56, 50), (30, 90)], "#e8e0c8", 1.8)
    b.d.path("M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f" % (30 * b.k, 10 * b.k, 90 * b.k, 20 * b.k, 90 * b.k,
                                                            80 * b.k, 30 * b.k, 90 * b.k), "none", b.d.outline,
             12 * b.k)
    b.d.path("M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f" % (30 * b.k, 10 * b.k, 90 * b.k, 20 * b.k, 90 * b.k,
                                                            80 * b.k, 30 * b.k, 90 * b.k), "none", c["color"],
             6 * b.k)


def wand(b, c):
    _handle(b, 24, 88, 66, 32, c["color"], 6)
    b.d.glow(70 * b.k, 28 * b.k, 22 * b.k, c["accent"], 0.7)
    b.blob([(62, 20), (78, 20), (78, 36), (62, 36)], c["accent"], tension=0.7, lit=0.3)


def rod(b, c):
    _handle(b, 26, 92, 58, 30, c["color"], 7)
    b.d.glow(62 * b.k, 24 * b.k, 30 * b.k, c["accent"], 0.65)
    b.blob([(48, 24), (58, 8), (76, 12), (78, 30), (64, 38)], c["color"], tension=0.35)
    b.blob([(56, 16), (70, 16), (70, 30), (56, 30)], c["accent"], tension=0.7, lit=0.35)


def shield(b, c):
    b.blob([(14, 16), (50, 8), (86, 16), (84, 52), (50, 92), (16, 52)], c["color"], tension=0.35)
    b.blob([(40, 36), (60, 36), (60, 56), (40, 56)], c["accent"], tension=0.7)
    b.line([(50, 14), (50, 86)], shade(c["color"], -0.25), 2)


def buckler(b, c):
    b.blob([(50, 12), (88, 50), (50, 88), (12, 50)], c["color"], tension=0.75)
    b.d.circle(50 * b.k, 50 * b.k, 26 * b.k, "none",
               extra='stroke="%s" stroke-width="%.1f"' % (c["accent"], 3 * b.k))
    b.blob([(50, 40), (60, 50), (50, 60), (40, 50)], c["accent"], tension=0.7)


def helm(b, c):
    b.blob([(16, 74), (18, 36), (50, 14), (82, 36), (84, 74), (64, 80), (64, 58), (36, 58), (36, 80)], c["color"],
           tension=0.35)
    b.poly([(36, 50), (64, 50), (64, 56), (36, 56)], "#1a1420", highlight=False)
    b.blob([(46, 16), (50, 2), (58, 6), (54, 18)], c["accent"], tension=0.4)


def armor(b, c):
    b.poly([(24, 16), (40, 22), (60, 22), (76, 16), (90, 36), (78, 46), (74, 88), (26, 88), (22, 46), (10, 36)],
           c["color"])
    b.line([(50, 26), (50, 86)], shade(c["color"], -0.25), 2)
    b.poly([(26, 66), (74, 66), (74, 72), (26, 72)], c["accent"], highlight=False)


def gloves(b, c):
    for ox, flip in ((0, 1), (22, 1)):
        x = 18 + ox
        b.blob([(x, 90), (x, 46), (x + 6, 24), (x + 12, 40), (x + 16, 20), (x + 22, 40), (x + 28, 30), (x + 30, 56),
                (x + 34, 48), (x + 34, 70), (x + 30, 90)], c["color"], tension=0.3)
        b.poly([(x - 2, 80), (x + 32, 80), (x + 32, 92), (x - 2, 92)], c["accent"], highlight=False)


def shoes(b, c):
    for ox in (0, 28):
        x = 10 + ox
        b.blob([(x, 84), (x + 4, 30), (x + 24, 30), (x + 26, 64), (x + 46, 74), (x + 46, 88), (x, 88)], c["color"],
               tension=0.25)
        b.poly([(x, 84), (x + 46, 84), (x + 46, 90), (x, 90)], c["accent"], highlight=False)


def mantle(b, c):
    b.blob([(36, 14), (64, 14), (78, 40), (90, 88), (62, 80), (50, 90), (38, 80), (10, 88), (22, 40)], c["color"],
           tension=0.35)
    b.d.circle(50 * b.k, 20 * b.k, 7 * b.k, c["accent"], extra='stroke="%s" stroke-width="3"' % b.d.outline)


def amulet(b, c):
    b.line([(26, 10), (50, 44), (74, 10)], c["color"], 3, smooth=True)
    b.blob([(50, 40), (76, 60), (50, 92), (24, 60)], c["color"], tension=0.45)
    b.blob([(50, 52), (62, 62), (50, 78), (38, 62)], c["accent"], tension=0.5, lit=0.3)


def pendant(b, c):
    b.line([(24, 8), (50, 40), (76, 8)], c["color"], 2.5, smooth=True)
    b.d.glow(50 * b.k, 64 * b.k, 26 * b.k, c["accent"], 0.5)
    b.blob([(50, 40), (72, 62), (50, 90), (28, 62)], c["accent"], tension=0.7, lit=0.3)


def moss(b, c):
    b.d.glow(50 * b.k, 60 * b.k, 40 * b.k, c["accent"], 0.35)
    b.blob([(12, 80), (20, 56), (36, 50), (46, 36), (64, 42), (80, 56), (88, 80)], c["color"], tension=0.5)
    for (x, y) in ((30, 62), (52, 50), (70, 64), (44, 72)):
        b.d.circle(x * b.k, y * b.k, 4 * b.k, c["accent"], opacity=0.9)


def fur(b, c):
    b.blob([(12, 40), (30, 24), (60, 22), (88, 36), (84, 70), (60, 84), (28, 80), (14, 66)], c["color"], tension=0.4)
    for i in range(6):
        x = 24 + i * 10
        b.line([(x, 40), (x + 6, 60)], shade(c["color"], -0.2), 2)


def bone(b, c):
    b.line([(24, 76), (76, 24)], b.d.outline, 22)
    b.line([(24, 76), (76, 24)], c["color"], 14)
    for (x, y) in ((18, 72), (28, 84), (72, 16), (84, 28)):
        b.d.circle(x * b.k, y * b.k, 11 * b.k, c["color"], extra='stroke="%s" stroke-width="4"' % b.d.outline)


def ore(b, c):
    b.poly([(12, 60), (28, 30), (60, 20), (86, 40), (84, 76), (52, 88), (20, 82)], "#5a5450")
    for (x, y) in ((36, 44), (60, 56), (46, 70), (68, 34)):
        b.poly([(x - 8, y), (x, y - 8), (x + 8, y), (x, y + 8)], c["color"], line=2, highlight=False)
        _shine(b, x - 2, y - 3, 2.5)


def shard(b, c):
    b.d.glow(50 * b.k, 50 * b.k, 44 * b.k, c["color"], 0.5)
    b.poly([(50, 8), (70, 40), (60, 92), (36, 70), (32, 30)], c["color"], lit=0.25)
    b.poly([(50, 20), (60, 42), (54, 76), (44, 60)], c["accent"], highlight=False)


def ingot(b, c):
    b.poly([(10, 70), (30, 40), (90, 40), (80, 70)], shade(c["color"], -0.05))
    b.poly([(10, 70), (80, 70), (80, 86), (10, 86)], shade(c["color"], -0.15), highlight=False)
    b.poly([(30, 40), (90, 40), (80, 70), (10, 70)], c["color"], highlight=False)
    b.line([(36, 48), (76, 48)], c["accent"], 2.5)


SHAPES = {name: fn for name, fn in globals().items() if callable(fn) and not name.startswith("_") and
          name not in ("Box", "Doc", "mix", "shade", "csv", "os", "math", "draw", "pictures", "rows")}


def rows(ctx):
    with open(os.path.join(ctx.assets, "Art", "Icons.csv"), encoding="utf-8", newline="") as f:
        return {row["Picture"]: row for row in csv.DictReader(f)}


def draw(ctx, path, shape, color, accent):
    w, h, d = ctx.sizes.of(path)
    doc = Doc(w * d, h * d, 1, outline="#1a1420")
    b = Box(doc, w * d)
    b.d.open('transform="translate(%.1f,%.1f) scale(0.92)"' % (w * d * 0.04, w * d * 0.04))
    SHAPES[shape](b, {"color": color, "accent": accent})
    b.d.close()
    return doc


# An equipment row without its own line takes the line of its kind (EquipType), its metal tinted by tier.
KIND_LINES = {1: "Eq_Hammer", 2: "Eq_Axe", 3: "Eq_Spear", 4: "Eq_Dagger", 5: "Eq_Sword", 6: "Eq_Knuckle",
              7: "Eq_Bow", 8: "Eq_Wand", 9: "Eq_Shield", 10: "Eq_Helm", 11: "Eq_Armor", 12: "Eq_Gloves",
              13: "Eq_Shoes", 14: "Eq_Mantle", 15: "Eq_RodThunder1", 16: "Eq_RodIce1", 17: "Eq_RodFire1",
              18: "Eq_RodThunder2", 19: "Eq_RodIce2", 20: "Eq_RodFire2", 21: "Eq_RodThunder3",
              22: "Eq_RodIce3", 23: "Eq_RodFire3"}
METAL_KINDS = {1, 2, 3, 4, 5, 6, 9, 10, 11}
TIER_METAL = {0: "#8a7a66", 1: "#b07a4a", 2: "#9aa0a8", 3: "#b8bec8", 4: "#dfe4ea", 5: "#a8d8f0"}


def equip_line(table, row):
    kind = int(row["EquipType"] or 0)
    rare = int(row["Rare"] or 0)
    if kind == 0:
        name = row.get("NameEn", "")
        generic = "Eq_Amulet" if any(w in name for w in ("Amulet", "Charm", "Pendant", "Necklace", "Token")) else "Eq_Ring"
    else:
        generic = KIND_LINES.get(kind, "Eq_Sword")
    line = table.get("Images/Equip/" + generic)
    shape, color, accent = (line["Shape"], line["Color"], line["Accent"]) if line else FALLBACK["Images/Equip/"]
    if kind in METAL_KINDS:
        color = "#e8c050" if rare >= 10 else TIER_METAL.get(rare, color)
    return shape, color, accent


def pictures(ctx):
    table = rows(ctx)
    wanted = dict((path, (r["Shape"], r["Color"], r["Accent"])) for path, r in table.items())
    for path, (shape, _, _) in wanted.items():
        if shape not in SHAPES:
            raise SystemExit("artgen: Icons.csv: %s has an unknown shape %s" % (path, shape))
    for tbl, col, folder in (("ItemData", "ItemImage", "Images/Item/"), ("EquipData", "Image", "Images/Equip/"),
                             ("MaterialData", "ImagePath", "Images/Material/")):
        for row in ctx.table(tbl):
            name = row[col]
            if name and folder + name not in wanted:
                wanted[folder + name] = equip_line(table, row) if tbl == "EquipData" else FALLBACK[folder]
    out = []
    for path, (shape, color, accent) in sorted(wanted.items()):
        out.append((path, ctx.sizes.of(path)[2], lambda p=path, s=shape, c=color, a=accent: draw(ctx, p, s, c, a)))
    return out
