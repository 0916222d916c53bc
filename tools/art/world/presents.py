"""Presents (normal, ruined, ghost), the sack and the house-number tags."""

import random

from kit import (FUR, GIFT, GOLD, MUD, OUTLINE, SNOW, WHITE_RIBBON, WOOD, Frame, Sheet, clipped, ellipse_d, flat,
                 group, line, number, number_width, path, poly_d, rect_d, shade, shaded, smooth_d)

# kind: (width, height, shape, paper colour, ribbon colour, origin above the foot). The origin's height is
# the present's physics offset; the frame's pivot puts its bottom edge on the ground below it. Sizes are
# what reads as a present beside Santa (about 160 tall): small ones a third of his height and more.
KINDS = [
    (50, 46, "box", "red", GOLD, 15),
    (66, 36, "box", "green", WHITE_RIBBON, 10),
    (44, 38, "box", "blue", GOLD, 10),
    (54, 26, "box", "purple", GOLD, 5),
    (40, 72, "box", "yellow", "#c8283c", 30),
    (46, 34, "tin", "red", WHITE_RIBBON, 10),
    (46, 56, "box", "green", GOLD, 22),
    (36, 66, "tube", "blue", WHITE_RIBBON, 27),
    (48, 44, "box", "purple", WHITE_RIBBON, 14),
    (50, 62, "box", "yellow", "#3b6fd1", 25),
    (90, 140, "box", "red", GOLD, 70),
    (100, 60, "box", "green", GOLD, 30),
    (70, 134, "box", "blue", GOLD, 67),
    (120, 44, "box", "purple", GOLD, 10),
]
PAD = 2


def body_d(w, h, shape):
    x0, y0 = PAD, PAD
    iw, ih = w - 2 * PAD, h - 2 * PAD
    if shape in ("tin", "tube"):
        return rect_d(x0, y0, iw, ih, min(6, iw / 3))
    if shape == "long":
        return rect_d(x0, y0, iw, ih, ih / 2.5)
    return rect_d(x0, y0, iw, ih, 3)


def ribbons(w, h, shape, colour, bow=True):
    iw, ih = w - 2 * PAD, h - 2 * PAD
    band = max(4, min(10, round(min(iw, ih) / 5) * 2 // 2))
    out = []
    if shape in ("tin", "tube"):
        out.append(flat(rect_d(0, PAD + ih * 0.5 - band / 2, w, band), colour, width=1.5))
    elif shape == "long":
        for fx in (0.25, 0.75):
            out.append(flat(rect_d(PAD + iw * fx - band / 2, 0, band, h), colour, width=1.5))
    else:
        out.append(flat(rect_d(PAD + iw * 0.5 - band / 2, 0, band, h), colour, width=1.5))
        if shape != "flat":
            out.append(flat(rect_d(0, PAD + ih * 0.5 - band / 2, w, band), colour, width=1.5))
    return "".join(out)


def bow_art(w, h, colour):
    cx, top = w / 2, PAD + 1
    r = max(3, min(9, w / 6))
    left = smooth_d([(cx, top + 2), (cx - r * 1.6, top - r * 0.2), (cx - r * 1.8, top + r * 0.9), (cx - r * 0.6, top + r * 0.9)])
    right = smooth_d([(cx, top + 2), (cx + r * 1.6, top - r * 0.2), (cx + r * 1.8, top + r * 0.9), (cx + r * 0.6, top + r * 0.9)])
    return (shaded(left, colour, shade(colour, 0.7), shift=1.5) + shaded(right, colour, shade(colour, 0.7), shift=1.5)
            + flat(ellipse_d(cx, top + 2, r * 0.45, r * 0.45), colour, width=1.5))


def pattern(w, h, shape, paper):
    """Small dots or stripes on the paper, in a lighter tone."""
    light = shade(paper, 1.3)
    out = []
    rnd = random.Random(w * 131 + h)
    if shape in ("tube", "long"):
        for x in range(-h, w + h, 10):
            out.append(line([(x, h), (x + h, 0)], light, 3))
    else:
        for y in range(6, h, 9):
            for x in range(5 + (y // 9 % 2) * 5, w, 10):
                out.append(path(ellipse_d(x + rnd.uniform(-1, 1), y, 1.3, 1.3), light))
    return "".join(out)


def present_art(k):
    w, h, shape, paper_name, ribbon, _ = KINDS[k]
    paper = GIFT[paper_name]
    d = body_d(w, h, shape)
    # Bows sit inside the frame: the paper shape starts below the bow where there is room.
    bow_room = 0 if shape in ("flat", "long") or h < 20 else min(8, h // 5)
    if bow_room:
        d = rect_d(PAD, PAD + bow_room, w - 2 * PAD, h - 2 * PAD - bow_room, 3 if shape == "box" else 6)
    out = shaded(d, paper, shade(paper, 0.7), shade(paper, 1.22), shift=max(2, min(5, w / 10)))
    out += clipped(d, pattern(w, h, shape, paper) + group(ribbons(w, h - bow_room, shape, ribbon),
                                                          f"translate(0,{bow_room})"))
    out += path(d, "none", OUTLINE, 2)
    if bow_room:
        out += group(bow_art(w, bow_room * 2 + 2, ribbon), "translate(0,0)")
    return out


def ruined_art(k):
    """The same box squashed to two thirds, its lid torn open and hanging, soaked and muddy."""
    w, h, shape, paper_name, ribbon, _ = KINDS[k]
    paper = shade(GIFT[paper_name], 0.6)
    rnd = random.Random(k)
    iw, ih = w - 2 * PAD, h - 2 * PAD
    top = PAD + ih * 0.34
    pts = [(PAD, h - PAD), (PAD + 1, top + ih * 0.06)]
    steps = max(2, int(iw / 10))
    for i in range(1, steps):
        x = PAD + iw * i / steps
        pts.append((x, top + (ih * 0.1 if i % 2 else 0) + rnd.uniform(-1, 1)))
    pts += [(w - PAD - 1, top + ih * 0.04), (w - PAD, h - PAD)]
    d = poly_d(pts)
    out = shaded(d, paper, shade(paper, 0.7), shade(paper, 1.2), shift=2)
    stains = "".join(path(ellipse_d(rnd.uniform(0, w), rnd.uniform(top + ih * 0.3, h), rnd.uniform(2, 6), rnd.uniform(1.5, 3)),
                          MUD[0]) for _ in range(max(2, w // 10)))
    band = max(3, min(8, iw // 6))
    stains += flat(rect_d(w * 0.5 - band / 2 + 3, top, band, h), shade(ribbon, 0.7), width=1.5)
    out += clipped(d, stains) + path(d, "none", OUTLINE, 2)
    # The torn lid flap hanging off the left side.
    flap_h = max(4, min(ih * 0.4, 24))
    flap = poly_d([(PAD + 1, top + ih * 0.06), (PAD + iw * 0.3, top), (PAD + iw * 0.18, top - flap_h * 0.6),
                   (PAD, top - flap_h * 0.4)])
    out += shaded(flap, shade(paper, 1.1), shade(paper, 0.8), shift=1.5, width=1.5)
    # A loose ribbon end.
    rx = PAD + iw * 0.6
    out += line([(rx, top + 2), (rx + 4, top + ih * 0.3), (rx + 1, h - PAD - 2)], shade(ribbon, 0.75), 2.5)
    return out


def ghost_art(k):
    w, h, shape, _, _, _ = KINDS[k]
    bow_room = 0 if shape in ("flat", "long") or h < 20 else min(8, h // 5)
    d = body_d(w, h, shape)
    if bow_room:
        d = rect_d(PAD, PAD + bow_room, w - 2 * PAD, h - 2 * PAD - bow_room, 3 if shape == "box" else 6)
    out = path(d, "#ffffff", extra='fill-opacity="0.3"')
    out += path(d, "none", "#ffffff", 2)
    if bow_room:
        out += path(ellipse_d(w / 2, PAD + bow_room / 2 + 1, min(6, w / 5), bow_room / 2), "none", "#ffffff", 2)
    return out


def presents_sheet(name, art, what):
    s = Sheet(name)
    for k, (w, h, shape, paper, _, foot) in enumerate(KINDS):
        size = "large" if k >= 10 else "small"
        s.add(Frame(w, h, art(k), f"present kind {k}: {what}, {size} {paper} {shape}; origin {foot} above its foot",
                    pivot=(w / 2, h - foot)))
    return s


def sack_art():
    w, h = 120, 160
    body = smooth_d([(28, 40), (60, 30), (94, 40), (110, 80), (116, 120), (104, 152), (60, 158), (16, 152), (4, 120),
                     (10, 78)])
    neck = smooth_d([(36, 44), (48, 28), (72, 28), (86, 44), (60, 50)])
    out = []
    # Presents peeking out of the mouth.
    out.append(shaded(rect_d(36, 8, 26, 26, 3), GIFT["green"], shade(GIFT["green"], 0.7), shift=3))
    out.append(flat(rect_d(46, 8, 6, 26), GOLD, width=1.5))
    out.append(shaded(rect_d(60, 4, 22, 30, 3), GIFT["blue"], shade(GIFT["blue"], 0.7), shift=3))
    out.append(flat(rect_d(60, 16, 22, 5), WHITE_RIBBON, width=1.5))
    out.append(shaded(rect_d(24, 18, 20, 20, 3), GIFT["yellow"], shade(GIFT["yellow"], 0.7), shift=3))
    out.append(shaded(neck, WOOD[0], WOOD[1], shade(WOOD[0], 1.2), shift=3))
    out.append(shaded(body, WOOD[0], WOOD[1], shade(WOOD[0], 1.25), shift=7))
    folds = "".join(path(smooth_d([(x, 48), (x - 4, 90), (x + 2, 130), (x - 2, 160)], close=False), "none", WOOD[1], 2)
                    for x in (30, 58, 88))
    weave = "".join(path(ellipse_d(x + (y // 9 % 2) * 5, y, 1.2, 0.8), shade(WOOD[0], 0.85))
                    for y in range(60, 160, 9) for x in range(8, 120, 10))
    out.append(clipped(body, weave + folds))
    out.append(path(body, "none", OUTLINE, 2))
    out.append(flat(smooth_d([(30, 46), (60, 52), (90, 46), (88, 54), (60, 60), (32, 54)]), "#e1c07a", width=2))
    out.append(line([(60, 56), (52, 74), (56, 84)], "#e1c07a", 3))
    # A patch.
    out.append(flat(rect_d(72, 104, 20, 18, 2), shade(WOOD[0], 1.15), width=2))
    out.append(line([(75, 107), (89, 119)], WOOD[2], 1.5))
    out.append(line([(89, 107), (75, 119)], WOOD[2], 1.5))
    return out and "".join(out)


def sack_sheet():
    s = Sheet("FVL.dat/gfx/sack.tga")
    s.add(Frame(120, 160, sack_art(), "the sack, normal and ruined; origin 80 above its foot"))
    return s


TAG_COUNT = 16


def tag_art(n):
    text = str(n)
    w = 24 if len(text) == 1 else 30
    d = poly_d([(6, 2), (w - 2, 2), (w - 2, 16), (6, 16), (1, 9)])
    out = shaded(d, FUR, SNOW[2], shift=2, width=1.5)
    out += flat(ellipse_d(6, 9, 1.6, 1.6), SNOW[2], width=1)
    nw = number_width(text, 9)
    out += number(text, 6 + (w - 8 - nw) / 2 + 1, 4.5, 9, "#8a1a2b", 1.8)
    return w, out


def tag_sheet():
    s = Sheet("FVL.dat/gfx/tag.tga")
    for n in range(TAG_COUNT):
        w, art = tag_art(n)
        s.add(Frame(w, 18, art, f"tag of house number {n}"))
    return s


SHEETS = [lambda: presents_sheet("FVL.dat/gfx/presents.tga", present_art, "wrapped"),
          lambda: presents_sheet("FVL.dat/gfx/presents_ruined.tga", ruined_art, "ruined"),
          lambda: presents_sheet("FVL.dat/gfx/presents_ghosts.tga", ghost_art, "ghost silhouette, tinted"),
          sack_sheet, tag_sheet]
