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


class View:
    def __init__(self, doc, pal, theme, area, rng):
        self.d = doc
        self.p = pal
        self.theme = theme
        self.area = area
        self.rng = rng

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
    rough = v.theme == "Mine"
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
    if v.theme == "Mine":
        _rails(v, z0, z1)
        return
    cols = 5 if v.theme != "Arena" else 0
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
    if v.theme == "Arena":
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
    beam = p["wood"] if v.theme == "Mine" else shade(p["ceiling"], 0.04)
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
    """A stone wall across the corridor at depth z, in blocks."""
    p = v.p
    rng = v.rng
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


def _lights_for(v, zs):
    return [(z, 0.35, 1.0) for z in zs]


def _corridor(v, z_end, kind="dark", torches=(1.4, 3.6), moss=True):
    p = v.p
    lights = _lights_for(v, torches)
    _ceiling(v, NEAR, z_end)
    _floor(v, NEAR, z_end, lights=lights)
    for side in (-1, 1):
        _mortar(v, side, NEAR, z_end)
        _wall_blocks(v, side, NEAR, z_end, lights=lights)
    if v.theme == "Mine":
        z = 0.9
        while z < z_end:
            _props(v, z)
            z += 1.3 * z ** 0.7
    end = _end(v, z_end, kind=kind)
    if moss and v.theme == "Cellar":
        _moss(v, -1, 0.6, z_end, count=5)
        _moss(v, 1, 0.6, z_end, count=4)
    if v.theme == "Arena":
        _banner(v, -1, 1.2)
        _banner(v, 1, 2.6)
    for i, z in enumerate(torches):
        side = -1 if i % 2 == 0 else 1
        if v.theme == "Mine":
            _crystal_lamp(v, side, z)
        else:
            _torch(v, side, z)
    return end


def _room(v, back_z, half, contents, dark=False):
    p = v.p
    lights = [] if dark else [(1.6, 0.4, 1.0), (back_z - 0.8, 0.4, 1.0)]
    _ceiling(v, NEAR, back_z, half)
    _floor(v, NEAR, back_z, half, lights=lights)
    for side in (-1, 1):
        _mortar(v, side, NEAR, back_z, half)
        _wall_blocks(v, side, NEAR, back_z, half, lights=lights)
    _back_wall(v, back_z, half, lit=0.0 if dark else 0.12)
    if not dark:
        for i, (z, _, _) in enumerate(lights):
            side = -1 if i == 0 else 1
            if v.theme == "Mine":
                _crystal_lamp(v, side, z, half=half)
            else:
                _torch(v, side, z, half=half)
        # Warm fill light in the room.
        cx, cy = project(0, 0, back_z * 0.7)
        v.d.glow(cx, cy, 420, p["lamp"], 0.18)
    contents(v, back_z, half)


def _litroom_contents(v, back_z, half):
    if v.theme == "Cellar":
        _barrel(v, -1.5, back_z - 0.6)
        _barrel(v, -0.9, back_z - 0.5)
        _barrel(v, -1.25, back_z - 1.6)
        _crate(v, 1.4, back_z - 0.9)
        _crate(v, 1.0, back_z - 0.5, 0.35)
        _moss(v, -1, 1.0, back_z, half, 4)
    elif v.theme == "Mine":
        _ore_cart(v, -0.9, back_z - 1.0)
        _crate(v, 1.4, back_z - 0.8)
        _crate(v, 1.2, back_z - 1.8, 0.35)
        _embers(v, 26)
    else:
        _weapon_rack(v, -1, 1.6, half)
        _weapon_rack(v, 1, 2.4, half)
        _crate(v, 1.2, back_z - 0.8, 0.4)
        _barrel(v, -1.3, back_z - 0.7, 0.28)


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
    kind = AREAS[area]
    doc.rect(0, 0, W, H, pal["dark"])
    if kind == "corridor":
        _corridor(v, 9.0, torches=(1.9, 3.6, 7.0))
    elif kind == "stairs":
        _corridor(v, 6.0, kind=mix(pal["dark"], pal["lamp"], 0.18), torches=(1.7,))
        _stairs(v, 2.4)
        _floor_hole(v, 2.4)
    elif kind == "spring":
        _room(v, 6.0, 1.9, lambda vv, bz, hf: _pool(vv, 2.4), dark=False)
    elif kind == "deadend":
        _corridor(v, 2.9, kind="none", torches=(1.7,))
        _back_wall(v, 2.9, 1.0, lit=0.12)
        if theme == "Cellar":
            _moss(v, -1, 1.0, 2.9, count=5)
    elif kind == "fork":
        _corridor(v, 3.2, kind="none", torches=(1.7,))
        _back_wall(v, 3.2, 1.0, lit=0.05)
        _side_opening(v, -1, 3.2, 6)
        _side_opening(v, 1, 3.2, 6)
    elif kind == "door":
        _corridor(v, 3.0, kind="none", torches=(1.7, 2.5))
        _back_wall(v, 3.0, 1.0, lit=0.15)
        _door(v, 2.98, great=(theme == "Arena"))
    elif kind == "litroom":
        _room(v, 6.5, 2.1, _litroom_contents)
    elif kind == "darkroom":
        _room(v, 6.5, 2.1, _darkroom_contents, dark=True)
    if theme == "Mine" and kind not in ("darkroom",):
        _embers(v, 30)
    if theme == "Arena" and kind != "darkroom":
        # Daylight from above the arena.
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
