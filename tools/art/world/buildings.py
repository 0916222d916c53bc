"""Homes, mailboxes, the sleigh with its propeller, the igloo and the north pole."""

import math

from kit import (BELT, FUR, GIFT, GOLD, ICE, OUTLINE, PINE, RED, DARK_RED, SKY, SNOW, STONE, WARM, WOOD, Frame, Sheet,
                 clipped, ellipse_d, flat, group, line, number, number_width, path, poly_d, rect_d, shade, shaded,
                 smooth_d)


def snow_cap(points, depth=8):
    """A snow layer along a roof edge given left to right, drooping a little."""
    top = [(x, y - 2) for x, y in points]
    bottom = []
    for i, (x, y) in enumerate(reversed(points)):
        bottom.append((x, y + depth * (0.7 + 0.3 * math.sin(i * 2.1))))
    return shaded(smooth_d(top + bottom, tension=0.3), SNOW[0], SNOW[2], shift=2)


def window(x, y, w, h, lit=True, cross=True):
    out = flat(rect_d(x - 3, y - 3, w + 6, h + 6, 2), WOOD[1])
    glass = WARM[1] if lit else SKY[1]
    out += shaded(rect_d(x, y, w, h, 1), glass, WARM[2] if lit else SKY[0], WARM[0] if lit else SKY[2], shift=3)
    if cross:
        out += line([(x + w / 2, y), (x + w / 2, y + h)], WOOD[1], 3) + line([(x, y + h / 2), (x + w, y + h / 2)], WOOD[1], 3)
    out += snow_cap([(x - 4, y - 3), (x + w + 4, y - 3)], 4)
    return out


def door(cx, cy, w, h, colour=WOOD[0]):
    x, y = cx - w / 2, cy - h / 2
    d = smooth_d([(x, y + h), (x, y + w / 2), (cx, y), (x + w, y + w / 2), (x + w, y + h)], tension=0.4)
    d = (f"M{x},{y + h} L{x},{y + w / 2} A{w / 2},{w / 2} 0 0,1 {x + w},{y + w / 2} L{x + w},{y + h} Z")
    out = shaded(d, colour, shade(colour, 0.7), shade(colour, 1.2), shift=4)
    out += clipped(d, "".join(line([(xx, y), (xx, y + h)], shade(colour, 0.75), 1.5) for xx in range(int(x) + 8, int(x + w), 8)))
    out += path(d, "none", OUTLINE, 2)
    # A wreath on the door and a knob: presents are delivered here.
    out += path(ellipse_d(cx, y + w / 2 + 6, 8, 8), "none", PINE[0], 5) + path(ellipse_d(cx, y + w / 2 + 6, 8, 8), "none", OUTLINE, 1)
    out += flat(ellipse_d(cx + 2, y + w / 2 + 14, 2.5, 2.5), RED, width=1)
    out += flat(ellipse_d(x + w - 7, cy + 6, 2.5, 2.5), GOLD, width=1)
    return out


def chimney(x, y, w, h):
    out = shaded(rect_d(x, y, w, h), STONE[1], STONE[2], STONE[0], shift=3)
    out += clipped(rect_d(x, y, w, h), "".join(line([(x, yy), (x + w, yy)], STONE[2], 1.5) for yy in range(int(y) + 8, int(y + h), 8)))
    out += path(rect_d(x, y, w, h), "none", OUTLINE, 2)
    out += snow_cap([(x - 3, y), (x + w + 3, y)], 6)
    return out


# style: size, door centre as an offset from the frame centre (y up), wall colour, roof colour, snores
HOMES = [
    ((240, 220), (-65, -60), WOOD[0], RED),
    ((220, 230), (40, -55), "#c9b28f", "#3b6fd1"),
    ((230, 200), (-45, -45), STONE[0], "#2f7d5f"),
    ((200, 180), (10, -40), "#d7a36b", "#8450b8"),
    ((180, 140), (40, -25), SNOW[1], "#c8283c"),
]


def home_art(style):
    (w, h), (dx, dy), wall, roof = HOMES[style]
    cx, cy = w / 2 + dx, h / 2 - dy
    roof_base = h * 0.42
    eave = 10
    out = []
    out.append(chimney(w * (0.68 if dx < 0 else 0.2), h * 0.06, 22, roof_base * 0.7))
    body = rect_d(eave, roof_base, w - 2 * eave, h - roof_base - 4)
    out.append(shaded(body, wall, shade(wall, 0.72), shade(wall, 1.15), shift=6))
    if wall in (WOOD[0], "#d7a36b"):
        out.append(clipped(body, "".join(line([(0, y), (w, y)], shade(wall, 0.75), 1.5) for y in range(int(roof_base) + 10, h, 11))))
    elif wall == STONE[0]:
        out.append(clipped(body, "".join(flat(rect_d(x + (y // 12 % 2) * 9, y, 16, 10, 2), shade(wall, 0.92), shade(wall, 0.7), 1)
                                         for y in range(int(roof_base), h, 12) for x in range(0, w, 18))))
    out.append(path(body, "none", OUTLINE, 2))
    roof_d = poly_d([(0, roof_base + 4), (w / 2, 6), (w, roof_base + 4)])
    out.append(shaded(roof_d, roof, shade(roof, 0.7), shade(roof, 1.2), shift=5))
    out.append(clipped(roof_d, "".join(line([(w / 2, 0), (x, roof_base + 8)], shade(roof, 0.8), 1.5) for x in range(-40, w + 40, 16))))
    out.append(path(roof_d, "none", OUTLINE, 2))
    out.append(snow_cap([(-1, roof_base + 3), (w / 4, roof_base / 2 + 4), (w / 2, 5), (3 * w / 4, roof_base / 2 + 4),
                         (w + 1, roof_base + 3)], 9))
    door_w, door_h = (44, 84) if h >= 180 else (36, 62)
    out.append(door(cx, cy, door_w, door_h))
    out.append(flat(rect_d(cx - door_w / 2 - 6, cy + door_h / 2, door_w + 12, h - (cy + door_h / 2) - 2, 2), STONE[1]))
    # windows away from the door, lit
    ww = 30 if w > 200 else 24
    for wx in (w * 0.25, w * 0.75):
        if abs(wx - cx) > door_w / 2 + ww / 2 + 10:
            out.append(window(wx - ww / 2, roof_base + 24, ww, ww + 6))
    # round attic window
    out.append(flat(ellipse_d(w / 2, roof_base - 26, 11, 11), WOOD[1]))
    out.append(shaded(ellipse_d(w / 2, roof_base - 26, 8, 8), WARM[1], WARM[2], WARM[0], shift=2))
    # snow on the ground at the foot
    out.append(shaded(smooth_d([(0, h), (10, h - 8), (50, h - 10), (w / 2, h - 6), (w - 40, h - 10), (w, h - 6), (w, h)],
                               tension=0.3), SNOW[0], SNOW[2], shift=2))
    return "".join(out)


def homes_sheet():
    s = Sheet("FVL.dat/gfx/homes.tga", max_width=480)
    for i, ((w, h), (dx, dy), _, _) in enumerate(HOMES):
        snore = ", snores" if i < 4 else ""
        s.add(Frame(w, h, home_art(i), f"home style {i}{snore}; door at ({dx},{dy}) from the centre"))
    return s


MAILBOX_COUNT = 16


def mailbox_art(n):
    """A mailbox on its post, its house number large on a white plate: read at play scale beside Santa."""
    w, h = 60, 112
    out = shaded(rect_d(25, 52, 10, 58), WOOD[1], WOOD[2], shift=2)
    box = "M3,60 V22 A27,20 0 0,1 57,22 V60 Z"
    out += shaded(box, RED, DARK_RED, shade(RED, 1.25), shift=3)
    out += flat(rect_d(8, 20, 44, 36, 4), FUR, width=2)
    text = str(n)
    height = 26
    out += number(text, 30 - number_width(text, height) / 2, 25, height, OUTLINE, 4)
    out += flat(poly_d([(55, 6), (59, 6), (59, 20), (55, 20)]), GOLD, width=1.5)
    out += snow_cap([(4, 8), (30, 2), (56, 8)], 6)
    return w, h, out


def mailboxes_sheet():
    s = Sheet("FVL.dat/gfx/mailboxes.tga")
    for n in range(MAILBOX_COUNT):
        w, h, art = mailbox_art(n)
        s.add(Frame(w, h, art, f"mailbox of house number {n}; foot at the bottom"))
    return s


# Sleigh: frames 0 and 1 share a canvas centred on the sleigh's origin (x -112..112, y -108..108) without an
# origin shift, since the back part, the propeller and the sack are placed from the hull frame's centre.
SX0, SY1 = -112, 108
SW, SH = 224, 216


def sp(x, y):
    return (x - SX0, SY1 - y)


def sleigh_back():
    out = []
    # A luggage rack at the back carries the sack (its foot rests at y 95).
    for x in (-106, -76):
        out.append(shaded(rect_d(*sp(x - 4, 96), 8, 100, 2), WOOD[1], WOOD[2], WOOD[0], shift=2))
    out.append(line([sp(-106, 30), sp(-76, 80)], WOOD[2], 4) + line([sp(-76, 30), sp(-106, 80)], WOOD[2], 4))
    out.append(shaded(rect_d(*sp(-112, 100), 52, 8, 2), WOOD[0], WOOD[1], shade(WOOD[0], 1.2), shift=2))
    back = smooth_d([sp(-100, -40), sp(-102, 30), sp(-96, 52), sp(-80, 56), sp(-70, 40), sp(-64, -30)], tension=0.4)
    out.append(shaded(back, DARK_RED, shade(DARK_RED, 0.7), shift=3))
    seat = rect_d(*sp(-66, -16), 150, 18, 6)
    out.append(shaded(seat, "#3b6fd1", shade("#3b6fd1", 0.7), shade("#3b6fd1", 1.2), shift=3))
    inner = poly_d([sp(-92, -30), sp(92, -30), sp(92, 10), sp(-92, 10)])
    out.insert(0, flat(inner, shade(DARK_RED, 0.6)))
    out.append(flat(rect_d(*sp(-98, 58), 34, 8, 4), GOLD))
    return "".join(out)


def sleigh_front():
    out = []
    hull = smooth_d([sp(-100, -86), sp(-104, -40), sp(-100, 20), sp(-88, 24), sp(-70, 0), sp(-40, -8), sp(40, -8),
                     sp(76, 4), sp(92, 24), sp(106, 30), sp(110, 14), sp(100, -10), sp(96, -60), sp(84, -86)],
                    tension=0.35)
    out.append(shaded(hull, RED, DARK_RED, shade(RED, 1.25), shift=6))
    out.append(clipped(hull, path(smooth_d([sp(-90, -20), sp(-40, -28), sp(40, -28), sp(88, -16), sp(88, -70),
                                               sp(-90, -70)], tension=0.3), "none", GOLD, 3)))
    out.append(path(hull, "none", OUTLINE, 2))
    # front scroll
    out.append(path(smooth_d([sp(100, 20), sp(110, 30), sp(104, 38), sp(98, 32)], close=False), "none", GOLD, 4))
    # runners
    runner = smooth_d([sp(-96, -86), sp(90, -86), sp(104, -92), sp(110, -100), sp(100, -106), sp(-100, -106),
                       sp(-104, -100), sp(-96, -100), sp(96, -100), sp(100, -96), sp(88, -92), sp(-96, -92)], tension=0.2)
    out.append(shaded(runner, GOLD, shade(GOLD, 0.7), shade(GOLD, 1.3), shift=2))
    for x in (-70, 0, 70):
        out.append(flat(rect_d(*sp(x - 3, -84), 6, 10), shade(GOLD, 0.8), width=1.5))
    # a holly decoration
    cx, cy = sp(0, -48)
    for a in (-0.6, 0.6):
        out.append(flat(ellipse_d(cx + 9 * math.copysign(1, a), cy, 9, 4), PINE[0], width=1.5))
    out.append(flat(ellipse_d(cx, cy - 1, 3, 3), RED, width=1) + flat(ellipse_d(cx - 4, cy + 3, 3, 3), RED, width=1))
    return "".join(out)


def mount_art():
    # engine pod centred on the turning point, exhaust at the bottom, mast on top
    w, h = 28, 56
    out = shaded(rect_d(11, 0, 6, 14), STONE[1], STONE[2], shift=2)
    out += shaded(rect_d(3, 10, 22, 34, 9), STONE[0], STONE[1], "#b9bbcf", shift=3)
    out += flat(rect_d(8, 44, 12, 10, 2), STONE[2])
    out += flat(ellipse_d(14, 22, 4, 4), GOLD, width=1.5)
    return w, h, out


def sleigh_sheet():
    s = Sheet("FVL.dat/gfx/sleigh.tga")
    s.add(Frame(SW, SH, sleigh_back(), "back part: inner wall, seat and the rack the sack stands on, drawn behind Santa; also the sleigh home"))
    s.add(Frame(SW, SH, sleigh_front(), "sleigh hull: front wall and runners, drawn over Santa; centre = origin"))
    w, h, art = mount_art()
    s.add(Frame(w, h, art, "propeller mount: engine turned into place for take-off (exhaust down)"))
    return s


def blade_art(angle, fast):
    """Rotor seen from the side: two blades turning about the mast, span shrinking with the angle."""
    w, h = 124, 14
    cx, cy = 62, 7
    out = []
    if fast:
        out.append(path(ellipse_d(cx, cy, 58, 4), "#ffffff", extra='fill-opacity="0.35"'))
    for k in (0, math.pi):
        a = angle + k
        reach = 58 * math.cos(a)
        depth = 3 * math.sin(a)
        tip = (cx + reach, cy + depth)
        colour = WOOD[0] if math.sin(a) >= 0 else WOOD[1]
        if abs(reach) > 4:
            out.append(flat(smooth_d([(cx, cy - 3), (tip[0], tip[1] - 2.5), (tip[0], tip[1] + 2.5), (cx, cy + 3)], tension=0.1),
                            colour, width=1.5))
    out.append(flat(ellipse_d(cx, cy, 6, 5), GOLD, width=1.5))
    return w, h, "".join(out)


def propeller_sheet(name, count, fast):
    s = Sheet(name)
    for i in range(count + 1):
        k = i % count
        w, h, art = blade_art(math.pi * k / count + 0.3, fast)
        use = f"blade turn {k + 1} of {count}" if i < count else "copy of frame 0 (phase end, never shown)"
        # The rotor sits 24 above the mount's middle (the turning point).
        s.add(Frame(w, h, art, use + "; rotor hub 24 above the origin", (62, 7 + 24)))
    return s


def igloo_art():
    w, h = 180, 100
    dome = f"M6,98 A84,88 0 0,1 174,98 Z"
    out = shaded(dome, SNOW[0], SNOW[2], "#ffffff", shift=8)
    rows = [(90, 10), (72, 12), (54, 11), (36, 10), (20, 8)]
    blocks = ""
    for y, n in rows:
        blocks += line([(0, y), (w, y)], SNOW[2], 1.5)
        for i in range(n + 1):
            x = (i + 0.5 * (y // 18 % 2)) * w / n
            blocks += line([(x, y), (x, y + 18)], SNOW[2], 1.5)
    out += clipped(dome, blocks)
    out += path(dome, "none", OUTLINE, 2)
    tunnel = "M110,98 V74 A20,20 0 0,1 150,74 V98 Z"
    out += shaded(tunnel, SNOW[0], SNOW[2], shift=4)
    out += flat("M118,98 V78 A12,12 0 0,1 142,78 V98 Z", WARM[1])
    out += path("M118,98 V78 A12,12 0 0,1 142,78 V98 Z", "none", OUTLINE, 2)
    return w, h, out


def igloo_sheet():
    s = Sheet("FVL.dat/gfx/igloo.tga")
    w, h, art = igloo_art()
    s.add(Frame(w, h, art, "igloo, entrance on the right; foot at the bottom"))
    return s


def northpole_art():
    w, h = 60, 220
    out = []
    pole = rect_d(22, 30, 16, 188, 3)
    out.append(shaded(pole, FUR, SNOW[2], shift=4))
    stripes = "".join(path(poly_d([(0, y), (60, y - 24), (60, y - 14), (0, y + 10)]), RED) for y in range(30, 240, 28))
    out.append(clipped(pole, stripes))
    out.append(path(pole, "none", OUTLINE, 2))
    out.append(shaded(ellipse_d(30, 22, 16, 16), GOLD, shade(GOLD, 0.7), shade(GOLD, 1.3), shift=4))
    out.append(flat(rect_d(6, 60, 48, 16, 3), WOOD[0]))
    out.append(flat(poly_d([(30, 62), (32, 66), (37, 66), (33, 69), (35, 74), (30, 71), (25, 74), (27, 69), (23, 66), (28, 66)]), GOLD, width=1))
    out.append(shaded(smooth_d([(8, 220), (14, 210), (46, 210), (52, 220)], tension=0.3), SNOW[0], SNOW[2], shift=2))
    return w, h, "".join(out)


def northpole_sheet():
    s = Sheet("FVL.dat/gfx/northpole.tga")
    w, h, art = northpole_art()
    s.add(Frame(w, h, art, "the north pole with its sign; foot at the bottom"))
    return s


SHEETS = [homes_sheet, mailboxes_sheet, sleigh_sheet,
          lambda: propeller_sheet("FVL.dat/gfx/propeller.tga", 4, False),
          lambda: propeller_sheet("FVL.dat/gfx/propeller-fast.tga", 3, True),
          igloo_sheet, northpole_sheet]
