"""Storybook pieces shared by the pictures: night sky, stars, moon, hills, pines, houses, Santa,
his sleigh and presents. Everything is drawn at the given position and scale, light from the
upper left, outlined in ink."""

import random

from svgkit import (BELT, BUCKLE, DARK_RED, FUR, GOLD, GREEN, BLUE, INK, PINE, PURPLE, RED, SKIN,
                    SKY, SNOW, STONE, WARM, WOOD, YELLOW, circle, ellipse, group, num, outline,
                    path, polygon, rect, smooth_d)


def sky(defs, w, h, top=SKY[0], bottom=SKY[2]):
    fill = defs.linear([(0, top), (0.6, SKY[1]), (1, bottom)])
    return rect(0, 0, w, h, fill=fill)


def stars(seed, w, h, count, max_y=None):
    rng = random.Random(seed)
    max_y = h if max_y is None else max_y
    out = []
    for _ in range(count):
        x, y = rng.random() * w, rng.random() * max_y
        r = 0.6 + rng.random() * 1.2
        alpha = 0.35 + rng.random() * 0.6
        out.append(circle(x, y, r, fill=SNOW[0], fill_opacity=alpha))
    for _ in range(max(1, count // 12)):
        x, y = rng.random() * w, rng.random() * max_y * 0.8
        s = 3 + rng.random() * 3
        out.append(sparkle(x, y, s, WARM[0]))
    return "".join(out)


def sparkle(x, y, s, colour):
    d = (f"M{num(x)},{num(y - s)} Q{num(x)},{num(y)} {num(x + s)},{num(y)} "
         f"Q{num(x)},{num(y)} {num(x)},{num(y + s)} Q{num(x)},{num(y)} {num(x - s)},{num(y)} "
         f"Q{num(x)},{num(y)} {num(x)},{num(y - s)} Z")
    return path(d, fill=colour)


def moon(defs, x, y, r):
    glow = defs.radial([(0, WARM[0], 0.55), (0.45, WARM[0], 0.18), (1, WARM[0], 0)])
    return (circle(x, y, r * 3.2, fill=glow)
            + circle(x, y, r, fill=WARM[0])
            + circle(x + r * 0.3, y + r * 0.25, r * 0.22, fill=WARM[1], fill_opacity=0.45)
            + circle(x - r * 0.35, y - r * 0.1, r * 0.13, fill=WARM[1], fill_opacity=0.45)
            + circle(x - r * 0.05, y + r * 0.5, r * 0.1, fill=WARM[1], fill_opacity=0.45))


def ridge(seed, w, base_y, amplitude, steps=9, bottom=None):
    """Points of a rolling ridge across the width, for a filled hill."""
    rng = random.Random(seed)
    pts = []
    for i in range(steps + 1):
        x = -20 + (w + 40) * i / steps
        pts.append((x, base_y - amplitude * (0.3 + 0.7 * rng.random())))
    return pts


def hill(points, bottom, fill, stroke=None, sw=2):
    d = smooth_d(points)
    last, first = points[-1], points[0]
    d += f" L{num(last[0])},{num(bottom)} L{num(first[0])},{num(bottom)} Z"
    style = outline(sw) if stroke else {}
    return path(d, fill=fill, **style)


def pine(x, y, h, snowy=True, sw=2):
    """A pine standing with its trunk foot at (x, y), h tall."""
    w = h * 0.62
    trunk = rect(x - h * 0.05, y - h * 0.14, h * 0.1, h * 0.16, fill=WOOD[2], **outline(sw))
    tiers = []
    for k, (top, bottom, width) in enumerate(((0.0, 0.42, 0.55), (0.22, 0.66, 0.8), (0.42, 0.88, 1.0))):
        ty, by = y - h + top * h, y - h + bottom * h
        half = w * width / 2
        body = [(x, ty), (x + half, by), (x - half, by)]
        tiers.append(polygon(body, fill=PINE[0], **outline(sw)))
        tiers.append(polygon([(x + 1, ty + 3), (x + half - 2, by - 1), (x + 1, by - 1)],
                             fill=PINE[1]))
        if snowy:
            sy = ty + (by - ty) * 0.55
            tiers.append(path(f"M{num(x)},{num(ty + 1)} L{num(x - half * 0.55)},{num(sy)} "
                              f"Q{num(x - half * 0.2)},{num(sy - 3)} {num(x)},{num(sy + 1)} "
                              f"Q{num(x + half * 0.25)},{num(sy - 2)} {num(x + half * 0.45)},{num(sy - 2)} Z",
                              fill=SNOW[0]))
    return trunk + "".join(tiers)


def house(x, y, w, lit=True, seed=0, sw=2, wall=None):
    """A snowy cottage standing on (x, y) bottom centre, w wide."""
    rng = random.Random(seed)
    h = w * 0.62
    wall = wall or (WOOD[1], STONE[1], "#6b4a6e", "#4f6a8a")[seed % 4]
    left, top = x - w / 2, y - h
    roof_h = w * 0.5
    window = WARM[1] if lit else SKY[2]
    parts = []
    parts.append(rect(x + w * 0.18, top - roof_h * 0.85, w * 0.12, roof_h * 0.6, fill=STONE[1], **outline(sw)))
    parts.append(rect(x + w * 0.16, top - roof_h * 0.9, w * 0.16, w * 0.06, 2, fill=SNOW[0], **outline(sw)))
    parts.append(rect(left, top, w, h, fill=wall, **outline(sw)))
    parts.append(rect(x + w * 0.1, top + 2, w * 0.4 - 2, h - 3, fill="#000000", fill_opacity=0.18))
    roof = [(left - w * 0.1, top + 2), (x, top - roof_h), (left + w * 1.1, top + 2)]
    parts.append(polygon(roof, fill=SNOW[1], **outline(sw)))
    parts.append(polygon([(x, top - roof_h + 3), (left - w * 0.02, top), (x - w * 0.1, top)], fill=SNOW[0]))
    parts.append(path(f"M{num(left - w * 0.1)},{num(top + 2)} L{num(left + w * 1.1)},{num(top + 2)}",
                      stroke=SNOW[2], stroke_width=max(1.5, w * 0.05), stroke_linecap="round"))
    door_w = w * 0.2
    door_x = x - w * 0.28 if rng.random() < 0.5 else x + w * 0.08
    parts.append(rect(door_x, y - h * 0.55, door_w, h * 0.55, w * 0.05, fill=WOOD[2], **outline(sw)))
    win = w * 0.2
    wx = x + w * 0.12 if door_x < x else x - w * 0.32
    if lit:
        parts.insert(0, ellipse(wx + win / 2, y + w * 0.04, w * 0.32, w * 0.07, fill=WARM[1], fill_opacity=0.35))
    parts.append(rect(wx, top + h * 0.22, win, win, 1, fill=window, **outline(sw)))
    parts.append(path(f"M{num(wx + win / 2)},{num(top + h * 0.22)} l0,{num(win)} "
                      f"M{num(wx)},{num(top + h * 0.22 + win / 2)} l{num(win)},0",
                      stroke=INK, stroke_width=sw * 0.6))
    return "".join(parts)


def present(x, y, s, colour=RED, ribbon=GOLD, sw=2):
    """A present with its bottom centre at (x, y), s wide."""
    h = s * 0.8
    return (rect(x - s / 2, y - h, s, h, 2, fill=colour, **outline(sw))
            + rect(x - s / 2 + 2, y - h + 2, s * 0.3, h - 4, fill="#ffffff", fill_opacity=0.15)
            + rect(x - s * 0.08, y - h, s * 0.16, h, fill=ribbon)
            + rect(x - s / 2, y - h * 0.62, s, s * 0.14, fill=ribbon)
            + path(f"M{num(x)},{num(y - h)} c{num(-s * 0.3)},{num(-s * 0.3)} {num(-s * 0.35)},0 0,0 "
                   f"c{num(s * 0.3)},{num(-s * 0.3)} {num(s * 0.35)},0 0,0",
                   fill="none", stroke=ribbon, stroke_width=max(2, s * 0.09), stroke_linecap="round")
            + rect(x - s / 2, y - h, s, h, 2, fill="none", **outline(sw)))


def santa(x, y, s, sw=2, facing=1):
    """Santa standing, feet at (x, y), s tall; facing 1 looks right."""
    u = s / 80.0
    t = f"translate({num(x)},{num(y)}) scale({num(u * facing)},{num(u)})"
    body = "".join([
        ellipse(-10, -3, 9, 4, fill=BELT, **outline(sw / u)),
        ellipse(10, -3, 9, 4, fill=BELT, **outline(sw / u)),
        path("M-20,-8 C-24,-30 -18,-48 0,-50 C18,-48 24,-30 20,-8 Z", fill=RED, **outline(sw / u)),
        path("M-20,-8 L20,-8 L20,-13 L-20,-13 Z", fill=FUR),
        rect(-20, -28, 40, 7, fill=BELT),
        rect(-5, -29, 10, 9, 1, fill=BUCKLE, **outline(1.2 / u)),
        path("M14,-44 C24,-40 28,-30 24,-24", fill="none", stroke=RED, stroke_width=9,
             stroke_linecap="round"),
        circle(24, -23, 4.5, fill=FUR, **outline(sw / u)),
        circle(2, -60, 13, fill=SKIN, **outline(sw / u)),
        path("M-10,-60 C-12,-44 0,-38 6,-40 C14,-42 16,-52 15,-58 C8,-54 -4,-54 -10,-60 Z",
             fill=FUR, **outline(sw / u)),
        circle(8, -63, 1.8, fill=INK),
        circle(12, -58, 2.4, fill="#e89a86"),
        path("M-13,-66 C-12,-82 6,-86 16,-80 C22,-77 26,-72 27,-66 C18,-74 4,-72 -13,-66 Z",
             fill=RED, **outline(sw / u)),
        rect(-15, -70, 31, 7, 3.5, fill=FUR, **outline(sw / u)),
        circle(28, -64, 4.5, fill=FUR, **outline(sw / u)),
    ])
    return group(body, transform=t)


def sleigh(x, y, s, sw=2, with_santa=True):
    """Santa's propeller sleigh, flying right, centre of the seat at (x, y), s wide."""
    u = s / 200.0
    parts = []
    parts.append(rect(-90, -88, 8, 80, 2, fill=STONE[1], **outline(sw / u)))
    parts.append(ellipse(-86, -92, 46, 7, fill=SNOW[2], fill_opacity=0.55, **outline(sw / u)))
    parts.append(path("M-126,-96 L-46,-88", stroke=STONE[2], stroke_width=5, stroke_linecap="round"))
    parts.append(circle(-86, -92, 6, fill=GOLD, **outline(sw / u)))
    if with_santa:
        parts.append(circle(-52, -30, 26, fill="#8a6a3e", **outline(sw / u)))
        parts.append(path("M-62,-52 C-54,-60 -44,-58 -40,-50", fill="none", stroke=WOOD[2], stroke_width=4))
        parts.append(santa(10, 12, 74, sw=sw / u))
    parts.append(path("M-92,20 L-88,-20 L70,-20 C84,-20 92,-34 96,-44 C104,-40 104,-20 92,-4 "
                      "C84,10 70,20 54,20 Z", fill=RED, **outline(sw / u)))
    parts.append(path("M-84,-12 L64,-12", stroke=GOLD, stroke_width=4, stroke_linecap="round"))
    parts.append(path("M-88,6 L56,6", stroke=DARK_RED, stroke_width=6))
    parts.append(path("M-96,40 L80,40 C100,40 110,30 108,16", fill="none", stroke=INK, stroke_width=8,
                      stroke_linecap="round"))
    parts.append(path("M-96,40 L80,40 C100,40 110,30 108,16", fill="none", stroke=GOLD, stroke_width=4,
                      stroke_linecap="round"))
    parts.append(path("M-60,20 L-60,40 M40,20 L40,40", stroke=INK, stroke_width=4))
    return group("".join(parts), transform=f"translate({num(x)},{num(y)}) scale({num(u)})")


def village(seed, x, y, w, lit):
    """Two or three cottages around a point, with a small pine."""
    rng = random.Random(seed)
    parts = [pine(x + w * 0.95, y + 2, w * 0.9, sw=1.5)]
    parts.append(house(x - w * 0.7, y - 2, w * 0.8, lit, seed=seed, sw=1.5))
    parts.append(house(x + w * 0.35, y + 4, w, lit, seed=seed + 1, sw=1.5))
    if rng.random() < 0.6:
        parts.append(house(x - w * 0.05, y + 14, w * 0.7, lit, seed=seed + 2, sw=1.5))
    return "".join(parts)


def snow_ground(defs, w, h, top_y, seed):
    pts = ridge(seed, w, top_y, 18, steps=7)
    fill = defs.linear([(0, SNOW[1]), (1, SNOW[2])])
    return hill(pts, h + 10, fill, stroke=True)


PRESENT_COLOURS = (RED, GREEN, BLUE, PURPLE, YELLOW)
