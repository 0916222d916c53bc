#!/usr/bin/env python3
"""Puts sprites together the way the game places them (frame centre + origin shift, y up) so that a
person can check origins: creatures with their heads, legs and pupils, the sleigh with its propeller and
sack, signs with their decorations, presents with their tags. Writes an SVG; render it with rsvg-convert.

Usage: compose.py OUT.svg [--level]   (--level: an 800 x 480 view of a made-up level instead)
"""

import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(HERE, "..", "..", "..", "content", "art", "FVL.dat", "gfx")


class Image:
    def __init__(self, file):
        svg = open(os.path.join(ART, file + ".svg")).read()
        self.prefix = re.sub(r"\W", "_", file) + "_"
        m = re.search(r'<svg[^>]*width="(\d+)" height="(\d+)"', svg)
        self.size = (int(m.group(1)), int(m.group(2)))
        inner = svg[svg.index(">", svg.index("<svg")) + 1:svg.rindex("</svg>")]
        inner = inner.replace('id="', 'id="' + self.prefix).replace("url(#", "url(#" + self.prefix)
        self.body = inner
        self.frames = []
        path = os.path.join(ART, file + ".frames")
        if os.path.exists(path):
            for line in open(path):
                f = line.split("#")[0].split()
                if f:
                    v = [float(x) for x in f[1:]] + [0, 0]
                    self.frames.append(v[:6])
        else:
            self.frames.append([0, 0, self.size[0], self.size[1], 0, 0])

    def quad(self, i):
        left, top, w, h, ax, ay = self.frames[i]
        return (f'<g transform="translate({ax - w / 2},{-ay + h / 2}) scale(1,-1)"><svg x="0" y="0" width="{w}" height="{h}" '
                f'viewBox="{left} {top} {w} {h}" overflow="hidden"><use href="#{self.prefix}sheet"/></svg></g>')

    def anchor(self, i):
        return (self.frames[i][4], -self.frames[i][5])


class Scene:
    def __init__(self):
        self.images = {}
        self.items = []

    def image(self, file):
        if file not in self.images:
            self.images[file] = Image(file)
        return self.images[file]

    def sprite(self, file, frame, x=0, y=0, rot=0, sx=1, sy=1, children=""):
        q = self.image(file).quad(frame)
        return (f'<g transform="translate({x},{y}) rotate({math.degrees(rot)}) scale({sx},{sy})">{q}{children}</g>')


def scenes(sc):
    out = []
    # reindeer: head at the body's anchor + (80, 60), turned both ways
    for k, turn in enumerate((-0.39, 0.0, 0.39)):
        a = sc.image("reindeer.tga").anchor(0)
        out.append((f"reindeer {turn:+.2f}", sc.sprite("reindeer.tga", 0) + sc.sprite("reindeer.tga", 1, a[0] + 80, a[1] + 60, turn), 300, 260))
    # hedgehog at walk phases
    for phase in (0.0, 0.25, 0.5):
        p = -2 * math.pi * phase
        q = p + math.pi / 4
        legs = {"A": (3 * math.cos(p) + 4, 2 * math.sin(p) - 25, math.pi / 8 * math.cos(p)),
                "B": (-3 * math.cos(p) - 18, -2 * math.sin(p) - 23, -math.pi / 8 * math.cos(p)),
                "C": (3 * math.cos(q) + 18, 2 * math.sin(q) - 25, math.pi / 8 * math.cos(q)),
                "D": (-3 * math.cos(q) - 4, -2 * math.sin(q) - 23, math.pi / 4 - math.pi / 8 * math.cos(q))}
        s = ""
        for name in "DCB":
            x, y, r = legs[name]
            k = 0.8 if name in "CD" else 1
            s += f'<g opacity="{0.75 if k < 1 else 1}">' + sc.sprite("hedgy.tga", 2, x, y, r, k, k) + "</g>"
        s += sc.sprite("hedgy.tga", 0)
        x, y, r = legs["A"]
        s += sc.sprite("hedgy.tga", 2, x, y, r)
        out.append((f"hedgehog {phase}", f'<g transform="translate(0,32)">{s}</g><line x1="-60" x2="60" y1="0" y2="0" stroke="#fff"/>', 160, 120))
    # owl with pupils following a target
    for a in (0, math.pi / 2, math.pi):
        out.append((f"owl look {a:.1f}", sc.sprite("owl.tga", 0) + sc.sprite("owl.tga", 1, 3 * math.cos(a), 3 * math.sin(a) - 3), 120, 120))
    # mole emergence 0, 0.5, 1
    for e, frame in ((0.0, 4), (0.5, 1), (1.0, 2)):
        out.append((f"mole {e}", sc.sprite("mole.tga", frame, 0, -60 + 72 * e) + sc.sprite("mole.tga", 0), 150, 170))
    # sleigh with back, propeller parked and in take-off pose, sack on board, Santa's seat marker
    for turn in (-math.pi / 2, 0.0):
        a = sc.image("sleigh.tga").anchor(1)
        mount = sc.image("sleigh.tga").anchor(2)
        blade = sc.sprite("propeller.tga", 0, mount[0], mount[1])
        # Santa seated as in the cut-scenes: his point at (25, -30), the figure 40 above it.
        s = sc.sprite("sleigh.tga", 0, a[0], a[1]) + sc.sprite("santa.tga", 0, a[0] + 25, a[1] - 30 + 40)
        s += sc.sprite("sack.tga", 0, a[0] - 90, a[1] + 175) + sc.sprite("sleigh.tga", 1)
        s += sc.sprite("sleigh.tga", 2, a[0] - 87, a[1] + 56, turn, children=blade)
        out.append((f"sleigh, propeller {turn:.2f}", s, 300, 400))
    # telescope aiming up, springboard with plate, wood sign with each decoration
    st = sc.image("telescope.tga").anchor(0)
    out.append(("telescope", sc.sprite("telescope.tga", 0) + sc.sprite("telescope.tga", 1, st[0], st[1], 0.5), 140, 140))
    out.append(("springboard", sc.sprite("springboard.tga", 0) + sc.sprite("springboard.tga", 1, 0, 23), 120, 90))
    for t, off in ((1, (0, 0)), (2, (0, 18)), (3, (0, 18)), (4, (-4, 0))):
        a = sc.image("woodsign.tga").anchor(0)
        out.append((f"sign deco {t}", sc.sprite("woodsign.tga", 0) + sc.sprite("woodsign.tga", t, a[0] + off[0], a[1] + off[1]), 110, 130))
    # presents with tags, resting on a line
    tags = {0: (-3, 12), 1: (26, 4), 4: (-4, 23), 9: (-9, 16), 10: (-5, 57), 12: (-25, 73), 13: (2, 15)}
    offs = {0: 15, 1: 10, 4: 30, 9: 25, 10: 70, 12: 67, 13: 10}
    for k, (tx, ty) in tags.items():
        s = sc.sprite("presents.tga", k, 0, offs[k]) + sc.sprite("tag.tga", 7, tx, offs[k] + ty)
        out.append((f"present {k}", s + '<line x1="-70" x2="70" y1="0" y2="0" stroke="#fff"/>', 160, 170))
    # light cord with bulbs
    s = "".join(sc.sprite("xmas_cord.tga", 0, x, 0) for x in (-64, 0, 64))
    for i, x in enumerate((-75, -50, -25, 0, 25, 50, 75)):
        f = i % 3
        s += sc.sprite("xmas_light_base.tga", f, x, 0) + sc.sprite("xmas_light_on.tga" if i % 2 else "xmas_light_off.tga", f, x, 0)
    out.append(("light cord", s, 220, 80))
    return out


def level_view(sc):
    """An 800 x 480 view of a made-up level: does everything look like one world?"""
    g = -150  # ground line, y up from the view's centre
    parts = [sc.sprite("sky.jpg", 0)]
    for x in range(-512, 513, 512):
        parts.append(f'<g opacity="0.63">{sc.sprite("hills.tga", 0, x + 256, -240 + 0.3 * 480 + 120)}</g>')
        parts.append(sc.sprite("hills.tga", 0, x + 256, -240 + 120))
    for x in range(-512, 513, 256):
        parts.append(sc.sprite("terrain-dirt.tga", 0, x + 128, g - 128))
        parts.append(sc.sprite("terrain-dirt-trim.tga", 0, x + 128, g + 16))
    parts.append(sc.sprite("tree-1.tga", 0, -330, g + 190))
    parts.append(sc.sprite("homes.tga", 0, -150, g + 110))
    parts.append(sc.sprite("mailboxes.tga", 3, -10, g + 32))
    parts.append(sc.sprite("fence.tga", 4, 60, g + 24, sx=1.5))
    for x in (20, 100):
        parts.append(sc.sprite("fence.tga", 0, x, g + 24))
    parts.append(sc.sprite("snowman.tga", 0, 330, g + 70))
    parts.append(sc.sprite("tree-5.tga", 0, 230, g + 150))
    parts.append(sc.sprite("santa.tga", 0, 140, g + 40))
    parts.append(sc.sprite("presents.tga", 0, 200, g + 15) + sc.sprite("tag.tga", 3, 197, g + 27))
    parts.append(sc.sprite("presents.tga", 6, 60, g + 22) + sc.sprite("tag.tga", 3, 57, g + 40))
    parts.append(sc.sprite("sweets.tga", 4, 0, 60) + sc.sprite("sweets.tga", 2, 40, 70) + sc.sprite("sweets.tga", 9, 80, 60))
    parts.append(sc.sprite("firefly.tga", 0, -40, 120) + sc.sprite("shrubs.tga", 1, 280, g + 25))
    parts.append(sc.sprite("hedgy.tga", 0, -280, g + 32))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="800" height="480"><defs>'
            + "".join(f'<g id="{img.prefix}sheet">{img.body}</g>' for img in sc.images.values())
            + f'</defs><g transform="translate(400,240) scale(1,-1)">{"".join(parts)}</g></svg>')


def main():
    if len(sys.argv) > 2 and sys.argv[2] == "--level":
        open(sys.argv[1], "w").write(level_view(Scene()))
        return
    sc = Scene()
    cells = scenes(sc)
    width = 1400
    x = y = row = 0
    body = []
    for name, content, w, h in cells:
        if x + w > width:
            x, y, row = 0, y + row + 24, 0
        body.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#2c4170"/>')
        body.append(f'<g transform="translate({x + w / 2},{y + h * 0.7}) scale(1,-1)">{content}</g>')
        body.append(f'<text x="{x + 4}" y="{y + h + 14}" font-family="sans-serif" font-size="12" fill="#fff">{name}</text>')
        x += w + 8
        row = max(row, h)
    defs = "".join(f'<g id="{img.prefix}sheet">{img.body}</g>' for img in sc.images.values())
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{y + row + 24}"><rect width="100%" height="100%" '
           f'fill="#1b2a4e"/><defs>{defs}</defs>{"".join(body)}</svg>')
    open(sys.argv[1], "w").write(svg)


if __name__ == "__main__":
    main()
