"""Moon phases for the thirty days: Moon00 is the new moon, Moon15 the full moon; the lit side grows from
the right and wanes to the left. The unlit part stays faintly visible so the disc reads at any phase."""

import math

from svgkit import Doc


def _phase_path(cx, cy, r, day):
    """The lit part of the disc on `day` (0..29) as a path of two elliptic arcs."""
    p = (day % 30) / 30.0
    k = math.cos(2 * math.pi * p)       # 1 new, -1 full
    # The first and last crescents would be a hairline at this size: keep at least a tenth of the disc lit
    # so every day but the new moon shows a readable crescent.
    k = min(k, 0.8)
    rx = abs(k) * r
    top = (cx, cy - r)
    bottom = (cx, cy + r)
    waxing = p < 0.5
    # Outer limb: the right half when waxing, the left half when waning.
    limb_sweep = 1 if waxing else 0
    # Terminator: bulges toward the limb for a crescent, away from it for a gibbous moon.
    crescent = k > 0
    term_sweep = (0 if crescent else 1) if waxing else (1 if crescent else 0)
    return ("M%.2f,%.2f A%.2f,%.2f 0 0 %d %.2f,%.2f A%.2f,%.2f 0 0 %d %.2f,%.2f Z" %
            (top[0], top[1], r, r, limb_sweep, bottom[0], bottom[1], max(rx, 0.01), r, term_sweep, top[0], top[1]))


def draw(ctx, pal, path, day):
    w, h, d = ctx.sizes.of(path)
    doc = Doc(w * d, h * d, d, outline=pal["dark"])
    s = w * d
    cx = cy = s / 2
    r = s * 0.36
    doc.glow(cx, cy, r * 1.38, pal["halo"], 0.10 + 0.25 * (1 - abs(math.cos(2 * math.pi * day / 30))))
    # The whole disc in earthshine, then the lit part, craters clipped to it, and the outline.
    doc.circle(cx, cy, r, doc.radial([(0, "#46527a"), (1, pal["earthshine"])], 0.4, 0.35, 0.7))
    if day % 30 != 0:
        lit = _phase_path(cx, cy, r, day)
        doc.path(lit, doc.radial([(0, pal["light"]), (0.55, pal["moon"]), (1, pal["moonShade"])], 0.38, 0.34, 0.75))
        clip = doc.clip(lit)
        doc.open('clip-path="%s"' % clip)
        for fx, fy, fr in ((-0.3, -0.2, 0.18), (0.25, 0.1, 0.24), (-0.05, 0.42, 0.13), (0.35, -0.38, 0.1),
                           (-0.45, 0.28, 0.09)):
            doc.circle(cx + fx * r, cy + fy * r, fr * r, pal["crater"], opacity=0.45)
            doc.circle(cx + fx * r - fr * r * 0.2, cy + fy * r - fr * r * 0.2, fr * r * 0.7, pal["moonShade"],
                       opacity=0.35)
        doc.close()
    if day % 30 == 0:
        # The new moon: a faint lit rim, so the clock shows a moon and not an empty disc.
        doc.circle(cx, cy, r * 0.93, "none", opacity=0.55,
                   extra='stroke="%s" stroke-width="%.1f"' % (pal["moonShade"], doc.outline_width() * 0.5))
    # A lighter line than other pictures: the moon is small and sits on the dark sky of the clock.
    doc.circle(cx, cy, r, "none", extra='stroke="%s" stroke-width="%.1f"' % (pal["dark"], doc.outline_width() * 0.6))
    return doc


def pictures(ctx):
    pal = ctx.palettes["Sky"]
    out = []
    for day in range(30):
        path = "Images/Moon/Moon%02d" % day
        out.append((path, ctx.sizes.of(path)[2], lambda p=path, dd=day: draw(ctx, pal, p, dd)))
    return out
