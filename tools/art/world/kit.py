"""Small SVG toolkit for the game-world art: palette, shaded shapes and frame sheets."""

import math
import os

OUTLINE = "#141a33"
SKY = ("#0e1630", "#1b2a4e", "#2c4170")
SNOW = ("#f4f8ff", "#d6e4f5", "#a9c1e0")
ICE = ("#bfe6f7", "#7fc4e6", "#3f86b8")
WARM = ("#ffeeb0", "#ffd36b", "#f29a3f")
RED, DARK_RED, FUR, SKIN, BELT, BUCKLE = "#c8283c", "#8a1a2b", "#fbf6ee", "#f2c6a0", "#2b2230", "#e8b83a"
WOOD = ("#a8693d", "#7a4a2b", "#4d2e1c")
PINE = ("#2f7d5f", "#1f5c4a", "#15403a")
STONE = ("#8d8fa6", "#5f6178", "#3a3b4f")
MUD = ("#5a3f2c", "#3d2a1e")
GIFT = {"red": "#c8283c", "green": "#3a9a5b", "blue": "#3b6fd1", "purple": "#8450b8", "yellow": "#f2c53d"}
GOLD, WHITE_RIBBON = "#e8b83a", "#fbf6ee"

_ids = [0]


def uid(prefix="c"):
    _ids[0] += 1
    return f"{prefix}{_ids[0]}"


def shade(hex_colour, factor):
    """Darkens (factor < 1) or lightens (factor > 1) a colour."""
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    if factor <= 1:
        r, g, b = (int(c * factor) for c in (r, g, b))
    else:
        t = factor - 1
        r, g, b = (int(c + (255 - c) * t) for c in (r, g, b))
    return f"#{min(r,255):02x}{min(g,255):02x}{min(b,255):02x}"


def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def pts(points):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)


def poly_d(points, close=True):
    d = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in points)
    return d + (" Z" if close else "")


def ellipse_d(cx, cy, rx, ry):
    return (f"M{fmt(cx - rx)},{fmt(cy)} A{fmt(rx)},{fmt(ry)} 0 1,0 {fmt(cx + rx)},{fmt(cy)} "
            f"A{fmt(rx)},{fmt(ry)} 0 1,0 {fmt(cx - rx)},{fmt(cy)} Z")


def rect_d(x, y, w, h, r=0):
    if r <= 0:
        return f"M{fmt(x)},{fmt(y)} h{fmt(w)} v{fmt(h)} h{fmt(-w)} Z"
    r = min(r, w / 2, h / 2)
    return (f"M{fmt(x + r)},{fmt(y)} H{fmt(x + w - r)} A{fmt(r)},{fmt(r)} 0 0,1 {fmt(x + w)},{fmt(y + r)} "
            f"V{fmt(y + h - r)} A{fmt(r)},{fmt(r)} 0 0,1 {fmt(x + w - r)},{fmt(y + h)} H{fmt(x + r)} "
            f"A{fmt(r)},{fmt(r)} 0 0,1 {fmt(x)},{fmt(y + h - r)} V{fmt(y + r)} A{fmt(r)},{fmt(r)} 0 0,1 {fmt(x + r)},{fmt(y)} Z")


def smooth_d(points, close=True, tension=0.5):
    """A closed (or open) Catmull-Rom curve through the points."""
    n = len(points)
    if n < 3:
        return poly_d(points, close)
    d = f"M{fmt(points[0][0])},{fmt(points[0][1])}"
    last = n if close else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if (close or i > 0) else points[i]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (close or i + 2 < n) else points[(i + 1) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        d += f" C{fmt(c1[0])},{fmt(c1[1])} {fmt(c2[0])},{fmt(c2[1])} {fmt(p2[0])},{fmt(p2[1])}"
    return d + (" Z" if close else "")


def path(d, fill="none", stroke=None, width=2, extra=""):
    s = f'<path d="{d}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{fmt(width)}" stroke-linejoin="round" stroke-linecap="round"'
    return s + (f" {extra}" if extra else "") + "/>"


def line(points, colour=OUTLINE, width=2, extra=""):
    return path(poly_d(points, close=False), "none", colour, width, extra)


def shaded(d, base, dark=None, light=None, shift=3, outline=OUTLINE, width=2, light_shift=None):
    """A filled shape lit from the upper left: a shadow crescent lower right, a highlight upper left."""
    dark = dark or shade(base, 0.72)
    light_shift = light_shift if light_shift is not None else shift * 0.7
    clip, inner = uid(), uid()
    out = [f'<clipPath id="{clip}"><path d="{d}"/></clipPath>',
           f'<clipPath id="{inner}"><path d="{d}" transform="translate({fmt(-shift)},{fmt(-shift)})"/></clipPath>',
           path(d, dark),
           f'<g clip-path="url(#{clip})">']
    if light:
        out.append(f'<g clip-path="url(#{inner})">{path(d, light)}'
                   f'<path d="{d}" fill="{base}" transform="translate({fmt(light_shift)},{fmt(light_shift)})"/></g>')
    else:
        out.append(f'<g clip-path="url(#{inner})">{path(d, base)}</g>')
    out.append("</g>")
    if outline:
        out.append(path(d, "none", outline, width))
    return "".join(out)


def flat(d, fill, outline=OUTLINE, width=2, extra=""):
    return path(d, fill, outline, width, extra) if outline else path(d, fill, extra=extra)


def clipped(d, content):
    c = uid()
    return f'<clipPath id="{c}"><path d="{d}"/></clipPath><g clip-path="url(#{c})">{content}</g>'


def group(content, transform=None, extra=""):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t}{(' ' + extra) if extra else ''}>{content}</g>"


def rotate_pt(p, angle, centre=(0, 0)):
    c, s = math.cos(angle), math.sin(angle)
    x, y = p[0] - centre[0], p[1] - centre[1]
    return (centre[0] + x * c - y * s, centre[1] + x * s + y * c)


class Frame:
    """One frame: size, drawing in its own pixel coordinates (y down), optional pivot and use. The rows
    above empty_top (an even count) hold nothing: the listed frame leaves them out, so they are never
    shaded, and is moved down by half their height to be drawn where the whole frame would be."""

    def __init__(self, w, h, body, use, pivot=None, empty_top=0):
        self.w, self.h, self.body, self.use, self.pivot = int(w), int(h), body, use, pivot
        self.empty_top = int(empty_top)
        self.left = self.top = 0

    def adjust(self):
        if self.pivot is None and not self.empty_top:
            return None
        x, y = (0, 0) if self.pivot is None else (self.w / 2 - self.pivot[0], self.h / 2 - self.pivot[1])
        return (x, y + self.empty_top / 2)


class Sheet:
    """Frames laid out left to right, then top to bottom, 2 pixels apart."""

    GAP = 2

    def __init__(self, name, max_width=256, size=None, background=None):
        self.name, self.max_width, self.size, self.background = name, max_width, size, background
        self.frames = []
        self.defs = []

    def add(self, frame):
        self.frames.append(frame)
        return frame

    def layout(self):
        x = y = row_h = 0
        width = height = 0
        for f in self.frames:
            if x > 0 and x + f.w > self.max_width:
                x, y, row_h = 0, y + row_h + self.GAP, 0
            f.left, f.top = x, y
            x += f.w + self.GAP
            row_h = max(row_h, f.h)
            width, height = max(width, f.left + f.w), max(height, f.top + f.h)
        return self.size or (width, height)

    def svg(self):
        w, h = self.layout()
        out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">']
        out.append(f"<!-- {self.name}: generated by tools/art/world; edit the generator, not this file -->")
        if self.defs:
            out.append("<defs>" + "".join(self.defs) + "</defs>")
        if self.background:
            out.append(f'<rect width="{w}" height="{h}" fill="{self.background}"/>')
        for i, f in enumerate(self.frames):
            c = uid("f")
            out.append(f'<clipPath id="{c}"><rect x="{f.left}" y="{f.top}" width="{f.w}" height="{f.h}"/></clipPath>')
            out.append(f'<g id="frame{i}" clip-path="url(#{c})"><g transform="translate({f.left},{f.top})">{f.body}</g></g>')
        out.append("</svg>")
        return "\n".join(out) + "\n"

    def frames_text(self):
        lines = []
        for i, f in enumerate(self.frames):
            s = f"{i} {f.left} {f.top + f.empty_top} {f.w} {f.h - f.empty_top}"
            a = f.adjust()
            if a is not None and (a[0] != 0 or a[1] != 0):
                s += f" {fmt(a[0])} {fmt(a[1])}"
            lines.append(f"{s}  # {f.use}")
        return "\n".join(lines) + "\n"

    def needs_frames_file(self):
        return len(self.frames) > 1 or self.frames[0].adjust() not in (None, (0, 0), (0.0, 0.0))

    def write(self, root):
        path_svg = os.path.join(root, self.name + ".svg")
        os.makedirs(os.path.dirname(path_svg), exist_ok=True)
        with open(path_svg, "w") as fh:
            fh.write(self.svg())
        frames_path = os.path.join(root, self.name + ".frames")
        if self.needs_frames_file():
            with open(frames_path, "w") as fh:
                fh.write(self.frames_text())
        elif os.path.exists(frames_path):
            os.remove(frames_path)
        return path_svg


# Stroke digits in a 6 x 10 box (y down), for tags and numbered signs.
DIGITS = {
    "0": [[(3, 0), (0, 2), (0, 8), (3, 10), (6, 8), (6, 2), (3, 0)]],
    "1": [[(1, 2), (3.5, 0), (3.5, 10)], [(1, 10), (6, 10)]],
    "2": [[(0, 2), (2, 0), (5, 0), (6, 2), (6, 4), (0, 10), (6, 10)]],
    "3": [[(0, 1), (2, 0), (5, 0), (6, 2), (5, 4.5), (2.5, 5), (5, 5.5), (6, 8), (5, 10), (2, 10), (0, 9)]],
    "4": [[(5, 10), (5, 0), (0, 7), (6.5, 7)]],
    "5": [[(6, 0), (1, 0), (0, 4.5), (4, 4), (6, 6), (6, 8), (4, 10), (0, 9.5)]],
    "6": [[(5, 0), (2, 1), (0, 5), (0, 8), (2, 10), (4, 10), (6, 8), (6, 6), (4, 4.5), (0, 6)]],
    "7": [[(0, 0), (6, 0), (2.5, 10)]],
    "8": [[(3, 5), (0.5, 3.5), (0.5, 1.5), (3, 0), (5.5, 1.5), (5.5, 3.5), (3, 5), (0, 7), (0, 8.5), (3, 10),
           (6, 8.5), (6, 7), (3, 5)]],
    "9": [[(6, 4), (2, 5.5), (0, 4), (0, 2), (2, 0), (4, 0), (6, 2), (6, 5), (4, 9), (1, 10)]],
}


def number(text, x, y, height=10, colour=OUTLINE, width=2):
    """Draws digits with their top-left corner at (x, y)."""
    k = height / 10
    out = []
    for i, ch in enumerate(text):
        for stroke in DIGITS[ch]:
            out.append(line([(x + (8 * i + px) * k, y + py * k) for px, py in stroke], colour, width))
    return "".join(out)


def number_width(text, height=10):
    return (8 * len(text) - 2) * height / 10
