"""Monsters: one big readable silhouette each, eyes as the focal point, a family's members sharing shapes.

Each monster picture is drawn in a 100 x 100 box (feet on a soft ground shadow near the bottom) and scaled to
its size class (the sample monster of its MonsterSize in Sizes.csv). assets/Art/Monsters.csv gives each
picture its family, its body, accent and eye colours and one feature; a table monster without a row there
gets the generic shade of its size. Bosses are drawn by hand (assets/Art/Images/Monster/*.svg) and replace
the generated picture."""

import csv
import hashlib
import math
import os

from svgkit import Doc, mix, shade, smooth_path, poly_path

SAMPLE = {1: "SampleMon_S", 2: "SampleMon_M", 3: "SampleMon_L"}


class Box:
    """Drawing in a 100-unit box mapped onto the picture's pixels."""

    def __init__(self, doc, px):
        self.d = doc
        self.k = px / 100.0

    def P(self, pts):
        return [(x * self.k, y * self.k) for x, y in pts]

    def blob(self, pts, base, tension=0.5, line=None, **kw):
        path = smooth_path(self.P(pts), tension=tension)
        self.d.painted(path, base, line=line, **kw)
        return path

    def poly(self, pts, base, line=None, **kw):
        path = poly_path(self.P(pts))
        self.d.painted(path, base, line=line, **kw)
        return path

    def flat(self, pts, fill, smooth=True, opacity=1.0, stroke=None, width=None):
        path = smooth_path(self.P(pts)) if smooth else poly_path(self.P(pts))
        self.d.path(path, fill, stroke, (width or 1.0) * self.k if stroke else 0, opacity)
        return path

    def line(self, pts, color, width, smooth=False):
        path = smooth_path(self.P(pts), closed=False) if smooth else poly_path(self.P(pts), closed=False)
        self.d.path(path, "none", color, width * self.k)

    def eye(self, x, y, r, color, pupil="#120c10", look=(0.15, 0.1), slit=False, glow=True):
        d, k = self.d, self.k
        if glow:
            d.glow(x * k, y * k, r * 2.6 * k, color, 0.45)
        d.circle(x * k, y * k, r * k, d.radial([(0, shade(color, 0.25)), (0.7, color), (1, shade(color, -0.2))],
                                               0.4, 0.35, 0.7),
                 extra='stroke="%s" stroke-width="%.1f"' % (d.outline, d.outline_width() * 0.75))
        px, py = (x + look[0] * r) * k, (y + look[1] * r) * k
        if slit:
            d.ellipse(px, py, r * 0.22 * k, r * 0.75 * k, pupil)
        else:
            d.circle(px, py, r * 0.48 * k, pupil)
        d.circle((x - r * 0.35) * k, (y - r * 0.35) * k, r * 0.26 * k, "#ffffff", opacity=0.9)

    def ground(self, cx=50, w=34, y=95):
        k = self.k
        self.d.ellipse(cx * k, y * k, w * k, w * 0.16 * k, self.d.radial([(0, "#000000", 0.45), (1, "#000000", 0)]))


# -- families ---------------------------------------------------------------------------------------------

def shade_monster(b, c):
    """The generic monster: a dark hooded shape with two bright eyes."""
    b.ground(50, 36)
    body = [(50, 14), (70, 24), (80, 50), (86, 80), (74, 92), (60, 86), (50, 93), (40, 86), (26, 92), (14, 80),
            (20, 50), (30, 24)]
    b.blob(body, c["body"])
    if c["feature"] == "horns":
        b.blob([(32, 26), (22, 8), (38, 20)], c["accent"], tension=0.2)
        b.blob([(68, 26), (78, 8), (62, 20)], c["accent"], tension=0.2)
    b.flat([(50, 30), (64, 38), (68, 52), (50, 58), (32, 52), (36, 38)], shade(c["body"], -0.25), opacity=0.9)
    b.eye(42, 46, 5.5, c["eye"])
    b.eye(58, 46, 5.5, c["eye"])


def rat(b, c):
    """A low, round-backed rat seen from the front, its long tail curling up behind it."""
    b.ground(50, 40)
    b.line([(70, 84), (90, 74), (92, 50), (80, 34), (84, 22)], b.d.outline, 7, smooth=True)
    b.line([(70, 84), (90, 74), (92, 50), (80, 34), (84, 22)], c["accent"], 4, smooth=True)
    b.blob([(50, 40), (74, 48), (86, 72), (78, 92), (50, 95), (22, 92), (14, 72), (26, 48)], c["body"])
    for side in (-1, 1):
        ex = 50 + side * 20
        b.blob([(ex - 12, 40), (ex - 10, 22), (ex + 4, 16), (ex + 12, 28), (ex + 8, 42)], c["body"], tension=0.5)
        b.flat([(ex - 7, 36), (ex - 6, 25), (ex + 3, 21), (ex + 8, 29), (ex + 5, 38)], c["accent"], opacity=0.85)
    if c["feature"] == "torn":
        b.flat([(64, 20), (70, 17), (68, 26)], "#000000", opacity=0.0)
        b.poly([(66, 16), (74, 22), (68, 24)], shade(c["body"], -0.3), line=1.5, highlight=False)
    b.blob([(50, 42), (66, 50), (70, 64), (58, 74), (42, 74), (30, 64), (34, 50)], shade(c["body"], 0.06), lit=0.2)
    b.eye(41, 56, 5, c["eye"])
    b.eye(59, 56, 5, c["eye"])
    b.blob([(46, 66), (54, 66), (52, 71), (48, 71)], "#2a1a1a", tension=0.6, line=1.5)
    for side in (-1, 1):
        for dy in (-2, 3):
            b.line([(50 + side * 8, 69), (50 + side * 22, 66 + dy * 2)], "#2a2020", 1.1)
    b.poly([(46, 73), (54, 73), (53, 79), (47, 79)], "#f4f0e0", line=1.4, highlight=False)
    for fx in (36, 64):
        b.blob([(fx - 7, 88), (fx + 7, 88), (fx + 8, 95), (fx - 8, 95)], shade(c["accent"], -0.1), tension=0.3)


def slime(b, c):
    b.ground(50, 40, 93)
    body = [(50, 22), (66, 30), (80, 52), (88, 78), (78, 92), (50, 95), (22, 92), (12, 78), (20, 52), (34, 30)]
    b.blob(body, c["body"])
    # Glassy inner light and a drip.
    b.flat([(36, 38), (46, 32), (50, 40), (40, 50)], "#ffffff", opacity=0.45)
    b.flat([(72, 74), (78, 82), (74, 90), (68, 84)], shade(c["body"], 0.15), opacity=0.7)
    if c["feature"] == "moss":
        b.blob([(38, 26), (44, 14), (52, 20), (58, 12), (64, 24), (56, 30), (44, 30)], c["accent"], tension=0.35)
    b.eye(40, 60, 5.5, "#fbfff0", pupil=c["eye"], glow=False)
    b.eye(60, 60, 5.5, "#fbfff0", pupil=c["eye"], glow=False)
    b.line([(44, 74), (50, 78), (56, 74)], shade(c["body"], -0.4), 2.2, smooth=True)


def bat(b, c):
    b.ground(50, 26, 96)
    for side in (-1, 1):
        wing = [(50 + side * 10, 40), (50 + side * 30, 22), (50 + side * 48, 30), (50 + side * 44, 48),
                (50 + side * 36, 44), (50 + side * 30, 56), (50 + side * 22, 50), (50 + side * 14, 58)]
        b.poly(wing, c["body"])
        if c["feature"] == "bones":
            for t in ((30, 22), (48, 30), (36, 44)):
                b.line([(50 + side * 10, 40), (50 + side * t[0], t[1])], c["accent"], 2.6)
    b.blob([(50, 26), (62, 36), (62, 58), (50, 66), (38, 58), (38, 36)], shade(c["body"], 0.05))
    b.poly([(40, 30), (38, 16), (46, 26)], c["body"])
    b.poly([(60, 30), (62, 16), (54, 26)], c["body"])
    b.eye(44, 40, 4.5, c["eye"])
    b.eye(56, 40, 4.5, c["eye"])
    b.poly([(46, 52), (48, 58), (50, 53), (52, 58), (54, 52)], "#f4f0e0", line=1.5)


def imp(b, c):
    b.ground(50, 30)
    # Tail, legs, body, arms, head with horns, and the lantern it holds out.
    b.line([(62, 80), (80, 84), (86, 72)], b.d.outline, 6, smooth=True)
    b.line([(62, 80), (80, 84), (86, 72)], c["body"], 3.5, smooth=True)
    b.poly([(86, 72), (92, 66), (90, 76)], c["body"])
    for lx in (42, 58):
        b.blob([(lx - 5, 74), (lx + 5, 74), (lx + 6, 92), (lx - 6, 92)], shade(c["body"], -0.05), tension=0.3)
    b.blob([(36, 52), (50, 46), (64, 52), (66, 70), (50, 80), (34, 70)], c["body"])
    b.blob([(32, 34), (40, 18), (60, 18), (68, 34), (62, 48), (38, 48)], shade(c["body"], 0.06))
    b.poly([(36, 24), (28, 6), (44, 20)], "#e8d8b0")
    b.poly([(64, 24), (72, 6), (56, 20)], "#e8d8b0")
    b.eye(43, 32, 5, c["eye"], slit=True)
    b.eye(57, 32, 5, c["eye"], slit=True)
    b.poly([(44, 40), (50, 44), (56, 40), (50, 42)], "#f8f0e0", line=1.5)
    if c["feature"] in ("lantern", "pole"):
        # A lantern hung from a pole held out in front.
        b.line([(30, 92), (24, 40), (14, 26)], b.d.outline, 6)
        b.line([(30, 92), (24, 40), (14, 26)], "#7a5434", 3.5)
        b.line([(14, 26), (14, 36)], "#2a2020", 1.5)
        b.d.glow(14 * b.k, 44 * b.k, 24 * b.k, c["accent"], 0.7)
        b.poly([(7, 36), (21, 36), (23, 52), (5, 52)], c["accent"], line=2.5, lit=0.3)
        b.flat([(10, 39), (18, 39), (19, 49), (9, 49)], "#fff8d0", smooth=False, opacity=0.85)
        b.blob([(28, 54), (36, 52), (38, 60), (30, 62)], c["body"])


def mimic(b, c):
    b.ground(50, 40)
    # Box, open lid with teeth, tongue, eyes in the dark.
    b.poly([(14, 56), (86, 56), (82, 92), (18, 92)], c["body"])
    b.d.path(poly_path(b.P([(14, 56), (86, 56), (82, 62), (18, 62)])), "#1a0e0c")
    b.poly([(10, 50), (90, 50), (84, 14), (16, 14)], shade(c["body"], 0.05))
    for x in (16, 84):
        b.poly([(x - 4, 14), (x + 4, 14), (x + 4 if x < 50 else x + 2, 92), (x - 2 if x < 50 else x - 4, 92)],
               c["accent"], highlight=False)
    b.poly([(10, 44), (90, 44), (90, 50), (10, 50)], c["accent"], highlight=False)
    b.d.path(poly_path(b.P([(18, 50), (82, 50), (80, 58), (20, 58)])), "#2a0808")
    for i in range(8):
        x = 20 + i * 8.5
        b.poly([(x, 50), (x + 7, 50), (x + 3.5, 57)], "#f6f0dc", line=1.4, highlight=False)
        b.poly([(x + 1, 62), (x + 7, 62), (x + 4, 57)], "#f6f0dc", line=1.4, highlight=False)
    b.blob([(40, 60), (60, 60), (66, 76), (58, 84), (52, 76), (44, 80)], "#c84a5a")
    b.eye(36, 30, 4.5, c["eye"], slit=True)
    b.eye(64, 30, 4.5, c["eye"], slit=True)
    b.poly([(44, 72 - 40), (56, 72 - 40), (56, 80 - 40), (44, 80 - 40)], "#e0c060", line=2)


def maiden(b, c):
    """A standing stone maiden on a low plinth; the accent is the light she holds (water, embers...)."""
    b.ground(50, 30, 96)
    b.d.glow(50 * b.k, 50 * b.k, 46 * b.k, c["accent"], 0.3)
    stone = c["body"]
    b.poly([(28, 88), (72, 88), (76, 96), (24, 96)], shade(stone, -0.1))
    b.blob([(40, 34), (60, 34), (66, 60), (72, 88), (28, 88), (34, 60)], stone, tension=0.35)
    b.line([(44, 50), (42, 86)], shade(stone, -0.25), 1.5)
    b.line([(56, 50), (58, 86)], shade(stone, -0.25), 1.5)
    b.blob([(38, 14), (50, 6), (62, 14), (64, 30), (56, 40), (44, 40), (36, 30)], shade(stone, -0.06), tension=0.45)
    b.blob([(42, 16), (58, 16), (60, 30), (50, 38), (40, 30)], shade(stone, 0.08), lit=0.12)
    b.line([(44, 26), (47, 27)], shade(stone, -0.45), 1.4)
    b.line([(53, 27), (56, 26)], shade(stone, -0.45), 1.4)
    if c["feature"] == "pitcher":
        b.blob([(62, 30), (74, 28), (78, 40), (70, 48), (62, 44)], shade(stone, 0.02), tension=0.5)
        for i in range(5):
            b.d.circle((74 + i * 1.5) * b.k, (50 + i * 8) * b.k, 2.2 * b.k, c["accent"], opacity=0.85)
    else:
        b.blob([(44, 46), (56, 46), (54, 54), (46, 54)], shade(stone, 0.04), tension=0.5)
    # The eyes: two small lights in the stone.
    b.d.glow(45.5 * b.k, 26.5 * b.k, 4 * b.k, c["eye"], 0.8)
    b.d.glow(54.5 * b.k, 26.5 * b.k, 4 * b.k, c["eye"], 0.8)


def beetle(b, c):
    b.ground(50, 40)
    for i, y in enumerate((66, 76, 86)):
        for side in (-1, 1):
            b.line([(50 + side * 22, y - 6), (50 + side * 38, y), (50 + side * 42, y + 8)], b.d.outline, 5)
            b.line([(50 + side * 22, y - 6), (50 + side * 38, y), (50 + side * 42, y + 8)], shade(c["body"], -0.1), 2.5)
    b.blob([(20, 62), (34, 40), (66, 40), (80, 62), (72, 84), (50, 90), (28, 84)], c["body"])
    b.line([(50, 42), (50, 88)], shade(c["body"], -0.35), 2)
    b.blob([(34, 40), (40, 28), (60, 28), (66, 40), (50, 46)], shade(c["body"], -0.08))
    if c["feature"] == "horn":
        b.d.glow(50 * b.k, 14 * b.k, 16 * b.k, c["accent"], 0.6)
        b.blob([(44, 30), (48, 8), (56, 4), (54, 18), (56, 30)], c["accent"], tension=0.25, lit=0.25)
    b.eye(42, 36, 4, c["eye"])
    b.eye(58, 36, 4, c["eye"])
    for ex in (34, 64):
        b.flat([(ex, 54), (ex + 6, 50), (ex + 8, 58)], c["accent"], opacity=0.6)


def hound(b, c):
    b.ground(50, 42)
    if c["feature"] == "mane":
        b.d.glow(40 * b.k, 40 * b.k, 34 * b.k, c["accent"], 0.5)
    b.line([(78, 56), (92, 44), (96, 30)], b.d.outline, 7, smooth=True)
    b.line([(78, 56), (92, 44), (96, 30)], c["accent"], 4, smooth=True)
    for lx in (28, 40, 66, 76):
        b.blob([(lx - 4, 64), (lx + 4, 64), (lx + 5, 92), (lx - 5, 92)], shade(c["body"], -0.06), tension=0.2)
    b.blob([(24, 50), (50, 42), (80, 50), (82, 66), (60, 72), (28, 70)], c["body"])
    if c["feature"] == "mane":
        flames = [(14, 46), (18, 24), (26, 34), (30, 14), (38, 30), (46, 18), (50, 40), (40, 58), (24, 58)]
        b.blob(flames, c["accent"], tension=0.35, lit=0.2)
    elif c["feature"] == "ruff":
        # A mother wolf's shaggy ruff in jagged tufts, and the grey stripe down her back.
        ruff = [(12, 50), (10, 38), (18, 40), (16, 26), (26, 32), (28, 18), (36, 30), (42, 20), (46, 34), (54, 30),
                (50, 44), (56, 50), (46, 56), (44, 66), (36, 60), (30, 68), (26, 58), (18, 62)]
        b.poly(ruff, c["accent"], lit=0.1)
        b.line([(50, 44), (64, 43), (80, 50)], shade(c["body"], -0.18), 2.2, smooth=True)
    b.blob([(6, 44), (14, 32), (30, 30), (38, 42), (32, 54), (12, 54)], shade(c["body"], 0.05))
    b.poly([(18, 32), (20, 18), (28, 30)], c["body"])
    b.poly([(6, 44), (0, 48), (8, 52)], "#1a1010")
    b.poly([(10, 50), (30, 50), (26, 56), (14, 56)], "#f4ead0", line=1.5, highlight=False)
    b.eye(22, 40, 4.2, c["eye"], slit=True)
    if c["feature"] == "ruff":
        # Bared fangs and an old scar over the eye.
        for fx in (14, 22):
            b.poly([(fx - 1.6, 50), (fx + 1.6, 50), (fx, 55)], "#ffffff", line=0.8, highlight=False)
        b.line([(16, 33), (27, 47)], shade(c["body"], -0.35), 1.6)


def golem(b, c):
    b.ground(50, 44)
    for lx in (34, 66):
        b.poly([(lx - 10, 70), (lx + 10, 70), (lx + 12, 94), (lx - 12, 94)], shade(c["body"], -0.05))
    b.poly([(20, 30), (80, 30), (88, 60), (76, 76), (24, 76), (12, 60)], c["body"])
    for ax in (-1, 1):
        x = 50 + ax * 31
        b.poly([(x - 10, 30), (x + 10, 30), (x + 9 + ax * 3, 70), (x - 9 + ax * 3, 70)], shade(c["body"], 0.03))
        b.poly([(x - 12 + ax * 3, 68), (x + 12 + ax * 3, 68), (x + 10 + ax * 3, 86), (x - 10 + ax * 3, 86)],
               shade(c["body"], -0.08))
    b.poly([(36, 10), (64, 10), (68, 30), (32, 30)], shade(c["body"], 0.06))
    if c["feature"] == "wheel":
        b.d.circle(50 * b.k, 50 * b.k, 13 * b.k, "#3a3030", extra='stroke="%s" stroke-width="%.1f"' % (b.d.outline, 3))
        for i in range(6):
            a = math.pi * i / 3
            b.line([(50, 50), (50 + 12 * math.cos(a), 50 + 12 * math.sin(a))], "#8a7a6a", 2)
        for crack in ([(30, 40), (36, 56)], [(70, 40), (64, 58)]):
            b.line(crack, c["accent"], 3)
    if c["feature"] in ("cracks", "tome"):
        for crack in ([(34, 40), (44, 50), (40, 62), (50, 70)], [(66, 36), (58, 48), (64, 58)],
                      [(24, 56), (30, 64)], [(76, 52), (70, 62)]):
            b.line(crack, c["accent"], 3.2)
            b.d.glow(crack[1][0] * b.k, crack[1][1] * b.k, 10 * b.k, c["accent"], 0.4)
    if c["feature"] == "tome":
        # The Silent Archivist: an open book set in its chest, cold light on its pages, frost on the shoulders.
        b.d.glow(50 * b.k, 50 * b.k, 26 * b.k, c["accent"], 0.5)
        b.poly([(33, 42), (49, 46), (49, 64), (33, 60)], "#f0ead8", line=2, highlight=False)
        b.poly([(51, 46), (67, 42), (67, 60), (51, 64)], "#e4dcc4", line=2, highlight=False)
        for y in (49, 53, 57):
            b.line([(36, y - 2), (46, y)], "#8a8aa0", 1)
            b.line([(54, y), (64, y - 2)], "#8a8aa0", 1)
        for x0 in (16, 22, 28, 66, 72, 78):
            b.poly([(x0, 30), (x0 + 5, 30), (x0 + 2.5, 38)], c["accent"], line=1.2, highlight=False)
    b.eye(43, 20, 4, c["eye"], look=(0, 0))
    b.eye(57, 20, 4, c["eye"], look=(0, 0))


def ghost(b, c):
    b.d.glow(50 * b.k, 50 * b.k, 48 * b.k, c["accent"], 0.3)
    body = [(50, 14), (70, 24), (78, 50), (80, 74), (72, 90), (62, 82), (52, 94), (42, 82), (30, 92), (22, 74),
            (24, 46), (32, 24)]
    b.blob(body, c["body"], lit=0.2)
    b.flat([(32, 40), (40, 30), (46, 42), (38, 52)], "#ffffff", opacity=0.35)
    if c["feature"] == "helmet":
        b.blob([(30, 28), (38, 12), (62, 12), (70, 28)], "#c8a04a", tension=0.4)
        b.poly([(26, 28), (74, 28), (74, 32), (26, 32)], shade("#c8a04a", -0.1), highlight=False)
        b.d.glow(50 * b.k, 18 * b.k, 22 * b.k, "#fff0a0", 0.7)
        b.blob([(45, 14), (55, 14), (56, 22), (44, 22)], "#fffbe0", lit=0.3)
        # Pickaxe held across.
        b.line([(24, 78), (76, 44)], b.d.outline, 5)
        b.line([(24, 78), (76, 44)], "#8a6040", 3)
        b.blob([(64, 36), (80, 40), (90, 52), (78, 46), (70, 48)], "#9aa0a8", tension=0.3)
    b.eye(42, 44, 5, "#0a1420", pupil="#bfe8ff", look=(0, 0.1), glow=False)
    b.eye(58, 44, 5, "#0a1420", pupil="#bfe8ff", look=(0, 0.1), glow=False)
    b.flat([(44, 58), (56, 58), (54, 66), (46, 66)], "#0a1420", opacity=0.85)


def fighter(b, c):
    """A human challenger in a fighting stance; the feature is the weapon."""
    b.ground(50, 30)
    skin = c["accent"]
    cloth = c["body"]
    dark = shade(cloth, -0.3)
    weapon = c["feature"]
    # Each challenger gets its own hair and headgear, and some a cape, chosen from its name so a row keeps
    # its look while the arena's line-up differs at a glance.
    # (A seasoned return of the same challenger, "...2", keeps the first one's look.)
    key = int(hashlib.md5(c.get("name", "").rstrip("0123456789").encode()).hexdigest()[:8], 16)
    style = key % 4
    caped = (key // 4) % 3 == 0
    hair = ("#2a1a14", "#5a3a20", "#a8702a", "#d8c08a", "#8a2a1a", "#c8c8d0")[(key // 12) % 6]
    if weapon == "spear":
        hair = "#d8d4cc"
    if caped:
        b.poly([(32, 26), (68, 26), (80, 86), (66, 82), (50, 88), (34, 82), (20, 86)], shade(c["accent"], -0.3),
               highlight=False)
    # Legs apart, boots.
    b.blob([(40, 60), (50, 60), (44, 90), (32, 90)], dark, tension=0.2)
    b.blob([(52, 60), (62, 60), (70, 90), (58, 90)], dark, tension=0.2)
    b.blob([(28, 88), (46, 88), (46, 95), (26, 95)], "#4a3428", tension=0.3)
    b.blob([(56, 88), (74, 88), (76, 95), (56, 95)], "#4a3428", tension=0.3)
    # Coat flaring below the belt, chest, shoulder pads.
    b.blob([(36, 50), (64, 50), (70, 72), (30, 72)], shade(cloth, -0.08), tension=0.25)
    b.blob([(36, 28), (64, 28), (66, 44), (62, 58), (38, 58), (34, 44)], cloth)
    b.poly([(36, 54), (64, 54), (64, 59), (36, 59)], "#3a2a20", highlight=False)
    b.poly([(47, 53), (53, 53), (53, 60), (47, 60)], "#d8b050", line=1.5, highlight=False)
    for side in (-1, 1):
        b.blob([(50 + side * 12, 26), (50 + side * 22, 26), (50 + side * 24, 36), (50 + side * 12, 34)],
               "#a8b0bc" if weapon != "staff" else shade(cloth, 0.1), tension=0.5)
    # Arms: the weapon arm raised to the right, the other at the side.
    b.blob([(30, 30), (36, 30), (34, 52), (28, 52)], cloth, tension=0.2)
    b.blob([(26, 50), (34, 50), (34, 58), (26, 58)], skin, tension=0.6)
    b.blob([(64, 30), (70, 30), (76, 46), (70, 48)], cloth, tension=0.2)
    fist = (74, 48)
    r = 5.5 if weapon == "fists" else 4
    if weapon == "fists":
        b.blob([(22, 46), (34, 46), (34, 58), (22, 58)], "#c84a3a", tension=0.6)
    if weapon == "sword":
        b.line([(74, 50), (90, 10)], b.d.outline, 6)
        b.line([(74, 50), (90, 10)], "#e0e4ec", 3.5)
        b.line([(68, 46), (80, 52)], "#c8a040", 4)
    elif weapon == "spear":
        b.line([(66, 94), (84, 4)], b.d.outline, 5)
        b.line([(66, 94), (84, 4)], "#8a6040", 3)
        b.poly([(82, 12), (88, 0), (87, 14)], "#e0e4ec", line=1.5)
    elif weapon == "bow":
        # A longbow held upright in the raised hand, an arrow nocked on the string.
        limb = [(71, 8), (82, 22), (86, 48), (82, 74), (71, 88)]
        b.line(limb, b.d.outline, 6, smooth=True)
        b.line(limb, "#9a6a3a", 3.6, smooth=True)
        b.line([(71, 8), (70, 88)], "#efe6d2", 0.9)
        b.line([(58, 47), (94, 47)], b.d.outline, 3.4)
        b.line([(58, 47), (94, 47)], "#c8a070", 1.8)
        b.poly([(92, 44.5), (99, 47), (92, 49.5)], "#d8dce4", line=1.2, highlight=False)
        b.poly([(57, 44), (62, 47), (57, 50), (60, 47)], c["accent"], line=1.0, highlight=False)
    elif weapon == "staff":
        b.line([(70, 94), (78, 10)], b.d.outline, 5)
        b.line([(70, 94), (78, 10)], "#7a5030", 3)
        b.d.glow(78 * b.k, 8 * b.k, 14 * b.k, "#b090ff", 0.8)
        b.blob([(74, 4), (82, 4), (82, 12), (74, 12)], "#c0a8ff", lit=0.3)
    b.blob([(fist[0] - r, fist[1] - r), (fist[0] + r, fist[1] - r), (fist[0] + r, fist[1] + r),
            (fist[0] - r, fist[1] + r)], skin if weapon != "fists" else "#c84a3a", tension=0.6)
    # Head: a smaller head on a neck, hair, brows, eyes, a set mouth.
    b.blob([(46, 22), (54, 22), (54, 28), (46, 28)], skin, tension=0.3)
    if style == 1:
        # Long hair falling behind the shoulders.
        b.blob([(37, 10), (42, 1), (58, 1), (63, 10), (64, 30), (58, 32), (56, 14), (44, 14), (42, 32), (36, 30)],
               hair, tension=0.35)
    b.blob([(41, 6), (59, 6), (62, 16), (56, 25), (44, 25), (38, 16)], skin)
    if style == 3:
        # A steel cap with a nose guard.
        b.blob([(37, 13), (40, 2), (50, -1), (60, 2), (63, 13), (50, 11)], "#a8b0bc", tension=0.4)
        b.poly([(49, 10), (51, 10), (51, 18), (49, 18)], "#8a929e", line=1.2, highlight=False)
    else:
        b.blob([(38, 12), (42, 2), (58, 1), (63, 12), (57, 8), (45, 9)], hair, tension=0.35)
        if style == 2:
            # Hair tied up in a knot.
            b.blob([(46, 2), (50, -3), (54, 2), (50, 5)], hair, tension=0.5, line=1.5)
    b.line([(43, 13), (48, 14)], "#2a1a14", 1.4)
    b.line([(52, 14), (57, 13)], "#2a1a14", 1.4)
    b.d.circle(46 * b.k, 16.5 * b.k, 1.6 * b.k, c["eye"])
    b.d.circle(54 * b.k, 16.5 * b.k, 1.6 * b.k, c["eye"])
    b.line([(47, 21.5), (53, 21.5)], "#7a4030", 1.1)


def skeleton(b, c):
    """An upright skeleton holding a weapon; the accent is what clings to the bones."""
    b.ground(50, 28)
    bone = c["body"]
    bell = c["feature"] == "bell"
    if bell:
        # The Bellkeeper: a drowned shroud over its shoulders, torn at the hem.
        b.poly([(34, 30), (66, 30), (74, 52), (76, 74), (68, 70), (62, 78), (56, 70), (50, 80), (44, 70), (38, 78),
                (32, 70), (24, 74), (26, 52)], shade(c["accent"], -0.18), highlight=False)
    for lx in (42, 58):
        b.line([(lx, 66), (lx + (lx - 50) * 0.2, 92)], b.d.outline, 7)
        b.line([(lx, 66), (lx + (lx - 50) * 0.2, 92)], bone, 4)
    b.blob([(38, 62), (62, 62), (60, 70), (40, 70)], bone, tension=0.4)
    b.line([(50, 36), (50, 64)], b.d.outline, 7)
    b.line([(50, 36), (50, 64)], bone, 4)
    for i, y in enumerate((40, 47, 54)):
        w = 14 - i * 2
        b.d.path(smooth_path(b.P([(50 - w, y + 4), (50, y), (50 + w, y + 4)]), closed=False), "none", b.d.outline,
                 6 * b.k)
        b.d.path(smooth_path(b.P([(50 - w, y + 4), (50, y), (50 + w, y + 4)]), closed=False), "none", bone, 3 * b.k)
    for side in (-1, 1):
        b.line([(50 + side * 10, 38), (50 + side * 20, 54), (50 + side * 22, 66)], b.d.outline, 7)
        b.line([(50 + side * 10, 38), (50 + side * 20, 54), (50 + side * 22, 66)], bone, 4)
    if bell:
        # The great bell it still rings, hanging from its hand by a rope.
        bronze = mix("#9a7a3a", c["accent"], 0.35)
        b.line([(72, 66), (80, 70)], "#6a5a40", 2.2)
        b.blob([(75, 70), (85, 70), (88, 80), (96, 94), (64, 94), (72, 80)], bronze, tension=0.35)
        b.d.ellipse(80 * b.k, 94 * b.k, 16 * b.k, 3 * b.k, shade(bronze, -0.3),
                    extra='stroke="%s" stroke-width="%.1f"' % (b.d.outline, b.d.outline_width() * 0.6))
        b.d.circle(80 * b.k, 96 * b.k, 2.6 * b.k, "#3a3020")
        b.line([(70, 84), (90, 84)], shade(bronze, 0.15), 1.4)
        b.d.glow(80 * b.k, 84 * b.k, 20 * b.k, c["eye"], 0.25)
    else:
        b.line([(72, 70), (82, 18)], b.d.outline, 6)
        b.line([(72, 70), (82, 18)], "#b8bec8", 3.5)
    b.blob([(38, 12), (62, 12), (66, 28), (58, 36), (42, 36), (34, 28)], bone, lit=0.15)
    b.eye(44, 24, 4, "#1a1214", pupil=c["eye"], look=(0, 0), glow=False)
    b.eye(56, 24, 4, "#1a1214", pupil=c["eye"], look=(0, 0), glow=False)
    b.line([(44, 32), (56, 32)], "#5a5048", 1.5)
    if c["accent"]:
        b.flat([(40, 44), (46, 50), (42, 58), (36, 52)], c["accent"], opacity=0.8)


def wisp(b, c):
    """A floating flame in a ring."""
    b.d.glow(50 * b.k, 50 * b.k, 46 * b.k, c["body"], 0.45)
    b.d.circle(50 * b.k, 52 * b.k, 30 * b.k, "none", extra='stroke="%s" stroke-width="%.1f"' % (b.d.outline, 8 * b.k))
    b.d.circle(50 * b.k, 52 * b.k, 30 * b.k, "none", extra='stroke="%s" stroke-width="%.1f"' % (c["accent"], 4 * b.k))
    b.blob([(50, 20), (62, 44), (64, 62), (50, 72), (36, 62), (38, 44)], c["body"], lit=0.3)
    b.blob([(50, 40), (56, 54), (50, 64), (44, 54)], "#ffffff", lit=0.2, highlight=False)
    b.eye(45, 56, 3, "#ffffff", pupil=c["eye"], glow=False)
    b.eye(55, 56, 3, "#ffffff", pupil=c["eye"], glow=False)


def tallow(b, c):
    """A melted candle shaped like a man, a burning wick on its head."""
    b.ground(50, 30)
    wax = c["body"]
    b.blob([(34, 30), (66, 30), (70, 60), (76, 92), (24, 92), (30, 60)], wax, tension=0.3)
    for x, y in ((32, 52), (68, 60), (40, 78), (62, 82)):
        b.blob([(x - 4, y - 6), (x + 4, y - 6), (x + 3, y + 8), (x, y + 12), (x - 3, y + 8)], shade(wax, 0.05),
               tension=0.5, line=2)
    b.blob([(36, 30), (50, 24), (64, 30), (60, 36), (40, 36)], shade(wax, 0.1), tension=0.5)
    b.line([(50, 26), (50, 16)], "#2a2020", 2.5)
    b.d.glow(50 * b.k, 10 * b.k, 16 * b.k, c["accent"], 0.8)
    b.blob([(50, 0), (56, 10), (50, 16), (44, 10)], c["accent"], lit=0.35)
    b.eye(43, 46, 4.5, "#1a1214", pupil=c["eye"], glow=False)
    b.eye(57, 46, 4.5, "#1a1214", pupil=c["eye"], glow=False)


def mossback(b, c):
    """A broad turtle carrying a garden on its shell."""
    b.ground(50, 46)
    for lx in (22, 40, 60, 78):
        b.blob([(lx - 7, 72), (lx + 7, 72), (lx + 8, 92), (lx - 8, 92)], shade(c["body"], -0.05), tension=0.3)
    b.blob([(4, 66), (14, 54), (26, 56), (28, 70), (14, 76)], shade(c["body"], 0.04))
    b.blob([(16, 72), (22, 44), (50, 32), (78, 44), (88, 72)], c["body"], tension=0.4)
    for i in range(5):
        x = 26 + i * 12
        b.line([(x, 70), (x + 4, 48)], shade(c["body"], -0.3), 2)
    b.blob([(24, 46), (34, 30), (46, 36), (56, 24), (68, 32), (78, 46), (50, 42)], c["accent"], tension=0.45)
    if c["feature"] == "pine":
        b.poly([(56, 4), (66, 28), (46, 28)], "#3a6a3a")
    b.eye(12, 62, 3.5, c["eye"])


def moth(b, c):
    """Wide soft wings with eye spots."""
    for side in (-1, 1):
        b.blob([(50, 46), (50 + side * 22, 18), (50 + side * 46, 22), (50 + side * 44, 50), (50 + side * 20, 58)],
               c["body"], tension=0.45)
        b.blob([(50, 56), (50 + side * 30, 60), (50 + side * 34, 82), (50 + side * 16, 84)], shade(c["body"], -0.05),
               tension=0.45)
        b.d.glow((50 + side * 30) * b.k, 36 * b.k, 10 * b.k, c["accent"], 0.6)
        b.d.circle((50 + side * 30) * b.k, 36 * b.k, 6 * b.k, c["accent"], extra='stroke="%s" stroke-width="2"' % b.d.outline)
    b.blob([(46, 34), (54, 34), (56, 74), (50, 82), (44, 74)], shade(c["body"], -0.2), tension=0.5)
    b.line([(48, 34), (40, 16)], b.d.outline, 2)
    b.line([(52, 34), (60, 16)], b.d.outline, 2)
    b.eye(46, 38, 2.6, c["eye"], glow=False)
    b.eye(54, 38, 2.6, c["eye"], glow=False)


def owl(b, c):
    """A round owl with a feather raised over its beak."""
    b.ground(50, 30)
    b.blob([(50, 16), (76, 30), (82, 62), (70, 90), (30, 90), (18, 62), (24, 30)], c["body"], tension=0.55)
    b.poly([(28, 26), (32, 10), (42, 22)], c["body"])
    b.poly([(72, 26), (68, 10), (58, 22)], c["body"])
    b.blob([(26, 44), (36, 30), (50, 36), (64, 30), (74, 44), (64, 60), (50, 56), (36, 60)], c["accent"], tension=0.5)
    b.eye(39, 44, 7, "#ffd860", pupil="#1a1010")
    b.eye(61, 44, 7, "#ffd860", pupil="#1a1010")
    b.poly([(46, 52), (54, 52), (50, 62)], "#d8a040", line=1.5)
    b.blob([(48, 30), (52, 30), (54, 52), (50, 56), (46, 52)], shade(c["body"], -0.2), tension=0.4, line=2)
    for y in (70, 78):
        b.line([(36, y), (64, y)], shade(c["body"], -0.2), 1.5, smooth=False)


def dragon(b, c):
    """A long-necked wyrm sitting coiled, wings half open behind it, its head raised over the belly plates.
    The accent is the belly and the breath; the feature is the horns (icicles: a frost wyrm's) or embers."""
    body = c["body"]
    belly = c["accent"]
    dark = shade(body, -0.28)
    frost = c["feature"] == "icicles"
    horn = "#e8f6ff" if frost else "#efe2c4"
    b.ground(50, 44)
    # Wings behind the body: a membrane between long fingers, half raised.
    for side in (-1, 1):
        s = lambda x: 50 + side * x
        wing = [(s(8), 46), (s(22), 20), (s(40), 8), (s(48), 22), (s(46), 34), (s(42), 30), (s(40), 46),
                (s(34), 42), (s(30), 58), (s(22), 52), (s(14), 62)]
        b.poly(wing, shade(body, -0.12), highlight=False)
        b.flat([(s(12), 46), (s(24), 24), (s(38), 14), (s(36), 44), (s(28), 54), (s(18), 56)], dark, opacity=0.35)
        for tip in ((40, 8), (40, 46), (30, 58)):
            b.line([(s(10), 44), (s(tip[0]), tip[1])], shade(body, 0.12), 1.6)
    # The tail curled around the front, ending in a spade.
    tail = [(64, 88), (82, 90), (94, 80), (92, 66), (84, 64)]
    b.line(tail, b.d.outline, 11, smooth=True)
    b.line(tail, body, 7.5, smooth=True)
    b.poly([(84, 64), (80, 56), (90, 58), (88, 66)], shade(body, 0.05), line=1.8, highlight=False)
    # Body, belly plates, haunches.
    b.blob([(50, 40), (66, 46), (74, 66), (72, 86), (60, 95), (40, 95), (28, 86), (26, 66), (34, 46)], body)
    b.blob([(50, 48), (59, 54), (62, 72), (58, 90), (42, 90), (38, 72), (41, 54)], belly, lit=0.1, dark=0.18)
    for y in (60, 68, 76, 84):
        w = 9 if y < 84 else 7
        b.line([(50 - w, y), (50, y + 2), (50 + w, y)], shade(belly, -0.25), 1.2, smooth=True)
    for side in (-1, 1):
        b.blob([(50 + side * 16, 70), (50 + side * 26, 74), (50 + side * 26, 90), (50 + side * 14, 92)],
               shade(body, 0.04), tension=0.5)
    # Front claws.
    for fx in (41, 59):
        b.blob([(fx - 7, 88), (fx + 7, 88), (fx + 8, 96), (fx - 8, 96)], shade(body, -0.06), tension=0.4)
        for k in (-5, 0, 5):
            b.poly([(fx + k - 1.4, 95), (fx + k + 1.4, 95), (fx + k, 99)], "#f4efe4", line=0.8, highlight=False)
    # The long neck rising and leaning to the left, with its belly stripe.
    neck = [(52, 50), (58, 40), (56, 30), (48, 24)]
    b.line(neck, b.d.outline, 19, smooth=True)
    b.line(neck, body, 15, smooth=True)
    b.line([(49, 50), (54, 40), (52, 31)], belly, 5, smooth=True)
    for y in (36, 42, 47):
        b.line([(49, y), (56, y + 1)], shade(belly, -0.25), 0.9)
    # Horns behind the head.
    if frost:
        for side in (-1, 1):
            for base, tip in (((8, 14), (20, 1)), ((12, 17), (26, 8)), ((4, 13), (10, 2))):
                x0 = 46 + side * base[0]
                b.poly([(x0 - 2.2, base[1]), (x0 + 2.2, base[1]), (46 + side * tip[0], tip[1])], horn, line=1.4,
                       highlight=False)
    else:
        for side in (-1, 1):
            b.blob([(46 + side * 6, 16), (46 + side * 18, 6), (46 + side * 22, 1), (46 + side * 16, 12),
                    (46 + side * 10, 20)], horn, tension=0.4, line=1.6)
    # Head: a broad brow and a wedge of a snout toward us.
    b.blob([(34, 16), (46, 10), (58, 16), (60, 24), (54, 32), (46, 34), (38, 32), (32, 24)], shade(body, 0.05))
    b.blob([(39, 24), (53, 24), (52, 33), (46, 37), (40, 33)], shade(body, 0.15), lit=0.12)
    b.d.circle(43.5 * b.k, 31 * b.k, 1.1 * b.k, b.d.outline)
    b.d.circle(48.5 * b.k, 31 * b.k, 1.1 * b.k, b.d.outline)
    b.line([(40, 34.5), (46, 36.5), (52, 34.5)], b.d.outline, 1.2, smooth=True)
    for x in (42, 50):
        b.poly([(x - 1.2, 35), (x + 1.2, 35), (x, 38)], "#f4efe4", line=0.7, highlight=False)
    b.line([(36, 17), (43, 19)], dark, 2.2)
    b.line([(56, 17), (49, 19)], dark, 2.2)
    b.eye(40, 21.5, 3.6, c["eye"], slit=True, look=(0.1, 0.12))
    b.eye(52, 21.5, 3.6, c["eye"], slit=True, look=(-0.05, 0.12))
    # Breath: frost mist or falling embers under the jaws.
    if frost:
        for dx, dy, r in ((-6, 42, 6), (2, 45, 7.5), (9, 41, 5), (-1, 50, 4.5)):
            b.d.ellipse((46 + dx) * b.k, dy * b.k, r * b.k, r * 0.7 * b.k, "#f4fbff", opacity=0.55)
    elif c["feature"] == "embers":
        for dx, dy, r in ((-3, 42, 1.6), (3, 47, 1.2), (-1, 53, 1.0), (5, 40, 1.3)):
            b.d.glow((46 + dx) * b.k, dy * b.k, r * 4 * b.k, belly, 0.6)
            b.d.circle((46 + dx) * b.k, dy * b.k, r * b.k, "#fff0b0")


def sentinel(b, c):
    """A straw training dummy on a post."""
    b.ground(50, 24)
    b.line([(50, 96), (50, 20)], b.d.outline, 8)
    b.line([(50, 96), (50, 20)], "#7a5434", 5)
    b.blob([(34, 36), (66, 36), (70, 76), (30, 76)], c["body"], tension=0.4)
    b.line([(16, 46), (84, 46)], b.d.outline, 8)
    b.line([(16, 46), (84, 46)], "#7a5434", 5)
    b.blob([(38, 8), (62, 8), (66, 26), (50, 34), (34, 26)], c["body"], tension=0.6)
    b.line([(30, 60), (70, 60)], c["accent"], 3)
    b.line([(44, 20), (48, 22)], "#3a2a20", 2)
    b.line([(52, 22), (56, 20)], "#3a2a20", 2)


FAMILIES = {
    "shade": shade_monster, "rat": rat, "slime": slime, "bat": bat, "imp": imp, "mimic": mimic,
    "maiden": maiden, "beetle": beetle, "hound": hound, "wolf": hound, "golem": golem, "ghost": ghost,
    "spirit": ghost, "fighter": fighter, "skeleton": skeleton, "wisp": wisp, "tallow": tallow,
    "mossback": mossback, "moth": moth, "owl": owl, "sentinel": sentinel, "dragon": dragon,
}
# Colours of a family member that has no line in Monsters.csv (a picture named Mon_<Family>_<Member>).
FAMILY_COLOURS = {
    "rat": ("#8a7666", "#e0a8a0", "#ffd24a"), "slime": ("#6aa048", "#c8e07a", "#1c2a14"),
    "bat": ("#5a4e66", "#e8dcc0", "#ff5a4a"), "imp": ("#7a6a64", "#ffcf6a", "#fff0a0"),
    "beetle": ("#5a5452", "#e0703a", "#ffb040"), "hound": ("#4a3a36", "#ff7a30", "#ffd050"),
    "wolf": ("#8a8e96", "#e8eef4", "#ffd050"), "golem": ("#5e524c", "#ff8a3a", "#ffd080"),
    "spirit": ("#8ab0c0", "#e8f4ff", "#1a2a3a"), "skeleton": ("#e8e0c8", "", "#ff6a4a"),
    "wisp": ("#a8e0ff", "#e8faff", "#1a3a5a"), "tallow": ("#f0e4c8", "#ffd060", "#2a1a10"),
    "mossback": ("#7a7a70", "#6aa048", "#ffd24a"), "moth": ("#b8a080", "#ffb040", "#1a1010"),
    "owl": ("#7a5a40", "#f0e0c0", "#1a1010"), "dragon": ("#7a2a22", "#ffb050", "#ffcc30"),
    "mimic": ("#8a5a34", "#d8b050", "#ff4a3a"), "maiden": ("#d8d4cc", "#8ad0e8", "#8ae0ff"),
    "fighter": ("#5a6a8a", "#e0c0a0", "#2a1e18"), "sentinel": ("#d8b860", "#c83a3a", "#2a1e18"),
}


def family_look(name):
    """The look of a picture named Mon_<Family>_<Member> that has no line of its own: its family's shape in
    the family's colours."""
    parts = name.split("_")
    if len(parts) < 3 or parts[0] != "Mon":
        return None
    family = parts[1].lower()
    if family not in FAMILIES or family not in FAMILY_COLOURS:
        return None
    body, accent, eye = FAMILY_COLOURS[family]
    return {"Family": family, "Body": body, "Accent": accent, "Eye": eye, "Feature": ""}


def looks(ctx):
    with open(os.path.join(ctx.assets, "Art", "Monsters.csv"), encoding="utf-8", newline="") as f:
        return {row["MonsterImage"]: row for row in csv.DictReader(f)}


def draw(ctx, path, look):
    w, h, d = ctx.sizes.of(path)
    doc = Doc(w * d, h * d, 1, outline="#1a1420")
    b = Box(doc, w * d)
    c = {"body": look["Body"], "accent": look["Accent"], "eye": look["Eye"], "feature": look["Feature"],
         "name": look.get("MonsterImage") or ""}
    FAMILIES[look["Family"]](b, c)
    return doc


def pictures(ctx):
    all_looks = looks(ctx)
    for name, look in all_looks.items():
        if look["Family"] not in FAMILIES:
            raise SystemExit("artgen: Monsters.csv: %s has an unknown family %s" % (name, look["Family"]))
    out = []
    names = {size: SAMPLE[size] for size in SAMPLE}
    sized = []
    for size, name in sorted(names.items()):
        sized.append((name, "Images/Monster/" + name, all_looks[name]))
    seen = set(SAMPLE.values())
    for row in ctx.table("MonsterData"):
        name = row["MonsterImage"]
        if not name or name in seen:
            continue
        seen.add(name)
        try:
            size = int(row["MonsterSize"])
        except ValueError:
            continue
        if size not in SAMPLE:
            continue
        look = all_looks.get(name) or family_look(name) or all_looks[SAMPLE[size]]
        sized.append((SAMPLE[size], "Images/Monster/" + name, look))
    for sample, path, look in sized:
        size_path = "Images/Monster/" + sample
        density = ctx.sizes.of(size_path)[2]
        out.append((path, density, lambda p=size_path, lk=look: draw(ctx, p, lk)))
    return out
