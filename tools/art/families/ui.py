"""Windows and buttons: dark translucent panels with a thin light border for menus over scenes; buttons
with a lit top edge, drawn as plates the screens put their captions on."""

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


def _select_window(ctx, pal, path):
    w, h, d = ctx.sizes.of(path)
    doc = Doc(w * d, h * d, d, outline=pal["dark"])
    doc.open('transform="scale(%d)"' % d)
    panel(doc, pal, 4, 4, w - 8, h - 10, r=20, alpha=0.55)
    doc.close()
    return doc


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
    ]
    return [(path, ctx.sizes.of(path)[2], lambda p=path, b=build: b(p)) for path, build in builds]
