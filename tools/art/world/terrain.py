"""Terrain and ground strips, mud and water: all tile without a seam across their width (and height where noted)."""

import math
import random

from kit import (ICE, MUD, OUTLINE, PINE, SNOW, STONE, WOOD, Frame, Sheet, clipped, ellipse_d, flat, group, line, path,
                 poly_d, rect_d, shade, shaded, smooth_d)

W = 256


def tiled(content, w, h=None):
    """Repeats the content one period to each side (and above and below when h is given) so it wraps."""
    offsets = [(dx, 0) for dx in (-w, 0, w)]
    if h:
        offsets = [(dx, dy) for dx in (-w, 0, w) for dy in (-h, 0, h)]
    return "".join(group(content, f"translate({dx},{dy})") for dx, dy in offsets)


def wave_edge(rnd, w, base, amp, step):
    """A bumpy edge that starts and ends at the same height, for seamless strips."""
    n = w // step
    ys = [base + rnd.uniform(-amp, amp) for _ in range(n)]
    return [(i * step, ys[i % n]) for i in range(-n, 2 * n + 1)]


def fill_texture(name, base, spots, rnd, use, extra=""):
    bits = []
    for colour, count, rmin, rmax, outline in spots:
        for _ in range(count):
            x, y = rnd.uniform(0, W), rnd.uniform(0, W)
            rx, ry = rnd.uniform(rmin, rmax), rnd.uniform(rmin * 0.6, rmax * 0.8)
            d = smooth_d([(x + rx * math.cos(a) * rnd.uniform(0.8, 1.1), y + ry * math.sin(a) * rnd.uniform(0.8, 1.1))
                          for a in [i * math.pi / 3 for i in range(6)]], tension=0.5)
            bits.append(shaded(d, colour, shade(colour, 0.7), shade(colour, 1.2), shift=max(1, rx / 4), width=1.5) if outline
                        else path(d, colour))
    out = f'<rect width="{W}" height="{W}" fill="{base}"/>' + tiled("".join(bits) + extra, W, W)
    s = Sheet(name)
    s.add(Frame(W, W, out, use))
    return s


def terrain_dirt():
    rnd = random.Random(1)
    roots = "".join(path(smooth_d([(x, y), (x + 14, y + 6), (x + 30, y + 2), (x + 44, y + 10)], close=False), "none", WOOD[2], 2)
                    for x, y in [(rnd.uniform(0, W), rnd.uniform(0, W)) for _ in range(6)])
    return fill_texture("FVL.dat/gfx/terrain-dirt.tga", MUD[1],
                        [(shade(MUD[0], 0.9), 26, 10, 22, False), (MUD[0], 18, 6, 12, False),
                         (STONE[1], 14, 4, 9, True), (STONE[0], 6, 3, 6, True)], rnd,
                        "earth of a new level's ground; tiles both ways", roots)


def ground(name, base, spots, seed, use):
    return fill_texture(name, base, spots, random.Random(seed), use)


def strip(name, h, art, use, base=""):
    """base already spans three periods; art is repeated to wrap."""
    s = Sheet(name)
    s.add(Frame(W, h, base + tiled(art, W), use))
    return s


def dirt_trim():
    rnd = random.Random(2)
    h = 32
    top = wave_edge(rnd, W, 12, 4, 16)
    snow = smooth_d([(-W - 2, h + 2)] + top + [(2 * W + 2, h + 2)], tension=0.4)
    base = shaded(snow, SNOW[0], SNOW[2], "#ffffff", shift=3)
    art = "".join(path(ellipse_d(x, rnd.uniform(h - 10, h - 4), rnd.uniform(4, 9), 2), SNOW[1]) for x in range(8, W, 36))
    art += path(rect_d(-2, h - 3, W + 4, 3), MUD[1])
    return strip("FVL.dat/gfx/terrain-dirt-trim.tga", h, art, "snow trim along the terrain's surface (bottom on the surface)", base)


def ice_strip():
    rnd = random.Random(3)
    h = 32
    top = wave_edge(rnd, W, 6, 2, 32)
    d = poly_d([(-W - 2, h)] + top + [(2 * W + 2, h)])
    base = path(d, ICE[1], extra='fill-opacity="0.9"') + path(poly_d([(-W - 2, h)] + [(x, y + 6) for x, y in top] + [(2 * W + 2, h)]), ICE[0])
    art = "".join(line([(x, 14), (x + 18, 10)], "#ffffff", 2) for x in range(8, W, 48))
    art += "".join(line([(x, 22), (x + 6, 26), (x + 14, 24)], ICE[2], 1.5) for x in range(30, W, 64))
    art += path(poly_d(top, close=False), "none", OUTLINE, 2)
    return strip("FVL.dat/gfx/terrain-ice.tga", h, art, "ice sheet on the terrain's surface", base)


def roots_strip():
    rnd = random.Random(4)
    h = 64
    art = ""
    for x in range(6, W, 22):
        x0 = x + rnd.uniform(-5, 5)
        pts = [(x0, h + 2)]
        for k in range(1, 5):
            pts.append((pts[-1][0] + rnd.uniform(-7, 7), h - k * rnd.uniform(8, 14)))
        width = rnd.uniform(2.5, 5)
        art += path(smooth_d(pts, close=False), "none", OUTLINE, width + 2) + path(smooth_d(pts, close=False), "none", WOOD[1], width)
        if rnd.random() < 0.5:
            bx, by = pts[2]
            art += path(f"M{bx:.1f},{by:.1f} q6,-4 10,-14", "none", OUTLINE, 3.5) + path(f"M{bx:.1f},{by:.1f} q6,-4 10,-14", "none", WOOD[1], 1.8)
    return strip("FVL.dat/gfx/terrain-deco-roots.tga", h, art, "roots growing out of the terrain's edge (outward = up)")


def icicles_strip():
    rnd = random.Random(5)
    h = 64
    art = path(rect_d(-2, h - 8, W + 4, 10), SNOW[1]) + line([(-2, h - 8), (W + 2, h - 8)], OUTLINE, 2)
    for x in range(4, W, 14):
        length = rnd.uniform(16, 54)
        w = rnd.uniform(5, 9)
        d = poly_d([(x, h - 6), (x + w / 2 + rnd.uniform(-1, 1), h - 8 - length), (x + w, h - 6)])
        art += shaded(d, ICE[0], ICE[1], "#ffffff", shift=1.5, width=1.5)
    return strip("FVL.dat/gfx/terrain-deco-icicles.tga", h, art, "icicles from the terrain's edge (outward = up; hang under ceilings)")


def mud_strip():
    rnd = random.Random(6)
    h = 64
    top = wave_edge(rnd, W, 10, 3, 32)
    d = smooth_d([(-W - 2, h + 2)] + top + [(2 * W + 2, h + 2)], tension=0.4)
    base = shaded(d, MUD[0], MUD[1], shade(MUD[0], 1.3), shift=4)
    art = "".join(path(ellipse_d(rnd.uniform(0, W), rnd.uniform(22, 60), rnd.uniform(3, 8), rnd.uniform(2, 4)), shade(MUD[1], 0.85))
                   for _ in range(20))
    art += "".join(path(ellipse_d(x, 16, 3, 2), "none", shade(MUD[0], 1.4), 1.5) for x in (40, 110, 190, 230))
    base += clipped(d, tiled(art, W)) + path(smooth_d(top, close=False, tension=0.4), "none", OUTLINE, 2)
    return strip("FVL.dat/gfx/mud.tga", h, "", "mud, surface at the top; tiles across", base)


def water_strip():
    h = 64
    top = [(x, 8 + 3 * math.sin(2 * math.pi * x / 64)) for x in range(-W, 2 * W + 1, 8)]
    d = smooth_d([(-W - 2, h + 2)] + top + [(2 * W + 2, h + 2)], tension=0.4)
    base = path(d, ICE[2], extra='fill-opacity="0.75"')
    band = smooth_d([(-W - 2, 30)] + [(x, y + 6) for x, y in top] + [(2 * W + 2, 30)], tension=0.4)
    base += path(band, ICE[1], extra='fill-opacity="0.8"')
    art = "".join(line([(x, 22 + (x // 32 % 3) * 10), (x + 14, 22 + (x // 32 % 3) * 10)], ICE[0], 2, 'stroke-opacity="0.8"')
                   for x in range(6, W, 32))
    base += path(smooth_d(top, close=False, tension=0.4), "none", "#ffffff", 2.5)
    return strip("FVL.dat/gfx/water.tga", h, art, "water laid along its path: surface at the top, tiles along x", base)


SHEETS = [terrain_dirt, dirt_trim, ice_strip, roots_strip, icicles_strip,
          lambda: ground("FVL.dat/gfx/ground-dirt.tga", MUD[0], [(shade(MUD[0], 0.85), 40, 8, 18, False),
                                                                   (shade(MUD[0], 1.15), 20, 5, 10, False),
                                                                   (STONE[1], 8, 3, 6, True)], 7,
                         "dirt ground fill; tiles both ways"),
          lambda: ground("FVL.dat/gfx/ground-gravel.tga", STONE[2], [(STONE[1], 70, 4, 9, True), (STONE[0], 40, 3, 7, True),
                                                                       ("#6f6a66", 30, 3, 6, True)], 8,
                         "gravel ground fill; tiles both ways"),
          lambda: ground("FVL.dat/gfx/ground-snow.tga", SNOW[1], [(SNOW[0], 40, 10, 24, False), (SNOW[2], 30, 4, 10, False),
                                                                    ("#ffffff", 30, 1.5, 3, False)], 9,
                         "packed snow ground fill; tiles both ways"),
          mud_strip, water_strip]
