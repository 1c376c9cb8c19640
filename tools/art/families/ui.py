"""Windows and buttons: dark translucent panels with a thin light border for menus over scenes; buttons
with a lit top edge, drawn as plates the screens put their captions on."""

from families.monsters import Box
from svgkit import Doc, mix, shade


def rounded(x, y, w, h, r):
    return ("M%.1f,%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f L%.1f,%.1f "
            "Q%.1f,%.1f %.1f,%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" %
            (x + r, y, x + w - r, y, x + w, y, x + w, y + r, x + w, y + h - r, x + w, y + h, x + w - r, y + h,
             x + r, y + h, x, y + h, x, y + h - r, x, y + r, x, y, x + r, y))


def panel(doc, pal, x, y, w, h, r=18, alpha=None):
    """A dark translucent window: soft inner gradient, a thin light border, a faint inner line."""
    a = pal["panelAlpha"] if alpha is None else alpha
    fill = doc.linear([(0, shade(pal["panel"], 0.06), a), (1, pal["panel"], min(1.0, a + 0.08))])
    doc.path(rounded(x, y, w, h, r), fill)
    doc.path(rounded(x + 1.5, y + 1.5, w - 3, h - 3, r - 1.5), "none", pal["border"], 3, opacity=0.9)
    doc.path(rounded(x + 8, y + 8, w - 16, h - 16, max(4, r - 8)), "none", pal["border"], 1.2, opacity=0.25)


def button(doc, pal, x, y, w, h, base, r=22, state="normal"):
    """A pressable plate. Pressed: darker and sunk by a few pixels; disabled: grey and flat."""
    if state == "disabled":
        base = mix(shade(base, -0.05, -0.5), "#5a5a60", 0.5)
    sink = 5 if state == "pressed" else 0
    if state != "pressed":
        doc.path(rounded(x + 2, y + 8, w - 4, h - 8, r), "#000000", opacity=0.45)  # drop shadow under the plate
    top = shade(base, 0.14 if state == "normal" else (-0.02 if state == "pressed" else 0.04))
    bottom = shade(base, -0.12 if state != "pressed" else -0.2)
    body = rounded(x, y + sink, w, h - 8, r)
    doc.path(body, doc.linear([(0, top), (0.5, base if state != "pressed" else shade(base, -0.08)), (1, bottom)]))
    if state != "disabled":
        # A lit band along the top edge (light from above).
        doc.path(rounded(x + 6, y + sink + 5, w - 12, (h - 8) * 0.42, r - 6),
                 doc.linear([(0, "#ffffff", 0.32 if state == "normal" else 0.12), (1, "#ffffff", 0)]))
    edge = pal["border"] if state != "disabled" else "#8a8a8a"
    doc.path(body, "none", doc.outline, 4)
    doc.path(rounded(x + 3, y + sink + 3, w - 6, h - 14, r - 3), "none", edge, 2, opacity=0.75)


def _choice(ctx, pal, path, state="normal"):
    w, h, d = ctx.sizes.of(path)
    doc = Doc(w * d, h * d, d, outline=pal["dark"])
    doc.open('transform="scale(%d)"' % d)
    button(doc, pal, 4, 4, w - 8, h - 6, pal["button"], state=state)
    doc.close()
    return doc


def _bottom(ctx, pal, path, icon):
    """A bottom-bar button: a plate with its icon in the upper part and a calm band for the caption."""
    w, h, d = ctx.sizes.of(path)
    doc = Doc(w * d, h * d, d, outline=pal["dark"])
    doc.open('transform="scale(%d)"' % d)
    base = pal["red"] if icon == "close" else pal["button"]
    button(doc, pal, 3, 3, w - 6, h - 4, base, r=18)
    doc.path(rounded(8, h - 48, w - 16, 36, 10), pal["dark"], opacity=0.45)
    b = Box(doc, 56)
    doc.open('transform="translate(%.1f,10)"' % ((w - 56) / 2))
    _bottom_icon(b, icon, pal)
    doc.close()
    doc.close()
    return doc


def _bottom_icon(b, icon, pal):
    light = pal["light"]
    if icon == "item":
        b.blob([(30, 34), (70, 34), (86, 66), (74, 90), (26, 90), (14, 66)], "#b08a5a", tension=0.5, line=2.5)
        b.blob([(34, 18), (44, 26), (56, 26), (66, 18), (62, 34), (38, 34)], "#c89a68", tension=0.3, line=2.5)
        b.line([(34, 34), (66, 34)], "#5a3a20", 3)
    elif icon == "equip":
        b.blob([(14, 30), (46, 22), (78, 30), (76, 60), (46, 92), (16, 60)], "#7a8aa0", tension=0.35, line=2.5)
        b.line([(20, 88), (84, 12)], pal["dark"], 10)
        b.line([(20, 88), (84, 12)], "#e8ecf2", 5)
        b.line([(26, 70), (42, 84)], "#d8b050", 6)
    elif icon == "move":
        b.poly([(10, 20), (36, 12), (64, 22), (90, 14), (90, 82), (64, 90), (36, 80), (10, 88)], "#e8dcb8", line=2.5,
               highlight=False)
        b.line([(36, 12), (36, 80)], "#a89870", 2)
        b.line([(64, 22), (64, 90)], "#a89870", 2)
        b.line([(20, 70), (40, 50), (58, 58), (78, 34)], "#c83a3a", 3.5)
        b.d.circle(78 * b.k, 34 * b.k, 5 * b.k, "#c83a3a")
    elif icon == "status":
        b.blob([(50, 14), (66, 22), (68, 42), (50, 54), (32, 42), (34, 22)], "#f0c8a0", tension=0.6, line=2.5)
        b.blob([(14, 92), (20, 66), (50, 56), (80, 66), (86, 92)], "#5a8ad0", tension=0.4, line=2.5)
    elif icon == "option":
        import math
        pts = []
        for i in range(32):
            a = 2 * math.pi * (i + 0.5) / 32
            r = 42 if (i // 2) % 2 == 0 else 31
            pts.append((50 + math.cos(a) * r, 52 + math.sin(a) * r))
        b.poly(pts, "#b8c0cc", line=2.5)
        b.d.circle(50 * b.k, 52 * b.k, 13 * b.k, pal["button"], extra='stroke="%s" stroke-width="2.5"' % b.d.outline)
    elif icon == "close":
        b.line([(24, 26), (76, 78)], pal["dark"], 16)
        b.line([(76, 26), (24, 78)], pal["dark"], 16)
        b.line([(24, 26), (76, 78)], light, 9)
        b.line([(76, 26), (24, 78)], light, 9)


def _select_window(ctx, pal, path):
    """The wide choice button: the same plate as ChoiceBtn_L across both columns."""
    return _choice(ctx, pal, path)


def _plate(ctx, pal, path, base):
    w, h, d = ctx.sizes.of(path)
    doc = Doc(w * d, h * d, d, outline=pal["dark"])
    doc.open('transform="scale(%d)"' % d)
    button(doc, pal, 3, 3, w - 6, h - 4, base)
    doc.close()
    return doc


def _panel(ctx, pal, path, alpha=None, r=20):
    w, h, d = ctx.sizes.of(path)
    doc = Doc(w * d, h * d, d, outline=pal["dark"])
    doc.open('transform="scale(%d)"' % d)
    panel(doc, pal, 2, 2, w - 4, h - 4, r=r, alpha=alpha)
    doc.close()
    return doc


def _name_plate(ctx, pal, path):
    w, h, d = ctx.sizes.of(path)
    doc = Doc(w * d, h * d, d, outline=pal["dark"])
    doc.open('transform="scale(%d)"' % d)
    doc.path(rounded(2, 2, w - 4, h - 4, 16), doc.linear([(0, shade(pal["gold"], -0.25)), (1, shade(pal["gold"], -0.45))]))
    doc.path(rounded(2, 2, w - 4, h - 4, 16), "none", doc.outline, 3)
    doc.path(rounded(5, 5, w - 10, h - 10, 13), "none", pal["gold"], 2)
    doc.close()
    return doc


def pictures(ctx):
    pal = ctx.palettes["UI"]
    builds = [
        ("Images/System/ChoiceBtn_L", lambda p: _choice(ctx, pal, p)),
        ("Images/System/SelectWindow", lambda p: _select_window(ctx, pal, p)),
        ("Images/UI/Button", lambda p: _plate(ctx, pal, p, pal["button"])),
        ("Images/UI/ButtonGold", lambda p: _plate(ctx, pal, p, shade(pal["gold"], -0.12))),
        ("Images/UI/ButtonRed", lambda p: _plate(ctx, pal, p, pal["red"])),
        ("Images/UI/ButtonGreen", lambda p: _plate(ctx, pal, p, pal["green"])),
        ("Images/UI/Panel", lambda p: _panel(ctx, pal, p)),
        ("Images/UI/NamePlate", lambda p: _name_plate(ctx, pal, p)),
    ] + [("Images/UI/Bottom" + name, lambda p, i=icon: _bottom(ctx, pal, p, i))
         for name, icon in (("Item", "item"), ("Equip", "equip"), ("Dungeon", "move"), ("Status", "status"),
                            ("Option", "option"), ("Close", "close"))]
    return [(path, ctx.sizes.of(path)[2], lambda p=path, b=build: b(p)) for path, build in builds]
