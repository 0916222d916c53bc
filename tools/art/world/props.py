"""Sweets, switch, telescope, springboard, platforms, ladder, stumps, scroll, crate, wood sign, fences, lights."""

import math

from kit import (BELT, FUR, GIFT, GOLD, ICE, OUTLINE, PINE, RED, DARK_RED, SKY, SNOW, STONE, WARM, WOOD, Frame,
                 Sheet, clipped, ellipse_d, flat, group, line, path, poly_d, rect_d, shade, shaded, smooth_d)


def wrapped_candy(colour, w=36, h=24):
    cx, cy = w / 2, h / 2
    out = flat(poly_d([(cx - 8, cy), (2, 3), (5, cy), (2, h - 3)]), shade(colour, 0.85), width=1.5)
    out += flat(poly_d([(cx + 8, cy), (w - 2, 3), (w - 5, cy), (w - 2, h - 3)]), shade(colour, 0.85), width=1.5)
    d = ellipse_d(cx, cy, 10, 8)
    out += shaded(d, colour, shade(colour, 0.7), shade(colour, 1.35), shift=2.5)
    out += clipped(d, "".join(line([(x, 0), (x + 8, h)], "#ffffff", 2.5, 'stroke-opacity="0.6"') for x in range(int(cx) - 14, int(cx) + 14, 7)))
    out += path(d, "none", OUTLINE, 2)
    return w, h, out


def lollipop(colour):
    w, h = 28, 40
    out = shaded(rect_d(12, 22, 4, 17, 1), FUR, SNOW[2], shift=1, width=1.5)
    d = ellipse_d(14, 14, 12, 12)
    out += shaded(d, colour, shade(colour, 0.7), shift=2)
    spiral = "M14,14 " + " ".join(f"L{14 + r * math.cos(r * 0.55):.1f},{14 + r * math.sin(r * 0.55):.1f}" for r in [i * 0.5 for i in range(1, 24)])
    out += clipped(d, path(spiral, "none", "#ffffff", 2.5))
    out += path(d, "none", OUTLINE, 2)
    return w, h, out


def candy_cane():
    w, h = 26, 40
    d = "M8,38 V12 A8,8 0 0,1 24,12 V16"
    out = path(d, "none", OUTLINE, 9) + path(d, "none", "#ffffff", 5)
    out += "".join(line([(4, y), (12, y - 5)], RED, 3) for y in (36, 28, 20)) + line([(9, 8), (15, 4)], RED, 3) + line([(18, 6), (22, 12)], RED, 3)
    return w, h, out


def gingerbread():
    w, h = 32, 36
    d = smooth_d([(16, 2), (22, 5), (22, 11), (30, 14), (29, 19), (21, 19), (24, 33), (18, 34), (16, 27), (14, 34), (8, 33),
                  (11, 19), (3, 19), (2, 14), (10, 11), (10, 5)], tension=0.4)
    out = shaded(d, "#b9804e", "#8a5a34", "#d8a274", shift=2.5)
    out += path("M6,16 h4 M22,16 h4", "none", "#ffffff", 2) + flat(ellipse_d(13.5, 7, 1.3, 1.3), OUTLINE, width=0)
    out += flat(ellipse_d(18.5, 7, 1.3, 1.3), OUTLINE, width=0) + path("M13,10 q3,2 6,0", "none", OUTLINE, 1.2)
    out += flat(ellipse_d(16, 16, 1.6, 1.6), RED, width=0) + flat(ellipse_d(16, 21, 1.6, 1.6), "#3a9a5b", width=0)
    return w, h, out


def gumdrop(colour):
    w, h = 28, 28
    d = "M3,25 C3,8 8,3 14,3 C20,3 25,8 25,25 Z"
    out = shaded(d, colour, shade(colour, 0.7), shade(colour, 1.35), shift=3)
    out += "".join(path(ellipse_d(x, y, 1.2, 1.2), "#ffffff") for x, y in ((9, 10), (16, 8), (19, 15), (11, 18), (17, 21)))
    return w, h, out


def cupcake(colour):
    w, h = 30, 34
    cup = poly_d([(5, 18), (25, 18), (22, 32), (8, 32)])
    out = shaded(cup, "#f2c53d", "#c99a22", shift=2)
    out += clipped(cup, "".join(line([(x, 18), (x + 1, 32)], "#c99a22", 1.5) for x in range(8, 25, 4)))
    out += path(cup, "none", OUTLINE, 2)
    out += shaded(smooth_d([(3, 19), (6, 10), (12, 6), (18, 6), (24, 10), (27, 19)], tension=0.4), colour, shade(colour, 0.7),
                  shade(colour, 1.35), shift=2.5)
    out += shaded(ellipse_d(15, 5, 3.5, 3.5), RED, DARK_RED, shift=1.5)
    return w, h, out


def cookie():
    w, h = 32, 32
    d = ellipse_d(16, 16, 14, 14)
    out = shaded(d, "#e8c98a", "#b8955a", "#f7e2b5", shift=3)
    out += flat(smooth_d([(8, 12), (14, 7), (22, 9), (25, 16), (20, 23), (11, 22)], tension=0.5), "#fff380", width=1.5)
    out += "".join(flat(ellipse_d(x, y, 1.3, 1.3), c, width=0) for x, y, c in ((13, 12, RED), (18, 14, "#3b6fd1"), (15, 18, "#3a9a5b"), (20, 19, RED)))
    return w, h, out


def star_sweet():
    w, h = 36, 36
    pts = []
    for i in range(10):
        r = 16 if i % 2 == 0 else 7.5
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((18 + r * math.cos(a), 19 + r * math.sin(a)))
    d = poly_d(pts)
    out = shaded(d, "#ffffff", SNOW[2], "#ffffff", shift=2.5)
    out += flat(ellipse_d(18, 18, 3, 3), GOLD, width=1)
    return w, h, out


def mint():
    w, h = 30, 30
    d = ellipse_d(15, 15, 13, 13)
    out = shaded(d, "#ffffff", SNOW[1], shift=2.5)
    sectors = ""
    for i in range(4):
        a0 = i * math.pi / 2
        sectors += path(poly_d([(15, 15), (15 + 16 * math.cos(a0), 15 + 16 * math.sin(a0)),
                                (15 + 16 * math.cos(a0 + 0.6), 15 + 16 * math.sin(a0 + 0.6))]), "#3fd0d6")
    out += clipped(d, sectors) + path(d, "none", OUTLINE, 2)
    return w, h, out


SWEETS = [
    (lambda: wrapped_candy("#3a9a5b"), "green wrapped candy (100 points)"),
    (lambda: lollipop("#f29a3f"), "orange lollipop (300)"),
    (candy_cane, "red candy cane (1000)"),
    (lambda: wrapped_candy("#f2c53d"), "yellow toffee (3000)"),
    (gingerbread, "gingerbread man (1000)"),
    (mint, "cyan peppermint (2000)"),
    (lambda: gumdrop("#8cd63f"), "lime gumdrop (3000)"),
    (lambda: cupcake("#e060c8"), "pink cupcake (4000)"),
    (cookie, "iced cookie (5000)"),
    (star_sweet, "white sugar star (10000)"),
]


def sweets_sheet():
    s = Sheet("FVL.dat/gfx/sweets.tga")
    for k, (make, use) in enumerate(SWEETS):
        w, h, art = make()
        s.add(Frame(w, h, art, f"sweet kind {k}: {use}"))
    return s


def switch_art(lever, on):
    w, h = 44, 44
    out = shaded(rect_d(4, 28, 36, 14, 3), STONE[1], STONE[2], STONE[0], shift=2)
    if lever:
        a = math.radians(35 if on else -35)
        top = (22 + 22 * math.sin(a), 32 - 22 * math.cos(a))
        out = line([(22, 32), top], OUTLINE, 6) + line([(22, 32), top], WOOD[0], 3) + out
        out += shaded(ellipse_d(top[0], top[1], 5, 5), RED if not on else "#3a9a5b", shift=1.5, width=1.5)
        out += flat(ellipse_d(22, 32, 4, 4), GOLD, width=1.5)
        out += flat(ellipse_d(10, 35, 2.5, 2.5), "#ff5060" if not on else STONE[2], width=1)
        out += flat(ellipse_d(34, 35, 2.5, 2.5), "#60ff90" if on else STONE[2], width=1)
    else:
        cap_y = 24 if on else 16
        out += shaded(rect_d(14, cap_y + 4, 16, 30 - cap_y, 1), STONE[0], STONE[1], shift=1.5, width=1.5)
        out += shaded(f"M8,{cap_y + 6} C8,{cap_y - 4} 36,{cap_y - 4} 36,{cap_y + 6} Z", RED if not on else "#3a9a5b",
                      shift=2.5)
    return w, h, out


def switch_sheet():
    s = Sheet("FVL.dat/gfx/switch.tga")
    for i, (lever, on, use) in enumerate(((False, False, "one-use button, off"), (False, True, "one-use button, on (pressed)"),
                                          (True, False, "lever, off (tilted left)"), (True, True, "lever, on (tilted right)"))):
        w, h, art = switch_art(lever, on)
        s.add(Frame(w, h, art, use))
    return s


def telescope_sheet():
    s = Sheet("FVL.dat/gfx/telescope.tga")
    # Stand: the tube turns about the frame's centre, the head of the tripod; the feet are 48 below it.
    w, h = 60, 96
    legs = "".join(line([(30, 48), (x, 94)], OUTLINE, 6) + line([(30, 48), (x, 94)], WOOD[0], 3) for x in (8, 30, 52))
    stand = legs + flat(rect_d(24, 44, 12, 10, 2), STONE[1]) + flat(ellipse_d(30, 48, 4, 4), GOLD, width=1.5)
    s.add(Frame(w, h, stand, "stand; its centre is the head the tube turns about"))
    tube = shaded(rect_d(6, 5, 62, 14, 3), GOLD, shade(GOLD, 0.7), shade(GOLD, 1.35), shift=2)
    tube += shaded(rect_d(62, 2, 24, 20, 3), "#3b6fd1", shade("#3b6fd1", 0.7), shade("#3b6fd1", 1.3), shift=2)
    tube += flat(rect_d(84, 4, 4, 16, 1), ICE[0], width=1.5)
    tube += shaded(rect_d(1, 7, 8, 10, 2), STONE[1], STONE[2], shift=1.5)
    tube += flat(rect_d(34, 2, 6, 20, 1), WOOD[1], width=1.5)
    s.add(Frame(90, 24, tube, "tube pointing +x; origin at its clamp", (37, 12)))
    return s


def springboard_sheet():
    s = Sheet("FVL.dat/gfx/springboard.tga")
    w, h = 60, 46
    base = shaded(rect_d(2, 34, 56, 11, 3), WOOD[1], WOOD[2], WOOD[0], shift=2)
    coil = ""
    for i in range(5):
        y = 32 - i * 6.5
        coil += path(ellipse_d(30, y, 20, 3.5), "none", OUTLINE, 4.5) + path(ellipse_d(30, y, 20, 3.5), "none", STONE[0], 2.2)
    s.add(Frame(w, h, coil + base, "base with the spring; squashes in y; its top edge carries the plate"))
    plate = shaded(rect_d(2, 2, 64, 10, 4), RED, DARK_RED, shade(RED, 1.3), shift=2)
    plate += flat(rect_d(14, 4, 8, 6, 1), GOLD, width=1) + flat(rect_d(46, 4, 8, 6, 1), GOLD, width=1)
    s.add(Frame(68, 14, plate, "plate, placed 23 above the base's centre"))
    return s


def plank(w, h, colour=WOOD[0], snow=True):
    d = rect_d(2, 4, w - 4, h - 6, 4)
    out = shaded(d, colour, shade(colour, 0.7), shade(colour, 1.2), shift=3)
    out += clipped(d, "".join(line([(x, 4), (x, h)], shade(colour, 0.7), 1.5) for x in range(24, w, 30))
                   + line([(0, h / 2 + 2), (w, h / 2 + 2)], shade(colour, 0.8), 1.5))
    out += path(d, "none", OUTLINE, 2)
    for x in range(10, w - 4, 30):
        out += flat(ellipse_d(x, h / 2 + 2, 1.6, 1.6), STONE[2], width=0)
    if snow:
        out += shaded(smooth_d([(3, 6), (20, 1), (w / 2, 3), (w - 20, 1), (w - 3, 6), (w - 8, 9), (w / 2, 8), (10, 9)], tension=0.3),
                      SNOW[0], SNOW[2], shift=1.5)
    return out


def platform_sheet():
    s = Sheet("FVL.dat/gfx/platform.tga")
    s.add(Frame(128, 26, plank(128, 26), "wooden platform, 128 long"))
    ice = rect_d(2, 2, 124, 24, 6)
    ice_art = shaded(ice, ICE[0], ICE[1], "#ffffff", shift=4) + line([(14, 8), (30, 8)], "#ffffff", 2) + line([(90, 18), (110, 12)], "#ffffff", 2)
    s.add(Frame(128, 28, ice_art, "ice platform, 128 long"))
    s.add(Frame(64, 26, plank(64, 26), "short wooden platform, 64 long"))
    # rotator arm: a beam with a hub in the middle
    arm = shaded(rect_d(2, 10, 188, 14, 5), WOOD[0], WOOD[1], shade(WOOD[0], 1.2), shift=2)
    arm += shaded(ellipse_d(96, 17, 14, 14), STONE[0], STONE[1], "#b9bbcf", shift=3) + flat(ellipse_d(96, 17, 4, 4), GOLD, width=1.5)
    s.add(Frame(192, 34, arm, "rotator arm with its hub at the centre, 192 long"))
    return s


def ladder_sheet():
    # Laid along a path: x runs along the path, so the rails run across the image and the rungs up and down.
    s = Sheet("FVL.dat/gfx/ladder.tga")
    w, h = 64, 44
    out = ""
    for x in (8, 24, 40, 56):
        out += shaded(rect_d(x - 3, 4, 6, 36, 2), WOOD[0], WOOD[1], shift=1.5)
    for y in (2, 34):
        out += flat(rect_d(-2, y, w + 4, 8), WOOD[1], width=2) + line([(-2, y + 3), (w + 2, y + 3)], shade(WOOD[1], 1.25), 2)
    s.add(Frame(w, h, out, "ladder, tiling along the path (x), rails at top and bottom"))
    return s


def stump(w, h, cut_h):
    body = f"M4,{h - 2} C8,{h - 10} 8,{cut_h + 6} 8,{cut_h} L{w - 8},{cut_h} C{w - 8},{cut_h + 6} {w - 8},{h - 10} {w - 4},{h - 2} Z"
    out = shaded(body, WOOD[1], WOOD[2], WOOD[0], shift=4)
    out += clipped(body, "".join(line([(x, cut_h), (x + 2, h)], WOOD[2], 1.5) for x in range(14, w - 8, 9)))
    out += path(body, "none", OUTLINE, 2)
    top = ellipse_d(w / 2, cut_h, w / 2 - 8, 6)
    out += flat(top, "#d9b07a") + path(ellipse_d(w / 2, cut_h, w / 4, 3), "none", WOOD[0], 1.5)
    out += shaded(smooth_d([(7, cut_h - 1), (w / 2, cut_h - 6), (w - 7, cut_h - 1), (w / 2, cut_h + 3)], tension=0.4), SNOW[0], SNOW[2], shift=1.5)
    return out


def treestumps_sheet():
    s = Sheet("FVL.dat/gfx/treestumps2.tga")
    for w, h, cut, use in ((64, 48, 14, "wide stump"), (48, 60, 14, "tall stump"), (40, 32, 10, "small stump")):
        s.add(Frame(w, h, stump(w, h, cut), use + "; foot at the bottom"))
    return s


def scroll_sheet():
    s = Sheet("FVL.dat/gfx/scroll.tga")
    paper = "#f3e3bd"
    out = shaded(rect_d(8, 8, 32, 30, 2), paper, "#d1bb8a", shift=3)
    out += "".join(line([(13, y), (35, y)], "#a08660", 1.5) for y in (16, 22, 28))
    out += shaded(rect_d(4, 2, 40, 9, 4.5), paper, "#d1bb8a", shift=2) + shaded(rect_d(4, 35, 40, 9, 4.5), paper, "#d1bb8a", shift=2)
    out += flat(rect_d(20, 36, 8, 10, 1), RED, width=1.5)
    s.add(Frame(48, 48, out, "rolled hint scroll"))
    return s


def crate_sheet():
    s = Sheet("FVL.dat/gfx/crate_propeller.tga")
    w, h = 72, 84
    box = rect_d(4, 22, 64, 60, 3)
    out = shaded(box, WOOD[0], WOOD[1], shade(WOOD[0], 1.2), shift=4)
    out += clipped(box, line([(4, 22), (68, 82)], WOOD[1], 5) + line([(68, 22), (4, 82)], WOOD[1], 5))
    out += path(box, "none", OUTLINE, 2) + path(rect_d(9, 27, 54, 50), "none", WOOD[2], 2)
    out += shaded(rect_d(32, 10, 8, 14, 2), STONE[0], STONE[1], shift=1.5)
    out += flat(ellipse_d(20, 8, 16, 4), WOOD[0], width=1.5) + flat(ellipse_d(52, 8, 16, 4), WOOD[1], width=1.5)
    out += flat(ellipse_d(36, 8, 5, 4), GOLD, width=1.5)
    s.add(Frame(w, h, out, "wooden crate with a propeller on its lid"))
    return s


def woodsign_sheet():
    s = Sheet("FVL.dat/gfx/woodsign.tga")
    w, h = 80, 104
    # The board is centred on the frame's centre (40, 52); the post runs down to the foot.
    sign = shaded(rect_d(34, 26, 12, 76, 2), WOOD[1], WOOD[2], shift=2)
    board = rect_d(4, 34, 72, 36, 4)
    sign += shaded(board, WOOD[0], WOOD[1], shade(WOOD[0], 1.2), shift=3)
    sign += clipped(board, line([(0, 46), (80, 46)], WOOD[1], 1.5) + line([(0, 58), (80, 58)], WOOD[1], 1.5))
    sign += path(board, "none", OUTLINE, 2)
    sign += "".join(flat(ellipse_d(x, y, 1.8, 1.8), STONE[2], width=0) for x in (10, 70) for y in (40, 64))
    s.add(Frame(w, h, sign, "wooden sign; the board's middle is the centre"))
    arrow = flat(poly_d([(14, 46), (52, 46), (52, 40), (66, 52), (52, 64), (52, 58), (14, 58)]), "#fbf6ee", width=2)
    s.add(Frame(w, h, arrow, "decoration 1: painted arrow pointing +x, turns about the board's middle"))
    cap = shaded(smooth_d([(0, 38), (12, 30), (40, 28), (68, 30), (80, 38), (70, 42), (40, 40), (10, 42)], tension=0.35),
                 SNOW[0], SNOW[2], shift=2)
    s.add(Frame(w, 12, group(cap, "translate(0,-28)"), "decoration 2: snow on the board's top edge (18 above its middle)"))
    lantern = flat(rect_d(35, 10, 10, 4, 1), BELT, width=1.5) + shaded(rect_d(33, 14, 14, 16, 2), WARM[1], WARM[2], WARM[0], shift=2)
    lantern += line([(33, 22), (47, 22)], BELT, 1.5) + line([(40, 14), (40, 30)], BELT, 1.5) + flat(rect_d(32, 30, 16, 4, 1), BELT, width=1.5)
    lantern += path(ellipse_d(40, 4, 4, 4), "none", BELT, 2)
    s.add(Frame(w, 36, lantern, "decoration 3: lantern standing on the board (18 above its middle)", (40, 34)))
    warn = flat(poly_d([(36, 34), (56, 68), (16, 68)]), "#f2c53d", width=2)
    warn += line([(36, 44), (36, 58)], OUTLINE, 3.5) + flat(ellipse_d(36, 63, 2, 2), OUTLINE, width=0)
    s.add(Frame(w, h, warn, "decoration 4: warning sign, 4 left of the board's middle"))
    return s


FENCE_TYPES = ["wooden picket", "stone pillar", "birch log", "candy cane"]


def fence_sheet():
    s = Sheet("FVL.dat/gfx/fence.tga")
    # Stakes and beams are centred on the fence's path.
    stake = flat(poly_d([(3, 10), (9, 2), (15, 10), (15, 62), (3, 62)]), WOOD[0])
    stake = shaded(poly_d([(3, 10), (9, 2), (15, 10), (15, 62), (3, 62)]), WOOD[0], WOOD[1], shade(WOOD[0], 1.2), shift=2)
    stake += shaded(smooth_d([(2, 11), (9, 1), (16, 11), (9, 13)], tension=0.3), SNOW[0], SNOW[2], shift=1)
    s.add(Frame(18, 64, stake, "stake, wooden picket fence (type 0)"))
    pillar = shaded(rect_d(2, 10, 24, 52, 2), STONE[0], STONE[1], "#b9bbcf", shift=3)
    pillar += clipped(rect_d(2, 10, 24, 52, 2), "".join(line([(0, y), (30, y)], STONE[1], 1.5) for y in (24, 38, 52)))
    pillar += path(rect_d(2, 10, 24, 52, 2), "none", OUTLINE, 2)
    pillar += shaded(rect_d(0, 4, 28, 8, 2), STONE[1], STONE[2], shift=1.5) + shaded(smooth_d([(0, 5), (14, 0), (28, 5), (14, 7)]), SNOW[0], SNOW[2], shift=1)
    s.add(Frame(28, 64, pillar, "stake, stone pillar fence (type 1)"))
    birch = shaded(rect_d(3, 4, 14, 58, 6), "#efeae0", "#c2bcb0", shift=2)
    birch += "".join(flat(rect_d(x, y, 5, 2.5, 1), OUTLINE, width=0) for x, y in ((4, 14), (11, 24), (5, 36), (10, 48), (4, 55)))
    s.add(Frame(20, 64, birch, "stake, birch log fence (type 2)"))
    cane = path("M8,62 V14 A7,7 0 0,1 22,14 V20", "none", OUTLINE, 9) + path("M8,62 V14 A7,7 0 0,1 22,14 V20", "none", "#ffffff", 5)
    cane += "".join(line([(4, y), (12, y - 5)], RED, 3) for y in (58, 48, 38, 28, 20)) + line([(16, 8), (21, 12)], RED, 3)
    s.add(Frame(28, 64, cane, "stake, candy cane fence (type 3)"))
    beam = shaded(rect_d(0, 2, 64, 10, 2), WOOD[0], WOOD[1], shade(WOOD[0], 1.2), shift=2)
    beam2 = shaded(rect_d(0, 18, 64, 10, 2), WOOD[0], WOOD[1], shade(WOOD[0], 1.2), shift=2)
    s.add(Frame(64, 30, beam + beam2, "crossbeam, wooden picket fence: two rails, stretched in x"))
    chain = "".join(path(ellipse_d(x, 8, 5, 3), "none", OUTLINE, 3.5) + path(ellipse_d(x, 8, 5, 3), "none", STONE[0], 1.8) for x in range(4, 64, 8))
    s.add(Frame(64, 16, chain, "crossbeam, stone pillar fence: iron chain, stretched in x"))
    log = shaded(rect_d(0, 2, 64, 10, 5), "#efeae0", "#c2bcb0", shift=2)
    log += flat(rect_d(14, 4, 6, 2.5, 1), OUTLINE, width=0) + flat(rect_d(40, 7, 7, 2.5, 1), OUTLINE, width=0)
    s.add(Frame(64, 14, log, "crossbeam, birch log fence, stretched in x"))
    garland = path("M0,6 Q32,18 64,6", "none", OUTLINE, 8) + path("M0,6 Q32,18 64,6", "none", PINE[0], 5)
    garland += "".join(flat(ellipse_d(x, 6 + 12 * (1 - ((x - 32) / 32) ** 2) * 0.5 + 1, 2.5, 2.5), c, width=1)
                       for x, c in ((12, RED), (32, GOLD), (52, RED)))
    s.add(Frame(64, 20, garland, "crossbeam, candy cane fence: pine garland, stretched in x"))
    return s


def cord_sheet():
    s = Sheet("FVL.dat/gfx/xmas_cord.tga")
    w, h = 64, 6
    out = flat(rect_d(-2, 1, w + 4, 4), PINE[1], width=1.5)
    out += "".join(line([(x, 4.5), (x + 4, 1.5)], PINE[0], 1.5) for x in range(0, w, 8))
    s.add(Frame(w, h, out, "light cord, tiles along the path"))
    return s


BULB_CAPS = [PINE[0], GOLD, RED]


def bulb_sheets():
    # All three images share a 20 x 32 canvas; the origin (the point on the cord) is at (10, 2).
    base, on, off = (Sheet(f"FVL.dat/gfx/xmas_light_{k}.tga") for k in ("base", "on", "off"))
    bulb = smooth_d([(6, 10), (14, 10), (16, 20), (10, 28), (4, 20)], tension=0.4)
    for i, cap in enumerate(BULB_CAPS):
        tilt = f"rotate({(-12, 0, 12)[i]},10,2)"
        cap_art = line([(10, 1), (10, 4)], OUTLINE, 2) + shaded(rect_d(5, 3, 10, 8, 2), cap, shade(cap, 0.7), shift=1.5, width=1.5)
        base.add(Frame(20, 32, group(cap_art, tilt), f"bulb socket {i}", (10, 2)))
        glow = path(ellipse_d(10, 19, 10, 12), "#ffffff", extra='fill-opacity="0.35"')
        on.add(Frame(20, 32, group(glow + path(bulb, "#ffffff", OUTLINE, 1.5) + path(ellipse_d(8, 16, 2, 3), "#ffffff"), tilt),
                     f"lit bulb for socket {i} (white, tinted)", (10, 2)))
        off.add(Frame(20, 32, group(path(bulb, "#8d8fa6", OUTLINE, 1.5) + path(ellipse_d(8, 16, 1.5, 2.5), "#c4c6d6"), tilt),
                      f"unlit bulb for socket {i} (grey, tinted)", (10, 2)))
    return [base, on, off]


SHEETS = [sweets_sheet, switch_sheet, telescope_sheet, springboard_sheet, platform_sheet, ladder_sheet,
          treestumps_sheet, scroll_sheet, crate_sheet, woodsign_sheet, fence_sheet, cord_sheet,
          lambda: bulb_sheets()[0], lambda: bulb_sheets()[1], lambda: bulb_sheets()[2]]
