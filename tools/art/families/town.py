"""Town places: one drawing per place, relit for noon, night and midnight from the Town palette's "times"
(sky, ambient tint, shadow colour, window glow, lamps). Scenes fill the 720x1280 canvas; what matters sits in
the upper part, and the lower part is the street or the floor, kept calm and darkened for the windows."""

import math
import random

from svgkit import Doc, mix, poly_path, shade, smooth_path

W, H = 720, 1280
HORIZON = 560


class Light:
    def __init__(self, pal, time):
        self.p = pal
        self.t = pal["times"][time]
        self.name = time

    def c(self, color, depth=0.0):
        """A base colour as this time of day shows it (further things fade toward the sky)."""
        t = self.t
        out = mix(color, t["ambient"], t["ambientMix"])
        out = shade(out, t["shade"])
        if depth:
            out = mix(out, t["skyBottom"] if self.name == "noon" else t["skyTop"], depth)
        return out

    @property
    def night(self):
        return self.name != "noon"


def _sky(doc, L, top=0, bottom=HORIZON + 40):
    t = L.t
    doc.rect(0, top, W, bottom - top, doc.linear([(0, t["skyTop"]), (1, t["skyBottom"])]))
    rng = random.Random(7)
    for _ in range(t["stars"]):
        x, y = rng.random() * W, rng.random() * (bottom - top) * 0.7 + top
        doc.circle(x, y, 0.8 + rng.random() * 1.6, "#ffffff", opacity=0.4 + rng.random() * 0.5)
    if L.night:
        doc.glow(560, 150, 120, "#fff2c8", 0.35)
        doc.circle(560, 150, 34, doc.radial([(0, "#fffaf0"), (1, "#e8d8b0")]))
    else:
        doc.glow(150, 110, 200, "#fff8e0", 0.6)
        for (x, y, s) in ((420, 130, 1.0), (120, 230, 0.7), (610, 260, 0.8)):
            for dx, dy, r in ((0, 0, 40), (40, -10, 46), (84, 4, 34), (30, 16, 40)):
                doc.ellipse(x + dx * s, y + dy * s, r * s * 1.3, r * s * 0.7, "#ffffff", opacity=0.75)


def _ground_fade(doc, L, start=820):
    doc.rect(0, start, W, H - start, doc.linear([(0, L.p["dark"], 0), (0.45, L.p["dark"], 0.55), (1, L.p["dark"], 0.88)]))


def _window(doc, L, x, y, w, h, frame):
    glow = L.t["windowGlow"]
    if glow > 0:
        doc.glow(x + w / 2, y + h / 2, max(w, h) * 1.5, L.p["lamp"], 0.35 * glow)
    doc.rect(x, y, w, h, mix(L.t["window"], "#fff0c0", 0.3 * glow) if glow else L.t["window"],
             extra='stroke="%s" stroke-width="4"' % frame)
    doc.path("M%.1f,%.1f L%.1f,%.1f M%.1f,%.1f L%.1f,%.1f" % (x + w / 2, y, x + w / 2, y + h, x, y + h / 2, x + w,
                                                              y + h / 2), "none", frame, 3)
    if not glow:
        doc.path(poly_path([(x + 4, y + h - 6), (x + w * 0.5, y + 4), (x + w * 0.7, y + 4), (x + 8, y + h - 4)]),
                 "#ffffff", opacity=0.25)


def _house(doc, L, x, base, w, h, roof, plaster, depth=0.0, windows=2, sign=None, door=True):
    p = L.p
    wall = L.c(plaster, depth)
    frame = L.c(p["timber"], depth)
    top = base - h
    # Wall with a lit left side, gable roof, timber frame, windows and door.
    doc.rect(x, top, w, h, doc.linear([(0, shade(wall, 0.05)), (1, shade(wall, -0.08))], 0, 0, 1, 0),
             extra='stroke="%s" stroke-width="3"' % L.c(p["dark"], depth * 0.5))
    for k in (0.33, 0.66):
        doc.rect(x, top + h * k - 4, w, 8, frame)
    doc.rect(x, top, 10, h, frame)
    doc.rect(x + w - 10, top, 10, h, frame)
    rc = L.c(roof, depth)
    doc.path(poly_path([(x - 18, top + 4), (x + w / 2, top - w * 0.45), (x + w + 18, top + 4)]),
             doc.linear([(0, shade(rc, 0.08)), (1, shade(rc, -0.12))], 0, 0, 1, 1),
             stroke=L.c(p["dark"], depth * 0.5), width=4)
    for i in range(1, 5):
        yy = top + 4 - (w * 0.45) * i / 5
        half = (w / 2 + 18) * (1 - i / 5)
        doc.path("M%.1f,%.1f L%.1f,%.1f" % (x + w / 2 - half, yy, x + w / 2 + half, yy), "none", shade(rc, -0.18), 2)
    ww = w * 0.22
    for i in range(windows):
        wx = x + w * (0.2 + 0.6 * i / max(1, windows - 1)) - ww / 2 if windows > 1 else x + w / 2 - ww / 2
        _window(doc, L, wx, top + h * 0.08, ww, h * 0.2, frame)
    if door:
        dx = x + w * 0.38
        doc.path("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
            dx, base, dx, base - h * 0.26, dx + w * 0.24, base - h * 0.26, dx + w * 0.12, base - h * 0.34, dx, base - h * 0.26),
            L.c(shade(p["timber"], -0.1), depth), stroke=L.c(p["dark"], depth * 0.5), width=3)
        doc.rect(dx, base - h * 0.26, w * 0.24, h * 0.26, L.c(shade(p["timber"], -0.1), depth),
                 extra='stroke="%s" stroke-width="3"' % L.c(p["dark"], depth * 0.5))
    if sign:
        sx, sy = x + w + 6, top + h * 0.42
        doc.path("M%.1f,%.1f L%.1f,%.1f" % (x + w, sy, sx + 40, sy), "none", L.c(p["dark"]), 4)
        doc.rect(sx + 4, sy + 6, 52, 40, L.c(sign, depth), rx=6, extra='stroke="%s" stroke-width="3"' % L.c(p["dark"]))


def _lamp_post(doc, L, x, base, height=260):
    p = L.p
    doc.rect(x - 5, base - height, 10, height, L.c("#2a2628"))
    doc.rect(x - 18, base - height - 44, 36, 44, L.c("#2a2628"), rx=4)
    on = L.t["lamps"]
    lamp = mix(L.c("#807060"), p["lamp"], on) if on else L.c("#a8b0b8")
    doc.rect(x - 12, base - height - 38, 24, 32, lamp)
    if on:
        doc.glow(x, base - height - 22, 160, p["lamp"], 0.55 * on)
        doc.ellipse(x, base, 140, 30, doc.radial([(0, p["lamp"], 0.35 * on), (1, p["lamp"], 0)]),
                    extra='style="mix-blend-mode:screen"')


def _bunting(doc, L, y0, y1, colors):
    doc.path("M0,%.1f Q360,%.1f 720,%.1f" % (y0, y1, y0), "none", L.c("#3a3030"), 2)
    for i in range(14):
        t = (i + 0.5) / 14
        x = t * 720
        y = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * y1 + t * t * y0
        doc.path(poly_path([(x - 14, y), (x + 14, y), (x, y + 30)]), L.c(colors[i % len(colors)]),
                 stroke=L.c("#2a2020"), width=1.5)


def _street(doc, L, vp=(360, HORIZON)):
    p = L.p
    doc.rect(0, vp[1], W, H - vp[1], doc.linear([(0, L.c(p["stone"], 0.3)), (1, L.c(shade(p["stone"], -0.1)))]))
    rng = random.Random(3)
    for r in range(18):
        t0 = (r / 18) ** 1.8
        t1 = ((r + 1) / 18) ** 1.8
        y0 = vp[1] + (H - vp[1]) * t0
        y1 = vp[1] + (H - vp[1]) * t1
        hw0 = 40 + (W / 2 + 200 - 40) * t0
        n = 3 + r // 2
        for i in range(n):
            xa = vp[0] - hw0 + 2 * hw0 * (i + rng.random() * 0.2) / n
            doc.path("M%.1f,%.1f L%.1f,%.1f" % (xa, y0, xa + (xa - vp[0]) * (t1 - t0) / max(t0, 0.01) * 0.5, y1),
                     "none", L.c(shade(p["stone"], -0.25)), 1.5 + 3 * t0, opacity=0.6)
        doc.path("M%.1f,%.1f L%.1f,%.1f" % (vp[0] - hw0, y0, vp[0] + hw0, y0), "none",
                 L.c(shade(p["stone"], -0.25)), 1 + 3 * t0, opacity=0.6)


FOCAL = 470.0


def _proj(x, y, z, vp=(360.0, HORIZON)):
    return vp[0] + FOCAL * x / z, vp[1] - FOCAL * y / z


def _quad(doc, pts, fill, stroke=None, width=0):
    doc.path(poly_path([_proj(*q) for q in pts]), fill, stroke, width)


def _facades(doc, L, side, half, z0, z1, seed, eye=1.0):
    """House fronts along one side of a street (the plane x = side * half), each with its own height,
    plaster, timber frame, windows, a door and an eave; nearer houses are drawn last."""
    p = L.p
    rng = random.Random(seed)
    houses = []
    z = z0
    while z < z1:
        length = 1.3 + rng.random() * 0.9
        houses.append((z, min(z1, z + length), 2.2 + rng.random() * 1.6, rng.random()))
        z += length
    x = side * half
    for za, zb, h, r in reversed(houses):
        top = h - eye
        base = -eye
        plaster = L.c(shade(p["plaster"], (r - 0.5) * 0.12, 0, (r - 0.5) * 0.04))
        frame = L.c(p["timber"])
        lit = 0.06 if side < 0 else -0.08   # light from the upper left: right-hand fronts face away
        _quad(doc, [(x, base, za), (x, top, za), (x, top, zb), (x, base, zb)], shade(plaster, lit),
              L.c(p["dark"]), 2)
        for yy in (base + (top - base) * 0.36, base + (top - base) * 0.7):
            _quad(doc, [(x, yy - 0.05, za), (x, yy + 0.05, za), (x, yy + 0.05, zb), (x, yy - 0.05, zb)], frame)
        for zz in (za + 0.05, zb - 0.1):
            _quad(doc, [(x, base, zz), (x, top, zz), (x, top, zz + 0.08), (x, base, zz + 0.08)], frame)
        # Windows on the upper floors, a door below.
        n = max(1, int((zb - za) / 0.6))
        for i in range(n):
            wa = za + (zb - za) * (i + 0.25) / n
            wb = wa + (zb - za) * 0.4 / n
            for yy in (base + (top - base) * 0.45, base + (top - base) * 0.78):
                if yy + 0.35 > top:
                    continue
                glow = L.t["windowGlow"] * (0.4 + 0.6 * ((i + int(r * 10)) % 3 != 0))
                glass = mix(L.t["window"], "#fff0c0", 0.3 * glow) if glow else L.t["window"]
                if glow:
                    cx, cy = _proj(x, yy + 0.17, (wa + wb) / 2)
                    doc.glow(cx, cy, FOCAL * 0.5 / wa, p["lamp"], 0.3 * glow)
                _quad(doc, [(x, yy, wa), (x, yy + 0.35, wa), (x, yy + 0.35, wb), (x, yy, wb)], glass, frame, 2.5)
        da = za + (zb - za) * 0.35
        db = da + 0.32
        _quad(doc, [(x, base, da), (x, base + 0.8, da), (x, base + 0.8, db), (x, base, db)],
              L.c(shade(p["timber"], -0.12)), L.c(p["dark"]), 2)
        # Eave: the roof edge leaning out over the street.
        roof = L.c(p["roof"] if r > 0.45 else p["slate"])
        _quad(doc, [(x, top, za - 0.05), (x - side * 0.22, top + 0.3, za - 0.05), (x - side * 0.22, top + 0.3, zb + 0.05),
                    (x, top, zb + 0.05)], shade(roof, -0.05), L.c(p["dark"]), 2.5)
        if r > 0.7:
            # A hanging shop sign.
            sx, sy = _proj(x - side * 0.45, base + 1.2, (za + zb) / 2)
            s = FOCAL / ((za + zb) / 2) / 470.0
            doc.path("M%.1f,%.1f L%.1f,%.1f" % (_proj(x, base + 1.35, (za + zb) / 2) + (sx, sy - 10 * s)), "none",
                     L.c(p["dark"]), 4 * s)
            doc.rect(sx - 30 * s, sy - 10 * s, 60 * s, 46 * s, L.c(p["cloth2"] if r > 0.85 else p["cloth"]), rx=6 * s,
                     extra='stroke="%s" stroke-width="%.1f"' % (L.c(p["dark"]), 3 * s))


def town_street(doc, L):
    p = L.p
    _sky(doc, L)
    # Far hill with the old tower over the dungeons.
    doc.path(smooth_path([(0, 520), (160, 430), (330, 470), (520, 400), (720, 470), (720, 600), (0, 600)]),
             L.c("#6a8a6a", 0.45))
    doc.rect(520, 300, 40, 140, L.c(p["stone"], 0.4))
    doc.path(poly_path([(512, 300), (540, 250), (568, 300)]), L.c(p["slate"], 0.4))
    _street(doc, L)
    # Houses at the far end of the street, then the fronts down both sides.
    for i, x in enumerate((230, 330, 420)):
        _house(doc, L, x, 600, 90, 110, p["roof"] if i % 2 else p["slate"], p["plaster"], 0.35, windows=1, door=True)
    _facades(doc, L, -1, 1.9, 0.9, 9.0, 11)
    _facades(doc, L, 1, 1.9, 0.9, 9.0, 12)
    # Fountain in the square.
    doc.ellipse(360, 720, 130, 28, L.c(shade(p["stone"], -0.1)), extra='stroke="%s" stroke-width="4"' % p["dark"])
    doc.ellipse(360, 714, 112, 20, L.c("#5a9ac8"))
    doc.rect(350, 630, 20, 84, L.c(p["stone"]), extra='stroke="%s" stroke-width="3"' % p["dark"])
    doc.ellipse(360, 630, 40, 10, L.c(shade(p["stone"], 0.05)), extra='stroke="%s" stroke-width="3"' % p["dark"])
    for dx in (-30, 30):
        doc.path("M360,622 Q%.1f,606 %.1f,708" % (360 + dx, 360 + dx * 2.6), "none", L.c("#c8e8ff"), 3, opacity=0.8)
    if not L.night:
        _bunting(doc, L, 380, 470, [p["cloth"], "#e8c050", p["cloth2"], "#f0f0f0"])
    _lamp_post(doc, L, 150, 900, 330)
    _lamp_post(doc, L, 570, 900, 330)
    # Market stall on the right.
    doc.rect(470, 790, 150, 80, L.c(p["timber"]), extra='stroke="%s" stroke-width="3"' % p["dark"])
    for i in range(5):
        doc.path(poly_path([(460 + i * 34, 750), (494 + i * 34, 750), (494 + i * 34, 790), (460 + i * 34, 790)]),
                 L.c(p["cloth"] if i % 2 == 0 else "#f0e8d8"), stroke=p["dark"], width=2)
    for i in range(4):
        doc.circle(496 + i * 32, 800, 12, L.c(["#e05a3a", "#f0b040", "#8ac050"][i % 3]),
                   extra='stroke="%s" stroke-width="2"' % p["dark"])


def back_street(doc, L):
    p = L.p
    _sky(doc, L, 0, 400)
    # A narrow alley: tall walls close on both sides, steps, laundry line, crates.
    for side in (-1, 1):
        x0 = 0 if side < 0 else 470
        doc.path(poly_path([(x0, 0), (x0 + 250, 0), (x0 + 250, 1280), (x0, 1280)]) if False else
                 poly_path([(0 if side < 0 else W, 0), (250 if side < 0 else 470, 160), (250 if side < 0 else 470, 760),
                            (0 if side < 0 else W, 1000)]),
                 L.c(shade(p["plaster"], -0.12 if side > 0 else -0.04)))
        for k in range(3):
            y = 230 + k * 170
            xa = 60 if side < 0 else 520
            _window(doc, L, xa, y, 90, 100, L.c(p["timber"]))
    doc.path(poly_path([(250, 760), (470, 760), (W, 1000), (W, H), (0, H), (0, 1000)]), L.c(p["stone"], 0.05))
    for i in range(8):
        y = 760 + i * 34
        doc.path("M%.1f,%.1f L%.1f,%.1f" % (250 - i * 30, y, 470 + i * 30, y), "none", L.c(shade(p["stone"], -0.25)), 3)
    doc.rect(250, 330, 220, 430, L.c(shade(p["plaster"], -0.2), 0.2))
    _window(doc, L, 320, 420, 80, 100, L.c(p["timber"]))
    doc.path("M250,300 Q360,360 470,300", "none", L.c("#3a3030"), 2)
    for i, c in enumerate((p["cloth"], "#f0f0e8", p["cloth2"], "#e8c050")):
        x = 280 + i * 46
        y = 318 + math.sin(i) * 10 + (i - 1.5) ** 2 * 4
        doc.path(poly_path([(x, y), (x + 34, y + 4), (x + 30, y + 60), (x + 4, y + 56)]), L.c(c), stroke=p["dark"],
                 width=2)
    for (x, y, s) in ((80, 900, 110), (170, 940, 80), (560, 930, 100)):
        doc.rect(x, y - s, s, s, L.c(p["timber"]), extra='stroke="%s" stroke-width="3"' % p["dark"])
        doc.path("M%.1f,%.1f L%.1f,%.1f M%.1f,%.1f L%.1f,%.1f" % (x, y - s, x + s, y, x + s, y - s, x, y), "none",
                 L.c(shade(p["timber"], -0.2)), 3)
    _lamp_post(doc, L, 470, 760, 220)


def _fog_bank(doc, cx, cy, rx, ry, color, opacity, blur):
    doc.ellipse(cx, cy, rx, ry, color, opacity, extra='filter="%s"' % blur)


def mist(doc, L):
    """Deep in the mist, where Viruz waits: the town's roofs fade behind drifting fog, stepping stones lead
    to an old stone arch, and a faint ring of time hangs in its opening under a cold light."""
    p = L.p
    t = L.t
    fog = {"noon": "#dcdce8", "night": "#7a78a8", "midnight": "#2e3660"}[L.name]
    glow = {"noon": "#f4f6ff", "night": "#e6e8ff", "midnight": "#c8d4ff"}[L.name]
    # By day the ring would vanish white on white: it is drawn in a cold silver-blue then.
    ring = {"noon": "#6e7fbe", "night": "#e6e8ff", "midnight": "#c8d4ff"}[L.name]
    # Sky sinking into fog toward the ground.
    top = mix(t["skyTop"], fog, 0.45) if L.name == "noon" else t["skyTop"]
    doc.rect(0, 0, W, H, doc.linear([(0, top), (0.35, mix(t["skyBottom"], fog, 0.6)), (0.6, fog),
                                     (1, shade(fog, -0.25))]))
    rng = random.Random(11)
    for _ in range(t["stars"] // 2):
        doc.circle(rng.random() * W, rng.random() * 260, 0.8 + rng.random() * 1.2, "#ffffff",
                   opacity=0.25 + rng.random() * 0.35)
    soft = doc.blur(18)
    softer = doc.blur(34)
    # Far roofs of the town, nearly lost in the fog.
    for row, (base, depth) in enumerate(((520, 0.78), (600, 0.62))):
        x = -40 + row * 50
        while x < W + 40:
            w = rng.randint(90, 150)
            h = rng.randint(120, 220) - row * 30
            top = base - h
            ridge = top - rng.randint(40, 70)
            roof = mix(L.c(p["slate"]), fog, depth)
            wall = mix(L.c(shade(p["plaster"], -0.3)), fog, depth)
            doc.rect(x, top, w, base - top + 40, wall)
            doc.path(poly_path([(x - 8, top), (x + w / 2, ridge), (x + w + 8, top)]), roof)
            if L.night and rng.random() < 0.5:
                wx, wy = x + w * rng.choice((0.3, 0.6)), top + 40
                doc.glow(wx + 8, wy + 10, 40, p["lamp"], 0.25 * t["windowGlow"])
                doc.rect(wx, wy, 16, 22, mix(p["lamp"], fog, depth * 0.7))
            x += w + rng.randint(10, 40)
    _fog_bank(doc, 360, 600, 520, 120, fog, 0.75, softer)
    # The stone arch and the ring hung in its opening, lit from within.
    cx, base, half, inner = 360, 820, 190, 120
    doc.glow(cx, 470, 330, glow, 0.55)
    stone = mix(L.c(shade(p["stone"], -0.05)), fog, 0.25)
    stone_dark = mix(L.c(shade(p["stone"], -0.35)), fog, 0.2)
    outer = [(cx - half, base), (cx - half, 460)] + [
        (cx + math.cos(math.pi - a * math.pi / 12) * half, 460 - math.sin(a * math.pi / 12) * half * 1.05)
        for a in range(1, 12)] + [(cx + half, 460), (cx + half, base)]
    hole = [(cx + inner, base), (cx + inner, 470)] + [
        (cx + math.cos(a * math.pi / 12) * inner, 470 - math.sin(a * math.pi / 12) * inner * 1.1)
        for a in range(1, 12)] + [(cx - inner, 470), (cx - inner, base)]
    doc.path(poly_path(outer + hole), stone, stroke=L.c(p["dark"]), width=4, extra='fill-rule="evenodd"')
    # Voussoirs and a lit left edge; a crack and a missing stone on the right.
    for a in range(1, 12, 2):
        ang = math.pi - a * math.pi / 12
        x0, y0 = cx + math.cos(ang) * inner, 470 - math.sin(ang) * inner * 1.1
        x1, y1 = cx + math.cos(ang) * half, 460 - math.sin(ang) * half * 1.05
        doc.path("M%.1f,%.1f L%.1f,%.1f" % (x0, y0, x1, y1), "none", stone_dark, 3)
    for y in range(520, base, 70):
        doc.path("M%.1f,%.1f L%.1f,%.1f" % (cx - half, y, cx - inner, y), "none", stone_dark, 3)
        if y + 35 < base:
            doc.path("M%.1f,%.1f L%.1f,%.1f" % (cx + inner, y + 35, cx + half, y + 35), "none", stone_dark, 3)
    doc.rect(cx - half + 4, 470, 14, base - 470, shade(stone, 0.12), opacity=0.6)
    doc.path("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f" % (cx + 150, 330, cx + 168, 380, cx + 158, 420), "none",
             stone_dark, 3)
    # The ring: a thin dial with twelve marks and two hands, no numerals.
    ry = 470 - 40
    doc.glow(cx, ry, 150, glow, 0.5)
    doc.circle(cx, ry, 84, "none", extra='stroke="%s" stroke-width="5" stroke-opacity="0.75"' % ring)
    doc.circle(cx, ry, 70, "none", extra='stroke="%s" stroke-width="2" stroke-opacity="0.5"' % ring)
    for k in range(12):
        a = k * math.pi / 6
        r0 = 70 if k % 3 else 62
        doc.path("M%.1f,%.1f L%.1f,%.1f" % (cx + math.cos(a) * r0, ry + math.sin(a) * r0, cx + math.cos(a) * 84,
                                            ry + math.sin(a) * 84), "none", ring, 3, opacity=0.8)
    doc.path("M%.1f,%.1f L%.1f,%.1f M%.1f,%.1f L%.1f,%.1f" % (cx, ry, cx - 30, ry - 40, cx, ry, cx + 52, ry + 6),
             "none", ring, 4, opacity=0.85)
    doc.circle(cx, ry, 6, ring)
    # Stepping stones to the arch.
    ground = mix(L.c(shade(p["stone"], -0.2)), fog, 0.35)
    for i, (x, y, rx) in enumerate(((360, 860, 52), (330, 930, 70), (388, 1010, 88), (336, 1110, 110),
                                    (398, 1230, 136))):
        doc.ellipse(x, y, rx, rx * 0.3, ground, extra='stroke="%s" stroke-width="3"' % L.c(p["dark"]))
        doc.ellipse(x - rx * 0.2, y - rx * 0.08, rx * 0.55, rx * 0.12, shade(ground, 0.15), opacity=0.7)
    # Bare trees at the sides, grey in the fog.
    for side in (-1, 1):
        x = 70 if side < 0 else 650
        bark = mix(L.c(p["dark"]), fog, 0.45)
        doc.path(poly_path([(x - 14, 900), (x - 6, 420), (x + 6, 420), (x + 14, 900)]), bark)
        for (y, dx, dy) in ((560, 110, -90), (480, -70, -110), (650, -90, -60), (430, 50, -120)):
            doc.path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (x, y, x + dx * side * 0.5, y + dy * 0.3, x + dx * side,
                                                       y + dy), "none", bark, 7)
    # Fog drifting over everything, thicker low, the lower screen calm for the windows.
    for (x, y, rx, ry, o) in ((120, 760, 320, 70, 0.55), (600, 720, 300, 60, 0.5), (360, 880, 460, 90, 0.6),
                              (200, 1000, 380, 80, 0.45), (560, 1060, 360, 80, 0.45), (360, 380, 420, 50, 0.25)):
        _fog_bank(doc, x, y, rx, ry, fog, o, soft)
    # Motes of light drifting up from the ring.
    for _ in range(24):
        x = cx + rng.uniform(-260, 260)
        y = rng.uniform(200, 640)
        doc.circle(x, y, rng.uniform(1.5, 3.5), glow, opacity=rng.uniform(0.35, 0.8))


def training_ground(doc, L):
    p = L.p
    _sky(doc, L)
    doc.path(smooth_path([(0, 500), (200, 440), (420, 480), (720, 430), (720, 640), (0, 640)]), L.c("#6a9a5a", 0.3))
    doc.rect(0, 600, W, 680, doc.linear([(0, L.c("#c8a878")), (1, L.c("#9a7a58"))]))
    # Fence and training dummies, a weapon rack, a target.
    for i in range(13):
        x = i * 60
        doc.rect(x, 560, 12, 90, L.c(p["timber"]), extra='stroke="%s" stroke-width="2"' % p["dark"])
    for y in (580, 620):
        doc.rect(0, y, W, 10, L.c(shade(p["timber"], 0.05)), extra='stroke="%s" stroke-width="2"' % p["dark"])
    for (x, base, s) in ((170, 820, 1.0), (470, 760, 0.8)):
        doc.rect(x - 6 * s, base - 240 * s, 12 * s, 240 * s, L.c(p["timber"]))
        doc.ellipse(x, base - 150 * s, 50 * s, 70 * s, L.c("#d8b860"), extra='stroke="%s" stroke-width="4"' % p["dark"])
        doc.circle(x, base - 240 * s, 32 * s, L.c("#d8b860"), extra='stroke="%s" stroke-width="4"' % p["dark"])
        doc.rect(x - 70 * s, base - 190 * s, 140 * s, 14 * s, L.c(p["timber"]),
                 extra='stroke="%s" stroke-width="3"' % p["dark"])
    doc.circle(600, 620, 60, L.c("#f0e8d8"), extra='stroke="%s" stroke-width="4"' % p["dark"])
    for r, c in ((44, p["cloth"]), (28, "#f0e8d8"), (12, p["cloth"])):
        doc.circle(600, 620, r, L.c(c))
    _lamp_post(doc, L, 330, 700, 200)


def alchemy_shop(doc, L):
    p = L.p
    _sky(doc, L, 0, 300)
    # A shop front filling the view: big window of bottles, a hanging flask sign, planters of herbs.
    wall = L.c(p["plaster"])
    doc.rect(0, 160, W, 700, wall)
    doc.path(poly_path([(-20, 180), (360, 40), (740, 180)]), L.c(p["slate"]), stroke=p["dark"], width=5)
    doc.rect(0, 170, W, 24, L.c(p["timber"]))
    doc.rect(60, 300, 380, 320, L.c(p["timber"]), extra='stroke="%s" stroke-width="4"' % p["dark"])
    doc.rect(80, 320, 340, 280, mix(L.t["window"], "#fff0c0", 0.3 * L.t["windowGlow"]))
    if L.t["windowGlow"]:
        doc.glow(250, 460, 280, p["lamp"], 0.45 * L.t["windowGlow"])
    for shelf in (400, 500, 590):
        doc.rect(80, shelf, 340, 8, L.c(p["timber"]))
        for i in range(6):
            x = 100 + i * 54
            col = ["#e0502a", "#5ac0e0", "#8ac050", "#c890e0", "#f0c040", "#e07aa0"][(i + shelf // 100) % 6]
            doc.path(poly_path([(x, shelf), (x + 30, shelf), (x + 26, shelf - 42), (x + 18, shelf - 52),
                                (x + 12, shelf - 52), (x + 4, shelf - 42)]), L.c(col), stroke=p["dark"], width=2)
    doc.rect(500, 320, 160, 300, L.c(shade(p["timber"], -0.1)), extra='stroke="%s" stroke-width="4"' % p["dark"])
    doc.circle(630, 470, 8, L.c("#c8a040"))
    doc.path("M470,240 L620,240", "none", L.c(p["dark"]), 5)
    doc.rect(560, 250, 80, 70, L.c("#2a4a3a"), rx=8, extra='stroke="%s" stroke-width="3"' % p["dark"])
    doc.path(poly_path([(588, 262), (612, 262), (610, 278), (624, 304), (576, 304), (590, 278)]), L.c("#8ae0a0"),
             stroke=p["dark"], width=2)
    doc.rect(0, 620, W, 240, L.c(shade(p["stone"], -0.05)))
    for x in (60, 270):
        doc.rect(x, 620, 160, 60, L.c(p["timber"]), extra='stroke="%s" stroke-width="3"' % p["dark"])
        for i in range(5):
            doc.ellipse(x + 20 + i * 30, 616, 22, 30, L.c(p["leaf"]), extra='stroke="%s" stroke-width="2"' % p["dark"])
    _lamp_post(doc, L, 470, 860, 330)


def _interior(doc, L, wall, floor, beams=True):
    p = L.p
    doc.rect(0, 0, W, H, L.c(wall))
    doc.rect(0, 0, W, H, doc.grain(0.02, 3, 5, 0.12, 2.0))
    if beams:
        for x in (0, 240, 480):
            doc.rect(x, 0, 24, 760, L.c(p["timber"]), extra='stroke="%s" stroke-width="3"' % p["dark"])
        doc.rect(0, 80, W, 30, L.c(p["timber"]), extra='stroke="%s" stroke-width="3"' % p["dark"])
    doc.path(poly_path([(0, 760), (W, 760), (W, H), (0, H)]), doc.linear([(0, L.c(floor)), (1, L.c(shade(floor, -0.2)))]))
    for i in range(12):
        x = i * 70 - 40
        doc.path("M%.1f,760 L%.1f,1280" % (360 + (x - 360) * 0.6, x), "none", L.c(shade(floor, -0.2)), 3)


def _hanging_lamp(doc, L, x, y):
    p = L.p
    doc.path("M%.1f,0 L%.1f,%.1f" % (x, x, y), "none", L.c("#2a2020"), 3)
    doc.glow(x, y + 30, 200, p["lamp"], 0.55)
    doc.path(poly_path([(x - 26, y), (x + 26, y), (x + 18, y + 50), (x - 18, y + 50)]), mix("#806040", p["lamp"], 0.8),
             stroke=p["dark"], width=3)


def weapon_shop(doc, L):
    p = L.p
    _interior(doc, L, "#8a6a50", "#6a5040")
    # Racks of weapons on the wall, a counter, the forge glowing at the back.
    doc.rect(500, 380, 200, 380, L.c("#4a3a34"), extra='stroke="%s" stroke-width="4"' % p["dark"])
    doc.glow(600, 640, 180, "#ff7a30", 0.7)
    doc.rect(530, 580, 140, 120, L.c("#2a1a14"))
    doc.ellipse(600, 690, 60, 16, "#ffb050", opacity=0.9)
    for i in range(5):
        x = 70 + i * 80
        doc.path("M%.1f,200 L%.1f,470" % (x, x), "none", p["dark"], 12)
        doc.path("M%.1f,200 L%.1f,470" % (x, x), "none", L.c("#c8ced8"), 6)
        doc.path("M%.1f,470 L%.1f,470" % (x - 20, x + 20), "none", L.c("#c8a040"), 8)
    doc.circle(180, 560, 60, L.c("#7a8aa0"), extra='stroke="%s" stroke-width="4"' % p["dark"])
    doc.circle(330, 560, 60, L.c("#9a6a3a"), extra='stroke="%s" stroke-width="4"' % p["dark"])
    doc.rect(20, 700, 680, 130, L.c(p["timber"]), extra='stroke="%s" stroke-width="4"' % p["dark"])
    doc.rect(20, 700, 680, 20, L.c(shade(p["timber"], 0.12)))
    doc.path(poly_path([(380, 690), (520, 690), (500, 640), (400, 640)]), L.c("#4a4a52"), stroke=p["dark"], width=3)
    _hanging_lamp(doc, L, 260, 130)


def inn(doc, L):
    p = L.p
    _interior(doc, L, "#b08a60", "#7a5a40")
    # Reception desk, stairs going up at the right, a fireplace with a warm glow.
    doc.path(poly_path([(460, 760), (720, 300), (720, 420), (520, 760)]), L.c(p["timber"]), stroke=p["dark"], width=4)
    for i in range(8):
        y = 760 - i * 56
        doc.path("M%.1f,%.1f L%.1f,%.1f" % (460 + i * 32, y, 520 + i * 28, y), "none", L.c(shade(p["timber"], -0.2)), 3)
    doc.rect(40, 420, 220, 260, L.c(p["stone"]), extra='stroke="%s" stroke-width="4"' % p["dark"])
    doc.rect(80, 520, 140, 160, "#1a0e0a")
    doc.glow(150, 620, 200, "#ff8a3a", 0.8)
    for dx in (-30, 0, 30):
        doc.path(smooth_path([(150 + dx, 590), (165 + dx, 640), (150 + dx, 672), (135 + dx, 640)]), "#ffc050")
    doc.rect(280, 620, 260, 150, L.c(p["timber"]), extra='stroke="%s" stroke-width="4"' % p["dark"])
    doc.rect(280, 620, 260, 18, L.c(shade(p["timber"], 0.12)))
    doc.rect(340, 560, 40, 60, L.c("#e8e0d0"), extra='stroke="%s" stroke-width="3"' % p["dark"])
    _hanging_lamp(doc, L, 380, 160)
    _window(doc, L, 300, 240, 120, 150, L.c(p["timber"]))


def bar(doc, L):
    p = L.p
    _interior(doc, L, "#6a4a3a", "#5a4030")
    # Shelves of bottles behind a long counter, barrels, lanterns.
    for shelf in (260, 380, 500):
        doc.rect(60, shelf, 600, 12, L.c(p["timber"]), extra='stroke="%s" stroke-width="2"' % p["dark"])
        for i in range(12):
            x = 80 + i * 48
            col = ["#3a7a4a", "#8a3a2a", "#c8a040", "#3a5a8a"][(i + shelf // 120) % 4]
            doc.path(poly_path([(x, shelf), (x + 24, shelf), (x + 24, shelf - 50), (x + 16, shelf - 58), (x + 16, shelf - 74),
                                (x + 8, shelf - 74), (x + 8, shelf - 58), (x, shelf - 50)]), L.c(col), stroke=p["dark"],
                     width=2)
    doc.rect(0, 640, W, 200, L.c(shade(p["timber"], 0.05)), extra='stroke="%s" stroke-width="4"' % p["dark"])
    doc.rect(0, 640, W, 24, L.c(shade(p["timber"], 0.2)))
    for x in (120, 300, 520):
        doc.path(poly_path([(x, 640), (x + 40, 640), (x + 36, 590), (x + 4, 590)]), L.c("#e8d8b0"), stroke=p["dark"],
                 width=2)
        doc.rect(x + 4, 596, 32, 14, "#f8f4e8")
    for (x, y) in ((60, 1000), (640, 1020)):
        doc.ellipse(x, y, 90, 120, L.c("#8a5a34"), extra='stroke="%s" stroke-width="4"' % p["dark"])
    _hanging_lamp(doc, L, 200, 120)
    _hanging_lamp(doc, L, 540, 140)


def rent_house(doc, L):
    p = L.p
    _interior(doc, L, "#c8b090", "#8a6a4a", beams=False)
    _window(doc, L, 260, 200, 200, 220, L.c(p["timber"]))
    # Bed with a blanket, a table with a candle, a chest.
    doc.rect(40, 560, 300, 160, L.c(p["timber"]), extra='stroke="%s" stroke-width="4"' % p["dark"])
    doc.rect(40, 540, 300, 80, L.c(p["cloth2"]), rx=10, extra='stroke="%s" stroke-width="4"' % p["dark"])
    doc.rect(50, 510, 90, 50, L.c("#f0e8d8"), rx=14, extra='stroke="%s" stroke-width="3"' % p["dark"])
    doc.rect(420, 580, 220, 20, L.c(p["timber"]), extra='stroke="%s" stroke-width="3"' % p["dark"])
    for x in (440, 610):
        doc.rect(x, 600, 14, 140, L.c(p["timber"]))
    doc.rect(520, 540, 16, 40, "#f8f0d8")
    doc.glow(528, 530, 120, p["lamp"], 0.6)
    doc.path(smooth_path([(528, 510), (536, 528), (528, 540), (520, 528)]), "#ffd060")
    doc.rect(460, 680, 160, 90, L.c("#8a5a34"), extra='stroke="%s" stroke-width="4"' % p["dark"])


PLACES = {
    "Town": (town_street, ("Noon", "Night", "MidNight")),
    "BackStreet": (back_street, ("Noon", "Night")),
    "Mist": (mist, ("Noon", "Night", "MidNight")),
    "TrainingGround": (training_ground, ("Noon", "Night")),
    "AlchemyShop": (alchemy_shop, ("Noon", "Night")),
    "WeaponShop": (weapon_shop, ("",)),
    "Inn": (inn, ("",)),
    "Bar": (bar, ("",)),
    "RentHouse": (rent_house, ("",)),
}
TIMES = {"Noon": "noon", "Night": "night", "MidNight": "midnight", "": "indoor"}


def draw(pal, scene, time):
    doc = Doc(W, H, 1, outline=pal["dark"])
    L = Light(pal, time)
    scene(doc, L)
    _ground_fade(doc, L)
    if time == "noon":
        # Light from the upper left: a warm veil there, a cool shadow on the right.
        doc.rect(0, 0, W, H, doc.linear([(0, "#fff4d0", 0.12), (0.5, "#fff4d0", 0), (1, L.t["shadow"], 0.18)], 0, 0, 1, 1))
    else:
        doc.rect(0, 0, W, H, doc.radial([(0, "#000000", 0), (0.6, "#000000", 0), (1, L.t["shadow"], 0.5)], 0.5, 0.4, 0.8))
    return doc


def pictures(ctx):
    pal = ctx.palettes["Town"]
    out = []
    for place, (scene, times) in PLACES.items():
        for suffix in times:
            path = "Images/Stage/" + place + ("_" + suffix if suffix else "")
            out.append((path, 1, lambda s=scene, t=TIMES[suffix]: draw(pal, s, t)))
    return out
