"""Reindeer, owl, mole, firefly, hedgehog and feathers."""

import math

from kit import (FUR, GOLD, ICE, MUD, OUTLINE, PINE, SNOW, STONE, WARM, WOOD, Frame, Sheet, clipped, ellipse_d,
                 flat, group, line, path, poly_d, rect_d, shade, shaded, smooth_d)

FAWN = ("#a8774f", "#7b5236", "#c99b70")


def reindeer_body():
    # canvas 200 x 152, origin at its centre (100, 76); the neck joint is 80 right and 60 up of it
    out = []
    legs_far = [(58, 88), (132, 88)]
    legs_near = [(70, 90), (146, 90)]
    for x, y in legs_far:
        out.append(shaded(rect_d(x, y, 11, 58, 4), FAWN[1], shade(FAWN[1], 0.75), shift=2))
        out.append(flat(rect_d(x - 1, 142, 13, 8, 3), "#3a2a20"))
    out.append(shaded(smooth_d([(150, 70), (168, 40), (182, 16), (192, 24), (186, 60), (176, 92)], tension=0.4),
                      FAWN[0], FAWN[1], FAWN[2], shift=4))
    torso = smooth_d([(44, 64), (80, 50), (130, 52), (166, 58), (184, 78), (176, 104), (140, 114), (90, 114),
                      (52, 108), (36, 88)], tension=0.5)
    out.append(shaded(torso, FAWN[0], FAWN[1], FAWN[2], shift=6))
    out.append(clipped(torso, path(ellipse_d(120, 118, 56, 14), shade(FUR, 0.95))))
    out.append(path(torso, "none", OUTLINE, 2))
    out.append(shaded(smooth_d([(40, 68), (30, 60), (34, 74)]), FUR, SNOW[2], shift=1))
    out.append(shaded(smooth_d([(168, 66), (180, 52), (186, 58), (182, 76)], tension=0.4), FUR, SNOW[2], shift=2))
    for x, y in legs_near:
        out.append(shaded(rect_d(x, y, 12, 56, 4), FAWN[0], FAWN[1], shift=2))
        out.append(flat(rect_d(x - 1, 142, 14, 9, 3), "#3a2a20"))
    # harness with a bell
    out.append(flat(smooth_d([(158, 56), (186, 68), (182, 78), (154, 66)], tension=0.3), "#c8283c", width=1.5))
    out.append(shaded(ellipse_d(172, 82, 5, 5), GOLD, shade(GOLD, 0.7), shift=1.5))
    return "".join(out)


def antler(x, y, sign):
    pts = [(x, y), (x + 4 * sign, y - 22), (x - 4 * sign, y - 40)]
    out = line(pts, FAWN[1], 7) + line(pts, "#e8d3ae", 4)
    for bx, by, tx, ty in ((x + 3 * sign, y - 16, x + 16 * sign, y - 26), (x + 1 * sign, y - 30, x + 12 * sign, y - 44),
                           (x - 1 * sign, y - 34, x - 14 * sign, y - 42)):
        out += line([(bx, by), (tx, ty)], FAWN[1], 6) + line([(bx, by), (tx, ty)], "#e8d3ae", 3)
    return out


def reindeer_head(eyes_open):
    # canvas 84 x 110; the neck joint (origin) sits at pixel (18, 98)
    return group(reindeer_head_art(eyes_open), "translate(0,14)")


def reindeer_head_art(eyes_open):
    out = [antler(30, 38, -1), antler(44, 34, 1)]
    head = smooth_d([(14, 84), (18, 56), (30, 40), (50, 40), (66, 52), (80, 62), (78, 74), (62, 76), (42, 72), (30, 86)],
                    tension=0.45)
    out.append(shaded(head, FAWN[0], FAWN[1], FAWN[2], shift=4))
    out.append(flat(ellipse_d(24, 46, 7, 4), FAWN[1], width=1.5))
    out.append(shaded(ellipse_d(77, 66, 6, 6), "#c8283c", "#8a1a2b", "#f08a8a", shift=2))
    if eyes_open:
        out.append(flat(ellipse_d(48, 52, 4, 4.5), "#ffffff", width=1.2) + path(ellipse_d(49.5, 52, 2.2, 2.8), OUTLINE))
    else:
        out.append(path("M44,53 Q48,56 52,53", "none", OUTLINE, 2))
    out.append(line([(62, 72), (68, 71)], OUTLINE, 1.5))
    return "".join(out)


def reindeer_sheet():
    s = Sheet("FVL.dat/gfx/reindeer.tga", max_width=300)
    s.add(Frame(200, 152, reindeer_body(), "body, standing, faces right; neck joint at (80,60) from the centre"))
    s.add(Frame(84, 110, reindeer_head(True), "head, eyes open; origin at the neck joint", (18, 98)))
    s.add(Frame(84, 110, reindeer_head(False), "head, eyes closed; origin at the neck joint", (18, 98)))
    return s


OWL = ("#8c7a6b", "#5f5148", "#b6a597")
OWL_EYES = [(24, 30), (42, 30)]


def owl_body(attack):
    # canvas 96 x 92, origin at the centre (48, 46)
    out = []
    if attack:
        for sign in (-1, 1):
            cx = 48 + sign * 8
            wing = smooth_d([(cx, 40), (cx + sign * 30, 18), (cx + sign * 44, 8), (cx + sign * 40, 30), (cx + sign * 34, 50),
                             (cx + sign * 18, 60)], tension=0.4)
            out.append(shaded(wing, OWL[1], shade(OWL[1], 0.7), OWL[0], shift=3))
            for k in range(3):
                out.append(line([(cx + sign * (20 + 7 * k), 30 + 4 * k), (cx + sign * (30 + 5 * k), 46 + 2 * k)], OWL[2], 2))
    body = smooth_d([(30, 26), (48, 18), (66, 26), (70, 52), (62, 76), (48, 82), (34, 76), (26, 52)], tension=0.5)
    out.append(shaded(body, OWL[0], OWL[1], OWL[2], shift=5))
    out.append(clipped(body, path(ellipse_d(48, 62, 14, 18), "#d9c8b4")
                       + "".join(path(f"M{x},{y} q3,3 6,0", "none", OWL[1], 1.5) for y in (52, 60, 68) for x in (40, 48))))
    out.append(path(body, "none", OUTLINE, 2))
    if not attack:
        for sign in (-1, 1):
            out.append(shaded(smooth_d([(48 + sign * 20, 36), (48 + sign * 24, 60), (48 + sign * 14, 76), (48 + sign * 12, 50)],
                                       tension=0.4), OWL[1], shade(OWL[1], 0.7), shift=2))
    # ear tufts
    out.append(flat(poly_d([(30, 28), (26, 12), (40, 22)]), OWL[1]) + flat(poly_d([(66, 28), (70, 12), (56, 22)]), OWL[1]))
    for ex, ey in OWL_EYES:
        out.append(flat(ellipse_d(ex + 6, ey, 10, 10), WARM[1] if not attack else "#f29a3f", width=2))
    out.append(flat(poly_d([(44, 36), (52, 36), (48, 46)]), GOLD, width=1.5))
    if attack:
        out.append(line([(20, 18), (40, 24)], OUTLINE, 3) + line([(76, 18), (56, 24)], OUTLINE, 3))
    # feet gripping the branch
    for x in (40, 56):
        out.append(line([(x - 4, 86), (x - 4, 80)], GOLD, 2) + line([(x, 86), (x, 80)], GOLD, 2)
                   + line([(x + 4, 86), (x + 4, 80)], GOLD, 2))
    return "".join(out)


def owl_pupils():
    # same canvas; the game places this frame 3 units down and up to 3 units towards Santa
    return "".join(path(ellipse_d(ex + 6, ey - 3, 4, 4), OUTLINE) + path(ellipse_d(ex + 4.5, ey - 4.5, 1.3, 1.3), "#ffffff")
                   for ex, ey in OWL_EYES)


def owl_sheet():
    s = Sheet("FVL.dat/gfx/owl.tga")
    s.add(Frame(96, 92, owl_body(False), "owl sitting; origin at the centre"))
    s.add(Frame(96, 92, owl_pupils(), "pupils, on the owl's canvas"))
    s.add(Frame(96, 92, owl_body(True), "owl attacking, wings up; on the owl's canvas"))
    return s


MOLE = ("#5b5466", "#3f3948", "#7d7590")


def mole_hill():
    # canvas 128 x 120, origin at the centre (64, 60); the rim of the hole is 18 above the origin
    out = []
    mound = smooth_d([(0, 120), (10, 96), (28, 62), (44, 44), (64, 42), (84, 44), (100, 62), (118, 96), (128, 120)], tension=0.45)
    out.append(shaded(mound, MUD[0], MUD[1], shade(MUD[0], 1.25), shift=6))
    out.append(clipped(mound, "".join(path(ellipse_d(x, y, 4, 3), shade(MUD[0], 0.8))
                                      for x, y in ((30, 90), (56, 80), (92, 88), (74, 104), (44, 108), (104, 108)))))
    out.append(path(mound, "none", OUTLINE, 2))
    out.append(path("M42,46 Q64,54 86,46", "none", "#20160f", 4))
    out.append(shaded(smooth_d([(20, 74), (40, 58), (56, 56), (40, 66)], tension=0.4), SNOW[0], SNOW[2], shift=1.5))
    return "".join(out)


def mole_art(pose):
    # drawn between pixel rows 2 and 58 of the hill's canvas (above the rim)
    out = []
    body = smooth_d([(40, 58), (42, 26), (52, 10), (64, 6), (76, 10), (86, 26), (88, 58)], tension=0.5)
    out.append(shaded(body, MOLE[0], MOLE[1], MOLE[2], shift=4))
    paw_y = 34 if pose != 3 else 26
    for sign in (-1, 1):
        px = 64 + sign * (24 if pose in (2, 3) else 20)
        py = paw_y if pose in (2, 3) else 44
        out.append(shaded(ellipse_d(px, py, 9, 6), "#f0a6a0", "#c97b78", shift=2))
        out.append(line([(px - 5, py - 5), (px - 7, py - 9)], "#fbf6ee", 2) + line([(px, py - 6), (px, py - 10)], "#fbf6ee", 2)
                   + line([(px + 5, py - 5), (px + 7, py - 9)], "#fbf6ee", 2))
    out.append(shaded(ellipse_d(64, 24, 8, 6), "#f0a6a0", "#c97b78", shift=2))
    if pose == 4:
        out.append(path("M50,18 q4,3 8,0", "none", OUTLINE, 2) + path("M70,18 q4,3 8,0", "none", OUTLINE, 2))
    else:
        out.append(flat(ellipse_d(52, 16, 3, 3), OUTLINE, width=0) + flat(ellipse_d(76, 16, 3, 3), OUTLINE, width=0))
    if pose in (2, 3):
        out.append(path("M56,34 q8,8 16,0", "#5a1a24", OUTLINE, 1.5))
        out.append(flat(rect_d(60, 34, 3, 4), "#ffffff", width=0.8) + flat(rect_d(65, 34, 3, 4), "#ffffff", width=0.8))
    return "".join(out)


def mole_sheet():
    s = Sheet("FVL.dat/gfx/mole.tga")
    # Drawn 128 wide and narrowed to 124 so that two frames fit side by side.
    narrow = "scale(0.96875,1)"
    s.add(Frame(124, 120, group(mole_hill(), narrow), "molehill with its hole; drawn over the mole"))
    uses = {1: "mole rising", 2: "mole out, paws up", 3: "mole out, paws high", 4: "mole sinking, eyes shut"}
    for pose in (1, 2, 3, 4):
        s.add(Frame(124, 120, group(mole_art(pose), narrow), uses[pose] + "; on the hill's canvas"))
    return s


def firefly_art(k, n):
    w, h = 44, 36
    flap = math.sin(2 * math.pi * k / n)
    out = []
    glow = f'<circle cx="10" cy="22" r="11" fill="{WARM[1]}" fill-opacity="0.35"/>'
    out.append(glow)
    # wings, behind and in front
    for back in (True, False):
        tip_y = 4 + 8 * (1 - flap) if back else 6 + 8 * (1 + flap) * 0.6
        wing = smooth_d([(24, 16), (18 if back else 28, tip_y), (30 if back else 38, tip_y + 2), (28, 18)], tension=0.4)
        out.append(path(wing, ICE[0] if not back else ICE[1], OUTLINE, 1.2, 'fill-opacity="0.85"'))
    out.append(shaded(ellipse_d(13, 22, 9, 7), WARM[1], WARM[2], WARM[0], shift=2))
    out.append(shaded(ellipse_d(26, 20, 7, 6), "#3a3b4f", "#22232f", "#5f6178", shift=1.5))
    out.append(shaded(ellipse_d(34, 17, 5, 5), "#3a3b4f", "#22232f", shift=1))
    out.append(path(ellipse_d(36, 16, 1.6, 1.6), "#ffffff"))
    out.append(line([(36, 13), (40, 5), (43, 4)], OUTLINE, 1.2) + line([(34, 13), (35, 4), (38, 2)], OUTLINE, 1.2))
    for x in (22, 26, 30):
        out.append(line([(x, 25), (x - 2 + flap, 31)], OUTLINE, 1.2))
    return w, h, "".join(out)


def firefly_sheet():
    s = Sheet("FVL.dat/gfx/firefly.tga")
    n = 4
    for i in range(n + 1):
        w, h, art = firefly_art(i % n, n)
        use = f"flutter {i + 1} of {n}, faces right" + (" (also the editor icon)" if i == 0 else "")
        s.add(Frame(w, h, art, use if i < n else "copy of frame 0 (loop end, never shown)"))
    return s


HEDGY = ("#8a6a52", "#5e4634", "#b08c70")


def hedgy_body(blink):
    # canvas 76 x 56, origin at the centre (38, 28): 32 above the ground
    out = []
    spikes = []
    for i in range(15):
        a = math.pi * (0.98 - i * 0.065)
        r0, r1 = 22, 32 + 2 * (i % 2)
        cx, cy = 32, 34
        spikes.append((cx + r1 * 1.15 * math.cos(a), cy - r1 * math.sin(a)))
        spikes.append((cx + r0 * 1.15 * math.cos(a - 0.03), cy - r0 * math.sin(a - 0.03)))
    back = smooth_d(spikes + [(58, 46), (34, 50), (8, 46)], tension=0.1)
    out.append(shaded(back, HEDGY[1], shade(HEDGY[1], 0.65), HEDGY[0], shift=3))
    face = smooth_d([(44, 24), (58, 24), (72, 34), (74, 40), (60, 48), (46, 48), (40, 38)], tension=0.4)
    out.append(shaded(face, "#e0c09a", "#b89470", shift=2))
    belly = smooth_d([(14, 44), (34, 40), (54, 44), (44, 52), (22, 52)], tension=0.4)
    out.append(shaded(belly, "#e0c09a", "#b89470", shift=2))
    out.append(flat(ellipse_d(73, 37, 3.5, 3), OUTLINE, width=0))
    if blink:
        out.append(path("M56,33 q3,2 6,0", "none", OUTLINE, 1.8))
    else:
        out.append(flat(ellipse_d(59, 33, 2.6, 3), OUTLINE, width=0) + path(ellipse_d(58.4, 32, 0.9, 0.9), "#ffffff"))
    out.append(path(ellipse_d(54, 40, 3, 2), "#f0968a"))
    return "".join(out)


def hedgy_leg():
    # canvas 10 x 10; the hip joint (origin) at the top middle
    return shaded(rect_d(2, 1, 6, 6, 3), "#e0c09a", "#b89470", shift=1.5, width=1.5) + flat(ellipse_d(6, 7, 3.5, 2.2), HEDGY[1], width=1.5)


def hedgy_sheet():
    s = Sheet("FVL.dat/gfx/hedgy.tga")
    s.add(Frame(76, 56, hedgy_body(False), "hedgehog body, faces right; origin 32 above the ground"))
    s.add(Frame(76, 56, hedgy_body(True), "hedgehog body blinking; same canvas"))
    s.add(Frame(10, 10, hedgy_leg(), "leg (drawn four times); origin at the hip", (5, 1)))
    return s


def feather_art(k, n):
    w, h = 22, 10
    a = 2 * math.pi * k / n
    width = 4 * abs(math.cos(a)) + 1
    colour = OWL[2] if math.cos(a) >= 0 else OWL[1]
    d = smooth_d([(1, 5), (8, 5 - width), (18, 5 - width * 0.7), (21, 5), (18, 5 + width * 0.7), (8, 5 + width)], tension=0.4)
    return w, h, path(d, colour, OUTLINE, 1) + line([(1, 5), (21, 5)], shade(OWL[1], 0.7), 1)


def feather_sheet():
    s = Sheet("FVL.dat/gfx/feather.tga")
    n = 6
    for i in range(n + 1):
        w, h, art = feather_art(i % n, n)
        s.add(Frame(w, h, art, f"feather spin {i + 1} of {n}" if i < n else "copy of frame 0 (spin end, never shown)"))
    return s


SHEETS = [reindeer_sheet, owl_sheet, mole_sheet, firefly_sheet, hedgy_sheet, feather_sheet]
