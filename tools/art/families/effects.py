"""Frames of the effect animations: Images/Effect/<Effect>_<n>. Each effect is drawn as a function of its
progress t (0 at the first frame, 1 at the last), so a frame count changes in one place. The animation files
that play them (assets/Anims/Prefabs/...) list these frames with their timing."""

import math
import random

from svgkit import Doc, mix, poly_path, shade, smooth_path

# effect name -> (frames, drawing)
EFFECTS = {}


def effect(name, frames):
    def register(fn):
        EFFECTS[name] = (frames, fn)
        return fn
    return register


def fade(t, start=0.6):
    return 1.0 if t < start else max(0.0, 1.0 - (t - start) / (1.0 - start))


def _arc(doc, c, r, a0, a1, width, color, opacity=1.0):
    x0, y0 = c + r * math.cos(a0), c + r * math.sin(a0)
    x1, y1 = c + r * math.cos(a1), c + r * math.sin(a1)
    large = 1 if abs(a1 - a0) > math.pi else 0
    doc.path("M%.1f,%.1f A%.1f,%.1f 0 %d 1 %.1f,%.1f" % (x0, y0, r, r, large, x1, y1), "none", color, width,
             opacity=opacity)


def _slash_stroke(doc, s, t, angle, color):
    c = s / 2
    sweep = 0.2 + 1.6 * min(1.0, t * 1.6)
    a0 = angle - 0.9
    a1 = a0 + sweep
    o = fade(t, 0.5)
    _arc(doc, c, s * 0.36, a0, a1, s * 0.07, color, 0.45 * o)
    _arc(doc, c, s * 0.36, a0 + sweep * 0.3, a1, s * 0.035, "#ffffff", 0.95 * o)


@effect("Slash1", 6)
def slash1(doc, s, t):
    _slash_stroke(doc, s, t, math.pi * 1.1, "#ffe0a0")


@effect("Slash2", 7)
def slash2(doc, s, t):
    _slash_stroke(doc, s, min(1, t * 1.3), math.pi * 1.1, "#ffc8a0")
    if t > 0.25:
        _slash_stroke(doc, s, (t - 0.25) / 0.75, math.pi * 0.4, "#ffc8a0")


@effect("Stab1", 6)
def stab1(doc, s, t):
    c = s / 2
    o = fade(t, 0.5)
    length = s * (0.2 + 0.5 * min(1, t * 2))
    doc.path(poly_path([(c - length, c + 6), (c + s * 0.1, c), (c - length, c - 6)]), "#ffffff", opacity=0.9 * o)
    doc.glow(c + s * 0.1, c, s * 0.25 * (0.5 + t), "#fff0c0", 0.8 * o)


def _burst(doc, s, t, color, rays=10, size=0.42):
    c = s / 2
    o = fade(t, 0.45)
    grow = 0.3 + 0.7 * min(1.0, t * 2.2)
    rng = random.Random(rays)
    pts = []
    for i in range(rays * 2):
        a = math.pi * i / rays + rng.random() * 0.2
        r = s * size * grow * (1.0 if i % 2 == 0 else 0.42)
        pts.append((c + r * math.cos(a), c + r * math.sin(a)))
    doc.glow(c, c, s * 0.45 * grow, color, 0.6 * o)
    doc.path(poly_path(pts), color, "#ffffff", s * 0.012, opacity=0.85 * o)
    doc.circle(c, c, s * 0.08 * grow, "#ffffff", opacity=0.9 * o)


@effect("Hit1", 5)
def hit1(doc, s, t):
    _burst(doc, s, t, "#ffd060", 8, 0.34)


@effect("Hit2", 6)
def hit2(doc, s, t):
    _burst(doc, s, t, "#ff8a40", 12, 0.45)
    c = s / 2
    doc.circle(c, c, s * 0.45 * t, "none", extra='stroke="#ffffff" stroke-width="%.1f" opacity="%.2f"' %
               (s * 0.02, 0.7 * fade(t, 0.3)))


@effect("Arrow1", 6)
def arrow1(doc, s, t):
    c = s / 2
    if t < 0.5:
        x = -s * 0.2 + (c + s * 0.2) * (t / 0.5)
        doc.path("M%.1f,%.1f L%.1f,%.1f" % (x - s * 0.4, c + s * 0.1, x, c), "none", "#ffffff", s * 0.02, opacity=0.6)
        doc.path(poly_path([(x, c - 6), (x + 16, c), (x, c + 6)]), "#d8dde4", "#1a1420", 2)
    else:
        _burst(doc, s, (t - 0.5) / 0.5, "#ffe0a0", 8, 0.3)


@effect("Fire1", 7)
def fire1(doc, s, t):
    c = s / 2
    o = fade(t, 0.6)
    grow = 0.35 + 0.65 * min(1.0, t * 1.8)
    doc.glow(c, c + s * 0.1, s * 0.5 * grow, "#ff6a20", 0.7 * o)
    for k, (color, scale) in enumerate((("#e0401a", 1.0), ("#ff9a30", 0.72), ("#fff0a0", 0.42))):
        h = s * 0.42 * grow * scale
        w = s * 0.26 * grow * scale
        wob = math.sin(t * 9 + k) * w * 0.15
        doc.path(smooth_path([(c + wob, c + s * 0.2 - h * 1.6), (c + w * 0.5, c + s * 0.2 - h * 0.8), (c + w, c + s * 0.2),
                              (c, c + s * 0.2 + w * 0.5), (c - w, c + s * 0.2), (c - w * 0.5, c + s * 0.2 - h * 0.8)]),
                 color, opacity=o)


@effect("Ice1", 7)
def ice1(doc, s, t):
    c = s / 2
    o = fade(t, 0.65)
    grow = min(1.0, t * 1.7)
    doc.glow(c, c, s * 0.45, "#8ae0ff", 0.55 * o)
    for i in range(7):
        a = -math.pi / 2 + (i - 3) * 0.42
        length = s * (0.18 + 0.22 * ((i * 37) % 5) / 4) * grow
        x, y = c + math.cos(a) * length, c + s * 0.15 + math.sin(a) * length
        px, py = -math.sin(a) * s * 0.035, math.cos(a) * s * 0.035
        doc.path(poly_path([(c + px, c + s * 0.15 + py), (x, y), (c - px, c + s * 0.15 - py)]),
                 doc.linear([(0, "#e8faff"), (1, "#5ac4e6")]), "#1a3a5a", s * 0.01, opacity=o)


@effect("Thunder1", 6)
def thunder1(doc, s, t):
    c = s / 2
    o = fade(t, 0.5)
    if t < 0.85:
        rng = random.Random(5 + int(t * 10))
        x = c
        pts = [(x, -4)]
        y = 0
        while y < s * 0.8:
            y += s * 0.12
            x = c + (rng.random() - 0.5) * s * 0.3
            pts.append((x, y))
        d = "M" + " L".join("%.1f,%.1f" % q for q in pts)
        doc.path(d, "none", "#fff6a0", s * 0.06, opacity=0.45 * o)
        doc.path(d, "none", "#ffffff", s * 0.022, opacity=o)
    doc.glow(c, s * 0.8, s * 0.4 * (0.5 + t), "#fff0a0", 0.7 * o)


@effect("Magic1", 7)
def magic1(doc, s, t):
    c = s / 2
    o = fade(t, 0.6)
    r = s * (0.15 + 0.3 * min(1, t * 1.6))
    doc.glow(c, c, r * 1.4, "#b890ff", 0.6 * o)
    doc.circle(c, c, r, "none", extra='stroke="#f4e8ff" stroke-width="%.1f" opacity="%.2f"' % (s * 0.02, o))
    for i in range(6):
        a = t * 3 + math.pi * i / 3
        doc.circle(c + math.cos(a) * r, c + math.sin(a) * r, s * 0.025, "#ffffff", opacity=o)


@effect("Flash1", 5)
def flash1(doc, s, t):
    c = s / 2
    o = fade(t, 0.3)
    doc.glow(c, c, s * 0.5, "#ffffff", 0.95 * o)
    _burst(doc, s, t, "#fffbe0", 12, 0.48)


@effect("MagicUp", 8)
def magic_up(doc, s, t):
    """The magic boost on the player: a ring of blue light rising with motes."""
    c = s / 2
    o = fade(t, 0.7)
    y = s * (0.85 - 0.5 * t)
    doc.ellipse(c, y, s * 0.4, s * 0.1, "none", extra='stroke="#8ac8ff" stroke-width="%.1f" opacity="%.2f"' %
                (s * 0.025, o))
    doc.glow(c, y, s * 0.35, "#5aa0ff", 0.4 * o)
    rng = random.Random(2)
    for i in range(12):
        mx = c + (rng.random() - 0.5) * s * 0.7
        my = s * (0.95 - rng.random() * 0.3) - t * s * 0.6 * (0.6 + rng.random() * 0.6)
        doc.circle(mx, my, s * 0.015, "#e0f0ff", opacity=o * 0.9)


@effect("ChestBomb", 7)
def chest_bomb(doc, s, t):
    c = s / 2
    o = fade(t, 0.55)
    grow = 0.3 + 0.7 * min(1.0, t * 1.8)
    doc.glow(c, c, s * 0.5 * grow, "#ff8a30", 0.8 * o)
    rng = random.Random(9)
    for i in range(9):
        a = 2 * math.pi * i / 9
        r = s * 0.22 * grow
        doc.circle(c + math.cos(a) * r, c + math.sin(a) * r, s * 0.13 * grow, mix("#5a4a48", "#ff9a40", rng.random() * 0.6),
                   opacity=o)
    _burst(doc, s, t, "#ffd060", 10, 0.36)


@effect("ChestPoison", 8)
def chest_poison(doc, s, t):
    c = s / 2
    o = fade(t, 0.6)
    for i in range(7):
        a = 2 * math.pi * i / 7 + t
        r = s * (0.05 + 0.25 * t)
        doc.circle(c + math.cos(a) * r, c - t * s * 0.15 + math.sin(a) * r * 0.6, s * (0.08 + 0.1 * t), "#9a5ac8",
                   opacity=0.55 * o)
    for i in range(5):
        doc.circle(c + (i - 2) * s * 0.12, c - t * s * 0.3 - (i % 2) * s * 0.08, s * 0.03, "#d8ff90", opacity=0.8 * o)


@effect("ItemGet", 8)
def item_get(doc, s, t):
    """Behind a found item: turning rays and a soft gold glow."""
    c = s / 2
    o = fade(t, 0.8)
    doc.glow(c, c, s * 0.48, "#fff0a0", 0.7 * o)
    for i in range(12):
        a = t * 0.8 + math.pi * i / 6
        doc.path(poly_path([(c, c), (c + math.cos(a - 0.08) * s * 0.5, c + math.sin(a - 0.08) * s * 0.5),
                            (c + math.cos(a + 0.08) * s * 0.5, c + math.sin(a + 0.08) * s * 0.5)]),
                 doc.radial([(0, "#fff8d0", 0.8), (1, "#ffd060", 0)], 0.5, 0.5, 0.5, user=False), opacity=0.7 * o)


@effect("Trap", 6)
def trap(doc, s, t):
    """A floor trap: iron spikes thrust up, then sink back."""
    up = math.sin(min(1.0, t) * math.pi)
    for i in range(5):
        x = s * (0.14 + 0.18 * i)
        h = s * 0.5 * up * (0.8 + 0.2 * (i % 2))
        doc.path(poly_path([(x - s * 0.05, s * 0.92), (x, s * 0.92 - h), (x + s * 0.05, s * 0.92)]),
                 doc.linear([(0, "#e8ecf2"), (1, "#5a606c")]), "#1a1420", s * 0.012)
    doc.rect(0, s * 0.9, s, s * 0.06, "#3a3440", opacity=0.9)


@effect("TrapRopeMagicWall", 8)
def trap_rope_magic_wall(doc, s, t):
    """The rope's magic wall strikes: violet runes flare on a wall of light, then a wave bursts outwards."""
    c = s / 2
    o = fade(t, 0.65)
    grow = 0.4 + 0.6 * min(1.0, t * 1.6)
    doc.glow(c, c, s * 0.5 * grow, "#a070ff", 0.7 * o)
    doc.rect(s * 0.18, s * 0.12, s * 0.64, s * 0.76, "#7a4ad8", rx=s * 0.04, opacity=0.35 * o)
    for i in range(6):
        a = t * 1.4 + math.pi * i / 3
        x, y = c + math.cos(a) * s * 0.22 * grow, c + math.sin(a) * s * 0.3 * grow
        doc.circle(x, y, s * 0.04, "#e8d8ff", opacity=0.9 * o)
    if t > 0.3:
        w = (t - 0.3) / 0.7
        doc.circle(c, c, s * 0.48 * w, "none", extra='stroke="#d0b8ff" stroke-width="%.1f" opacity="%.2f"' %
                   (s * 0.03, 0.8 * fade(w, 0.4)))


@effect("TrapRopeFallRock", 8)
def trap_rope_fall_rock(doc, s, t):
    """Rocks tumble from the ceiling and crash, throwing up dust."""
    rng = random.Random(5)
    o = fade(t, 0.75)
    for i in range(7):
        x = s * (0.12 + 0.76 * rng.random())
        r = s * (0.05 + 0.05 * rng.random())
        delay = rng.random() * 0.35
        k = max(0.0, min(1.0, (t - delay) / 0.5))
        y = -r + (s * 0.82 - -r) * k * k
        doc.circle(x, y, r, mix("#6a5a50", "#a89888", rng.random() * 0.5), opacity=o,
                   extra='stroke="#2a2024" stroke-width="%.1f"' % (s * 0.008))
    if t > 0.45:
        d = (t - 0.45) / 0.55
        doc.glow(s / 2, s * 0.85, s * 0.45 * d, "#c8b8a0", 0.6 * fade(d, 0.3))


@effect("WarpStone", 8)
def warp_stone(doc, s, t):
    """The warp stone's loop: a blue vortex turning."""
    c = s / 2
    for k in range(3):
        a = t * 2 * math.pi / 3 + k * 2 * math.pi / 3
        _arc(doc, c, s * (0.2 + 0.08 * k), a, a + 2.2, s * 0.03, "#8ad8ff", 0.8)
    doc.glow(c, c, s * 0.45, "#5aa0ff", 0.45)
    doc.circle(c, c, s * 0.06, "#e8faff", opacity=0.9)


def draw(ctx, path, fn, t):
    w, h, d = ctx.sizes.of(path)
    doc = Doc(w * d, h * d, 1)
    fn(doc, w * d, t)
    return doc


def pictures(ctx):
    out = []
    for name, (frames, fn) in EFFECTS.items():
        for i in range(frames):
            path = "Images/Effect/%s_%d" % (name, i)
            t = i / (frames - 1)
            out.append((path, ctx.sizes.of(path)[2], lambda p=path, f=fn, tt=t: draw(ctx, p, f, tt)))
    return out
