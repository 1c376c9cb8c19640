"""First-person dungeon views: the eight area pictures of each dungeon theme.

A view is drawn through one small perspective camera: the corridor is 2 units wide, the floor 1 unit below
the eye and the ceiling 1.3 above, and everything is projected toward a vanishing point a little above the
middle of the picture. Depth darkens toward the theme's dark colour, the light sources glow softly, and a
fine grain over the whole view gives it a painted surface."""

import math
import random

from svgkit import Doc, mix, poly_path, shade, smooth_path

W, H = 720, 1280
CX, CY = 360.0, 430.0   # vanishing point
FOCAL = 470.0
FLOOR, CEIL = -1.0, 1.3
NEAR = 0.32

# Area picture name -> what it shows (the dungeon's area table uses these suffixes).
AREAS = {
    "A": "corridor",
    "B": "stairs",
    "C": "spring",
    "X": "deadend",
    "Y": "fork",
    "Za": "door",
    "Zb": "litroom",
    "Zc": "darkroom",
}


def project(x, y, z):
    return CX + FOCAL * x / z, CY - FOCAL * y / z


# What a theme's views are built from, by part. A dungeon palette picks its parts in "look"; a part it does
# not name comes from DEFAULT_LOOK, so a new theme is a palette first and gets its own parts when it needs them.
DEFAULT_LOOK = {
    "walls": "blocks",    # blocks, rough (hewn rock), earth (with roots), shelves (books), tower (with windows)
    "floor": "flags",     # flags, rails, sand, water (flooded flags), earth, tiles (with frost), snow (tiles in drifts)
    "ceiling": "ribs",    # ribs, timber, vault (pointed arches), roots, icicles
    "lamp": "torch",      # torch, ember (lantern on a post), candles, bluelamp (hung lantern), shaft (daylight), brass
    "motes": "none",      # none, embers, snow, wind (snow driven across), frost (glints)
    "growth": "none",     # none, moss
    "room": "cellar",     # the lit room's contents: cellar, mine, arena, chapel, hollow, archive, observatory
    "stairs": "down",     # down, up (a tower's floors count up)
    "door": "plain",      # plain, great
    "daylight": False,    # a wash of daylight from above
}


class View:
    def __init__(self, doc, pal, theme, area, rng):
        self.d = doc
        self.p = pal
        self.theme = theme
        self.area = area
        self.rng = rng
        self.look = dict(DEFAULT_LOOK)
        self.look.update(pal.get("look", {}))

    # Colour of a surface at depth z: toward the dark with distance, a little toward the lamp near lights.
    def fog(self, color, z, far=7.0, lit=0.0):
        t = min(1.0, max(0.0, (z - 0.4) / far)) ** 0.8
        c = mix(color, self.p["dark"], 0.15 + 0.8 * t)
        if lit > 0:
            c = mix(c, self.p["lamp"], lit)
        return c

    def quad(self, a, b, c, e, fill, opacity=1.0, extra=""):
        self.d.path(poly_path([project(*a), project(*b), project(*c), project(*e)]), fill, opacity=opacity,
                    extra=extra)


def _wall_blocks(v, side, z0, z1, half=1.0, rows=8, lights=()):
    """Stone blocks of one side wall between depths z0 and z1 (side -1 left, +1 right), in staggered courses."""
    p = v.p
    rng = v.rng
    x = side * half
    rough = v.look["walls"] == "rough"
    if rough:
        rows = 6
    step = (CEIL - FLOOR) / rows
    length = 0.62 if not rough else 0.9
    for r in range(rows):
        y0 = FLOOR + r * step
        y1 = y0 + step
        z = z0 - (length * 0.5 if r % 2 else 0.0) - rng.random() * 0.1
        while z < z1:
            za = max(z0, z)
            zb = min(z1, z + length * (0.8 + rng.random() * 0.4))
            if zb - za > 0.02:
                tone = shade(p["wall"], (rng.random() - 0.5) * 0.1)
                fill = v.fog(tone, (za + zb) / 2)
                g = 0.018
                jitter = (rng.random() - 0.5) * (0.02 if not rough else 0.16)
                j2 = (rng.random() - 0.5) * (0.0 if not rough else 0.14)
                v.quad((x, y0 + g + j2, za + g), (x, y1 - g + jitter, za + g), (x, y1 - g - j2, zb - g),
                       (x, y0 + g - jitter, zb - g), fill)
                # The top of each block catches the light from above; the bottom falls into shadow.
                v.quad((x, y1 - g + jitter, za + g), (x, y1 - g - step * 0.18, za + g),
                       (x, y1 - g - step * 0.18, zb - g), (x, y1 - g, zb - g), mix(fill, p["light"], 0.1), opacity=0.7)
                v.quad((x, y0 + g, za + g), (x, y0 + g + step * 0.16, za + g), (x, y0 + g + step * 0.16, zb - g),
                       (x, y0 + g, zb - g), mix(fill, p["dark"], 0.3), opacity=0.6)
            z = zb
    # Shadow where the wall meets the floor.
    v.quad((x, FLOOR, z0), (x, FLOOR + 0.35, z0), (x, FLOOR + 0.35, z1), (x, FLOOR, z1),
           v.d.linear([(0, p["dark"], 0.0), (1, p["dark"], 0.55)], 0, 0, 0, 1))


def _mortar(v, side, z0, z1, half=1.0):
    x = side * half
    v.quad((x, FLOOR, z0), (x, CEIL, z0), (x, CEIL, z1), (x, FLOOR, z1), v.fog(shade(v.p["wall"], -0.22), 2.0))


def _floor(v, z0, z1, half=1.0, lights=()):
    p = v.p
    rng = v.rng
    # Base of the floor, darkening with depth.
    a = project(-half, FLOOR, z0)
    b = project(half, FLOOR, z0)
    c = project(half, FLOOR, z1)
    e = project(-half, FLOOR, z1)
    grad = v.d.linear([(0, v.fog(p["floor"], z0)), (1, v.fog(p["floor"], z1))], 0, a[1], 0, c[1], user=True)
    v.d.path(poly_path([a, b, c, e]), grad)
    style = v.look["floor"]
    if style == "rails":
        _rails(v, z0, z1)
        return
    if style == "earth":
        _earth_floor(v, z0, z1, half)
        return
    if style in ("tiles", "snow"):
        _tile_floor(v, z0, z1, half)
        return
    cols = 5 if style != "sand" else 0
    z = z0
    k = 0
    while z < z1 and cols:
        z2 = min(z1, z + (0.26 + rng.random() * 0.12) * (z ** 0.6))
        shift = rng.random() * 0.8
        for i in range(-1, cols + 1):
            xa = -half + 2 * half * (i + shift) / cols
            xb = xa + 2 * half / cols * (0.85 + rng.random() * 0.3)
            xa, xb = max(-half, xa), min(half, xb)
            if xb - xa < 0.03:
                continue
            g = 0.022
            tone = shade(p["floor"], (rng.random() - 0.5) * 0.12)
            fill = v.fog(tone, (z + z2) / 2)
            v.quad((xa + g, FLOOR, z + g), (xb - g, FLOOR, z + g), (xb - g, FLOOR, z2 - g), (xa + g, FLOOR, z2 - g), fill)
            v.quad((xa + g, FLOOR, z + g), (xb - g, FLOOR, z + g), (xb - g, FLOOR, z + g + (z2 - z) * 0.2),
                   (xa + g, FLOOR, z + g + (z2 - z) * 0.2), mix(fill, p["dark"], 0.25), opacity=0.6)
        z = z2
        k += 1
    if style == "water":
        _water_sheet(v, z0, z1, half)
    if style == "sand":
        # Raked sand: soft lines along the way.
        for i in range(9):
            x = -half + 2 * half * (i + 0.5) / 9
            v.d.path(poly_path([project(x, FLOOR, z0), project(x, FLOOR, z1)], False), "none",
                     stroke=shade(p["floor"], -0.08), width=3, opacity=0.5)


def _rails(v, z0, z1):
    p = v.p
    rng = v.rng
    # Gravel, then sleepers, then two rails with a lit top edge.
    for _ in range(140):
        z = z0 + (z1 - z0) * rng.random() ** 1.6
        x = (rng.random() - 0.5) * 1.9
        sx, sy = project(x, FLOOR, z)
        r = 9.0 / z
        v.d.ellipse(sx, sy, r, r * 0.45, v.fog(shade(p["floor"], (rng.random() - 0.5) * 0.2), z), opacity=0.8)
    z = z0 + 0.05
    while z < z1:
        z2 = z + 0.07 * z
        v.quad((-0.62, FLOOR, z), (0.62, FLOOR, z), (0.62, FLOOR, z2), (-0.62, FLOOR, z2), v.fog(p["wood"], z))
        z = z2 + 0.3 * z
    for x in (-0.42, 0.42):
        v.quad((x - 0.03, FLOOR + 0.03, z0), (x + 0.03, FLOOR + 0.03, z0), (x + 0.03, FLOOR + 0.03, z1),
               (x - 0.03, FLOOR + 0.03, z1), v.d.linear([(0, "#a8a8ae"), (1, v.p["dark"])],
                                                        0, project(0, FLOOR, z0)[1], 0, CY, user=True))
        v.quad((x - 0.012, FLOOR + 0.035, z0), (x + 0.012, FLOOR + 0.035, z0), (x + 0.012, FLOOR + 0.035, z1),
               (x - 0.012, FLOOR + 0.035, z1), v.d.linear([(0, "#e8e4dc", 0.8), (1, v.p["dark"], 0)],
                                                          0, project(0, FLOOR, z0)[1], 0, CY, user=True))


def _ceiling(v, z0, z1, half=1.0):
    p = v.p
    a = project(-half, CEIL, z0)
    b = project(half, CEIL, z0)
    c = project(half, CEIL, z1)
    e = project(-half, CEIL, z1)
    grad = v.d.linear([(0, v.fog(p["ceiling"], z0 + 0.5)), (1, v.fog(p["ceiling"], z1))], 0, a[1], 0, c[1], user=True)
    v.d.path(poly_path([a, b, c, e]), grad)
    # Beams across the ceiling (timber in the mine, stone ribs elsewhere).
    z = z0 + 0.3
    beam = p["wood"] if v.look["ceiling"] == "timber" else shade(p["ceiling"], 0.04)
    while z < z1:
        v.quad((-half, CEIL, z), (half, CEIL, z), (half, CEIL, z + 0.12), (-half, CEIL, z + 0.12), v.fog(beam, z))
        z += 1.1 * z


def _props(v, z, half=1.0):
    """Mine timber: two posts and a cap at depth z."""
    p = v.p
    w = 0.09
    for side in (-1, 1):
        x = side * (half - 0.02)
        v.quad((x - side * w, FLOOR, z), (x - side * w, CEIL, z), (x, CEIL, z), (x, FLOOR, z), v.fog(p["wood"], z))
        v.quad((x - side * w, FLOOR, z), (x - side * w, CEIL, z), (x - side * w, CEIL, z + 0.1),
               (x - side * w, FLOOR, z + 0.1), v.fog(shade(p["wood"], -0.12), z))
    v.quad((-half, CEIL - 0.12, z), (half, CEIL - 0.12, z), (half, CEIL, z), (-half, CEIL, z),
           v.fog(shade(p["wood"], 0.05), z))


def _end(v, z, half=1.0, kind="dark"):
    """The far end of the corridor at depth z: darkness, a wall, or a glow."""
    p = v.p
    tl = project(-half, CEIL, z)
    br = project(half, FLOOR, z)
    x, y, w, h = tl[0], tl[1], br[0] - tl[0], br[1] - tl[1]
    if kind == "dark":
        g = v.d.radial([(0, p["dark"]), (1, v.fog(p["wall"], z + 2))], 0.5, 0.55, 0.7)
        v.d.rect(x, y, w, h, g)
    else:
        v.d.rect(x, y, w, h, kind)
    return x, y, w, h


def _torch(v, side, z, y=0.35, half=1.0):
    p = v.p
    d = v.d
    sx, sy = project(side * half, y, z)
    s = 1.5 * FOCAL / z / 470.0
    # Soft light first, so the sconce stands in front of it.
    _light_pool(v, side * half, y, z, 1.0)
    d.glow(sx, sy - 30 * s, 110 * s, p["light"], 0.55)
    # Sconce: a short iron bracket and cup.
    d.path(poly_path([(sx - 10 * s, sy + 40 * s), (sx + 10 * s, sy + 40 * s), (sx + 16 * s, sy), (sx - 16 * s, sy)]),
           "#2a2024", stroke=v.d.outline, width=3 * s)
    flame = smooth_path([(sx, sy - 62 * s), (sx + 15 * s, sy - 22 * s), (sx + 9 * s, sy - 2 * s),
                         (sx - 9 * s, sy - 2 * s), (sx - 15 * s, sy - 22 * s)])
    d.path(flame, d.radial([(0, "#fffbe8"), (0.45, p["light"]), (1, p["lamp"])], 0.5, 0.75, 0.7))
    return z, y, 1.0


def _light_pool(v, x, y, z, power):
    """Torchlight on the wall around a lamp and on the floor below it, added in screen blend."""
    p = v.p
    d = v.d
    sx, sy = project(x, y, z)
    s = FOCAL / z / 470.0
    blend = 'style="mix-blend-mode:screen"'
    d.ellipse(sx, sy, 300 * s, 380 * s, d.radial([(0, p["lamp"], 0.55 * power), (0.45, p["lamp"], 0.2 * power),
                                                  (1, p["lamp"], 0)]), extra=blend)
    fx, fy = project(x * 0.6, FLOOR, z)
    d.ellipse(fx, fy, 340 * s, 120 * s, d.radial([(0, p["lamp"], 0.35 * power), (1, p["lamp"], 0)]), extra=blend)


def _crystal_lamp(v, side, z, y=0.2, half=1.0):
    """Mine light: an ember-glass lantern hung on a post."""
    p = v.p
    d = v.d
    sx, sy = project(side * (half - 0.05), y, z)
    s = FOCAL / z / 470.0
    _light_pool(v, side * (half - 0.05), y, z, 1.0)
    d.glow(sx, sy, 80 * s, "#ffe0a0", 0.6)
    d.path(poly_path([(sx, sy - 60 * s), (sx, sy - 26 * s)], False), "none", stroke="#1c1412", width=3 * s)
    body = poly_path([(sx - 14 * s, sy - 26 * s), (sx + 14 * s, sy - 26 * s), (sx + 18 * s, sy + 20 * s),
                      (sx - 18 * s, sy + 20 * s)])
    d.path(body, d.radial([(0, "#fff4d0"), (0.5, p["lamp"]), (1, shade(p["accent"], -0.2))]), stroke="#1c1412",
           width=3 * s)
    return z, y, 1.1


def _moss(v, side, z0, z1, half=1.0, count=6):
    p = v.p
    rng = v.rng
    for _ in range(count):
        z = z0 + rng.random() * (z1 - z0)
        y = FLOOR + rng.random() * 0.5
        sx, sy = project(side * half, y, z)
        s = FOCAL / z / 470.0
        pts = []
        for i in range(7):
            a = math.pi * 2 * i / 7
            r = (20 + rng.random() * 18) * s
            pts.append((sx + math.cos(a) * r * 0.5, sy + math.sin(a) * r))
        v.d.path(smooth_path(pts), v.fog(p["accent"], z), opacity=0.85)
        v.d.path(smooth_path([(x - 2 * s, y - 5 * s) for x, y in pts[:4]] + [(sx, sy)]),
                 v.fog(shade(p["accent"], 0.15), z), opacity=0.7)


def _embers(v, count=40):
    p = v.p
    rng = v.rng
    for _ in range(count):
        x = rng.random() * W
        y = 80 + rng.random() * (H * 0.62)
        r = 1.5 + rng.random() * 3
        v.d.circle(x, y, r * 3, p["accent"], opacity=0.12)
        v.d.circle(x, y, r, "#ffd08a", opacity=0.75)


def _banner(v, side, z, half=1.0):
    p = v.p
    x = side * (half - 0.01)
    v.quad((x, 1.1, z), (x, 1.1, z + 0.5), (x, 0.1, z + 0.5), (x, -0.05, z + 0.25), v.fog(p["accent"], z, lit=0.05))
    v.quad((x, 1.1, z), (x, 1.1, z + 0.5), (x, 0.98, z + 0.5), (x, 0.98, z), v.fog("#d8b45a", z))


def _barrel(v, x, z, r=0.3, lit=0.3):
    p = v.p
    d = v.d
    cx, cy = project(x, FLOOR + r * 1.25, z)
    s = FOCAL / z
    rw, rh = r * s, r * 1.25 * s
    body = smooth_path([(cx - rw * 0.85, cy - rh), (cx + rw * 0.85, cy - rh), (cx + rw, cy),
                        (cx + rw * 0.85, cy + rh), (cx - rw * 0.85, cy + rh), (cx - rw, cy)], tension=0.35)
    base = v.fog(p["wood"], z, lit=lit * 0.5)
    d.painted(body, base, line=3)
    for k in (-0.55, 0.55):
        d.path(poly_path([(cx - rw * 0.95, cy + rh * k), (cx + rw * 0.95, cy + rh * k)], False), "none",
               stroke=v.fog("#3a3236", z), width=max(2, rw * 0.1))
    d.ellipse(cx, cy - rh, rw * 0.85, rw * 0.22, shade(base, 0.1), extra='stroke="%s" stroke-width="3"' % d.outline)


def _crate(v, x, z, size=0.45, lit=0.3):
    p = v.p
    d = v.d
    a = project(x - size / 2, FLOOR + size, z)
    b = project(x + size / 2, FLOOR, z)
    base = v.fog(shade(p["wood"], 0.05), z, lit=lit * 0.5)
    d.painted(poly_path([a, (b[0], a[1]), b, (a[0], b[1])]), base, line=3, highlight=False)
    d.path(poly_path([a, b], False), "none", stroke=shade(base, -0.2), width=max(2, (b[0] - a[0]) * 0.08))
    d.path(poly_path([(b[0], a[1]), (a[0], b[1])], False), "none", stroke=shade(base, -0.2),
           width=max(2, (b[0] - a[0]) * 0.08))
    # Top face in perspective.
    t1 = project(x - size / 2, FLOOR + size, z + size)
    t2 = project(x + size / 2, FLOOR + size, z + size)
    d.path(poly_path([a, (b[0], a[1]), t2, t1]), shade(base, 0.12), stroke=d.outline, width=3)


def _ore_cart(v, x, z, lit=0.3):
    p = v.p
    d = v.d
    a = project(x - 0.45, FLOOR + 0.6, z)
    b = project(x + 0.45, FLOOR + 0.12, z)
    base = v.fog("#6a6a70", z, lit=lit * 0.5)
    body = poly_path([a, (b[0], a[1]), (b[0] - (b[0] - a[0]) * 0.1, b[1]), (a[0] + (b[0] - a[0]) * 0.1, b[1])])
    # Glowing ore heaped in the cart.
    heap = smooth_path([(a[0] + 6, a[1] + 2), (a[0] + (b[0] - a[0]) * 0.3, a[1] - (b[0] - a[0]) * 0.22),
                        (a[0] + (b[0] - a[0]) * 0.7, a[1] - (b[0] - a[0]) * 0.18), (b[0] - 6, a[1] + 2)], False)
    d.path(heap + " Z", v.fog(p["accent"], z, lit=0.2), stroke=d.outline, width=3)
    d.glow((a[0] + b[0]) / 2, a[1], (b[0] - a[0]) * 0.8, p["accent"], 0.35)
    d.painted(body, base, line=3, highlight=False)
    wr = (b[0] - a[0]) * 0.11
    for wx in (a[0] + (b[0] - a[0]) * 0.25, a[0] + (b[0] - a[0]) * 0.75):
        d.circle(wx, b[1], wr, "#2a2226", extra='stroke="%s" stroke-width="3"' % d.outline)


def _weapon_rack(v, side, z, half=1.0):
    p = v.p
    d = v.d
    x = side * (half - 0.08)
    for i in range(3):
        zz = z + i * 0.25
        top = project(x, 0.6, zz)
        bot = project(x, FLOOR, zz)
        d.path(poly_path([top, bot], False), "none", stroke=v.fog(p["wood"], zz), width=max(3, 16 / zz))
        tip = project(x, 0.85, zz)
        d.path(poly_path([(top[0] - 8 / zz, top[1]), (top[0] + 8 / zz, top[1]), tip]), v.fog("#b8bcc4", zz),
               stroke=d.outline, width=2)


def _stairs(v, z):
    """A way down at depth z: steps dropping away with light rising from below."""
    p = v.p
    d = v.d
    steps = 6
    for i in range(steps):
        za = z + i * 0.28
        zb = za + 0.28
        y = FLOOR - 0.22 * (i + 1)
        riser = v.fog(shade(p["wall"], -0.05), za, lit=0.25 + 0.08 * i)
        tread = v.fog(shade(p["floor"], 0.05), za, lit=0.3 + 0.08 * i)
        v.quad((-0.8, y + 0.22, za), (0.8, y + 0.22, za), (0.8, y, za), (-0.8, y, za), riser)
        v.quad((-0.8, y, za), (0.8, y, za), (0.8, y, zb), (-0.8, y, zb), tread)
    # Side walls of the stairwell.
    for side in (-1, 1):
        v.quad((side * 0.8, FLOOR, z), (side * 0.8, FLOOR - 1.6, z + 1.7), (side * 0.8, FLOOR - 1.6, z + 2.0),
               (side * 0.8, FLOOR, z + 2.0), v.fog(shade(p["wall"], -0.15), z + 1))
    gx, gy = project(0, FLOOR - 1.0, z + 1.6)
    d.glow(gx, gy, 300, p["lamp"], 0.55)
    d.glow(gx, gy, 120, p["light"], 0.45)
    # Rising light: a few soft shafts.
    for k, off in enumerate((-60, 0, 60)):
        d.path(poly_path([(gx + off - 20, gy), (gx + off + 20, gy), (gx + off * 2.2 + 60, gy - 420),
                          (gx + off * 2.2 - 60, gy - 420)]), d.linear([(0, p["light"], 0.35), (1, p["light"], 0)]),
               extra='filter="%s"' % d.blur(12))


def _floor_hole(v, z):
    """The floor stops at depth z (the stairwell opens beyond it)."""
    a = project(-0.8, FLOOR, z)
    b = project(0.8, FLOOR, z)
    v.d.path(poly_path([a, b], False), "none", stroke=v.p["light"], width=3, opacity=0.5)


def _pool(v, z, lit=True):
    p = v.p
    d = v.d
    cx, cy = project(0, FLOOR, z)
    rx = FOCAL * 1.1 / z
    ry = rx * 0.22
    # Stone rim, then water with a glow.
    d.ellipse(cx, cy, rx * 1.1, ry * 1.25, v.fog(shade(p["wall"], 0.05), z), extra='stroke="%s" stroke-width="4"'
              % p["dark"])
    water = d.radial([(0, shade(p["water"], 0.3)), (0.6, p["water"]), (1, shade(p["water"], -0.25))], 0.45, 0.4, 0.6)
    d.ellipse(cx, cy, rx, ry, water)
    for k in range(3):
        d.ellipse(cx - rx * 0.15, cy - ry * 0.1, rx * (0.25 + 0.2 * k), ry * (0.25 + 0.2 * k), "none",
                  opacity=0.5 - 0.12 * k, extra='stroke="%s" stroke-width="2"' % shade(p["water"], 0.45))
    d.glow(cx, cy - ry * 2, rx * 1.3, p["water"], 0.45)
    # Motes of light above the water.
    for _ in range(14):
        x = cx + (v.rng.random() - 0.5) * rx * 1.6
        y = cy - v.rng.random() * rx * 0.9
        d.circle(x, y, 2 + v.rng.random() * 3, shade(p["water"], 0.5), opacity=0.8)


def _door(v, z, great=False):
    p = v.p
    d = v.d
    half_w = 0.55 if not great else 0.8
    top = 0.85 if not great else 1.2
    a = project(-half_w, top, z)
    b = project(half_w, FLOOR, z)
    w = b[0] - a[0]
    arch = "M%s,%s L%s,%s L%s,%s C%s,%s %s,%s %s,%s Z" % (
        a[0], b[1], b[0], b[1], b[0], a[1] + w * 0.3, b[0], a[1] - w * 0.15, a[0], a[1] - w * 0.15, a[0],
        a[1] + w * 0.3)
    # Stone frame.
    fa = project(-half_w - 0.12, top + 0.12, z)
    fb = project(half_w + 0.12, FLOOR, z)
    fw = fb[0] - fa[0]
    frame = "M%s,%s L%s,%s L%s,%s C%s,%s %s,%s %s,%s Z" % (
        fa[0], fb[1], fb[0], fb[1], fb[0], fa[1] + fw * 0.3, fb[0], fa[1] - fw * 0.16, fa[0], fa[1] - fw * 0.16,
        fa[0], fa[1] + fw * 0.3)
    d.path(frame, v.fog(shade(p["wall"], 0.08), z, lit=0.1), stroke=p["dark"], width=4)
    wood = v.fog(p["wood"] if v.theme != "Arena" else "#6a4a30", z, lit=0.2)
    d.painted(arch, wood, line=4)
    planks = 5 if not great else 7
    for i in range(1, planks):
        x = a[0] + w * i / planks
        d.path(poly_path([(x, a[1] - w * 0.1), (x, b[1])], False), "none", stroke=shade(wood, -0.25), width=3)
    for k in (0.3, 0.75):
        y = a[1] + (b[1] - a[1]) * k
        d.rect(a[0], y - w * 0.03, w, w * 0.06, v.fog("#3b3840", z), extra='stroke="%s" stroke-width="2"' % p["dark"])
        for i in range(planks):
            d.circle(a[0] + w * (i + 0.5) / planks, y, w * 0.012, "#8a8a90")
    # Ring handle.
    d.ellipse(a[0] + w * 0.72, a[1] + (b[1] - a[1]) * 0.55, w * 0.05, w * 0.06, "none",
              extra='stroke="#9a8a60" stroke-width="%s"' % max(3, w * 0.015))
    # Light spilling under the door.
    d.path(poly_path([(a[0] + 4, b[1] - 4), (b[0] - 4, b[1] - 4), (b[0] + 40, b[1] + 30), (a[0] - 40, b[1] + 30)]),
           d.linear([(0, p["lamp"], 0.5), (1, p["lamp"], 0)]), extra='filter="%s"' % d.blur(6))


def _back_wall(v, z, half, top=CEIL, lit=0.0):
    """A wall across the corridor at depth z: blocks, or the theme's earth."""
    p = v.p
    rng = v.rng
    if v.look["walls"] == "earth":
        _earth_face(v, z, half, top, lit)
        return
    rows = 6
    tl = project(-half, top, z)
    br = project(half, FLOOR, z)
    v.d.rect(tl[0], tl[1], br[0] - tl[0], br[1] - tl[1], v.fog(shade(p["wall"], -0.22), z))
    for r in range(rows):
        y0 = FLOOR + (top - FLOOR) * r / rows
        y1 = FLOOR + (top - FLOOR) * (r + 1) / rows
        n = 4
        off = 0.5 if r % 2 else 0
        for i in range(-1, n + 1):
            x0 = -half + 2 * half * (i + off) / n
            x1 = x0 + 2 * half / n
            x0, x1 = max(-half, x0), min(half, x1)
            if x1 <= x0:
                continue
            a = project(x0 + 0.015, y1 - 0.015, z)
            b = project(x1 - 0.015, y0 + 0.015, z)
            tone = shade(p["wall"], (rng.random() - 0.5) * 0.1 + 0.02)
            v.d.rect(a[0], a[1], b[0] - a[0], b[1] - a[1], v.fog(tone, z, lit=lit), rx=3)
            v.d.rect(a[0], a[1], b[0] - a[0], (b[1] - a[1]) * 0.16, mix(v.fog(tone, z, lit=lit), p["light"], 0.1),
                     rx=3, opacity=0.7)


def _earth_face(v, z, half, top, lit):
    """Earth across the way: a rounded face with stones, roots coming down it and snow at its foot."""
    p = v.p
    rng = v.rng
    tl = project(-half, top, z)
    br = project(half, FLOOR, z)
    w, h = br[0] - tl[0], br[1] - tl[1]
    v.d.rect(tl[0], tl[1], w, h, v.d.radial([(0, v.fog(shade(p["wall"], 0.06), z, lit=lit)),
                                             (1, v.fog(shade(p["wall"], -0.12), z))], 0.45, 0.45, 0.75))
    for _ in range(9):
        sx = tl[0] + w * rng.random()
        sy = tl[1] + h * (0.1 + 0.85 * rng.random())
        r = w * (0.04 + rng.random() * 0.05)
        stone = v.fog(shade(p["wall"], 0.12, -0.1), z, lit=lit)
        v.d.ellipse(sx, sy, r, r * 0.75, stone)
        v.d.ellipse(sx - r * 0.15, sy - r * 0.3, r * 0.6, r * 0.25, mix(stone, p["light"], 0.12), opacity=0.8)
    for _ in range(4):
        x = tl[0] + w * (0.1 + 0.8 * rng.random())
        pts = [(x + w * 0.05 * math.sin(k * 1.3 + x), tl[1] + h * k / 6 * (0.5 + rng.random() * 0.4)) for k in range(7)]
        v.d.path(smooth_path(pts, closed=False), "none", stroke=v.fog(shade(p["wood"], -0.1), z), width=max(2, w * 0.02) + 2)
        v.d.path(smooth_path(pts, closed=False), "none", stroke=v.fog(p["wood"], z), width=max(1.5, w * 0.014))
    v.d.path(smooth_path([(tl[0], br[1]), (tl[0] + w * 0.2, br[1] - h * 0.06), (tl[0] + w * 0.5, br[1] - h * 0.03),
                          (tl[0] + w * 0.8, br[1] - h * 0.07), (br[0], br[1]), (tl[0] + w * 0.5, br[1] + 4)], tension=0.4),
             v.fog(mix(p["accent"], p["wall"], 0.35), z), opacity=0.7)


def _side_opening(v, side, z0, z1, half=1.0):
    """An archway in the back wall at x = side * 0.5, leading off into darkness."""
    p = v.p
    cx = side * 0.52
    w = 0.34
    a = project(cx - w, 0.75, z0)
    b = project(cx + w, FLOOR, z0)
    ww = b[0] - a[0]
    d = "M%s,%s L%s,%s L%s,%s C%s,%s %s,%s %s,%s Z" % (
        a[0], b[1], b[0], b[1], b[0], a[1] + ww * 0.25, b[0], a[1] - ww * 0.2, a[0], a[1] - ww * 0.2, a[0],
        a[1] + ww * 0.25)
    g = v.d.radial([(0, p["dark"]), (0.7, mix(p["dark"], p["wall"], 0.15)), (1, mix(p["dark"], p["wall"], 0.35))],
                   0.5 + side * 0.15, 0.6, 0.7)
    v.d.path(d, g, stroke=mix(p["dark"], p["wall"], 0.5), width=5)
    # A hint of floor going on beyond the arch.
    v.d.path(poly_path([(a[0] + ww * 0.1, b[1]), (b[0] - ww * 0.1, b[1]), (b[0] - ww * 0.3, b[1] - ww * 0.15),
                        (a[0] + ww * 0.3, b[1] - ww * 0.15)]), v.fog(p["floor"], z0 + 2), opacity=0.7)


def _vignette(v, strength=0.75):
    g = v.d.radial([(0, "#000000", 0), (0.55, "#000000", 0), (1, v.p["dark"], strength)], 0.5, 0.36, 0.78)
    v.d.rect(0, 0, W, H, g)
    # Calm lower part for the windows drawn over it.
    v.d.rect(0, H * 0.56, W, H * 0.44, v.d.linear([(0, v.p["dark"], 0), (0.5, v.p["dark"], 0.55),
                                                   (1, v.p["dark"], 0.85)]))


def _grain(v):
    v.d.rect(0, 0, W, H, "#000000", extra='filter="%s"' % v.d.grain(0.045, 3, 7, 0.16, 1.6))



# -- the parts of the later themes -----------------------------------------------------------------------

def _wall_plane(v, side, z0, z1, half, color, steps=10, top=CEIL):
    """A side wall as plain slices fogged with depth (the ground the earth and shelf walls are painted on)."""
    x = side * half
    zs = [z0 + (z1 - z0) * (i / steps) ** 1.8 for i in range(steps + 1)]
    for za, zb in zip(zs, zs[1:]):
        v.quad((x, FLOOR, za), (x, top, za), (x, top, zb), (x, FLOOR, zb), v.fog(color, (za + zb) / 2))


def _earth_wall(v, side, z0, z1, half=1.0):
    """Packed earth in soft strata, stones set in it, and pine roots crawling along it."""
    p = v.p
    rng = v.rng
    x = side * half
    _wall_plane(v, side, z0, z1, half, p["wall"])
    # Strata: long low bands a little lighter or darker than the earth.
    for i in range(7):
        y = FLOOR + (CEIL - FLOOR) * (i + rng.random() * 0.6) / 7
        th = 0.05 + rng.random() * 0.08
        tone = shade(p["wall"], (rng.random() - 0.5) * 0.14)
        za = z0 + rng.random() * 0.5
        while za < z1:
            zb = min(z1, za + 0.8 + rng.random() * 1.5)
            pts = [project(x, y + th * math.sin(k * 1.7 + i), za + (zb - za) * k / 6) for k in range(7)]
            pts += [project(x, y - th + th * 0.5 * math.sin(k * 1.3 + i), za + (zb - za) * k / 6) for k in range(6, -1, -1)]
            v.d.path(smooth_path(pts, tension=0.3), v.fog(tone, (za + zb) / 2), opacity=0.8)
            za = zb + 0.3 + rng.random() * 0.8
    # Stones in the earth, lit on top.
    for _ in range(16):
        z = z0 + 0.2 + (z1 - z0 - 0.2) * rng.random() ** 1.5
        y = FLOOR + 0.1 + rng.random() * (CEIL - FLOOR - 0.3)
        sx, sy = project(x, y, z)
        s = FOCAL / z / 470.0
        r = (14 + rng.random() * 16) * s
        stone = v.fog(shade(p["wall"], 0.1 + rng.random() * 0.08, -0.1), z)
        v.d.ellipse(sx, sy, r * 0.55, r * 0.42, stone)
        v.d.ellipse(sx - r * 0.08, sy - r * 0.14, r * 0.38, r * 0.18, mix(stone, p["light"], 0.12), opacity=0.8)
    # Roots: a few long ones wandering along the wall, thick near and thin far.
    for _ in range(5):
        y = FLOOR + 0.3 + rng.random() * (CEIL - FLOOR - 0.4)
        z = z0 + rng.random() * 0.4
        dy = (rng.random() - 0.5) * 0.1
        width = 0.05 + rng.random() * 0.04
        while z < z1:
            z2 = z + 0.25 * z ** 0.7
            y2 = max(FLOOR + 0.1, min(CEIL - 0.05, y + dy))
            dy = max(-0.12, min(0.12, dy + (rng.random() - 0.5) * 0.08))
            a, b = project(x, y, z), project(x, y2, z2)
            w = FOCAL * width / ((z + z2) / 2)
            v.d.path(poly_path([a, b], False), "none", stroke=v.fog(shade(p["wood"], -0.1), z), width=w + 2)
            v.d.path(poly_path([a, b], False), "none", stroke=v.fog(p["wood"], z), width=w * 0.7)
            y, z = y2, z2
            width *= 0.93
    # Snow caught on the roots' tops and along the wall foot.
    for _ in range(10):
        z = z0 + 0.3 + (z1 - z0) * rng.random() ** 1.4
        sx, sy = project(x, FLOOR + 0.04, z)
        s = FOCAL / z / 470.0
        v.d.ellipse(sx, sy, 34 * s, 9 * s, v.fog(mix(p["accent"], p["wall"], 0.4), z), opacity=0.6)
    v.quad((x, FLOOR, z0), (x, FLOOR + 0.35, z0), (x, FLOOR + 0.35, z1), (x, FLOOR, z1),
           v.d.linear([(0, p["dark"], 0.0), (1, p["dark"], 0.5)], 0, 0, 0, 1))


BOOK_TONES = ("#6a3a34", "#34506a", "#4a5a3a", "#7a6a44", "#5a4060", "#2e3a4e", "#7a4a2a")


def _shelf_wall(v, side, z0, z1, half=1.0):
    """Bookcases along the wall: posts, boards, rows of books of many colours, frost along each board."""
    p = v.p
    rng = v.rng
    x = side * half
    _wall_plane(v, side, z0, z1, half, shade(p["wood"], -0.08))
    boards = [FLOOR + 0.12 + i * 0.44 for i in range(6)]
    bay = 0.9
    z = z0
    while z < z1:
        zb = min(z1, z + bay)
        for r, y in enumerate(boards[:-1]):
            top = boards[r + 1] - 0.04
            # Books standing on this board.
            zz = z + 0.04
            while zz < zb - 0.06:
                wz = 0.045 + rng.random() * 0.05
                hz = (top - y) * (0.62 + rng.random() * 0.34)
                if rng.random() < 0.08:
                    zz += wz * 2  # a gap on the shelf
                    continue
                tone = v.fog(BOOK_TONES[int(rng.random() * len(BOOK_TONES))], zz)
                v.quad((x, y, zz), (x, y + hz, zz), (x, y + hz, zz + wz), (x, y, zz + wz), tone)
                v.quad((x, y + hz * 0.72, zz), (x, y + hz * 0.76, zz), (x, y + hz * 0.76, zz + wz),
                       (x, y + hz * 0.72, zz + wz), v.fog("#c8b070", zz), opacity=0.5)
                zz += wz + 0.006
        for y in boards:
            v.quad((x, y - 0.04, z), (x, y, z), (x, y, zb), (x, y - 0.04, zb), v.fog(p["wood"], z + 0.5, lit=0.05))
            # Frost on the board's edge.
            v.quad((x, y, z), (x, y + 0.025, z), (x, y + 0.025, zb), (x, y, zb), v.fog(p["accent"], z + 0.5),
                   opacity=0.7)
        # The post between two bays.
        v.quad((x, FLOOR, z), (x, CEIL, z), (x, CEIL, z + 0.07), (x, FLOOR, z + 0.07), v.fog(shade(p["wood"], 0.05), z))
        z = zb
    v.quad((x, FLOOR, z0), (x, FLOOR + 0.3, z0), (x, FLOOR + 0.3, z1), (x, FLOOR, z1),
           v.d.linear([(0, p["dark"], 0.0), (1, p["dark"], 0.5)], 0, 0, 0, 1))


def _tower_windows(v, side, z0, z1, half=1.0):
    """Tall narrow arched windows in the tower wall, night sky and stars in them, snow on the sills."""
    p = v.p
    rng = v.rng
    x = side * half
    z = z0 + 1.0
    while z < z1 - 0.5:
        za, zb = z, z + 0.42
        y0, y1 = -0.15, 0.95
        pts = [project(x, y0, za), project(x, y1, za)]
        pts += [project(x, y1 + 0.18 * math.sin(math.pi * k / 6), za + (zb - za) * k / 6) for k in range(1, 6)]
        pts += [project(x, y1, zb), project(x, y0, zb)]
        sky = v.d.linear([(0, "#1a2450"), (1, "#3a4a7a")])
        v.d.path(poly_path(pts), sky, stroke=v.fog(shade(p["wall"], 0.12), z), width=max(2, 10 / z))
        for _ in range(5):
            k = rng.random()
            yy = y0 + 0.1 + rng.random() * (y1 - y0)
            sx, sy = project(x, yy, za + (zb - za) * (0.2 + 0.6 * k))
            v.d.circle(sx, sy, max(1.0, 3.2 / z), "#fffbe8", opacity=0.9)
        v.d.glow(*project(x, 0.45, (za + zb) / 2), 140 / z, "#8aa8ff", 0.25)
        # Snow on the sill.
        v.quad((x, y0, za - 0.03), (x, y0 + 0.06, za), (x, y0 + 0.06, zb), (x, y0, zb + 0.03), v.fog(p["light"], z),
               opacity=0.9)
        z += 2.2 * z ** 0.5


def _walls(v, side, z0, z1, half=1.0):
    style = v.look["walls"]
    if style == "earth":
        _earth_wall(v, side, z0, z1, half)
        return
    if style == "shelves":
        _shelf_wall(v, side, z0, z1, half)
        return
    _mortar(v, side, z0, z1, half)
    _wall_blocks(v, side, z0, z1, half)
    if style == "tower":
        _tower_windows(v, side, z0, z1, half)


def _earth_floor(v, z0, z1, half):
    """Trodden earth: a paler worn path, pebbles, pine needles and snow drifted in along the walls."""
    p = v.p
    rng = v.rng
    path = poly_path([project(-0.45, FLOOR, z0), project(0.45, FLOOR, z0), project(0.2, FLOOR, z1),
                      project(-0.2, FLOOR, z1)])
    v.d.path(path, v.d.linear([(0, shade(p["floor"], 0.06), 0.9), (1, shade(p["floor"], 0.06), 0)],
                              0, project(0, FLOOR, z0)[1], 0, CY, user=True))
    for _ in range(90):
        z = z0 + (z1 - z0) * rng.random() ** 1.7
        x = (rng.random() - 0.5) * 2 * half * 0.95
        sx, sy = project(x, FLOOR, z)
        s = FOCAL / z / 470.0
        if rng.random() < 0.5:
            r = (3 + rng.random() * 6) * s * 2
            v.d.ellipse(sx, sy, r, r * 0.45, v.fog(shade(p["floor"], (rng.random() - 0.3) * 0.2), z), opacity=0.9)
        else:
            a = rng.random() * math.pi
            l = 16 * s
            v.d.path(poly_path([(sx, sy), (sx + math.cos(a) * l, sy + math.sin(a) * l * 0.35)], False), "none",
                     stroke=v.fog("#6a5a34", z), width=max(1.5, 3 * s))
    for side in (-1, 1):
        pts = [project(side * half, FLOOR, z0)]
        n = 10
        for k in range(n + 1):
            z = z0 + (z1 - z0) * (k / n) ** 1.6
            pts.append(project(side * (half - 0.18 - 0.12 * math.sin(k * 1.9) ** 2), FLOOR, z))
        pts.append(project(side * half, FLOOR, z1))
        snow = mix(p["accent"], p["floor"], 0.45)
        v.d.path(smooth_path(pts, tension=0.3), v.d.linear([(0, snow, 0.0), (0.35, snow, 0.45), (1, snow, 0.1)],
                                                           0, project(0, FLOOR, z0)[1], 0, CY, user=True))


def _tile_floor(v, z0, z1, half):
    """Square tiles in two tones; frost creeping in from the walls, or snow drifts along them."""
    p = v.p
    rng = v.rng
    n = 6
    z = z0
    row = 0
    while z < z1:
        z2 = min(z1, z + 2 * half / n * 1.0)
        for i in range(n):
            xa = -half + 2 * half * i / n
            xb = xa + 2 * half / n
            tone = shade(p["floor"], 0.05 if (i + row) % 2 else -0.05)
            g = 0.012
            v.quad((xa + g, FLOOR, z + g), (xb - g, FLOOR, z + g), (xb - g, FLOOR, z2 - g), (xa + g, FLOOR, z2 - g),
                   v.fog(tone, (z + z2) / 2))
        z = z2
        row += 1
    snow = v.look["floor"] == "snow"
    for side in (-1, 1):
        for _ in range(7 if snow else 12):
            z = z0 + (z1 - z0) * rng.random() ** 1.5
            z = max(z, 1.3)
            x = side * (half - (0.15 + rng.random() * 0.3))
            sx, sy = project(x, FLOOR, z)
            s = FOCAL / z / 470.0
            r = (44 if snow else 40) * s * (0.6 + rng.random())
            c = p["light"] if snow else p["accent"]
            v.d.ellipse(sx, sy, r, r * 0.3, v.fog(c, z), opacity=0.45 if snow else 0.35)
    if snow:
        for side in (-1, 1):
            pts = [project(side * half, FLOOR, z0)]
            for k in range(11):
                zz = z0 + (z1 - z0) * (k / 10) ** 1.6
                pts.append(project(side * (half - 0.16 - 0.1 * math.sin(k * 2.3) ** 2), FLOOR, zz))
            pts.append(project(side * half, FLOOR, z1))
            v.d.path(smooth_path(pts, tension=0.3), v.d.linear([(0, p["light"], 0.0), (0.3, p["light"], 0.55),
                                                                (1, p["light"], 0.15)],
                                                               0, project(0, FLOOR, z0)[1], 0, CY, user=True))


def _water_sheet(v, z0, z1, half):
    """Still black water over the flagstones: darker, glossy, with rings and a long reflection of each light."""
    p = v.p
    rng = v.rng
    a = project(-half, FLOOR, z0)
    c = project(half, FLOOR, z1)
    v.d.path(poly_path([a, project(half, FLOOR, z0), c, project(-half, FLOOR, z1)]),
             v.d.linear([(0, shade(p["water"], -0.25), 0.78), (0.6, shade(p["water"], -0.1), 0.6),
                         (1, p["dark"], 0.5)], 0, a[1], 0, c[1], user=True))
    for _ in range(5):
        z = z0 + 1.2 + (z1 - z0) * rng.random() ** 1.6
        x = (rng.random() - 0.5) * 1.4 * half
        sx, sy = project(x, FLOOR, z)
        r = FOCAL * 0.2 / z
        for k in range(2):
            v.d.ellipse(sx, sy, r * (1 + k * 0.7), r * 0.22 * (1 + k * 0.7), "none", opacity=0.28 - 0.1 * k,
                        extra='stroke="%s" stroke-width="2"' % shade(p["water"], 0.35))


def _reflection(v, x, y, z):
    """A lamp's light broken into a column of streaks on the water below it."""
    p = v.p
    sx, _ = project(x * 0.85, FLOOR, z)
    _, top = project(x, FLOOR, z)
    s = FOCAL / z / 470.0
    blur = v.d.blur(3)
    for k in range(5):
        yy = top + k * 26 * s + 8
        w = (40 - k * 5) * s
        v.d.ellipse(sx, yy, w, 5 * s + 1, p["lamp"], opacity=0.32 - k * 0.05, extra='filter="%s"' % blur)


def _vault(v, z0, z1, half=1.0):
    """Pointed stone arches across the way (a drowned chapel's nave), far to near."""
    p = v.p
    zs = []
    z = z0 + 0.8
    while z < z1:
        zs.append(z)
        z += 1.05 * z ** 0.8
    for z in reversed(zs):
        spring = 0.55
        apex = CEIL + 0.35
        arch = []
        for k in range(13):
            t = k / 12.0
            xx = -half + 2 * half * t
            # A pointed arch: two circle arcs meeting at the top.
            u = abs(2 * t - 1)
            yy = spring + (apex - spring) * math.sqrt(max(0.0, 1 - u * u)) ** 0.8
            arch.append(project(xx, min(yy, CEIL + 0.35), z))
        tl = project(-half, CEIL + 0.5, z)
        tr = project(half, CEIL + 0.5, z)
        band = [project(-half, FLOOR, z), tl, tr, project(half, FLOOR, z)]
        inner = [project(half, FLOOR, z)] + list(reversed(arch)) + [project(-half, FLOOR, z)]
        pier = 0.1
        # The spandrels: the wall's face between the arch and the ceiling line.
        d = poly_path([tl, tr, project(half, spring, z)] + list(reversed(arch))[1:-1] + [project(-half, spring, z)])
        v.d.path(d, v.fog(shade(p["wall"], -0.02), z))
        v.d.path(poly_path(arch, False), "none", stroke=v.fog(shade(p["wall"], 0.12), z), width=max(2, 60 / z))
        v.d.path(poly_path(arch, False), "none", stroke=v.fog(shade(p["wall"], -0.2), z), width=max(1, 14 / z),
                 opacity=0.6)
        for side in (-1, 1):
            xo = side * half
            v.quad((xo, FLOOR, z), (xo, spring, z), (xo - side * pier, spring, z), (xo - side * pier, FLOOR, z),
                   v.fog(shade(p["wall"], 0.08), z))
        del band, inner


def _hanging_roots(v, z0, z1, half=1.0, count=14):
    p = v.p
    rng = v.rng
    for _ in range(count):
        z = z0 + 0.4 + (z1 - z0) * rng.random() ** 1.4
        x = (rng.random() - 0.5) * 2 * half * 0.9
        length = 0.2 + rng.random() * 0.6
        pts = []
        for k in range(6):
            yy = CEIL - length * k / 5
            pts.append(project(x + 0.05 * math.sin(k * 1.4 + x * 9), yy, z))
        w = max(1.5, FOCAL * 0.03 / z)
        v.d.path(smooth_path(pts, closed=False), "none", stroke=v.fog(shade(p["wood"], -0.15), z), width=w + 1.5)
        v.d.path(smooth_path(pts, closed=False), "none", stroke=v.fog(p["wood"], z), width=w * 0.6)


def _icicles(v, z0, z1, half=1.0):
    p = v.p
    rng = v.rng
    for side in (-1, 1):
        z = z0 + 0.2
        while z < z1:
            l = 0.08 + rng.random() * 0.2
            x = side * (half - 0.01)
            a, b = project(x, CEIL, z), project(x, CEIL, z + 0.05)
            tip = project(x, CEIL - l, z + 0.025)
            v.d.path(poly_path([a, b, tip]), v.fog(p["accent"], z), opacity=0.9)
            z += (0.08 + rng.random() * 0.14) * z ** 0.7


def _ceiling_parts(v, z0, z1, half=1.0):
    style = v.look["ceiling"]
    if style == "vault":
        _vault(v, z0, z1, half)
    elif style == "roots":
        _hanging_roots(v, z0, z1, half)
    elif style == "icicles":
        _icicles(v, z0, z1, half)


def _candles(v, side, z, y=0.05, half=1.0):
    """A stone ledge with three candles, their small flames and a warm pool of light."""
    p = v.p
    d = v.d
    x = side * (half - 0.02)
    s = FOCAL / z / 470.0
    _light_pool(v, x, y + 0.3, z, 0.75)
    v.quad((x, y, z - 0.16), (x - side * 0.12, y, z - 0.16), (x - side * 0.12, y, z + 0.16), (x, y, z + 0.16),
           v.fog(shade(p["wall"], 0.1), z, lit=0.2))
    for k, (dz, hgt) in enumerate(((-0.09, 0.22), (0.0, 0.32), (0.09, 0.17))):
        cx, base = project(x - side * 0.06, y, z + dz)
        _, top = project(x - side * 0.06, y + hgt, z + dz)
        w = 11 * s
        d.rect(cx - w / 2, top, w, base - top, d.linear([(0, "#fff4dc"), (1, "#d8c8a8")], 0, 0, 1, 0),
               extra='stroke="%s" stroke-width="%.1f"' % (d.outline, max(1.5, 2 * s)))
        d.glow(cx, top - 10 * s, 46 * s, p["lamp"], 0.7)
        d.path(smooth_path([(cx, top - 26 * s), (cx + 6 * s, top - 8 * s), (cx, top - 1 * s), (cx - 6 * s, top - 8 * s)]),
               d.radial([(0, "#fffbe8"), (1, p["lamp"])], 0.5, 0.7, 0.7))
    if v.look["floor"] == "water":
        _reflection(v, x, y, z)
    return z, y, 0.8


def _blue_lamp(v, side, z, half=1.0):
    """A lantern of cold blue glass hung on a chain from the ceiling near the wall."""
    p = v.p
    d = v.d
    x = side * (half - 0.28)
    y = 0.55
    sx, sy = project(x, y, z)
    _, top = project(x, CEIL, z)
    s = FOCAL / z / 470.0
    _light_pool(v, x, y, z, 0.9)
    d.glow(sx, sy, 130 * s, p["lamp"], 0.55)
    d.path(poly_path([(sx, top), (sx, sy - 34 * s)], False), "none", stroke="#1a1e28", width=max(2, 4 * s))
    body = poly_path([(sx - 12 * s, sy - 34 * s), (sx + 12 * s, sy - 34 * s), (sx + 20 * s, sy - 8 * s),
                      (sx + 14 * s, sy + 24 * s), (sx - 14 * s, sy + 24 * s), (sx - 20 * s, sy - 8 * s)])
    d.path(body, d.radial([(0, "#ffffff"), (0.4, p["light"]), (1, p["lamp"])], 0.45, 0.4, 0.7), stroke="#1a1e28",
           width=max(2, 4 * s))
    d.path(poly_path([(sx, sy - 34 * s), (sx, sy + 24 * s)], False), "none", stroke="#1a1e28", width=max(1.5, 2.5 * s))
    d.path(poly_path([(sx - 16 * s, sy + 24 * s), (sx + 16 * s, sy + 24 * s), (sx, sy + 36 * s)]), "#2a2e3a",
           stroke="#1a1e28", width=max(1.5, 2.5 * s))
    return z, y, 1.0


def _brass_lamp(v, side, z, y=0.3, half=1.0):
    """A brass lantern on a wall bracket, white light through clear glass."""
    p = v.p
    d = v.d
    x = side * half
    sx, sy = project(x, y, z)
    s = FOCAL / z / 470.0
    _light_pool(v, x, y, z, 0.85)
    d.glow(sx, sy, 110 * s, p["light"], 0.5)
    arm = poly_path([(sx, sy + 30 * s), (sx - side * 26 * s, sy + 24 * s)], False)
    d.path(arm, "none", stroke=p["accent"], width=max(2, 6 * s))
    cx = sx - side * 26 * s
    body = poly_path([(cx - 14 * s, sy - 28 * s), (cx + 14 * s, sy - 28 * s), (cx + 14 * s, sy + 22 * s),
                      (cx - 14 * s, sy + 22 * s)])
    d.path(body, d.radial([(0, "#ffffff"), (0.6, p["lamp"]), (1, shade(p["lamp"], -0.2))], 0.4, 0.4, 0.7),
           stroke=shade(p["accent"], -0.25), width=max(2, 5 * s))
    d.path(poly_path([(cx - 20 * s, sy - 28 * s), (cx + 20 * s, sy - 28 * s), (cx, sy - 46 * s)]),
           d.linear([(0, shade(p["accent"], 0.2)), (1, shade(p["accent"], -0.2))]), stroke=d.outline,
           width=max(1.5, 3 * s))
    return z, y, 1.0


def _light_shaft(v, side, z, half=1.0):
    """Pale daylight falling through a hole among the roots above, with snow turning in it."""
    p = v.p
    d = v.d
    x = side * 0.35
    top_a, top_b = project(x - 0.25, CEIL, z), project(x + 0.25, CEIL, z + 0.3)
    fl_a, fl_b = project(x - 0.45, FLOOR, z + 0.1), project(x + 0.45, FLOOR, z + 0.5)
    d.ellipse((top_a[0] + top_b[0]) / 2, top_a[1] + 4, abs(top_b[0] - top_a[0]) * 0.7, 16 * FOCAL / z / 470,
              p["light"], opacity=0.9)
    beam = poly_path([(top_a[0], top_a[1]), (top_b[0], top_a[1]), (fl_b[0], fl_a[1]), (fl_a[0], fl_a[1])])
    d.path(beam, d.linear([(0, p["light"], 0.38), (1, p["light"], 0.06)], 0, top_a[1], 0, fl_a[1], user=True),
           extra='filter="%s" style="mix-blend-mode:screen"' % d.blur(10))
    fx, fy = project(x, FLOOR, z + 0.3)
    d.ellipse(fx, fy, abs(fl_b[0] - fl_a[0]) * 0.7, 40 * FOCAL / z / 470,
              d.radial([(0, p["light"], 0.45), (1, p["light"], 0)]), extra='style="mix-blend-mode:screen"')
    for _ in range(14):
        k = v.rng.random()
        yy = top_a[1] + (fl_a[1] - top_a[1]) * k
        xx = top_a[0] + (fl_a[0] - top_a[0]) * k + (v.rng.random()) * (abs(top_b[0] - top_a[0]) + 40)
        d.circle(xx, yy, 1.5 + v.rng.random() * 2.5, "#ffffff", opacity=0.85)
    return z, 0.5, 0.9


def _lamp(v, side, z, half=1.0):
    style = v.look["lamp"]
    if style == "ember":
        return _crystal_lamp(v, side, z, half=half)
    if style == "candles":
        return _candles(v, side, z, half=half)
    if style == "bluelamp":
        return _blue_lamp(v, side, z, half=half)
    if style == "brass":
        return _brass_lamp(v, side, z, half=half)
    if style == "shaft":
        return _light_shaft(v, side, z, half=half)
    out = _torch(v, side, z, half=half)
    if v.look["floor"] == "water":
        _reflection(v, side * half, 0.35, z)
    return out


def _snow(v, count=70, wind=False):
    rng = v.rng
    for _ in range(count):
        x = rng.random() * W
        y = 60 + rng.random() * (H * 0.5)
        r = 1.2 + rng.random() * rng.random() * 4.5
        if wind:
            v.d.path(poly_path([(x, y), (x + 18 * r, y + 5 * r)], False), "none", stroke="#ffffff",
                     width=r * 0.7, opacity=0.25)
        v.d.circle(x, y, r, "#ffffff", opacity=0.55 + rng.random() * 0.35)


def _frost_glints(v, count=26):
    rng = v.rng
    p = v.p
    for _ in range(count):
        x = rng.random() * W
        y = 120 + rng.random() * (H * 0.5)
        r = 3 + rng.random() * 6
        v.d.path(poly_path([(x - r, y), (x, y - r * 0.2), (x + r, y), (x, y + r * 0.2)]), p["light"], opacity=0.7)
        v.d.path(poly_path([(x, y - r), (x + r * 0.2, y), (x, y + r), (x - r * 0.2, y)]), p["light"], opacity=0.7)


def _motes(v, kind):
    style = v.look["motes"]
    if kind == "darkroom":
        return
    if style == "embers":
        _embers(v, 30)
    elif style == "snow":
        _snow(v, 60)
    elif style == "wind":
        _snow(v, 50, wind=True)
    elif style == "frost":
        _frost_glints(v)


def _lights_for(v, zs):
    return [(z, 0.35, 1.0) for z in zs]


def _corridor(v, z_end, kind="dark", torches=(1.4, 3.6), moss=True):
    p = v.p
    lights = _lights_for(v, torches)
    _ceiling(v, NEAR, z_end)
    _floor(v, NEAR, z_end, lights=lights)
    for side in (-1, 1):
        _walls(v, side, NEAR, z_end)
    if v.look["ceiling"] == "timber":
        z = 0.9
        while z < z_end:
            _props(v, z)
            z += 1.3 * z ** 0.7
    end = _end(v, z_end, kind=kind)
    _ceiling_parts(v, NEAR, z_end)
    if moss and v.look["growth"] == "moss":
        _moss(v, -1, 0.6, z_end, count=5)
        _moss(v, 1, 0.6, z_end, count=4)
    if v.look["room"] == "arena":
        _banner(v, -1, 1.2)
        _banner(v, 1, 2.6)
    for i, z in enumerate(torches):
        side = -1 if i % 2 == 0 else 1
        _lamp(v, side, z)
    return end


def _room(v, back_z, half, contents, dark=False):
    p = v.p
    lights = [] if dark else [(1.6, 0.4, 1.0), (back_z - 0.8, 0.4, 1.0)]
    _ceiling(v, NEAR, back_z, half)
    _floor(v, NEAR, back_z, half, lights=lights)
    for side in (-1, 1):
        _walls(v, side, NEAR, back_z, half)
    _back_wall(v, back_z, half, lit=0.0 if dark else 0.12)
    _ceiling_parts(v, NEAR, back_z, half)
    if not dark:
        for i, (z, _, _) in enumerate(lights):
            side = -1 if i == 0 else 1
            _lamp(v, side, z, half=half)
        # Warm fill light in the room.
        cx, cy = project(0, 0, back_z * 0.7)
        v.d.glow(cx, cy, 420, p["lamp"], 0.18)
    contents(v, back_z, half)


def _pew(v, x, z, width=0.9, lit=0.3):
    """A chapel bench seen from behind: the back rail, the seat and two ends, sunk to its seat in water."""
    p = v.p
    wood = v.fog(shade(p["wood"], -0.05), z + 0.8, lit=lit * 0.25)
    a = project(x - width / 2, FLOOR + 0.55, z)
    b = project(x + width / 2, FLOOR + 0.12, z)
    v.d.painted(poly_path([a, (b[0], a[1]), b, (a[0], b[1])]), wood, line=3, highlight=False)
    wl = project(x, FLOOR + 0.22, z)[1]
    v.d.rect(a[0] - 6, wl, b[0] - a[0] + 12, b[1] - wl + 4, shade(p["water"], -0.3), opacity=0.6)
    rail = project(x - width / 2, FLOOR + 0.55, z)
    v.d.rect(rail[0] - 4, rail[1] - 10, b[0] - a[0] + 8, 12, shade(wood, 0.1),
             extra='stroke="%s" stroke-width="2"' % v.d.outline)
    for xe in (x - width / 2, x + width / 2):
        t = project(xe, FLOOR + 0.7, z)
        f = project(xe, FLOOR + 0.1, z)
        v.d.path(poly_path([t, f], False), "none", stroke=v.d.outline, width=max(4, 16 / z) + 2)
        v.d.path(poly_path([t, f], False), "none", stroke=shade(wood, 0.06), width=max(3, 16 / z))


def _bell(v, x, z):
    p = v.p
    d = v.d
    cx, cy = project(x, 0.45, z)
    s = FOCAL / z / 470.0
    _, top = project(x, CEIL, z)
    d.path(poly_path([(cx, top), (cx, cy - 70 * s)], False), "none", stroke="#1a1e24", width=max(2, 6 * s))
    body = smooth_path([(cx - 24 * s, cy - 70 * s), (cx + 24 * s, cy - 70 * s), (cx + 34 * s, cy - 10 * s),
                        (cx + 58 * s, cy + 30 * s), (cx - 58 * s, cy + 30 * s), (cx - 34 * s, cy - 10 * s)], tension=0.35)
    d.painted(body, v.fog("#8a7a4a", z, lit=0.3), line=3)
    d.ellipse(cx, cy + 30 * s, 58 * s, 10 * s, shade(v.fog("#8a7a4a", z), -0.3), extra='stroke="%s" stroke-width="3"'
              % d.outline)


def _altar(v, z, half):
    p = v.p
    a = project(-0.6, FLOOR + 0.5, z)
    b = project(0.6, FLOOR, z)
    v.d.painted(poly_path([a, (b[0], a[1]), b, (a[0], b[1])]), v.fog(shade(p["wall"], 0.1), z, lit=0.25), line=3,
                highlight=False)
    v.d.rect(a[0] - 6, a[1] - 8, b[0] - a[0] + 12, 12, v.fog(p["light"], z), opacity=0.6)
    for k in (-0.4, 0.0, 0.4):
        _, base = project(k, FLOOR + 0.5, z)
        cx, top = project(k, FLOOR + 0.72, z)
        v.d.rect(cx - 5, top, 10, base - top, "#efe6d0", extra='stroke="%s" stroke-width="2"' % v.d.outline)
        v.d.glow(cx, top - 8, 40, p["lamp"], 0.8)
        v.d.circle(cx, top - 6, 4, "#fffbe8")


def _log(v, x, z, length=1.4):
    p = v.p
    a = project(x - length / 2, FLOOR + 0.32, z)
    b = project(x + length / 2, FLOOR, z + 0.3)
    body = smooth_path([(a[0], a[1]), (b[0], a[1] + 6), (b[0] + 8, (a[1] + b[1]) / 2), (b[0], b[1]), (a[0], b[1] - 4),
                        (a[0] - 8, (a[1] + b[1]) / 2)], tension=0.4)
    v.d.painted(body, v.fog(p["wood"], z, lit=0.15), line=3)
    v.d.ellipse(b[0], (a[1] + b[1]) / 2, 10 + (b[1] - a[1]) * 0.25, (b[1] - a[1]) * 0.5, v.fog("#b89868", z),
                extra='stroke="%s" stroke-width="3"' % v.d.outline)
    v.d.ellipse((a[0] + b[0]) / 2, a[1] + 2, (b[0] - a[0]) * 0.4, 8, v.fog(p["accent"], z), opacity=0.85)


def _bones(v, x, z):
    p = v.p
    d = v.d
    cx, cy = project(x, FLOOR, z)
    s = FOCAL / z / 470.0 * 2.4
    for k, (dx, ang) in enumerate(((-40, 0.3), (10, -0.4), (48, 0.1))):
        l = 46 * s
        a = (cx + dx * s - math.cos(ang) * l, cy - math.sin(ang) * l * 0.3)
        b = (cx + dx * s + math.cos(ang) * l, cy + math.sin(ang) * l * 0.3)
        d.path(poly_path([a, b], False), "none", stroke=d.outline, width=12 * s + 2)
        d.path(poly_path([a, b], False), "none", stroke=v.fog("#e0d8c4", z), width=9 * s)
        for e in (a, b):
            d.circle(e[0], e[1], 8 * s, v.fog("#e8e0cc", z), extra='stroke="%s" stroke-width="2"' % d.outline)


def _nest(v, x, z, r=0.9):
    """A den's bed: a low ring of needles, dry grass and shed fur, trodden hollow in the middle."""
    p = v.p
    d = v.d
    cx, cy = project(x, FLOOR, z)
    rx = FOCAL * r / z
    ry = rx * 0.3
    d.ellipse(cx, cy, rx * 1.1, ry * 1.25, "#000000", opacity=0.35)
    d.ellipse(cx, cy - ry * 0.2, rx, ry, v.fog(shade(p["wood"], 0.08), z, lit=0.15),
              extra='stroke="%s" stroke-width="3"' % d.outline)
    d.ellipse(cx, cy - ry * 0.05, rx * 0.62, ry * 0.5, v.fog(shade(p["floor"], -0.05), z))
    d.ellipse(cx - rx * 0.1, cy - ry * 0.1, rx * 0.4, ry * 0.28, v.fog("#9a9490", z, lit=0.1), opacity=0.8)
    for k in range(28):
        a = 2 * math.pi * k / 28 + v.rng.random() * 0.2
        px, py = cx + math.cos(a) * rx * 0.85, cy - ry * 0.2 + math.sin(a) * ry * 0.8
        l = rx * 0.16
        d.path(poly_path([(px, py), (px + math.cos(a + 1.2) * l, py - abs(math.sin(a + 1.2)) * l * 0.8)], False), "none",
               stroke=v.fog("#b8985a", z, lit=0.2), width=max(2, rx * 0.018))


def _book_pile(v, x, z, n=5):
    p = v.p
    d = v.d
    cx, cy = project(x, FLOOR, z)
    s = FOCAL / z / 470.0
    y = cy
    for k in range(n):
        w = (70 + v.rng.random() * 30) * s
        h = (14 + v.rng.random() * 6) * s
        off = (v.rng.random() - 0.5) * 20 * s
        tone = v.fog(BOOK_TONES[(k * 3 + int(x * 10)) % len(BOOK_TONES)], z, lit=0.2)
        d.rect(cx - w / 2 + off, y - h, w, h, tone, rx=2, extra='stroke="%s" stroke-width="2"' % d.outline)
        d.rect(cx - w / 2 + off + 4 * s, y - h + 3 * s, w - 8 * s, h * 0.3, "#e8dcc0", opacity=0.5)
        y -= h
    d.ellipse(cx, y + 2, 40 * s, 6 * s, p["accent"], opacity=0.6)


def _reading_table(v, z):
    p = v.p
    d = v.d
    a = project(-0.7, FLOOR + 0.55, z)
    b = project(0.7, FLOOR + 0.55, z + 0.8)
    top = poly_path([project(-0.7, FLOOR + 0.55, z), project(0.7, FLOOR + 0.55, z), project(0.7, FLOOR + 0.55, z + 0.8),
                     project(-0.7, FLOOR + 0.55, z + 0.8)])
    for xl in (-0.62, 0.62):
        t = project(xl, FLOOR + 0.55, z)
        f = project(xl, FLOOR, z)
        d.path(poly_path([t, f], False), "none", stroke=v.fog(shade(p["wood"], -0.1), z), width=max(4, 50 / z))
    d.path(top, v.fog(shade(p["wood"], 0.1), z, lit=0.2), stroke=d.outline, width=3)
    front = poly_path([project(-0.7, FLOOR + 0.55, z), project(0.7, FLOOR + 0.55, z), project(0.7, FLOOR + 0.48, z),
                       project(-0.7, FLOOR + 0.48, z)])
    d.path(front, v.fog(p["wood"], z), stroke=d.outline, width=3)
    # An open book and a blue lamp on the table.
    bx, by = project(-0.15, FLOOR + 0.56, z + 0.35)
    s = FOCAL / (z + 0.35) / 470.0
    d.path(poly_path([(bx - 60 * s, by), (bx, by - 8 * s), (bx + 60 * s, by), (bx + 56 * s, by + 16 * s),
                      (bx, by + 10 * s), (bx - 56 * s, by + 16 * s)]), "#efe6d2", stroke=d.outline, width=2)
    lx, ly = project(0.4, FLOOR + 0.75, z + 0.4)
    d.glow(lx, ly, 120 * s, p["lamp"], 0.6)
    d.circle(lx, ly, 16 * s, d.radial([(0, "#ffffff"), (1, p["lamp"])]), extra='stroke="#1a1e28" stroke-width="3"')
    del a, b


def _telescope(v, z):
    """The tower's great brass telescope on its tripod, aimed at a slit of stars in the roof."""
    p = v.p
    d = v.d
    # The slit in the roof, stars in it.
    sa, sb = project(-0.35, CEIL, z - 1.5), project(0.35, CEIL, z + 1.0)
    d.path(poly_path([(sa[0], sa[1]), (sb[0], sa[1]), (sb[0] + 10, sb[1]), (sa[0] - 10, sb[1])]),
           d.linear([(0, "#2a3a70"), (1, "#101838")], 0, 0, 0, 1))
    for _ in range(22):
        x = sa[0] + (sb[0] - sa[0]) * v.rng.random()
        y = sa[1] + (sb[1] - sa[1]) * v.rng.random()
        d.circle(x, y, 1 + v.rng.random() * 2.2, "#fffbe8", opacity=0.9)
    d.path(poly_path([(sa[0] - 20, sa[1]), (sb[0] + 20, sa[1]), (sb[0] + 80, sa[1] + 260), (sa[0] - 80, sa[1] + 260)]),
           d.linear([(0, "#cfe0ff", 0.22), (1, "#cfe0ff", 0)]), extra='filter="%s"' % d.blur(10))
    cx, cy = project(0.1, FLOOR + 0.9, z)
    s = FOCAL / z / 470.0
    brass = v.fog(p["accent"], z, lit=0.3)
    for dx in (-90, 0, 90):
        d.path(poly_path([(cx, cy), (cx + dx * s * 1.3, cy + 190 * s)], False), "none", stroke=d.outline, width=12 * s + 3)
        d.path(poly_path([(cx, cy), (cx + dx * s * 1.3, cy + 190 * s)], False), "none", stroke=shade(brass, -0.15),
               width=9 * s)
    tube = poly_path([(cx - 150 * s, cy + 56 * s), (cx + 120 * s, cy - 176 * s), (cx + 148 * s, cy - 140 * s),
                      (cx - 122 * s, cy + 90 * s)])
    d.painted(tube, brass, line=3)
    for k in (0.25, 0.6):
        x = cx - 150 * s + (270 * s) * k
        y = cy + 56 * s + (-232 * s) * k
        d.path(poly_path([(x - 4 * s, y + 2 * s), (x + 24 * s, y + 34 * s)], False), "none", stroke=shade(brass, -0.3),
               width=6 * s)
    d.ellipse(cx + 134 * s, cy - 158 * s, 14 * s, 24 * s, "#c8dcff", extra='stroke="%s" stroke-width="3"' % d.outline,
              opacity=0.95)


def _orrery(v, x, z):
    p = v.p
    d = v.d
    cx, cy = project(x, FLOOR + 0.55, z)
    s = FOCAL / z / 470.0
    brass = v.fog(p["accent"], z, lit=0.25)
    d.path(poly_path([(cx, cy), (cx, cy + 120 * s)], False), "none", stroke=shade(brass, -0.2), width=8 * s)
    d.ellipse(cx, cy + 124 * s, 40 * s, 10 * s, shade(brass, -0.3), extra='stroke="%s" stroke-width="2"' % d.outline)
    for k, (rx, ry) in enumerate(((80, 22), (60, 40), (44, 60))):
        d.ellipse(cx, cy, rx * s, ry * s, "none", extra='stroke="%s" stroke-width="%.1f"' % (brass, 4 * s))
    d.circle(cx, cy, 16 * s, d.radial([(0, "#fff4d0"), (1, brass)]), extra='stroke="%s" stroke-width="2"' % d.outline)
    for a, rx, ry in ((0.6, 80, 22), (2.4, 60, 40), (4.0, 44, 60)):
        d.circle(cx + math.cos(a) * rx * s, cy + math.sin(a) * ry * s, 7 * s, "#9ab8e0",
                 extra='stroke="%s" stroke-width="2"' % d.outline)


def _litroom_contents(v, back_z, half):
    room = v.look["room"]
    if room == "mine":
        _ore_cart(v, -0.9, back_z - 1.0)
        _crate(v, 1.4, back_z - 0.8)
        _crate(v, 1.2, back_z - 1.8, 0.35)
    elif room == "arena":
        _weapon_rack(v, -1, 1.6, half)
        _weapon_rack(v, 1, 2.4, half)
        _crate(v, 1.2, back_z - 0.8, 0.4)
        _barrel(v, -1.3, back_z - 0.7, 0.28)
    elif room == "chapel":
        _altar(v, back_z - 0.5, half)
        _bell(v, 0.0, back_z - 1.6)
        for z in (back_z - 2.4, back_z - 3.4, back_z - 4.4):
            _pew(v, -1.1, z)
            _pew(v, 1.1, z)
    elif room == "hollow":
        _log(v, 1.2, 3.8, 1.4)
        _nest(v, -0.2, 3.0)
        _bones(v, -1.2, 2.2)
        _bones(v, 1.0, 2.5)
        _hanging_roots(v, NEAR, back_z, half, 10)
    elif room == "archive":
        _reading_table(v, 2.6)
        _book_pile(v, -1.2, 2.0)
        _book_pile(v, 1.35, 2.4, 4)
        _book_pile(v, -1.1, 4.2, 3)
    elif room == "observatory":
        _telescope(v, 3.0)
        _orrery(v, -1.2, 2.4)
    else:
        _barrel(v, -1.5, back_z - 0.6)
        _barrel(v, -0.9, back_z - 0.5)
        _barrel(v, -1.25, back_z - 1.6)
        _crate(v, 1.4, back_z - 0.9)
        _crate(v, 1.0, back_z - 0.5, 0.35)
    if v.look["growth"] == "moss":
        _moss(v, -1, 1.0, back_z, half, 4)


def _stairs_up(v, z):
    """A stair climbing away at depth z, with cold starlight falling from the floor above."""
    p = v.p
    d = v.d
    steps = 7
    for i in reversed(range(steps)):
        za = z + i * 0.3
        zb = za + 0.3
        y = FLOOR + 0.2 * i
        riser = v.fog(shade(p["wall"], 0.02), za, lit=0.05)
        tread = v.fog(shade(p["floor"], 0.12), za, lit=0.08)
        v.quad((-0.8, y, za), (0.8, y, za), (0.8, y + 0.2, za), (-0.8, y + 0.2, za), riser)
        v.quad((-0.8, y + 0.2, za), (0.8, y + 0.2, za), (0.8, y + 0.2, zb), (-0.8, y + 0.2, zb), tread)
        # Snow blown onto each tread's edge.
        v.quad((-0.8, y + 0.2, za), (0.8, y + 0.2, za), (0.8, y + 0.2, za + 0.06), (-0.8, y + 0.2, za + 0.06),
               v.fog(p["light"], za), opacity=0.75)
    gx, gy = project(0, CEIL, z + steps * 0.3)
    d.glow(gx, gy, 260, "#cfe0ff", 0.5)
    d.path(poly_path([(gx - 60, gy - 40), (gx + 60, gy - 40), (gx + 180, gy + 460), (gx - 180, gy + 460)]),
           d.linear([(0, "#e8f0ff", 0.35), (1, "#e8f0ff", 0)]), extra='filter="%s"' % d.blur(12))

def _darkroom_contents(v, back_z, half):
    p = v.p
    # Nearly black: only a faint rim of what stands there and a thin line of light behind.
    cx, cy = project(0, 0.2, back_z - 0.5)
    v.d.rect(0, 0, W, H, p["dark"], opacity=0.82)
    v.d.glow(cx, cy, 260, shade(p["wall"], 0.2), 0.10)
    for x in (-1.2, 0.9):
        a = project(x - 0.3, FLOOR + 0.7, back_z - 1.0)
        b = project(x + 0.3, FLOOR, back_z - 1.0)
        v.d.rect(a[0], a[1], b[0] - a[0], b[1] - a[1], "none", rx=8, opacity=0.35,
                 extra='stroke="%s" stroke-width="2"' % shade(p["wall"], 0.1))
    # Two small eyes in the dark keep the room from being empty.
    ex, ey = project(0.6, -0.3, back_z - 0.3)
    for dx in (-9, 9):
        v.d.glow(ex + dx, ey, 16, "#c8d86a", 0.6)
        v.d.circle(ex + dx, ey, 3, "#f0ffb0", opacity=0.8)


def draw(theme, area, pal, seed):
    doc = Doc(W, H, 1, outline=pal["dark"])
    rng = random.Random(seed)
    v = View(doc, pal, theme, area, rng)
    look = v.look
    kind = AREAS[area]
    doc.rect(0, 0, W, H, pal["dark"])
    if kind == "corridor":
        _corridor(v, 9.0, torches=(1.9, 3.6, 7.0))
    elif kind == "stairs":
        if look["stairs"] == "up":
            _corridor(v, 6.0, kind=mix(pal["dark"], pal["lamp"], 0.12), torches=(1.7,))
            _stairs_up(v, 2.4)
        else:
            _corridor(v, 6.0, kind=mix(pal["dark"], pal["lamp"], 0.18), torches=(1.7,))
            _stairs(v, 2.4)
            _floor_hole(v, 2.4)
    elif kind == "spring":
        _room(v, 6.0, 1.9, lambda vv, bz, hf: _pool(vv, 2.4), dark=False)
    elif kind == "deadend":
        _corridor(v, 2.9, kind="none", torches=(1.7,))
        _back_wall(v, 2.9, 1.0, lit=0.12)
        if look["growth"] == "moss":
            _moss(v, -1, 1.0, 2.9, count=5)
    elif kind == "fork":
        _corridor(v, 3.2, kind="none", torches=(1.7,))
        _back_wall(v, 3.2, 1.0, lit=0.05)
        _side_opening(v, -1, 3.2, 6)
        _side_opening(v, 1, 3.2, 6)
    elif kind == "door":
        _corridor(v, 3.0, kind="none", torches=(1.7, 2.5))
        _back_wall(v, 3.0, 1.0, lit=0.15)
        _door(v, 2.98, great=(look["door"] == "great"))
    elif kind == "litroom":
        _room(v, 6.5, 2.1, _litroom_contents)
    elif kind == "darkroom":
        _room(v, 6.5, 2.1, _darkroom_contents, dark=True)
    _motes(v, kind)
    if look["daylight"] and kind != "darkroom":
        # Daylight from above.
        doc.rect(0, 0, W, H * 0.5, doc.linear([(0, pal["lamp"], 0.25), (1, pal["lamp"], 0)]))
    _grain(v)
    _vignette(v, 0.85 if kind != "darkroom" else 0.95)
    return doc


def pictures(ctx):
    """(resource path, density, builder) of every dungeon view of every dungeon theme with a palette."""
    out = []
    for theme, pal in sorted(ctx.palettes.items()):
        if pal.get("kind") != "dungeon":
            continue
        for area in AREAS:
            path = "Images/Stage/%s/%s_%s" % (theme, theme, area)
            seed = sum(ord(c) for c in path)
            out.append((path, 1, lambda t=theme, a=area, p=pal, s=seed: draw(t, a, p, s)))
    return out
