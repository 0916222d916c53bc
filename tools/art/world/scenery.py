"""Trees, shrubs, thorns, rose, rocks, snowman, grasses and the cloud. Feet at the bottom middle."""

import math
import random

from kit import (FUR, GIFT, GOLD, ICE, OUTLINE, PINE, RED, DARK_RED, SNOW, STONE, WARM, WOOD, Frame, Sheet, clipped,
                 ellipse_d, flat, group, line, path, poly_d, rect_d, shade, shaded, smooth_d)


def pine(w, h, tiers, seed, trunk_h=None, decorated=False):
    rnd = random.Random(seed)
    cx = w / 2
    trunk_h = trunk_h or h * 0.1
    out = [shaded(rect_d(cx - w * 0.06, h - trunk_h - 8, w * 0.12, trunk_h + 6, 2), WOOD[1], WOOD[2], WOOD[0], shift=3)]
    top = 8
    bottom = h - trunk_h
    lights = []
    for i in range(tiers):
        t0 = top + (bottom - top) * i / tiers * 0.92
        t1 = top + (bottom - top) * (i + 1) / tiers + 4
        half = (w / 2 - 4) * (0.35 + 0.65 * (i + 1) / tiers)
        n = 6
        pts = [(cx, t0)]
        for k in range(n + 1):
            x = cx + half * (k / n)
            pts.append((x, t1 - (3 if k % 2 else 0)))
        right = pts[1:]
        left = [(2 * cx - x, y) for x, y in reversed(right)]
        tier = poly_d([(cx, t0)] + right[::-1][:1] + [(cx + half, t1)] + [(x, y) for x, y in
                      [(cx + half * (1 - k / n), t1 - (4 if k % 2 else 0)) for k in range(1, n)]] +
                      [(cx - half * (k / n), t1 - (4 if k % 2 else 0)) for k in range(0, n)] + [(cx - half, t1)])
        out.append(shaded(tier, PINE[0], PINE[2], shade(PINE[0], 1.2), shift=max(3, w / 30)))
        snow = smooth_d([(cx, t0 - 1), (cx - half * 0.55, t0 + (t1 - t0) * 0.55), (cx - half * 0.95, t1 - 3),
                         (cx - half * 0.7, t1 - 6), (cx - half * 0.3, t0 + (t1 - t0) * 0.6), (cx + half * 0.1, t0 + (t1 - t0) * 0.45),
                         (cx + half * 0.4, t0 + (t1 - t0) * 0.55), (cx + half * 0.35, t0 + (t1 - t0) * 0.4)], tension=0.4)
        out.append(shaded(snow, SNOW[0], SNOW[2], "#ffffff", shift=2, width=1.5))
        if decorated:
            for _ in range(3 + i):
                f = rnd.uniform(-0.8, 0.8)
                lights.append((cx + half * f, t1 - 6 - rnd.uniform(0, (t1 - t0) * 0.3) * (1 - abs(f))))
    colours = [RED, GOLD, "#3b6fd1", "#8450b8", WARM[1]]
    for i, (x, y) in enumerate(lights):
        c = colours[i % len(colours)]
        out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="6" fill="{WARM[0]}" fill-opacity="0.3"/>' if c == WARM[1] else "")
        out.append(shaded(ellipse_d(x, y, 4, 4), c, shade(c, 0.7), "#ffffff", shift=1.5, width=1.5))
    if decorated:
        star = poly_d([(cx + (9 if k % 2 == 0 else 4) * math.cos(-math.pi / 2 + k * math.pi / 5),
                        12 + (9 if k % 2 == 0 else 4) * math.sin(-math.pi / 2 + k * math.pi / 5)) for k in range(10)])
        out.append(shaded(star, GOLD, shade(GOLD, 0.7), "#fff2b0", shift=2))
    return "".join(out)


def bare_tree(w, h, seed, bark, bark_dark, birch=False):
    rnd = random.Random(seed)
    out = []
    cx = w / 2

    def branch(x, y, angle, length, width, depth):
        if depth == 0 or length < 8:
            return
        x2, y2 = x + length * math.cos(angle), y - length * math.sin(angle)
        out.append(line([(x, y), (x2, y2)], OUTLINE, width + 2))
        out.append(line([(x, y), (x2, y2)], bark, width))
        if depth <= 2:
            out.append(line([(x2 - 4, y2 + 1), (x2 + 4, y2 - 1)], SNOW[0], max(2, width * 0.6)))
        for da in (rnd.uniform(0.3, 0.6), -rnd.uniform(0.3, 0.6)):
            branch(x2, y2, angle + da, length * rnd.uniform(0.6, 0.78), max(2, width * 0.65), depth - 1)

    trunk = poly_d([(cx - 12, h - 2), (cx - 7, h * 0.45), (cx + 7, h * 0.45), (cx + 12, h - 2)])
    branch(cx, h * 0.5, math.pi / 2 + 0.05, h * 0.17, 9, 5)
    branch(cx, h * 0.6, math.pi / 2 + 0.8, w * 0.16, 6, 4)
    branch(cx, h * 0.62, math.pi / 2 - 0.8, w * 0.16, 6, 4)
    out.append(shaded(trunk, bark, bark_dark, shade(bark, 1.15), shift=4))
    if birch:
        out.append(clipped(trunk, "".join(flat(rect_d(cx - 10 + rnd.uniform(0, 10), y, rnd.uniform(5, 9), 3, 1), OUTLINE, width=0)
                                          for y in range(int(h * 0.5), h, 14))))
    out.append(shaded(smooth_d([(cx - 30, h), (cx - 16, h - 8), (cx + 16, h - 8), (cx + 30, h)], tension=0.3), SNOW[0], SNOW[2], shift=2))
    return "".join(out)


def tree_sheet(n):
    name = f"FVL.dat/gfx/tree-{n}.tga"
    s = Sheet(name, max_width=512)
    if n == 1:
        s.add(Frame(220, 380, pine(220, 380, 5, 1), "tall snowy pine"))
    elif n == 2:
        s.add(Frame(200, 320, bare_tree(200, 320, 2, "#efeae0", "#c2bcb0", True), "bare birch"))
    elif n == 3:
        s.add(Frame(260, 300, bare_tree(260, 300, 3, WOOD[1], WOOD[2]), "bare oak"))
    elif n == 4:
        s.add(Frame(120, 190, pine(120, 190, 3, 4), "young fir"))
    else:
        s.add(Frame(190, 300, pine(190, 300, 4, 5, decorated=True), "decorated Christmas tree with baubles and a star"))
    return s


def bush(w, h, seed, berries=False):
    rnd = random.Random(seed)
    pts = []
    n = 9
    for k in range(n + 1):
        a = math.pi * k / n
        r = rnd.uniform(0.85, 1.05)
        pts.append((w / 2 - (w / 2 - 4) * math.cos(a) * r, h - 2 - (h - 6) * math.sin(a) * r))
    d = smooth_d(pts, tension=0.5)
    out = shaded(d, PINE[1], PINE[2], PINE[0], shift=4)
    out += shaded(smooth_d([(6, h * 0.5), (w * 0.3, h * 0.12), (w * 0.6, 6), (w * 0.9, h * 0.35), (w * 0.6, h * 0.3), (w * 0.3, h * 0.45)],
                           tension=0.45), SNOW[0], SNOW[2], shift=2, width=1.5)
    if berries:
        out += "".join(flat(ellipse_d(rnd.uniform(w * 0.2, w * 0.8), rnd.uniform(h * 0.5, h * 0.85), 2.5, 2.5), RED, width=1)
                       for _ in range(6))
    return out


def shrubs_sheet():
    s = Sheet("FVL.dat/gfx/shrubs.tga")
    for w, h, seed, berries, use in ((96, 56, 1, False, "wide snowy shrub"), (72, 50, 2, True, "holly shrub with berries"),
                                      (52, 36, 3, False, "small shrub")):
        s.add(Frame(w, h, bush(w, h, seed, berries), use))
    return s


def thorns_art(w, h, seed):
    rnd = random.Random(seed)
    out = []
    colour = "#6b3a4a"
    for k in range(7):
        x0 = rnd.uniform(8, w - 8)
        pts = [(x0, h)]
        for j in range(1, 5):
            pts.append((pts[-1][0] + rnd.uniform(-16, 16), h - j * (h - 8) / 4 * rnd.uniform(0.8, 1)))
        dd = smooth_d(pts, close=False)
        out.append(path(dd, "none", OUTLINE, 6) + path(dd, "none", colour, 3))
        for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
            mx, my = (xa + xb) / 2, (ya + yb) / 2
            out.append(flat(poly_d([(mx - 2, my), (mx + 6, my - 5), (mx + 2, my + 2)]), "#d9c8b4", width=1))
            out.append(flat(poly_d([(xb + 2, yb), (xb - 6, yb - 4), (xb - 1, yb + 3)]), "#d9c8b4", width=1))
    return "".join(out)


def thorns_sheet():
    s = Sheet("FVL.dat/gfx/thorns.tga")
    s.add(Frame(128, 72, thorns_art(128, 72, 1), "thorny bramble, wide"))
    s.add(Frame(64, 64, thorns_art(64, 64, 2), "thorny bramble, small"))
    return s


def rose_sheet():
    s = Sheet("FVL.dat/gfx/rose.tga")
    w, h = 48, 96
    stem = smooth_d([(24, 94), (22, 70), (26, 46), (24, 30)], close=False)
    out = path(stem, "none", OUTLINE, 5) + path(stem, "none", PINE[0], 3)
    for x, y, sgn in ((23, 66, -1), (25, 50, 1)):
        leaf = smooth_d([(x, y), (x + sgn * 10, y - 8), (x + sgn * 18, y - 4), (x + sgn * 8, y + 2)], tension=0.4)
        out += shaded(leaf, PINE[0], PINE[2], shift=1.5, width=1.5)
    bloom = smooth_d([(12, 22), (16, 8), (24, 4), (32, 8), (36, 22), (24, 30)], tension=0.45)
    out += shaded(bloom, RED, DARK_RED, "#ff6070", shift=3)
    out += path("M18,16 q6,-6 12,0 q-4,6 -8,2", "none", DARK_RED, 2)
    out += shaded(smooth_d([(14, 10), (24, 3), (34, 10), (24, 8)], tension=0.4), SNOW[0], SNOW[2], shift=1, width=1.5)
    s.add(Frame(w, h, out, "winter rose"))
    return s


def rock(w, h, seed):
    rnd = random.Random(seed)
    n = 8
    pts = [(4, h - 2)]
    for k in range(1, n):
        a = math.pi * k / n
        pts.append((w / 2 - (w / 2 - 4) * math.cos(a) * rnd.uniform(0.85, 1.0), h - 2 - (h - 8) * math.sin(a) * rnd.uniform(0.8, 1.0)))
    pts.append((w - 4, h - 2))
    d = poly_d(pts)
    out = shaded(d, STONE[0], STONE[2], "#b9bbcf", shift=max(3, w / 12))
    out += line([(w * 0.35, h * 0.4), (w * 0.45, h * 0.6), (w * 0.4, h * 0.8)], STONE[1], 2)
    top = pts[2:n - 1]
    out += shaded(smooth_d([(x, y - 2) for x, y in top] + [(x, y + 5) for x, y in reversed(top)], tension=0.3), SNOW[0], SNOW[2],
                  shift=1.5, width=1.5)
    return out


def rocks_sheet():
    s = Sheet("FVL.dat/gfx/rocksA.tga")
    for w, h, seed, use in ((120, 72, 1, "large boulder"), (72, 48, 2, "medium rock"), (44, 30, 3, "small rock"),
                            (64, 80, 4, "standing stone")):
        s.add(Frame(w, h, rock(w, h, seed), use))
    return s


def snowman_sheet():
    s = Sheet("FVL.dat/gfx/snowman.tga")
    w, h = 96, 140
    out = shaded(ellipse_d(48, 108, 40, 30), SNOW[0], SNOW[2], "#ffffff", shift=6)
    out += shaded(ellipse_d(48, 66, 30, 24), SNOW[0], SNOW[2], "#ffffff", shift=5)
    out += shaded(ellipse_d(48, 32, 20, 18), SNOW[0], SNOW[2], "#ffffff", shift=4)
    out += shaded(rect_d(30, 44, 36, 8, 4), RED, DARK_RED, shift=2) + shaded(rect_d(52, 48, 8, 22, 3), RED, DARK_RED, shift=2)
    out += shaded(rect_d(34, 4, 28, 14, 2), "#2b2230", "#17121c", "#4a3d52", shift=2) + flat(rect_d(28, 16, 40, 5, 2), "#2b2230")
    out += flat(rect_d(34, 12, 28, 3), RED, width=0)
    out += flat(ellipse_d(42, 30, 2.2, 2.2), OUTLINE, width=0) + flat(ellipse_d(54, 30, 2.2, 2.2), OUTLINE, width=0)
    out += flat(poly_d([(50, 34), (66, 38), (50, 38)]), "#f29a3f", width=1.5)
    out += "".join(flat(ellipse_d(48, y, 2.5, 2.5), OUTLINE, width=0) for y in (60, 72, 84))
    for sign in (-1, 1):
        out += line([(48 + sign * 26, 62), (48 + sign * 46, 46)], WOOD[2], 3)
        out += line([(48 + sign * 40, 51), (48 + sign * 44, 42)], WOOD[2], 2)
    s.add(Frame(w, h, out, "snowman with hat and scarf"))
    return s


def grass_art(w, h, seed, blades, tall):
    rnd = random.Random(seed)
    out = []
    for k in range(blades):
        x = w / 2 + rnd.uniform(-w * 0.35, w * 0.35)
        top = (x + rnd.uniform(-w * 0.25, w * 0.25), rnd.uniform(2, h * 0.4))
        colour = "#b8ad7c" if k % 3 else "#8f9a6c"
        d = f"M{x - 2:.1f},{h} Q{x:.1f},{h * 0.5:.1f} {top[0]:.1f},{top[1]:.1f} Q{x + 1:.1f},{h * 0.5:.1f} {x + 3:.1f},{h} Z"
        out.append(path(d, colour, OUTLINE, 1.2))
        if tall:
            out.append(flat(ellipse_d(top[0], top[1] + 3, 2, 4), "#a08660", width=1))
    out.append(shaded(smooth_d([(w * 0.1, h), (w * 0.3, h - 5), (w * 0.7, h - 5), (w * 0.9, h)], tension=0.3), SNOW[0], SNOW[2], shift=1, width=1.5))
    return "".join(out)


def grass_sheets():
    short = Sheet("FVL.dat/gfx/deco-grass.tga")
    for w, h, seed, n, use in ((48, 24, 1, 9, "frosty grass tuft"), (32, 18, 2, 6, "small grass tuft"), (64, 22, 3, 12, "wide grass tuft")):
        short.add(Frame(w, h, grass_art(w, h, seed, n, False), use))
    tall = Sheet("FVL.dat/gfx/deco-grass-tall.tga")
    for w, h, seed, n, use in ((60, 64, 4, 10, "tall reeds"), (44, 52, 5, 7, "tall dry grass")):
        tall.add(Frame(w, h, grass_art(w, h, seed, n, True), use))
    return [short, tall]


def cloud_sheet():
    s = Sheet("FVL.dat/gfx/cloud.tga")
    w, h = 200, 96
    lobes = [(40, 62, 30), (78, 44, 36), (122, 38, 40), (160, 58, 32), (100, 66, 34)]
    d = " ".join(ellipse_d(x, y, r, r * 0.85) for x, y, r in lobes)
    base = path(rect_d(14, 60, 172, 30, 15), "#c8d0e0") + "".join(path(ellipse_d(x, y, r, r * 0.85), "#c8d0e0") for x, y, r in lobes)
    hi = "".join(path(ellipse_d(x - 4, y - 5, r * 0.85, r * 0.7), "#ffffff") for x, y, r in lobes)
    out = base + hi
    s.add(Frame(w, h, f'<g opacity="0.95">{out}</g>', "cloud in white and greys (tinted in the closing scene)"))
    return s


SHEETS = [lambda: tree_sheet(1), lambda: tree_sheet(2), lambda: tree_sheet(3), lambda: tree_sheet(4), lambda: tree_sheet(5),
          shrubs_sheet, thorns_sheet, rose_sheet, rocks_sheet, snowman_sheet, lambda: grass_sheets()[0],
          lambda: grass_sheets()[1], cloud_sheet]
