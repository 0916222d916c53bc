"""Small kit for writing texture sheets as SVG with their frame lists.

A Sheet packs frames left to right, then top to bottom, with a transparent gap between them,
and writes `<texture>.svg` plus `<texture>.frames` (see content/STYLE.md).
"""

import math
import os

# The palette of content/STYLE.md.
INK = "#141a33"
SKY = ("#0e1630", "#1b2a4e", "#2c4170")
SNOW = ("#f4f8ff", "#d6e4f5", "#a9c1e0")
ICE = ("#bfe6f7", "#7fc4e6", "#3f86b8")
WARM = ("#ffeeb0", "#ffd36b", "#f29a3f")
RED, DARK_RED, FUR, SKIN = "#c8283c", "#8a1a2b", "#fbf6ee", "#f2c6a0"
BELT, BUCKLE = "#2b2230", "#e8b83a"
WOOD = ("#a8693d", "#7a4a2b", "#4d2e1c")
PINE = ("#2f7d5f", "#1f5c4a", "#15403a")
GREEN, BLUE, PURPLE, YELLOW, GOLD = "#3a9a5b", "#3b6fd1", "#8450b8", "#f2c53d", "#e8b83a"
STONE = ("#8d8fa6", "#5f6178", "#3a3b4f")
PANEL = "#1b2a4e"
FOCUS = "#ffd36b"

FRAME_GAP = 2


def num(v):
    """Formats a coordinate with at most two decimals."""
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def attrs(**kw):
    parts = []
    for key, value in kw.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        parts.append(f'{name}="{num(value) if isinstance(value, (int, float)) else value}"')
    return " ".join(parts)


def rect(x, y, w, h, r=0, **style):
    return f'<rect {attrs(x=x, y=y, width=w, height=h, rx=r or None, ry=r or None, **style)}/>'


def circle(cx, cy, r, **style):
    return f'<circle {attrs(cx=cx, cy=cy, r=r, **style)}/>'


def ellipse(cx, cy, rx, ry, **style):
    return f'<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry, **style)}/>'


def path(d, **style):
    return f'<path {attrs(d=d, **style)}/>'


def line(x1, y1, x2, y2, **style):
    return f'<line {attrs(x1=x1, y1=y1, x2=x2, y2=y2, **style)}/>'


def polygon(points, **style):
    pts = " ".join(f"{num(x)},{num(y)}" for x, y in points)
    return f'<polygon {attrs(points=pts, **style)}/>'


def group(body, transform=None, **style):
    return f"<g {attrs(transform=transform, **style)}>{body}</g>"


def outline(sw):
    """Stroke attributes of the outline colour."""
    return {"stroke": INK, "stroke_width": sw, "stroke_linejoin": "round", "stroke_linecap": "round"}


def poly_d(points, closed=True):
    d = "M" + " L".join(f"{num(x)},{num(y)}" for x, y in points)
    return d + (" Z" if closed else "")


def smooth_d(points, closed=False, tension=1.0):
    """A path through the points, curved with Catmull-Rom tangents."""
    n = len(points)
    if n < 2:
        return ""
    d = f"M{num(points[0][0])},{num(points[0][1])}"
    count = n if closed else n - 1
    for i in range(count):
        p0 = points[(i - 1) % n] if (closed or i > 0) else points[i]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (closed or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6, p1[1] + (p2[1] - p0[1]) * tension / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6, p2[1] - (p3[1] - p1[1]) * tension / 6)
        d += f" C{num(c1[0])},{num(c1[1])} {num(c2[0])},{num(c2[1])} {num(p2[0])},{num(p2[1])}"
    return d + (" Z" if closed else "")


def smooth_samples(points, per_segment=16, tension=1.0):
    """Points along the open curve that smooth_d draws through the same points."""
    n = len(points)
    out = [points[0]]
    for i in range(n - 1):
        p0 = points[i - 1] if i > 0 else points[i]
        p1, p2 = points[i], points[i + 1]
        p3 = points[i + 2] if i + 2 < n else p2
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6, p1[1] + (p2[1] - p0[1]) * tension / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6, p2[1] - (p3[1] - p1[1]) * tension / 6)
        out += [cubic(p1, c1, c2, p2, k / per_segment) for k in range(1, per_segment + 1)]
    return out


def star_points(cx, cy, outer, inner, n=5, rotation=-90):
    pts = []
    for i in range(2 * n):
        radius = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180 / n)
        pts.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return pts


def snowflake(cx, cy, radius, sw, colour, rotation=0):
    """Six arms with two pairs of side branches, drawn as round strokes."""
    d = ""
    for k in range(6):
        a = math.radians(rotation + 60 * k - 90)
        ux, uy = math.cos(a), math.sin(a)
        tip = (cx + ux * radius, cy + uy * radius)
        d += f"M{num(cx)},{num(cy)} L{num(tip[0])},{num(tip[1])} "
        for along, size in ((0.55, 0.28), (0.8, 0.18)):
            bx, by = cx + ux * radius * along, cy + uy * radius * along
            for side in (-1, 1):
                b = a + side * math.radians(50)
                ex, ey = bx + math.cos(b) * radius * size, by + math.sin(b) * radius * size
                d += f"M{num(bx)},{num(by)} L{num(ex)},{num(ey)} "
    return path(d.strip(), fill="none", stroke=colour, stroke_width=sw, stroke_linecap="round")


def cubic(p0, c1, c2, p1, t):
    u = 1 - t
    return tuple(u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * e
                 for a, b, c, e in zip(p0, c1, c2, p1))


class Defs:
    """Gradients and filters of one sheet, with ids unique in its file."""

    def __init__(self, prefix):
        self.prefix = prefix
        self.items = []
        self.count = 0

    def uid(self, kind):
        self.count += 1
        return f"{self.prefix}-{kind}{self.count}"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, user_space=False):
        gid = self.uid("lg")
        units = ' gradientUnits="userSpaceOnUse"' if user_space else ""
        body = "".join(f'<stop offset="{num(o)}" stop-color="{c}"'
                       + (f' stop-opacity="{num(a)}"' if a != 1 else "") + "/>"
                       for o, c, a in _stops(stops))
        self.items.append(f'<linearGradient id="{gid}" {attrs(x1=x1, y1=y1, x2=x2, y2=y2)}{units}>'
                          f"{body}</linearGradient>")
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, user_space=False):
        gid = self.uid("rg")
        units = ' gradientUnits="userSpaceOnUse"' if user_space else ""
        body = "".join(f'<stop offset="{num(o)}" stop-color="{c}"'
                       + (f' stop-opacity="{num(a)}"' if a != 1 else "") + "/>"
                       for o, c, a in _stops(stops))
        self.items.append(f'<radialGradient id="{gid}" {attrs(cx=cx, cy=cy, r=r)}{units}>'
                          f"{body}</radialGradient>")
        return f"url(#{gid})"

    def blur(self, deviation):
        fid = self.uid("blur")
        self.items.append(f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
                          f'<feGaussianBlur stdDeviation="{num(deviation)}"/></filter>')
        return f"url(#{fid})"

    def clip(self, body):
        cid = self.uid("clip")
        self.items.append(f'<clipPath id="{cid}">{body}</clipPath>')
        return f"url(#{cid})"

    def svg(self):
        return "<defs>" + "".join(self.items) + "</defs>" if self.items else ""


def _stops(stops):
    for stop in stops:
        if len(stop) == 2:
            yield stop[0], stop[1], 1
        else:
            yield stop


class Frame:
    def __init__(self, w, h, use, body, adjust):
        self.w, self.h, self.use, self.body, self.adjust = w, h, use, body, adjust
        self.x = self.y = 0


class Sheet:
    """One texture: its frames, packed, and the files that describe it."""

    def __init__(self, archive, path_in_archive, max_width=256, clip_frames=True):
        self.archive = archive
        self.path = path_in_archive
        self.max_width = max_width
        self.clip_frames = clip_frames
        self.frames = []
        self.id_prefix = os.path.basename(path_in_archive).split(".")[0].replace("_", "-")

    def frame(self, w, h, use, body, adjust=None):
        """Adds a frame; body(defs, w, h) returns its SVG in frame coordinates."""
        self.frames.append(Frame(w, h, use, body, adjust))
        return self

    def _pack(self):
        x = y = row_h = width = 0
        for fr in self.frames:
            if x > 0 and x + fr.w > self.max_width:
                x, y, row_h = 0, y + row_h + FRAME_GAP, 0
            fr.x, fr.y = x, y
            x += fr.w + FRAME_GAP
            row_h = max(row_h, fr.h)
            width = max(width, fr.x + fr.w)
        return width, y + row_h

    def render(self):
        """Returns (svg text, width, height); each call draws the frames afresh."""
        width, height = self._pack()
        defs = Defs(self.id_prefix)
        parts = []
        for i, fr in enumerate(self.frames):
            body = fr.body(defs, fr.w, fr.h)
            if self.clip_frames and len(self.frames) > 1:
                clip = defs.clip(rect(0, 0, fr.w, fr.h))
                body = group(body, clip_path=clip)
            parts.append(f'<g id="frame-{i}" transform="translate({fr.x},{fr.y})">{body}</g>')
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                f'viewBox="0 0 {width} {height}">\n{defs.svg()}\n' + "\n".join(parts) + "\n</svg>\n",
                width, height)

    def frames_text(self, width, height):
        whole = (len(self.frames) == 1 and self.frames[0].adjust is None
                 and (self.frames[0].w, self.frames[0].h) == (width, height))
        if whole:
            return None
        lines = []
        for i, fr in enumerate(self.frames):
            fields = [i, fr.x, fr.y, fr.w, fr.h] + (list(fr.adjust) if fr.adjust else [])
            lines.append(" ".join(str(v) for v in fields) + f"  # {fr.use}")
        return "\n".join(lines) + "\n"

    def write(self, root):
        svg, width, height = self.render()
        target = os.path.join(root, self.archive, self.path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target + ".svg", "w", encoding="utf-8") as out:
            out.write(svg)
        frames = self.frames_text(width, height)
        frames_path = target + ".frames"
        if frames is not None:
            with open(frames_path, "w", encoding="utf-8") as out:
                out.write(frames)
        elif os.path.exists(frames_path):
            os.remove(frames_path)
        return width, height
