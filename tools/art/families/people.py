"""Character faces, cut from the hand-drawn portraits: each assets/Art/Images/Character/Chara_<Name>.svg
names the square of its face in a data-face="x y w h" attribute, and Face_<Name> is that square on a calm
round-cornered ground with a thin light rim, so a face and its portrait never drift apart."""

import os
import re


class Raw:
    def __init__(self, text):
        self.text = text

    def svg(self):
        return self.text


def face(portrait, size):
    with open(portrait, encoding="utf-8") as f:
        text = f.read()
    head = re.search(r"<svg\b[^>]*>", text)
    box = re.search(r'data-face="([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+)"', head.group(0))
    x, y, w, h = (float(v) for v in box.groups())
    body = text[head.end():text.rindex("</svg>")]
    r = w * 0.14
    return Raw(
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s %s %s %s">\n'
        '<defs><clipPath id="faceClip"><rect x="%s" y="%s" width="%s" height="%s" rx="%s"/></clipPath>'
        '<radialGradient id="faceGround" cx="0.35" cy="0.3" r="0.8"><stop offset="0" stop-color="#3a4a6a"/>'
        '<stop offset="1" stop-color="#151a26"/></radialGradient></defs>\n'
        '<g clip-path="url(#faceClip)"><rect x="%s" y="%s" width="%s" height="%s" fill="url(#faceGround)"/>%s</g>\n'
        '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="none" stroke="#e6d5ac" stroke-width="%s"/>\n'
        '</svg>\n' % (size, size, x, y, w, h, x, y, w, h, r, x, y, w, h, body,
                      x + w * 0.01, y + h * 0.01, w * 0.98, h * 0.98, r, w * 0.02))


def pictures(ctx):
    folder = os.path.join(ctx.assets, "Art", "Images", "Character")
    out = []
    if not os.path.isdir(folder):
        return out
    for name in sorted(os.listdir(folder)):
        m = re.fullmatch(r"Chara_(\w+)\.svg", name)
        if not m:
            continue
        path = "Images/Character/Face_" + m.group(1)
        w, _, d = ctx.sizes.of(path)
        out.append((path, d, lambda p=os.path.join(folder, name), s=w * d: face(p, s)))
    return out
