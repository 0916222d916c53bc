"""Santa: the body-part sheet, the head and the eyes.

Every part is drawn in the figure's frame (y up, origin 40 units above the feet) at its rest place and
cut to its own frame with the frame origin moved to the joint the game turns it about.
"""

import math

from kit import (BELT, BUCKLE, DARK_RED, FUR, OUTLINE, RED, SKIN, SNOW, Frame, Sheet, clipped, ellipse_d, flat,
                 group, line, path, poly_d, rect_d, shade, shaded, smooth_d)

# Joints in the figure's frame; the game places the parts here.
BODY_AT = (0, 30)
HEAD_AT = (0, 78)
LEFT_ARM_AT = (-19, 63)
RIGHT_ARM_AT = (12, 59)
FIRST_LEG_AT = (-18, -8)
SECOND_LEG_AT = (2, -3)
FEET_Y = -40


def local(at, pts_):
    """Points given relative to a joint (y up) to figure-canvas points (y down)."""
    return [(at[0] + x, -(at[1] + y)) for x, y in pts_]


def body_art():
    at = (0, 0)
    coat = local(at, [(-8, 80), (10, 79), (21, 70), (29, 52), (36, 28), (36, 6), (29, -12), (0, -17), (-27, -13),
                      (-32, 4), (-31, 30), (-27, 56), (-21, 72)])
    d = smooth_d(coat)
    inner = shaded(d, RED, DARK_RED, shade(RED, 1.25), shift=5)
    hem = clipped(d, flat(rect_d(-40, 6, 80, 14, 0), FUR, width=2) + path(rect_d(-40, 16, 80, 4), SNOW[2]))
    belt = clipped(d, flat(rect_d(-40, -18, 80, 10), BELT))
    trim = clipped(d, flat(smooth_d([(10, -80), (20, -80), (24, -40), (23, 6), (12, 6), (14, -40)]), FUR, width=2))
    buckle = flat(rect_d(13, -20, 12, 13, 2), BUCKLE) + path(rect_d(17, -16, 4, 5), BELT)
    buttons = "".join(flat(ellipse_d(18, y, 2, 2), BELT, width=1) for y in (-32, -48))
    return inner + trim + hem + belt + buckle + buttons + path(d, "none", OUTLINE, 2)


def leg_art(at, near):
    trouser = RED if near else DARK_RED
    trouser_dark = DARK_RED if near else shade(DARK_RED, 0.75)
    leg = local(at, [(-8, 8), (8, 8), (8, -22), (-8, -22)])
    boot = local(at, [(-9, -18), (8, -18), (9, -24), (16, -26), (17, -32), (-9, -32)])
    cuff = local(at, [(-10, -16), (10, -16), (10, -22), (-10, -22)])
    boot_colour = "#2b2230" if near else "#221b27"
    return (shaded(poly_d(leg), trouser, trouser_dark, shift=4) + shaded(smooth_d(boot, tension=0.25), boot_colour,
                                                                              "#17121c", "#4a3d52", shift=3)
            + shaded(rect_d(cuff[0][0], cuff[0][1], 20, 6, 3), FUR, SNOW[2], shift=2))


def arm_art(at, near, swing):
    """Sleeve hanging from the shoulder, slightly turned by swing (radians, + forward)."""
    s, c = math.sin(swing), math.cos(swing)

    def arm_pt(x, y):  # arm-local: x across, y along (down negative)
        return (x * c - y * s, x * s + y * c)

    sleeve = local(at, [arm_pt(*p) for p in [(-9, 2), (-5, 8), (5, 8), (9, 2), (8, -38), (-7, -40)]])
    cuff = local(at, [arm_pt(*p) for p in [(-9, -36), (9, -34), (9, -42), (-9, -44)]])
    hand = local(at, [arm_pt(0, -49)])[0]
    colour = RED if near else DARK_RED
    return (shaded(smooth_d(sleeve, tension=0.3), colour, shade(colour, 0.72), shift=4)
            + shaded(ellipse_d(hand[0], hand[1], 7, 7), FUR if near else SNOW[1], SNOW[2], shift=2)
            + shaded(smooth_d(cuff, tension=0.2), FUR, SNOW[2], shift=2))


def head_art(face):
    at = HEAD_AT
    hair = local(at, [(-15, 34), (-4, 36), (-2, 10), (-14, 6), (-19, 20)])
    face_d = ellipse_d(*local(at, [(7, 21)])[0], 15, 16)
    beard = local(at, [(-9, 22), (-4, 10), (4, 6), (14, 8), (24, 15), (25, 4), (21, -10), (12, -21), (2, -25),
                       (-7, -17), (-13, 0)])
    tache = local(at, [(4, 13), (10, 16), (18, 15), (26, 11), (19, 8), (11, 10)])
    hat = local(at, [(-15, 38), (-11, 52), (0, 62), (12, 60), (22, 44), (25, 38)])
    flop = local(at, [(-2, 60), (-14, 60), (-26, 52), (-30, 42), (-22, 46), (-10, 50)])
    brim = local(at, [(-17, 34), (27, 34), (27, 43), (-17, 43)])
    pom = local(at, [(-30, 41)])[0]
    nose = local(at, [(22, 18)])[0]
    cheek = local(at, [(16, 14)])[0]
    out = [shaded(smooth_d(hair), SNOW[0], SNOW[2], shift=2),
           shaded(face_d, SKIN, "#d9a07e", "#fbdcc0", shift=3)]
    out.append(path(ellipse_d(cheek[0], cheek[1], 4, 3), "#f0968a"))
    out.append(shaded(smooth_d(hat), RED, DARK_RED, shade(RED, 1.25), shift=3))
    out.append(shaded(smooth_d(flop), RED, DARK_RED, shift=2))
    out.append(shaded(rect_d(brim[0][0], brim[3][1], 44, 9, 4.5), FUR, SNOW[2], shift=2))
    out.append(shaded(ellipse_d(pom[0], pom[1], 6, 6), FUR, SNOW[2], shift=2))
    out.append(shaded(smooth_d(beard), FUR, SNOW[1], SNOW[0], shift=4))
    out.append(line([local(at, [(4, -6)])[0], local(at, [(8, -14)])[0]], SNOW[2], 2))
    out.append(line([local(at, [(14, -4)])[0], local(at, [(13, -12)])[0]], SNOW[2], 2))
    if face == "gasp":
        m = local(at, [(14, 2)])[0]
        out.append(flat(ellipse_d(m[0], m[1], 4, 5), "#5a1a24"))
    elif face == "dead":
        m = local(at, [(14, 5)])[0]
        out.append(path(f"M{m[0] - 4},{m[1]} q2,-2 4,0 q2,2 4,0", "none", OUTLINE, 1.5))
    out.append(shaded(smooth_d(tache), FUR, SNOW[2], shift=2))
    out.append(shaded(ellipse_d(nose[0], nose[1], 4.5, 4.5), "#e58a78", "#c96a5c", shift=2))
    brow_y = 33 if face == "gasp" else 30.5
    for x0, x1 in ((5, 13), (16, 22)):
        out.append(line(local(at, [(x0, brow_y - 1), (x1, brow_y)]), SNOW[0], 3))
        out.append(line(local(at, [(x0, brow_y - 1), (x1, brow_y)]), SNOW[2], 1))
    if face == "dead":
        for ex, ey in EYES:
            c = local(at, [(ex, ey)])[0]
            out.append(line([(c[0] - 3, c[1] - 3), (c[0] + 3, c[1] + 3)], OUTLINE, 2))
            out.append(line([(c[0] - 3, c[1] + 3), (c[0] + 3, c[1] - 3)], OUTLINE, 2))
    return "".join(out)


EYES = [(9.5, 24), (18.5, 24.5)]
GAZES = [(-1.3, 1.3), (0.9, 1.6), (1.5, 0.0), (1.0, -1.5)]


def eyes_art(gaze):
    out = []
    for (ex, ey), rx in zip(EYES, (3.8, 3.1)):
        c = local(HEAD_AT, [(ex, ey)])[0]
        out.append(flat(ellipse_d(c[0], c[1], rx, 4.8), "#ffffff", OUTLINE, 1.3))
        out.append(path(ellipse_d(c[0] + gaze[0], c[1] - gaze[1], 2.1, 2.6), OUTLINE))
        out.append(path(ellipse_d(c[0] + gaze[0] - 0.7, c[1] - gaze[1] - 0.9, 0.7, 0.7), "#ffffff"))
    return "".join(out)


class Box:
    """A frame cut from the figure canvas: figure-space rectangle and pivot."""

    def __init__(self, x0, y0, x1, y1):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1

    def frame(self, art, use, pivot=None):
        body = group(art, f"translate({-self.x0},{self.y1})")
        p = None if pivot is None else (pivot[0] - self.x0, self.y1 - pivot[1])
        return Frame(self.x1 - self.x0, self.y1 - self.y0, body, use, p)


BODY_BOX = Box(-36, -20, 40, 84)
HEAD_BOX = Box(-38, 50, 32, 144)
ARM_BOX_LEFT = Box(-34, 4, -6, 74)
ARM_BOX_RIGHT = Box(0, 2, 34, 70)
LEG_BOX_FIRST = Box(-30, -42, 2, 2)
LEG_BOX_SECOND = Box(-10, -37, 22, 7)
WHOLE_BOX = Box(-44, -44, 44, 144)


def left_arm():
    return arm_art(LEFT_ARM_AT, True, -0.08)


def right_arm():
    return arm_art(RIGHT_ARM_AT, False, 0.2)


def standing():
    return (right_arm() + leg_art(SECOND_LEG_AT, False) + leg_art(FIRST_LEG_AT, True) + body_art() + left_arm()
            + head_art("normal") + eyes_art(GAZES[2]))


def santa_sheet():
    s = Sheet("FVL.dat/gfx/santa.tga")
    s.add(WHOLE_BOX.frame(standing(), "Santa standing, whole (not drawn by the game)", (0, 0)))
    s.add(BODY_BOX.frame(body_art(), "body, turns about its middle", BODY_AT))
    # 64 x 80: 0.6 of its half-diagonal is just over 30, so Santa makes the large water splash and the mud sound.
    box = '<rect x="-31" y="-39" width="62" height="78" fill="none" stroke="#ff00ff" stroke-width="2" opacity="0.5"/>'
    s.add(Frame(64, 80, group(box, "translate(32,40)"), "size and collision box, never drawn; feet at its bottom"))
    s.add(ARM_BOX_LEFT.frame(left_arm(), "left arm (near side, drawn over the body), turns at the shoulder",
                             LEFT_ARM_AT))
    s.add(ARM_BOX_RIGHT.frame(right_arm(), "right arm (far side, behind the body), turns at the shoulder",
                              RIGHT_ARM_AT))
    s.add(LEG_BOX_FIRST.frame(leg_art(FIRST_LEG_AT, True), "first leg (near), turns at the hip", FIRST_LEG_AT))
    s.add(LEG_BOX_SECOND.frame(leg_art(SECOND_LEG_AT, False), "second leg (far), turns at the hip", SECOND_LEG_AT))
    return s


def head_sheet():
    s = Sheet("FVL.dat/gfx/santa-head.tga")
    for face, use in (("normal", "normal face"), ("dead", "dead face"), ("gasp", "gasp")):
        s.add(HEAD_BOX.frame(head_art(face), use + "; origin at the neck", HEAD_AT))
    return s


def eyes_sheet():
    s = Sheet("FVL.dat/gfx/santa-eyes.tga")
    uses = ["gaze up and back", "gaze up and ahead", "gaze straight ahead", "gaze down and ahead (also the gasp)",
            "copy of frame 3 (the sweep's end, practically never shown)"]
    for i, use in enumerate(uses):
        # No origin shift: the game places the eyes at the head frame's centre, in the head's frame.
        s.add(HEAD_BOX.frame(eyes_art(GAZES[min(i, 3)]), use + "; head's canvas, centred on the head frame's centre"))
    return s


SHEETS = [santa_sheet, head_sheet, eyes_sheet]
