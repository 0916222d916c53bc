"""Sky and dawn pictures, the hills and arctic backdrops (tiling across), and the particle effects."""

import math
import random

from kit import (ICE, OUTLINE, PINE, SKY, SNOW, WARM, Frame, Sheet, ellipse_d, flat, group, line, path, poly_d,
                 rect_d, shade, shaded, smooth_d)


def gradient(gid, stops, x2=0, y2=1, kind="linear"):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"{f" stop-opacity={chr(34)}{a}{chr(34)}" if a is not None else ""}/>'
                for o, c, a in stops)
    if kind == "radial":
        return f'<radialGradient id="{gid}" cx="0.5" cy="0.5" r="0.5">{s}</radialGradient>'
    return f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def stars(rnd, w, h, count, colour="#ffffff"):
    out = []
    for _ in range(count):
        x, y, r = rnd.uniform(0, w), rnd.uniform(0, h) ** 1.0, rnd.choice((0.8, 1.0, 1.2, 1.6))
        a = rnd.uniform(0.4, 1.0)
        out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r}" fill="{colour}" fill-opacity="{a:.2f}"/>')
    return "".join(out)


def twinkle(x, y, r, colour="#ffffff"):
    return path(poly_d([(x, y - r), (x + r * 0.2, y - r * 0.2), (x + r, y), (x + r * 0.2, y + r * 0.2), (x, y + r),
                        (x - r * 0.2, y + r * 0.2), (x - r, y), (x - r * 0.2, y - r * 0.2)]), colour)


def sky_sheet():
    w, h = 800, 480
    s = Sheet("FVL.dat/gfx/sky.jpg", max_width=800)
    s.defs.append(gradient("skyg", [(0, SKY[0], None), (0.6, SKY[1], None), (1, SKY[2], None)]))
    s.defs.append(gradient("aurora", [(0, "#3fd0a0", 0), (0.5, "#3fd0a0", 0.25), (1, "#3fd0a0", 0)], x2=1, y2=0))
    s.defs.append(gradient("moonglow", [(0, "#fff6d8", 0.45), (1, "#fff6d8", 0)], kind="radial"))
    rnd = random.Random(11)
    out = f'<rect width="{w}" height="{h}" fill="url(#skyg)"/>'
    out += path("M0,150 C160,80 300,170 460,110 C600,60 700,120 800,90 L800,130 C700,160 600,100 460,150 C300,210 160,120 0,190 Z",
                "url(#aurora)")
    out += stars(rnd, w, h * 0.85, 260)
    out += "".join(twinkle(rnd.uniform(20, w - 20), rnd.uniform(10, 260), rnd.uniform(4, 7)) for _ in range(14))
    out += f'<circle cx="640" cy="96" r="80" fill="url(#moonglow)"/>'
    out += shaded(ellipse_d(640, 96, 34, 34), "#fff6d8", "#e6d8a8", shift=6, outline=None)
    out += path(ellipse_d(628, 88, 6, 5), "#ece0b8") + path(ellipse_d(652, 108, 8, 6), "#ece0b8")
    s.add(Frame(w, h, out, "night sky of the levels and the intro"))
    return s


def dawn_sheet():
    w, h = 800, 480
    s = Sheet("FVL.dat/gfx/dawn.jpg", max_width=800)
    s.defs.append(gradient("dawng", [(0, "#2a2456", None), (0.45, "#8a4a7a", None), (0.75, "#f29a3f", None), (1, "#ffd36b", None)]))
    s.defs.append(gradient("sun", [(0, "#fff3c0", 0.9), (0.4, "#ffd36b", 0.5), (1, "#ffd36b", 0)], kind="radial"))
    rnd = random.Random(12)
    out = f'<rect width="{w}" height="{h}" fill="url(#dawng)"/>'
    out += stars(rnd, w, h * 0.3, 70)
    out += f'<circle cx="260" cy="470" r="220" fill="url(#sun)"/>'
    for y, x0, x1 in ((300, 40, 300), (250, 420, 760), (360, 520, 800)):
        out += path(rect_d(x0, y, x1 - x0, 10, 5), "#f7b27a", extra='fill-opacity="0.6"')
    s.add(Frame(w, h, out, "orange dawn sky of the closing scene"))
    return s


def periodic(x, w, terms):
    return sum(a * math.sin(2 * math.pi * k * x / w + p) for k, a, p in terms)


def ridge(w, h, base, terms, step=8):
    pts = [(x, base + periodic(x, w, terms)) for x in range(-w, 2 * w + 1, step)]
    return poly_d([(-w, h + 2)] + pts + [(2 * w, h + 2)])


def tiled(content, w):
    return "".join(group(content, f"translate({dx},0)") for dx in (-w, 0, w))


def mini_pine(x, y, size, colour):
    return path(poly_d([(x, y - size), (x + size * 0.45, y), (x - size * 0.45, y)]), colour)


def hills_sheet():
    w, h = 512, 240
    s = Sheet("FVL.dat/gfx/hills.tga", max_width=512)
    s.defs.append(gradient("hillfar", [(0, "#c4d6ee", None), (1, "#8fa8cc", None)]))
    s.defs.append(gradient("hillnear", [(0, SNOW[0], None), (1, SNOW[2], None)]))
    out = path(ridge(w, h, 110, [(1, 22, 0.3), (2, 14, 1.7), (5, 5, 0.2)]), "url(#hillfar)")
    rnd = random.Random(13)
    trees = "".join(mini_pine(x, 118 + periodic(x, w, [(1, 22, 0.3), (2, 14, 1.7), (5, 5, 0.2)]) + rnd.uniform(4, 14), rnd.uniform(10, 18),
                              "#5a7a9a") for x in [rnd.uniform(0, w) for _ in range(26)])
    out += tiled(trees, w)
    near = [(1, 18, 2.2), (3, 12, 0.9), (4, 5, 2.5)]
    out += path(ridge(w, h, 170, near), "url(#hillnear)") + path(poly_d([(x, 170 + periodic(x, w, near)) for x in range(-w, 2 * w + 1, 8)], close=False),
                                                                  "none", "#7f98bb", 2)
    cottages = ""
    for x in (90, 330):
        y = 178 + periodic(x, w, near)
        cottages += path(rect_d(x - 12, y - 14, 24, 16), "#6d7fa6") + path(poly_d([(x - 15, y - 13), (x, y - 26), (x + 15, y - 13)]), SNOW[0])
        cottages += path(rect_d(x - 5, y - 9, 6, 6), WARM[1])
    out += tiled(cottages, w)
    near_trees = "".join(mini_pine(x, 184 + periodic(x, w, near) + rnd.uniform(0, 12), rnd.uniform(16, 28), "#35597a")
                         for x in [rnd.uniform(0, w) for _ in range(18)])
    out += tiled(near_trees, w)
    s.add(Frame(w, h, out, "rolling snowy hills with pines and cottages; transparent top; tiles across", empty_top=66))
    return s


def arctic_sheet():
    w, h = 512, 300
    s = Sheet("FVL.dat/gfx/arctic.tga", max_width=512)
    s.defs.append(gradient("berg", [(0, "#ffffff", None), (1, ICE[0], None)]))
    s.defs.append(gradient("sea", [(0, "#2c4170", None), (1, "#1b2a4e", None)]))
    peaks = []
    rnd = random.Random(14)
    n = 16
    for i in range(n):
        x = i * w / n
        peaks.append((x, 80 + rnd.uniform(-40, 60)))
    far = [(x + dx * w, y) for dx in (-1, 0, 1) for x, y in peaks] + [(2 * w, peaks[0][1])]
    far.sort()
    out = path(poly_d([(-w, h)] + far + [(2 * w, h)]), "#9fb8d8")
    shade_faces = ""
    for (x0, y0), (x1, y1) in zip(far, far[1:]):
        if y1 > y0:
            shade_faces += path(poly_d([(x0, y0), (x1, y1), (x1, 200)]), "#86a0c4")
    out += shade_faces
    bergs = ""
    for x, bw, bh in ((60, 90, 70), (230, 130, 100), (400, 80, 56)):
        b = poly_d([(x - bw / 2, 232), (x - bw / 3, 232 - bh * 0.7), (x - bw / 8, 232 - bh), (x + bw / 5, 232 - bh * 0.8), (x + bw / 2, 232)])
        bergs += path(b, "url(#berg)") + path(poly_d([(x + bw / 5, 232 - bh * 0.8), (x + bw / 2, 232), (x, 232)]), ICE[1], extra='fill-opacity="0.6"')
        bergs += path(b, "none", "#7f98bb", 2)
    out += tiled(bergs, w)
    out += path(rect_d(-2, 230, w + 4, 70), "url(#sea)")
    out += tiled("".join(line([(x, y), (x + 24, y)], "#7fc4e6", 2, 'stroke-opacity="0.5"') for x, y in
                         ((20, 246), (140, 262), (300, 250), (420, 270), (80, 284), (360, 290))), w)
    out += tiled("".join(path(ellipse_d(x, 240, rw, 5), SNOW[1]) for x, rw in ((120, 40), (330, 30), (470, 24))), w)
    s.add(Frame(w, h, out, "arctic sea with icebergs and ice mountains; transparent top; tiles across", empty_top=50))
    return s


def smoke_sheet():
    s = Sheet("FVL.dat/gfx/smoke.tga")
    n = 6
    for i in range(n):
        t = i / (n - 1)
        rnd = random.Random(20 + i)
        r = 8 + 14 * t
        alpha = 0.85 - 0.6 * t
        lobes = [(24 + rnd.uniform(-r, r) * 0.4, 24 + rnd.uniform(-r, r) * 0.4, r * rnd.uniform(0.55, 0.8)) for _ in range(5)]
        puffs = "".join(path(ellipse_d(x, y, q, q * 0.9), "#b9c2d4") for x, y, q in lobes)
        puffs += "".join(path(ellipse_d(x - q * 0.15, y - q * 0.15, q * 0.8, q * 0.72), "#e4e8f0") for x, y, q in lobes)
        s.add(Frame(48, 48, f'<g opacity="{alpha:.2f}">{puffs}</g>', f"smoke puff {i + 1} of {n}: grows and fades"))
    return s


def splash_sheet():
    s = Sheet("FVL.dat/gfx/splash.tga")
    n = 4
    for i in range(n):
        t = i / (n - 1)
        length = 12 + 8 * t
        out = path(smooth_d([(30, 8), (30 - length * 0.6, 5), (30 - length, 8), (30 - length * 0.6, 11)], tension=0.4), "#ffffff",
                   extra=f'fill-opacity="{0.95 - 0.4 * t:.2f}"')
        out += "".join(path(ellipse_d(30 - length - 4 - k * 5, 8 + (k % 2 * 2 - 1) * 2 * t, 2 - 0.3 * k, 2 - 0.3 * k), "#ffffff",
                            extra=f'fill-opacity="{0.8 - 0.4 * t:.2f}"') for k in range(int(1 + 2 * t)))
        s.add(Frame(34, 16, out, f"droplet {i + 1} of {n}, flying +x (white, tinted)"))
    return s


def splash_circular_sheet():
    s = Sheet("FVL.dat/gfx/splashCircular.tga")
    n = 5
    for i in range(n):
        t = i / (n - 1)
        rx = 10 + 20 * t
        height = 26 * math.sin(math.pi * min(1, t * 1.2 + 0.2))
        alpha = 1 - 0.7 * t
        crown = ""
        for k in range(7):
            x = 32 + rx * (k / 3 - 1)
            tip = 44 - height * (1 - abs(k - 3) / 5)
            crown += path(poly_d([(x - 3, 44), (x, tip), (x + 3, 44)]), "#ffffff")
            if t > 0.4:
                crown += path(ellipse_d(x, tip - 4 * t, 2, 2), "#ffffff")
        crown += path(ellipse_d(32, 44, rx + 2, 3), "none", "#ffffff", 2)
        s.add(Frame(64, 48, f'<g opacity="{alpha:.2f}">{crown}</g>', f"upward splash crown {i + 1} of {n} (white, tinted)"))
    return s


def glint_sheet():
    s = Sheet("FVL.dat/gfx/glint.tga")
    s.defs.append(gradient("glintg", [(0, "#ffffff", 0.8), (1, "#ffffff", 0)], kind="radial"))
    out = '<circle cx="16" cy="16" r="10" fill="url(#glintg)"/>' + twinkle(16, 16, 15) + twinkle(16, 16, 7, "#ffffff")
    s.add(Frame(32, 32, out, "sparkle (white, tinted); the only frame the game uses"))
    return s


def flare_sheet():
    s = Sheet("FVL.dat/gfx/flarebig.tga")
    s.defs.append(gradient("flareg", [(0, "#ffffff", 1), (0.25, "#ffffff", 0.6), (1, "#ffffff", 0)], kind="radial"))
    rays = "".join(path(poly_d([(64, 64), (64 + 62 * math.cos(a - 0.04), 64 + 62 * math.sin(a - 0.04)),
                                (64 + 62 * math.cos(a + 0.04), 64 + 62 * math.sin(a + 0.04))]), "#ffffff", extra='fill-opacity="0.35"')
                   for a in [k * math.pi / 6 for k in range(12)])
    s.add(Frame(128, 128, '<circle cx="64" cy="64" r="64" fill="url(#flareg)"/>' + rays, "big flare of a save point (white, tinted)"))
    return s


def flake(angle, sparkle):
    out = ""
    for k in range(6):
        a = angle + k * math.pi / 3
        tip = (16 + 13 * math.cos(a), 16 + 13 * math.sin(a))
        out += line([(16, 16), tip], "#ffffff", 2)
        for f in (0.55,):
            bx, by = 16 + 13 * f * math.cos(a), 16 + 13 * f * math.sin(a)
            for da in (0.7, -0.7):
                out += line([(bx, by), (bx + 5 * math.cos(a + da), by + 5 * math.sin(a + da))], "#ffffff", 1.5)
    out += path(ellipse_d(16, 16, 3, 3), "#ffffff")
    return f'<circle cx="16" cy="16" r="15" fill="#bfe6f7" fill-opacity="{0.15 + 0.25 * sparkle:.2f}"/>' + out


def snowflake_sheet():
    s = Sheet("FVL.dat/gfx/snowflake_magic.tga")
    n = 8
    for i in range(n + 1):
        k = i % n
        s.add(Frame(32, 32, flake(k * math.pi / 3 / n, 0.5 + 0.5 * math.sin(2 * math.pi * k / n)),
                    f"snowflake turn {k + 1} of {n}" if i < n else "copy of frame 0 (sway end, never shown)"))
    return s


SHEETS = [sky_sheet, dawn_sheet, hills_sheet, arctic_sheet, smoke_sheet, splash_sheet, splash_circular_sheet, glint_sheet,
          flare_sheet, snowflake_sheet]
