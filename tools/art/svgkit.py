"""Small SVG writing kit for the picture generator: a document with shared definitions (gradients,
filters, clip paths), colour helpers and the painted-shape helper every family uses.

Light always comes from the upper left. A painted shape has three tones: the lit tone toward the upper
left, the base tone, and a shadow crescent toward the lower right, with a soft highlight and a dark
outline on top."""

import colorsys
import math


def _hex(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def _tohex(rgb):
    return "#" + "".join("%02x" % max(0, min(255, round(v * 255))) for v in rgb)


def mix(a, b, t):
    """The colour t of the way from a to b (hex strings)."""
    ra, rb = _hex(a), _hex(b)
    return _tohex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def shade(c, lightness=0.0, saturation=0.0, hue=0.0):
    """Moves a colour in lightness (-1..1), saturation (-1..1) and hue (turns)."""
    h, l, s = colorsys.rgb_to_hls(*_hex(c))
    l = min(1.0, max(0.0, l + lightness))
    s = min(1.0, max(0.0, s + saturation))
    return _tohex(colorsys.hls_to_rgb((h + hue) % 1.0, l, s))


def fmt(v):
    if isinstance(v, float):
        s = ("%.2f" % v).rstrip("0").rstrip(".")
        return "0" if s == "-0" else s
    return str(v)


def pts(points):
    return " ".join(fmt(x) + "," + fmt(y) for x, y in points)


def poly_path(points, closed=True):
    d = "M" + " L".join(fmt(x) + "," + fmt(y) for x, y in points)
    return d + (" Z" if closed else "")


def smooth_path(points, closed=True, tension=0.5):
    """A smooth closed (or open) curve through the points (Catmull-Rom turned into cubic Beziers)."""
    n = len(points)
    if n < 3:
        return poly_path(points, closed)
    d = "M%s,%s" % (fmt(points[0][0]), fmt(points[0][1]))
    count = n if closed else n - 1
    for i in range(count):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[-1]
        k = tension / 3.0 * 2
        c1 = (p1[0] + (p2[0] - p0[0]) * k / 2, p1[1] + (p2[1] - p0[1]) * k / 2)
        c2 = (p2[0] - (p3[0] - p1[0]) * k / 2, p2[1] - (p3[1] - p1[1]) * k / 2)
        d += " C%s,%s %s,%s %s,%s" % tuple(fmt(v) for v in (*c1, *c2, *p2))
    return d + (" Z" if closed else "")


def ellipse_points(cx, cy, rx, ry, n=16, start=0.0, wobble=None):
    out = []
    for i in range(n):
        a = start + 2 * math.pi * i / n
        k = 1.0 if wobble is None else wobble(i, a)
        out.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return out


class Doc:
    """One SVG picture. Sizes are in the picture's own pixels; `scale` is the density of the file (a picture
    meant for 80x80 on the canvas and written at 3x is 240x240 pixels with scale 3, drawn in canvas units)."""

    def __init__(self, width, height, scale=1, outline="#1a1420", light="#fff6e0"):
        self.width = width
        self.height = height
        self.scale = scale
        self.outline = outline
        self.light = light
        self.defs = []
        self.body = []
        self._next = 0

    # -- definitions ---------------------------------------------------------------------------------
    def uid(self, prefix="d"):
        self._next += 1
        return "%s%d" % (prefix, self._next)

    def linear(self, stops, x1=0.0, y1=0.0, x2=0.0, y2=1.0, user=False):
        gid = self.uid("g")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' %
                    (fmt(o), c, "" if a >= 1 else ' stop-opacity="%s"' % fmt(a))
                    for o, c, a in (_stop(x) for x in stops))
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>' %
                         (gid, fmt(x1), fmt(y1), fmt(x2), fmt(y2), units, s))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        gid = self.uid("g")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        focus = ""
        if fx is not None:
            focus = ' fx="%s" fy="%s"' % (fmt(fx), fmt(fy))
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' %
                    (fmt(o), c, "" if a >= 1 else ' stop-opacity="%s"' % fmt(a))
                    for o, c, a in (_stop(x) for x in stops))
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>%s</radialGradient>' %
                         (gid, fmt(cx), fmt(cy), fmt(r), focus, units, s))
        return "url(#%s)" % gid

    def blur(self, std):
        fid = self.uid("f")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, fmt(std)))
        return "url(#%s)" % fid

    def grain(self, frequency=0.03, octaves=3, seed=1, strength=0.25, stretch=1.0):
        """A filter that fills its region with soft grey noise (painted texture over large areas)."""
        fid = self.uid("f")
        self.defs.append(
            '<filter id="%s" x="0" y="0" width="1" height="1" filterUnits="objectBoundingBox">'
            '<feTurbulence type="fractalNoise" baseFrequency="%s %s" numOctaves="%d" seed="%d"/>'
            '<feColorMatrix type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 -1.6 1.1"/>'
            '<feComponentTransfer><feFuncA type="linear" slope="%s"/></feComponentTransfer></filter>' %
            (fid, fmt(frequency), fmt(frequency * stretch), octaves, seed, fmt(strength)))
        return "url(#%s)" % fid

    def shadow(self, dx=4, dy=6, std=5, opacity=0.45, color="#000000"):
        fid = self.uid("f")
        self.defs.append('<filter id="%s" x="-30%%" y="-30%%" width="160%%" height="160%%">'
                         '<feDropShadow dx="%s" dy="%s" stdDeviation="%s" flood-color="%s" flood-opacity="%s"/>'
                         '</filter>' % (fid, fmt(dx), fmt(dy), fmt(std), color, fmt(opacity)))
        return "url(#%s)" % fid

    def clip(self, d):
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
        return "url(#%s)" % cid

    # -- drawing -------------------------------------------------------------------------------------
    def add(self, s):
        self.body.append(s)

    def path(self, d, fill="none", stroke=None, width=0, opacity=1.0, extra=""):
        a = ['d="%s"' % d, 'fill="%s"' % fill]
        if stroke:
            a.append('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' %
                     (stroke, fmt(width)))
        if opacity < 1:
            a.append('opacity="%s"' % fmt(opacity))
        if extra:
            a.append(extra)
        self.body.append("<path %s/>" % " ".join(a))

    def rect(self, x, y, w, h, fill, rx=0, opacity=1.0, extra=""):
        self.body.append('<rect x="%s" y="%s" width="%s" height="%s"%s fill="%s"%s%s/>' %
                         (fmt(x), fmt(y), fmt(w), fmt(h), ' rx="%s"' % fmt(rx) if rx else "", fill,
                          ' opacity="%s"' % fmt(opacity) if opacity < 1 else "", " " + extra if extra else ""))

    def ellipse(self, cx, cy, rx, ry, fill, opacity=1.0, extra=""):
        self.body.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s%s/>' %
                         (fmt(cx), fmt(cy), fmt(rx), fmt(ry), fill,
                          ' opacity="%s"' % fmt(opacity) if opacity < 1 else "", " " + extra if extra else ""))

    def circle(self, cx, cy, r, fill, opacity=1.0, extra=""):
        self.ellipse(cx, cy, r, r, fill, opacity, extra)

    def open(self, extra=""):
        self.body.append("<g %s>" % extra)

    def close(self):
        self.body.append("</g>")

    def glow(self, cx, cy, r, color, opacity=0.8):
        """A soft round light: a radial gradient fading to nothing."""
        g = self.radial([(0, color, opacity), (0.4, color, opacity * 0.45), (1, color, 0)])
        self.ellipse(cx, cy, r, r, g)

    def painted(self, d, base, outline=True, line=None, lit=0.16, dark=0.24, offset=None, highlight=True,
                light_at=(0.3, 0.25), shadow_color=None):
        """A shape painted in three tones, lit from the upper left, with a soft highlight and an outline.
        `offset` is how far the shadow crescent reaches in from the lower right (a fraction of the shape)."""
        line = self.outline_width() if line is None else line
        clip = self.clip(d)
        shadow_tone = shadow_color or shade(base, -dark, 0.05)
        # Base gradient: lit upper left to shadow lower right.
        grad = self.linear([(0, shade(base, lit)), (0.55, base), (1, shade(base, -dark * 0.6))], 0, 0, 1, 1)
        self.path(d, grad)
        # Shadow crescent: the shape filled dark, with a lighter copy shifted toward the light on top.
        off = offset if offset is not None else 0.2
        self.open('clip-path="%s"' % clip)
        self.add('<g transform="translate(0,0)">')
        self.body.append('<path d="%s" fill="%s" opacity="0.85"/>' % (d, shadow_tone))
        self.close()
        self.add('<g transform="%s">' % self._shift(d, -off))
        self.body.append('<path d="%s" fill="%s"/>' % (d, grad))
        self.close()
        if highlight:
            bx, by, bw, bh = bbox(d)
            hx, hy = bx + bw * light_at[0], by + bh * light_at[1]
            hl = self.radial([(0, shade(base, lit + 0.22, -0.05), 0.9), (0.6, shade(base, lit + 0.12), 0.35),
                              (1, shade(base, lit), 0)])
            self.ellipse(hx, hy, bw * 0.32, bh * 0.26, hl)
        self.close()
        if outline:
            self.path(d, "none", self.outline, line)

    def _shift(self, d, k):
        bx, by, bw, bh = bbox(d)
        # Shift up-left by k of the size, and grow a little so the crescent stays on the lower right only.
        cx, cy = bx + bw / 2, by + bh / 2
        g = 1.0 + abs(k) * 0.35
        tx, ty = k * bw * 0.5, k * bh * 0.5
        return "translate(%s,%s) translate(%s,%s) scale(%s) translate(%s,%s)" % (
            fmt(tx), fmt(ty), fmt(cx), fmt(cy), fmt(g), fmt(-cx), fmt(-cy))

    def outline_width(self):
        # About 4 px on the 720-wide canvas, at the picture's density.
        return 4.0 * self.scale

    def text(self, x, y, s, size, fill, anchor="middle", weight="bold", extra=""):
        self.body.append('<text x="%s" y="%s" font-family="DejaVu Sans" font-size="%s" font-weight="%s" '
                         'text-anchor="%s" fill="%s"%s>%s</text>' %
                         (fmt(x), fmt(y), fmt(size), weight, anchor, fill, " " + extra if extra else "",
                          s.replace("&", "&amp;").replace("<", "&lt;")))

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>%s</defs>\n%s\n</svg>\n' %
                (self.width, self.height, self.width, self.height, "\n".join(self.defs), "\n".join(self.body)))


def _stop(s):
    if len(s) == 2:
        return s[0], s[1], 1.0
    return s


def bbox(d):
    """Bounding box of a path made by this kit (coordinates taken from its numbers, control points included)."""
    nums = []
    token = ""
    for ch in d:
        if ch in "0123456789.-":
            if ch == "-" and token:
                nums.append(float(token))
                token = ""
            token += ch
        else:
            if token:
                nums.append(float(token))
                token = ""
    if token:
        nums.append(float(token))
    xs = nums[0::2]
    ys = nums[1::2]
    if not xs:
        return 0, 0, 1, 1
    x0, y0, x1, y1 = min(xs), min(ys), max(xs), max(ys)
    return x0, y0, max(1e-3, x1 - x0), max(1e-3, y1 - y0)
