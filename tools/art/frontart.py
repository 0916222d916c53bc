#!/usr/bin/env python3
"""Writes the front-end art sources: SVG sheets and their frame lists under content/art/.

Usage: frontart.py [--out DIR] [NAME-FILTER...]
"""

import argparse
import math
import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import frontpictures  # noqa: E402
from lettering import text_width, word  # noqa: E402
from svgkit import (DARK_RED, FOCUS, FUR, GOLD, GREEN, ICE, INK, PANEL, PINE, PURPLE,  # noqa: E402
                    RED, SKY, SNOW, STONE, WARM, WOOD, YELLOW, Sheet, circle, ellipse, group,
                    line, num, outline, path, poly_d, polygon, rect, snowflake, star_points)

MAIN = "FVL.dat"
LANGUAGE = "FVL.dat.language.v2"
LEVELS = "FVL.dat.levels"


# Loader and pointer ------------------------------------------------------------------------------

def progress_bar():
    def trough(defs, w, h):
        return (rect(1, 1, w - 2, h - 2, (h - 2) / 2, fill=SKY[0], **outline(2))
                + rect(4, 4, w - 8, h - 8, (h - 8) / 2, fill="none", stroke=SNOW[2], stroke_width=2)
                + path(f"M{h / 2},6 L{w - h / 2},6", stroke=SKY[2], stroke_width=2, stroke_linecap="round"))

    def bar(defs, w, h):
        stripes = "".join(polygon([(x, 0), (x + 8, 0), (x + 8 - h, h), (x - h, h)], fill=FUR)
                          for x in range(4, w + h, 16))
        clip = defs.clip(rect(0, 0, w, h, h / 2))
        return (group(rect(0, 0, w, h, fill=RED) + stripes
                      + rect(0, h * 0.62, w, h * 0.38, fill=DARK_RED, fill_opacity=0.35)
                      + rect(2, 3, w - 4, 3, 1.5, fill="#ffffff", fill_opacity=0.45), clip_path=clip)
                + rect(0.75, 0.75, w - 1.5, h - 1.5, (h - 1.5) / 2, fill="none", stroke=INK, stroke_width=1.5))

    return (Sheet(MAIN, "gfx/gui/game/progressbar.tga")
            .frame(240, 36, "loader progress bar: trough behind the bar", trough)
            .frame(224, 20, "loader progress bar: the bar, revealed from the left by the progress", bar))


POINTER = [(2, 2), (2, 25), (8, 20), (12.5, 29), (17, 27), (13, 18.5), (21, 18.5)]


def mouse_pointer():
    def arrow(fill, shade, mark):
        def body(defs, w, h):
            return (polygon(POINTER, fill=fill, **outline(2))
                    + polygon([(4, 8), (4, 21), (8.5, 17.5)], fill="#ffffff", fill_opacity=0.6)
                    + polygon([(13, 18.5), (19, 18.5), (11, 11)], fill=shade)
                    + mark)
        return body

    dev_mark = (circle(24, 26, 5, fill="none", stroke=INK, stroke_width=3)
                + circle(24, 26, 5, fill="none", stroke=WARM[2], stroke_width=1.5))
    star = polygon(star_points(24.5, 26, 5.5, 2.3), fill=WARM[1], **outline(1))
    # The hotspot is the arrow tip at (2, 2): shift the frame so the tip lies on the origin.
    return (Sheet(MAIN, "gfx/gui/game/mousepointer.tga")
            .frame(32, 32, "pointer in developer mode (debug lock open); tip is the hotspot",
                   arrow("#9fe8c8", "#3f9a78", dev_mark), adjust=(14, 14))
            .frame(32, 32, "pointer in normal play; tip is the hotspot",
                   arrow(SNOW[0], SNOW[2], star), adjust=(14, 14)))


def norwick():
    def body(defs, w, h):
        size, stroke = 44, 8
        x = (w - text_width("norwick", size, stroke + 4)) / 2
        layers = [(INK, stroke + 4), (WARM[2], stroke), (WARM[1], stroke - 4)]

        def dot(i, gx):
            if "norwick"[i] != "i":
                return ""
            return polygon(star_points(gx, 28, 9, 4), fill=WARM[0], **outline(2))

        swoosh = "M40,92 C90,80 160,80 216,90"
        return (word("norwick", x, 22, size, layers, per_glyph=dot)
                + path(swoosh, fill="none", stroke=SNOW[2], stroke_width=3, stroke_linecap="round")
                + snowflake(226, 90, 7, 1.6, SNOW[0]))

    return Sheet(MAIN, "gfx/system/norwick.tga").frame(256, 112, "maker logo splash", body)


# Language flags ---------------------------------------------------------------------------------

FLAG_BLUE, FLAG_WHITE, FLAG_RED = "#2b4c9b", FUR, RED


def stripes_h(w, h, colours, weights=None):
    weights = weights or [1] * len(colours)
    total, y, out = sum(weights), 0, []
    for c, k in zip(colours, weights):
        out.append(rect(0, y, w, h * k / total + 0.5, fill=c))
        y += h * k / total
    return "".join(out)


def stripes_v(w, h, colours, weights=None):
    weights = weights or [1] * len(colours)
    total, x, out = sum(weights), 0, []
    for c, k in zip(colours, weights):
        out.append(rect(x, 0, w * k / total + 0.5, h, fill=c))
        x += w * k / total
    return "".join(out)


def flag_en(w, h):
    diag = f"M0,0 L{w},{h} M{w},0 L0,{h}"
    return (rect(0, 0, w, h, fill=FLAG_BLUE)
            + path(diag, stroke=FLAG_WHITE, stroke_width=8)
            + path(diag, stroke=FLAG_RED, stroke_width=3)
            + path(f"M{w / 2},0 L{w / 2},{h} M0,{h / 2} L{w},{h / 2}", stroke=FLAG_WHITE, stroke_width=12)
            + path(f"M{w / 2},0 L{w / 2},{h} M0,{h / 2} L{w},{h / 2}", stroke=FLAG_RED, stroke_width=7))


def flag_he(w, h):
    tri = 9
    up = [(w / 2, h / 2 - tri), (w / 2 + tri * 0.87, h / 2 + tri / 2), (w / 2 - tri * 0.87, h / 2 + tri / 2)]
    down = [(x, h - y) for x, y in up]
    return (rect(0, 0, w, h, fill=FLAG_WHITE) + rect(0, 4, w, 5, fill=FLAG_BLUE) + rect(0, h - 9, w, 5, fill=FLAG_BLUE)
            + polygon(up, fill="none", stroke=FLAG_BLUE, stroke_width=2)
            + polygon(down, fill="none", stroke=FLAG_BLUE, stroke_width=2))


def flag_el(w, h):
    out = stripes_h(w, h, [FLAG_BLUE if i % 2 == 0 else FLAG_WHITE for i in range(9)])
    c = h * 5 / 9
    return (out + rect(0, 0, c, c, fill=FLAG_BLUE) + rect(c * 0.4, 0, c * 0.2, c, fill=FLAG_WHITE)
            + rect(0, c * 0.4, c, c * 0.2, fill=FLAG_WHITE))


def flag_pt(w, h):
    return (stripes_v(w, h, ["#2f7d3a", FLAG_RED], [2, 3]) + circle(w * 0.4, h / 2, 8, fill=YELLOW, stroke=INK, stroke_width=1)
            + rect(w * 0.4 - 4, h / 2 - 4, 8, 8, 2, fill=FLAG_WHITE, stroke=FLAG_RED, stroke_width=1.5))


def flag_ko(w, h):
    cx, cy, r = w / 2, h / 2, 9
    top = f"M{cx - r},{cy} A{r},{r} 0 0 1 {cx + r},{cy} A{r / 2},{r / 2} 0 0 1 {cx},{cy} A{r / 2},{r / 2} 0 0 0 {cx - r},{cy} Z"
    bars = ""
    for (bx, by, angle) in ((12, 10, 33), (w - 12, h - 10, 33), (w - 12, 10, -33), (12, h - 10, -33)):
        for k in (-3, 0, 3):
            bars += rect(bx - 5, by + k - 1, 10, 2, fill=INK, transform=f"rotate({angle} {bx} {by})")
    return (rect(0, 0, w, h, fill=FLAG_WHITE) + circle(cx, cy, r, fill=FLAG_BLUE)
            + path(top, fill=FLAG_RED, transform=f"rotate(33 {cx} {cy})") + bars)


def flag_cs(w, h):
    return (stripes_h(w, h, [FLAG_WHITE, FLAG_RED]) + polygon([(0, 0), (w * 0.45, h / 2), (0, h)], fill=FLAG_BLUE))


FLAGS = [
    ("en", flag_en),
    ("fr", lambda w, h: stripes_v(w, h, [FLAG_BLUE, FLAG_WHITE, FLAG_RED])),
    ("de", lambda w, h: stripes_h(w, h, ["#1c1c22", FLAG_RED, YELLOW])),
    ("it", lambda w, h: stripes_v(w, h, [GREEN, FLAG_WHITE, FLAG_RED])),
    ("es", lambda w, h: stripes_h(w, h, [FLAG_RED, YELLOW, FLAG_RED], [1, 2, 1])),
    ("ru", lambda w, h: stripes_h(w, h, [FLAG_WHITE, FLAG_BLUE, FLAG_RED])),
    ("he", flag_he),
    ("el", flag_el),
    ("pl", lambda w, h: stripes_h(w, h, [FLAG_WHITE, FLAG_RED])),
    ("ro", lambda w, h: stripes_v(w, h, [FLAG_BLUE, YELLOW, FLAG_RED])),
    ("pt", flag_pt),
    ("ja", lambda w, h: rect(0, 0, w, h, fill=FLAG_WHITE) + circle(w / 2, h / 2, 10, fill=FLAG_RED)),
    ("ko", flag_ko),
    ("cs", flag_cs),
    ("nl", lambda w, h: stripes_h(w, h, [FLAG_RED, FLAG_WHITE, FLAG_BLUE])),
]


def language_flags():
    sheet = Sheet(LANGUAGE, "gfx/system/languageflags.tga")
    for code, draw in FLAGS:
        def body(defs, w, h, draw=draw):
            clip = defs.clip(rect(2, 2, w - 4, h - 4, 4))
            return (group(group(draw(w - 4, h - 4), transform="translate(2,2)")
                          + rect(2, 2, w - 4, (h - 4) * 0.35, fill="#ffffff", fill_opacity=0.18), clip_path=clip)
                    + rect(2, 2, w - 4, h - 4, 4, fill="none", **outline(2))
                    + path(f"M6,{h - 2} Q{w / 2},{h - 5} {w - 6},{h - 2}", fill="none", stroke=SNOW[0],
                           stroke_width=2.5, stroke_linecap="round"))
        sheet.frame(60, 40, f"language choice flag '{code}'", body)
    return sheet


# Editor markers ----------------------------------------------------------------------------------

def editor_icons():
    def generic(defs, w, h):
        top = [(16, 3), (29, 9), (16, 15), (3, 9)]
        left = [(3, 9), (16, 15), (16, 29), (3, 23)]
        right = [(16, 15), (29, 9), (29, 23), (16, 29)]
        return (polygon(left, fill=STONE[0], **outline(2)) + polygon(right, fill=STONE[1], **outline(2))
                + polygon(top, fill=SNOW[1], **outline(2)))

    def trigger(defs, w, h):
        bolt = [(18, 4), (8, 18), (15, 18), (12, 28), (24, 13), (17, 13), (20, 4)]
        return circle(16, 16, 14, fill=SKY[2], **outline(2)) + polygon(bolt, fill=WARM[1], **outline(1.5))

    def hint(defs, w, h):
        bubble = "M5,4 L27,4 Q30,4 30,7 L30,20 Q30,23 27,23 L14,23 L7,30 L9,23 L5,23 Q2,23 2,20 L2,7 Q2,4 5,4 Z"
        q = ("M12.5,10.5 C12.5,7.5 19.5,7.5 19.5,10.5 C19.5,13 16,13 16,16 M16,19.5 L16,19.6")
        return path(bubble, fill=SNOW[0], **outline(2)) + path(q, fill="none", stroke=INK, stroke_width=2.5,
                                                               stroke_linecap="round")

    def secret(defs, w, h):
        hole = "M16,8 C19,8 21,10 21,13 C21,15 20,16.5 18.5,17.2 L20,24 L12,24 L13.5,17.2 C12,16.5 11,15 11,13 C11,10 13,8 16,8 Z"
        return (circle(16, 16, 14, fill=PURPLE, **outline(2))
                + circle(16, 16, 10.5, fill="none", stroke=WARM[1], stroke_width=1.5, stroke_dasharray="3 2.5")
                + path(hole, fill=SKY[0]))

    return (Sheet(MAIN, "gfx/system/editor_icons.tga")
            .frame(32, 32, "editor icon: object without a skin; palette entry that is not a picture", generic)
            .frame(32, 32, "editor icon: trigger, springboard, telescope, switch", trigger)
            .frame(32, 32, "editor icon: hint trigger", hint)
            .frame(32, 32, "editor icon: secret area", secret))


def editor_symbols():
    def sym(draw):
        return lambda defs, w, h: draw
    white = "#ffffff"
    return (Sheet(MAIN, "gfx/system/editor_symbols.tga")
            .frame(12, 12, "editor mark: cross (spare)", sym(path("M2.5,2.5 L9.5,9.5 M9.5,2.5 L2.5,9.5", stroke=INK, stroke_width=3.5, stroke_linecap="round")
                                                          + path("M2.5,2.5 L9.5,9.5 M9.5,2.5 L2.5,9.5", stroke=white, stroke_width=1.5, stroke_linecap="round")))
            .frame(12, 12, "editor mark: open square (spare)", sym(rect(2, 2, 8, 8, fill="none", stroke=INK, stroke_width=3)
                                                                + rect(2, 2, 8, 8, fill="none", stroke=white, stroke_width=1.2)))
            .frame(12, 12, "editor handle of hull vertices and terrain columns (tinted red or white)",
                   sym(rect(2, 2, 8, 8, 1, fill=white, stroke=INK, stroke_width=1.5)))
            .frame(12, 12, "editor mark: diamond (spare)", sym(polygon([(6, 1), (11, 6), (6, 11), (1, 6)], fill=white, stroke=INK, stroke_width=1.2)))
            .frame(12, 12, "editor mark: triangle (spare)", sym(polygon([(6, 1.5), (11, 10.5), (1, 10.5)], fill=white, stroke=INK, stroke_width=1.2)))
            .frame(12, 12, "editor marker of path vertices (tinted red; the first at half alpha)",
                   sym(circle(6, 6, 4.5, fill=white, stroke=INK, stroke_width=1.5) + circle(6, 6, 1.5, fill=INK))))


def editor_arrow():
    def body(defs, w, h):
        shape = [(1, 6), (46, 6), (46, 1), (63, 8), (46, 15), (46, 10), (1, 10)]
        return polygon(shape, fill="#ffffff", stroke=INK, stroke_width=1.2, stroke_linejoin="round")
    return Sheet(MAIN, "gfx/system/editor_arrow.tga").frame(64, 16, "editor arrow pointing +x, stretched to its length (tinted)", body)


def editor_circle():
    def body(defs, w, h):
        return (circle(24, 24, 22.5, fill="none", stroke=INK, stroke_width=3)
                + circle(24, 24, 22.5, fill="none", stroke="#ffffff", stroke_width=1.6))
    return Sheet(MAIN, "gfx/system/editor_circle.tga").frame(48, 48, "editor ring touching the frame edges; also the palette's current-value blink (tinted)", body)


def editor_areas():
    def box(defs, w, h):
        return (rect(0, 0, w, h, fill="#ffffff", fill_opacity=0.22)
                + rect(1, 1, w - 2, h - 2, fill="none", stroke="#ffffff", stroke_width=2, stroke_dasharray="6 3"))

    def disc(defs, w, h):
        return (circle(w / 2, h / 2, w / 2, fill="#ffffff", fill_opacity=0.22)
                + circle(w / 2, h / 2, w / 2 - 1, fill="none", stroke="#ffffff", stroke_width=2, stroke_dasharray="6 3"))

    return (Sheet(MAIN, "gfx/system/editor_areas.tga")
            .frame(64, 64, "area shown in the editor: rectangle (the frame is the area; tinted by type)", box)
            .frame(64, 64, "area shown in the editor: circle, diameter = frame width (tinted by type)", disc))


# GUI skins ---------------------------------------------------------------------------------------

def gui_invisible():
    empty = lambda defs, w, h: ""  # noqa: E731
    return (Sheet(MAIN, "gfx/gui/standard/invisible.tga")
            .frame(16, 16, "invisible GUI item: disabled", empty)
            .frame(16, 16, "invisible GUI item: normal", empty)
            .frame(16, 16, "invisible GUI item: focused", empty))


def gui_minimal():
    def plate(fill, fill_alpha, edge, edge_width):
        def body(defs, w, h):
            return (rect(0, 0, w, h, fill=fill, fill_opacity=fill_alpha)
                    + rect(edge_width / 2, edge_width / 2, w - edge_width, h - edge_width, fill="none",
                           stroke=edge, stroke_width=edge_width))
        return body
    return (Sheet(MAIN, "gfx/gui/minimal/generic.tga")
            .frame(16, 16, "editor widget frame: disabled (tinted)", plate("#9a9a9a", 0.5, "#c8c8c8", 1))
            .frame(16, 16, "editor widget frame: normal (tinted)", plate("#e4e4e4", 0.9, "#ffffff", 1))
            .frame(16, 16, "editor widget frame: focused (tinted)", plate("#c8c8c8", 1, "#ffffff", 2)))


def edit_box():
    def body(border, fill, glow):
        def draw(defs, w, h):
            out = ""
            if glow:
                out += rect(1, 1, w - 2, h - 2, 12, fill=WARM[1], fill_opacity=0.3)
            return out + (rect(3, 3, w - 6, h - 6, 10, fill=fill, fill_opacity=0.9, **outline(2))
                          + rect(5.5, 5.5, w - 11, h - 11, 8, fill="none", stroke=border, stroke_width=2)
                          + path(f"M14,9 L{w - 14},9", stroke=SKY[0], stroke_width=2, stroke_opacity=0.8,
                                 stroke_linecap="round"))
        return draw
    return (Sheet(MAIN, "gfx/gui/game/editbox.tga")
            .frame(128, 36, "menu item frame: normal (three-slice, 16 px ends)", body(SNOW[2], SKY[0], False))
            .frame(128, 36, "menu item frame: hover highlight, faded in over the normal frame", body(FOCUS, SKY[1], True)))


def snow_cap(x, y, w):
    """A lump of snow lying on a top edge, from x to x + w at height y."""
    return path(f"M{x},{y + 2} C{x},{y - 5} {x + w * 0.3},{y - 6} {x + w * 0.5},{y - 3} "
                f"C{x + w * 0.7},{y - 7} {x + w},{y - 4} {x + w},{y + 2} Z", fill=SNOW[0], **outline(1.5))


def button():
    def body(fill, border, glow):
        def draw(defs, w, h):
            r = (h - 8) / 2
            out = ""
            if glow:
                out += rect(0, 2, w, h - 2, h / 2, fill=WARM[1], fill_opacity=0.3)
            out += rect(4, 6, w - 8, h - 8, r, fill=fill, **outline(2))
            out += rect(7, 9, w - 14, h - 14, r - 3, fill="none", stroke=border, stroke_width=2)
            out += path(f"M{4 + r},{h - 8} L{w - 4 - r},{h - 8}", stroke=SKY[0], stroke_width=3,
                        stroke_opacity=0.5, stroke_linecap="round")
            out += path(f"M{4 + r},12 L{w - 4 - r},12", stroke="#ffffff", stroke_width=2,
                        stroke_opacity=0.25, stroke_linecap="round")
            out += snow_cap(8, 7, 24) + snow_cap(w - 30, 7, 20)
            return out
        return draw
    return (Sheet(MAIN, "gfx/gui/game/button.tga")
            .frame(128, 48, "button frame: normal (three-slice, 36 px ends)", body(SKY[1], SNOW[2], False))
            .frame(128, 48, "button frame: hover highlight, faded in over the normal frame", body(SKY[2], FOCUS, True)))


def holly(x, y, s=1.0):
    leaf = "M0,0 C4,-6 12,-7 16,-4 C12,-3 10,2 6,1 C4,3 1,2 0,0 Z"
    return group(path(leaf, fill=PINE[0], **outline(1.5))
                 + path(leaf, fill=PINE[0], transform="scale(-1,1) rotate(-25)", **outline(1.5))
                 + circle(-2, 3, 3, fill=RED, **outline(1.2)) + circle(3, 4, 3, fill=RED, **outline(1.2)),
                 transform=f"translate({x},{y}) scale({s})")


def panel(opaque):
    def draw(defs, w, h):
        alpha = 1 if opaque else 0.8
        return (rect(4, 6, w - 8, h - 10, 22, fill=PANEL, fill_opacity=alpha, **outline(2.5))
                + rect(8, 10, w - 16, h - 18, 18, fill="none", stroke=SNOW[2], stroke_width=2.5)
                + path(f"M12,7 L{w - 12},7", stroke=SNOW[0], stroke_width=5, stroke_linecap="round")
                + path(f"M26,{h - 10} L{w - 26},{h - 10}", stroke=SKY[0], stroke_width=2, stroke_opacity=0.6)
                + snow_cap(6, 7, 26) + snow_cap(w - 32, 7, 26)
                + holly(18, 22, 0.9))
    return draw


def squares():
    return [Sheet(MAIN, "gfx/gui/game/square.tga")
            .frame(128, 128, "panel behind overlays and the pause menu (nine-slice 36 px, see-through)", panel(False)),
            Sheet(MAIN, "gfx/gui/game/square-opaque.tga")
            .frame(128, 128, "panel of message boxes and name entry (nine-slice 36 px, opaque)", panel(True))]


def speech_bubble():
    # Nine-slice borders: 35 px left, 20 px top, 35 px bottom (the tail), 20 px right.
    def draw(fill, tail):
        def body(defs, w, h):
            bottom = h - 16
            shape = (f"M16,2 L{w - 16},2 Q{w - 2},2 {w - 2},16 L{w - 2},{bottom - 12} "
                     f"Q{w - 2},{bottom} {w - 14},{bottom} ")
            if tail:
                shape += f"L30,{bottom} L6,{h - 2} L16,{bottom} "
            shape += f"L14,{bottom} Q2,{bottom} 2,{bottom - 12} L2,16 Q2,2 16,2 Z"
            return (path(shape, fill=fill, **outline(2.5))
                    + path(f"M9,18 Q9,9 18,9", fill="none", stroke="#ffffff", stroke_width=3, stroke_linecap="round"))
        return body
    return (Sheet(MAIN, "gfx/gui/game/speechbubble.tga")
            .frame(96, 80, "speech bubble without a tail (spare); nine-slice 35 px left, 20 px top, 35 px bottom, 20 px right", draw(SNOW[0], False))
            .frame(96, 80, "speech bubble over Santa (tail at the bottom left)", draw("#fff6e0", True))
            .frame(96, 80, "speech bubble over level objects and the world-map level bubble", draw(SNOW[0], True)))


def hud():
    def banner(defs, w, h):
        bottom = h - 12
        lights = ""
        for i, x in enumerate(range(40, w - 30, 26)):
            colour = (WARM[1], RED, GREEN, ICE[1])[i % 4]
            lights += ellipse(x, bottom + 3 + (2 if i % 2 else 0), 3, 4, fill=colour, **outline(1.5))
        cord = f"M30,{bottom - 2} " + " ".join(f"Q{x + 13},{bottom + 6} {x + 26},{bottom - 2}" for x in range(30, w - 40, 26))
        return (rect(2, 2, w - 4, bottom - 2, 30, fill=PANEL, fill_opacity=0.9, **outline(2.5))
                + rect(6, 6, w - 12, bottom - 10, 26, fill="none", stroke=SNOW[2], stroke_width=2)
                + path(cord, fill="none", stroke=INK, stroke_width=1.5)
                + lights)

    def slot_empty(defs, w, h):
        return (rect(3, 5, 16, 14, 2, fill="#ffffff", fill_opacity=0.25, stroke="#ffffff", stroke_width=1.5,
                     stroke_dasharray="3 2")
                + path("M11,5 L11,19", stroke="#ffffff", stroke_width=1.5, stroke_opacity=0.6))

    def slot_full(defs, w, h):
        return (rect(3, 6, 16, 14, 2, fill=RED, **outline(1.5))
                + rect(9.5, 6, 3, 14, fill=GOLD) + rect(3, 11.5, 16, 3, fill=GOLD)
                + path("M11,6 C7,1 4,4 11,6 C18,4 15,1 11,6", fill="none", stroke=GOLD, stroke_width=1.6)
                + rect(3, 6, 16, 14, 2, fill="none", **outline(1.5)))

    return (Sheet(MAIN, "gfx/gui/game/hud.tga", max_width=512)
            .frame(500, 96, "top banner behind points and present slots; also the world-map score strip (top half off screen)", banner)
            .frame(22, 22, "HUD present slot still to deliver (drawn at half alpha)", slot_empty)
            .frame(22, 22, "HUD present slot delivered", slot_full))


def touch_disc(defs, w, h):
    r = w / 2 - 3
    return (circle(w / 2, h / 2, r, fill=PANEL, fill_opacity=0.8, **outline(2.5))
            + circle(w / 2, h / 2, r - 3.5, fill="none", stroke=SNOW[2], stroke_width=2.5)
            + path(f"M{w / 2 - r * 0.6},{h / 2 - r * 0.55} A{r * 0.8},{r * 0.8} 0 0 1 {w / 2 + r * 0.3},{h / 2 - r * 0.75}",
                   fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.35, stroke_linecap="round"))


def glyph(d, sw):
    return (path(d, fill="none", stroke=INK, stroke_width=sw + 4, stroke_linecap="round", stroke_linejoin="round")
            + path(d, fill="none", stroke=SNOW[0], stroke_width=sw, stroke_linecap="round", stroke_linejoin="round"))


def hud_touch():
    def icon(extra):
        return lambda defs, w, h: touch_disc(defs, w, h) + extra

    pause = glyph("M22,18 L22,38 M34,18 L34,38", 6)
    help_mark = glyph("M21.5,22 C21.5,14 34.5,14 34.5,22 C34.5,28 28,28 28,33 M28,40.5 L28,40.6", 5)
    stats = glyph("M17,39 L39,39", 3) + "".join(
        rect(x, 39 - hgt, 6, hgt, 1, fill=c, **outline(2)) for x, hgt, c in ((19, 10, ICE[1]), (25, 18, WARM[1]), (31, 14, GREEN)))
    folded = [(15, 19), (23, 16), (32, 20), (41, 17), (41, 37), (32, 40), (23, 36), (15, 39)]
    map_icon = (polygon(folded, fill=SNOW[1], **outline(2))
                + path("M23,16 L23,36 M32,20 L32,40", stroke=SNOW[2], stroke_width=2)
                + path("M18,33 Q24,26 29,30 T38,23", fill="none", stroke=RED, stroke_width=2, stroke_dasharray="3 2")
                + path("M36,21 l4,4 m0,-4 l-4,4", stroke=RED, stroke_width=2, stroke_linecap="round"))
    left = glyph("M50,28 L33,42 L50,56", 9)
    right = glyph("M34,28 L51,42 L34,56", 9)
    jump = glyph("M42,56 L42,32 M30,40 L42,27 L54,40", 8)
    return (Sheet(MAIN, "gfx/gui/game/hud-touchscreen.tga")
            .frame(56, 56, "touch icon background without a symbol (spare)", icon(""))
            .frame(56, 56, "touch icon: pause", icon(pause))
            .frame(56, 56, "touch icon: how to play", icon(help_mark))
            .frame(56, 56, "touch icon: statistics", icon(stats))
            .frame(56, 56, "touch icon: level map", icon(map_icon))
            .frame(84, 84, "touch button: walk left", icon(left))
            .frame(84, 84, "touch button: jump", icon(jump))
            .frame(84, 84, "touch button: walk right", icon(right)))


def valley_icons():
    tick = lambda defs, w, h: glyph("M3.5,8.5 L6.5,11.5 L12.5,4.5", 2)  # noqa: E731
    lock = lambda defs, w, h: (path("M5,7 L5,5 C5,2 11,2 11,5 L11,7", fill="none", stroke=INK, stroke_width=3.5)  # noqa: E731
                               + path("M5,7 L5,5 C5,2 11,2 11,5 L11,7", fill="none", stroke=STONE[0], stroke_width=1.5)
                               + rect(3, 7, 10, 7, 1.5, fill=WARM[1], **outline(1.2)))
    star = lambda defs, w, h: (polygon(star_points(8, 8.6, 7.2, 3.1), fill="#ffffff", **outline(1.2))  # noqa: E731
                               + polygon(star_points(8, 8.6, 3.4, 1.5), fill="#d8d8d8"))
    crown = lambda defs, w, h: (polygon([(2, 13), (2, 5), (5, 8.5), (8, 3), (11, 8.5), (14, 5), (14, 13)],  # noqa: E731
                                        fill=WARM[1], **outline(1.2))
                                + rect(2, 11, 12, 2.5, fill=WARM[2]) + circle(8, 8.5, 1.2, fill=RED))
    return (Sheet(MAIN, "gfx/gui/game/valleyIcons.tga")
            .frame(16, 16, "level bubble icon: tick (spare)", tick)
            .frame(16, 16, "level bubble icon: lock (spare)", lock)
            .frame(16, 16, "level bubble: full marks on the row (tinted with the row colour)", star)
            .frame(16, 16, "level bubble: new record on the row", crown))


def horizontal_ruler():
    def body(defs, w, h):
        fade = defs.linear([(0, SNOW[2], 0), (0.15, SNOW[2]), (0.85, SNOW[2]), (1, SNOW[2], 0)], 0, 0, 1, 0)
        white = defs.linear([(0, "#ffffff", 0), (0.3, "#ffffff", 0.9), (0.7, "#ffffff", 0.9), (1, "#ffffff", 0)], 0, 0, 1, 0)
        return rect(0, 1, w, 4, 2, fill=fade) + rect(0, 2, w, 1.5, fill=white)
    return Sheet(MAIN, "gfx/gui/game/horizontalRuler.tga").frame(256, 6, "rule above the total line of the statistics", body)


# Statistics badges -------------------------------------------------------------------------------

def star_badge(size):
    def body(defs, w, h):
        c, r = w / 2, w / 2 - max(1.5, w * 0.03)
        sw = 2.5 if w > 40 else 1.5
        out = polygon(star_points(c, c * 1.06, r, r * 0.45), fill="#ffffff", **outline(sw))
        out += polygon(star_points(c, c * 1.06, r * 0.55, r * 0.25), fill="#dadada")
        if w > 40:
            out += path(f"M{c - r * 0.2},{c * 0.45} L{c - r * 0.05},{c * 0.2}", stroke="#ffffff", stroke_width=3,
                        stroke_linecap="round")
            out += polygon([(c, c * 1.06), (c + r * 0.42, c * 1.06 + r * 0.14), (c + r * 0.58, c * 1.06 + r * 0.8)],
                           fill="#b8b8b8")
        return out
    return body


def trophy_badge(defs, w, h):
    u = w / 96
    body = "".join([
        path("M28,22 C10,22 10,48 34,50", fill="none", stroke=INK, stroke_width=9, stroke_linecap="round"),
        path("M68,22 C86,22 86,48 62,50", fill="none", stroke=INK, stroke_width=9, stroke_linecap="round"),
        path("M28,22 C10,22 10,48 34,50", fill="none", stroke=WARM[1], stroke_width=4, stroke_linecap="round"),
        path("M68,22 C86,22 86,48 62,50", fill="none", stroke=WARM[1], stroke_width=4, stroke_linecap="round"),
        path("M22,10 L74,10 L72,30 C70,52 58,60 48,60 C38,60 26,52 24,30 Z", fill=WARM[1], **outline(3)),
        path("M60,14 L69,14 L67,32 C65,46 60,53 54,56 C60,46 62,34 60,14 Z", fill=WARM[2]),
        path("M30,16 L30,30 C31,38 34,44 38,48", fill="none", stroke=WARM[0], stroke_width=4, stroke_linecap="round"),
        rect(42, 58, 12, 12, fill=WARM[2], **outline(3)),
        rect(30, 70, 36, 10, 3, fill=WOOD[1], **outline(3)),
        rect(26, 80, 44, 10, 3, fill=WOOD[2], **outline(3)),
        polygon(star_points(48, 32, 11, 4.6), fill=WARM[0], **outline(2)),
    ])
    return group(body, transform=f"scale({num(u)})")


def trophy_small(defs, w, h):
    u = w / 24
    body = (path("M4,3 L20,3 L19,9 C18,14 15,16 12,16 C9,16 6,14 5,9 Z", fill=WARM[1], **outline(1.5))
            + path("M5,5 C1,5 1,11 6,12 M19,5 C23,5 23,11 18,12", fill="none", stroke=WARM[1], stroke_width=1.5)
            + rect(10.5, 15.5, 3, 3, fill=WARM[2], **outline(1))
            + rect(7, 18.5, 10, 4, 1, fill=WOOD[1], **outline(1.2))
            + path("M8,5 L8,9", stroke=WARM[0], stroke_width=1.5, stroke_linecap="round"))
    return group(body, transform=f"scale({num(u)})")


def stats_badges():
    star = (Sheet(MAIN, "gfx/statsStar.tga")
            .frame(96, 96, "full-marks badge as awarded (big, tinted with the line colour)", star_badge(96))
            .frame(34, 34, "full-marks badge at rest on the total line", star_badge(34))
            .frame(24, 24, "full-marks badge at rest on the other lines", star_badge(24)))
    trophy = (Sheet(MAIN, "gfx/statsTrophy.tga")
              .frame(96, 96, "new-record trophy as awarded (big)", trophy_badge)
              .frame(34, 34, "new-record trophy at rest on the total line", trophy_small)
              .frame(24, 24, "new-record trophy at rest on the other lines", trophy_small))
    return [star, trophy]


# World map marker and the iris ------------------------------------------------------------------

def worldmap_marker():
    # Small enough that the title above (bottom 10 up) and the rating below (10 down) stay clear.
    def marker(defs, w, h):
        c = w / 2
        return (circle(c, c, 10.5, fill=WARM[1], **outline(2))
                + circle(c, c, 7, fill=SKY[1], stroke=WARM[2], stroke_width=1.5)
                + polygon(star_points(c, c + 0.6, 5.8, 2.5), fill=WARM[0], **outline(1))
                + path(f"M{c - 7},{c - 4.5} A8,8 0 0 1 {c - 1.5},{c - 8.5}", fill="none", stroke="#ffffff",
                       stroke_width=1.8, stroke_opacity=0.7, stroke_linecap="round"))

    def ring(defs, w, h):
        glow = defs.radial([(0, WARM[1], 0), (0.55, WARM[1], 0), (0.78, WARM[1], 0.6), (1, WARM[1], 0)])
        return (circle(w / 2, h / 2, w / 2, fill=glow)
                + circle(w / 2, h / 2, 16, fill="none", stroke=WARM[0], stroke_width=2, stroke_dasharray="4 3"))

    return (Sheet(MAIN, "gfx/worldmap/marker.tga")
            .frame(24, 24, "world-map marker of an unlocked level", marker)
            .frame(44, 44, "selection ring behind the selected level's marker (pulses)", ring))


def radial_fader():
    def body(defs, w, h):
        c = w / 2
        arms = branches = ""
        for k in range(6):
            a = math.radians(60 * k - 90)
            ux, uy = math.cos(a), math.sin(a)
            arms += f"M{num(c)},{num(c)} L{num(c + ux * 208)},{num(c + uy * 208)} "
            for along, size in ((100, 62), (158, 40)):
                bx, by = c + ux * along, c + uy * along
                for side in (-1, 1):
                    b = a + side * math.radians(55)
                    branches += f"M{num(bx)},{num(by)} L{num(bx + math.cos(b) * size)},{num(by + math.sin(b) * size)} "
        stroke = {"fill": "none", "stroke": "#000000", "stroke_linecap": "round"}
        hole = (circle(c, c, 72, fill="#000000") + path(arms, stroke_width=36, **stroke)
                + path(branches, stroke_width=26, **stroke))
        mask_id = defs.uid("mask")
        defs.items.append(f'<mask id="{mask_id}" maskUnits="userSpaceOnUse" x="0" y="0" width="{w}" height="{h}">'
                          f'{rect(0, 0, w, h, fill="#ffffff")}{group(hole, filter=defs.blur(5))}</mask>')
        ring = (f"M0,0 L{w},0 L{w},{h} L0,{h} Z M{c},{c - 240} A240,240 0 1 0 {c},{c + 240} "
                f"A240,240 0 1 0 {c},{c - 240} Z")
        return (rect(0, 0, w, h, fill="#000000", mask=f"url(#{mask_id})")
                + path(ring, fill="#000000", fill_rule="evenodd"))
    return Sheet(MAIN, "gfx/radialfader_snowflake.tga").frame(500, 500, "iris of the screen fader: snowflake hole, black from radius 240", body)


# Level map -------------------------------------------------------------------------------------

def minimap_background():
    def body(defs, w, h):
        rng = random.Random(7)
        edge = []
        for i in range(24):
            edge.append((8 + (w - 16) * i / 24, 10 + rng.random() * 3))
        for i in range(18):
            edge.append((w - 10 - rng.random() * 3, 10 + (h - 20) * i / 18))
        for i in range(24):
            edge.append((w - 8 - (w - 16) * i / 24, h - 12 - rng.random() * 3))
        for i in range(18):
            edge.append((10 + rng.random() * 3, h - 10 - (h - 20) * i / 18))
        paper = poly_d(edge)
        grid = "".join(line(x, 16, x, h - 18, stroke=SNOW[2], stroke_width=1, stroke_opacity=0.5) for x in range(30, w - 10, 24))
        grid += "".join(line(14, y, w - 14, y, stroke=SNOW[2], stroke_width=1, stroke_opacity=0.5) for y in range(28, h - 12, 24))
        clip = defs.clip(path(paper))
        return (path(paper, fill="#000000", fill_opacity=0.35, transform="translate(4,5)")
                + path(paper, fill="#eef3fa", **outline(2))
                + group(grid + rect(0, h * 0.6, w, h, fill=SNOW[1], fill_opacity=0.35), clip_path=clip)
                + path(paper, fill="none", **outline(2))
                + circle(26, 22, 6, fill=RED, **outline(1.5)) + circle(24.5, 20.5, 2, fill="#ffffff", fill_opacity=0.6)
                + circle(w - 26, 22, 6, fill=GREEN, **outline(1.5)) + circle(w - 27.5, 20.5, 2, fill="#ffffff", fill_opacity=0.6))
    return Sheet(LEVELS, "gfx/minimap/minimapBackground.tga").frame(320, 256, "paper behind the level map; how-to-play backdrop at twice the size", body)


def minimap_icons():
    def santa_head(defs, w, h):
        return group(circle(10, 11.5, 5.5, fill="#f2c6a0", **outline(1.2))
                     + path("M4.5,12 C5,17 9,19 10,19 C11,19 15,17 15.5,12 C13,14 7,14 4.5,12 Z", fill=FUR, **outline(1))
                     + path("M4,9 C4,3 12,1 17,5 L15,9 Z", fill=RED, **outline(1.2))
                     + rect(3.5, 8, 12.5, 3, 1.5, fill=FUR, **outline(1))
                     + circle(17, 5, 2, fill=FUR, **outline(1)), transform="translate(1,0.5)")

    def sleigh_icon(defs, w, h):
        return group(path("M2,13 L3,6 L14,6 C16,6 17,4 18,3 C19,6 18,10 16,12 C15,13 13,13.5 12,13.5 Z", fill=RED, **outline(1.2))
                     + path("M2,16.5 L15,16.5 C17,16.5 18.5,15 18.5,13.5", fill="none", stroke=INK, stroke_width=2.4, stroke_linecap="round")
                     + path("M2,16.5 L15,16.5 C17,16.5 18.5,15 18.5,13.5", fill="none", stroke=GOLD, stroke_width=1, stroke_linecap="round")
                     + path("M6,13.5 L6,16 M12,13.5 L12,16", stroke=INK, stroke_width=1.2), transform="translate(1,1)")

    # Houses and presents get a light centre for the half-black house number written on it.
    def house_icon(defs, w, h):
        return (rect(3, 9, 16, 11, fill=WOOD[1], **outline(1.2))
                + polygon([(1, 10), (11, 2), (21, 10)], fill=SNOW[1], **outline(1.2))
                + rect(5, 10.5, 12, 8, 1.5, fill=WARM[0]))

    def present_icon(defs, w, h):
        return (rect(2.5, 5, 17, 15, 1.5, fill=RED, **outline(1.2))
                + path("M11,5 C7,1 5,4 11,5 C17,4 15,1 11,5", fill="none", stroke=GOLD, stroke_width=1.4)
                + rect(5, 8, 12, 9, 1, fill=FUR, **outline(0.8)))

    return (Sheet(LEVELS, "gfx/minimap/minimapIcons.tga")
            .frame(22, 22, "level map: Santa", santa_head)
            .frame(22, 22, "level map: sleigh", sleigh_icon)
            .frame(22, 22, "level map: house (its number is written on the light centre)", house_icon)
            .frame(22, 22, "level map: present lying about (its number on the light centre)", present_icon))


# Levels with a script in content/levels get their map from "ryxtool buildlevel"; the others keep a stand-in.
LEVEL_SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "levels")
STAND_IN_MAP_LEVELS = [n for n in range(10) if not os.path.exists(os.path.join(LEVEL_SCRIPTS, f"a{n}.level"))]


def minimap(level):
    """A stand-in map of a level's shape: rolling ground, ledges and a cave or two."""
    def body(defs, w, h):
        rng = random.Random(100 + level)
        phase = [rng.random() * 6.3 for _ in range(3)]
        ground = []
        for i in range(33):
            x = w * i / 32
            y = (h * (0.55 + 0.04 * (level % 4))
                 - 22 * math.sin(x / 37 + phase[0]) - 14 * math.sin(x / 17 + phase[1])
                 - 8 * math.sin(x / 7 + phase[2]))
            ground.append((x, max(40, min(h - 20, y))))
        d = poly_d([(0, h)] + ground + [(w, h)])
        out = rect(0, 0, w, h, fill=SNOW[1], fill_opacity=0.85)
        out += path(d, fill=SKY[2], stroke=INK, stroke_width=2, stroke_linejoin="round")
        for _ in range(2 + level % 3):
            cx, cy = 30 + rng.random() * (w - 60), h - 12 - rng.random() * 30
            out += ellipse(cx, cy, 14 + rng.random() * 16, 6 + rng.random() * 4, fill=SNOW[2], stroke=INK, stroke_width=1.5)
        for _ in range(3 + level % 4):
            x, y = rng.random() * (w - 50), 30 + rng.random() * (h * 0.35)
            out += rect(x, y, 24 + rng.random() * 30, 5, 2, fill=WOOD[1], stroke=INK, stroke_width=1.5)
        return out
    return Sheet(LEVELS, f"gfx/minimap/map{level:02d}.tga").frame(256, 192, f"level map picture of level {level}", body)


# Catalogue ---------------------------------------------------------------------------------------

# Resource name and texture flags each file is loaded with ("image" = a memory image, no texture).
RESOURCES = {
    "gfx/gui/game/progressbar.tga": ("gui-game-progressBar", 2),
    "gfx/gui/game/mousepointer.tga": ("mousePointer", 0),
    "gfx/system/norwick.tga": ("norwick", 0),
    "gfx/system/languageflags.tga": ("languageFlags", 0),
    "gfx/system/editor_icons.tga": ("editor_icons", 0),
    "gfx/system/editor_symbols.tga": ("editor_symbols", 0),
    "gfx/system/editor_arrow.tga": ("editor_arrow", 0),
    "gfx/system/editor_circle.tga": ("editor_circle", 0),
    "gfx/system/editor_areas.tga": ("editor_areas", 0),
    "gfx/gui/standard/invisible.tga": ("gui-invisible", 2),
    "gfx/gui/minimal/generic.tga": ("gui-minimal-generic", 2),
    "gfx/gui/game/editbox.tga": ("gui-game-editbox", 2),
    "gfx/gui/game/button.tga": ("gui-game-button", 2),
    "gfx/gui/game/square.tga": ("gui-game-square", 2),
    "gfx/gui/game/square-opaque.tga": ("gui-game-square-opaque", 2),
    "gfx/gui/game/speechbubble.tga": ("gui-game-speechBubble", 0),
    "gfx/gui/game/hud.tga": ("gui-game-hud", 0),
    "gfx/gui/game/hud-touchscreen.tga": ("hud-touchscreen", 0),
    "gfx/gui/game/valleyIcons.tga": ("valleyIcons", 0),
    "gfx/gui/game/horizontalRuler.tga": ("horizontalRuler", 0),
    "gfx/statsStar.tga": ("statsStar", 0),
    "gfx/statsTrophy.tga": ("statsTrophy", 0),
    "gfx/worldmap/marker.tga": ("worldmapMarker", 0),
    "gfx/radialfader_snowflake.tga": ("radialFader", 0),
    "gfx/minimap/minimapBackground.tga": ("minimapBackground", 0),
    "gfx/minimap/minimapIcons.tga": ("minimapIcons", 0),
    "gfx/logo.tga": ("logo", 1),
    "gfx/intro.jpg": ("intro", 1),
    "gfx/intro-blurred.jpg": ("intro-blurred", 1),
    "gfx/mobile/tutorial-iPad.tga": ("tutorial-iPad", 0),
    "gfx/mobile/tutorial-iPhone.tga": ("tutorial-iPhone", 0),
}
RESOURCES.update({f"gfx/minimap/map{n:02d}.tga": (f"minimap{n:02d}", "image") for n in range(10)})
RESOURCES.update({f"gfx/worldmap/world{n}.jpg": (f"world{n}", 1) for n in range(10)})
RESOURCES.update({f"gfx/nag{n}.jpg": (f"nag{n}", 0) for n in range(1, 5)})


def all_sheets():
    sheets = [progress_bar(), mouse_pointer(), norwick(), language_flags(),
              editor_icons(), editor_symbols(), editor_arrow(), editor_circle(), editor_areas(),
              gui_invisible(), gui_minimal(), edit_box(), button()]
    sheets += squares()
    sheets += [speech_bubble(), hud(), hud_touch(), valley_icons(), horizontal_ruler()]
    sheets += stats_badges()
    sheets += [worldmap_marker(), radial_fader(), minimap_background(), minimap_icons()]
    sheets += [minimap(n) for n in STAND_IN_MAP_LEVELS]
    sheets += frontpictures.all_pictures()
    return sheets


SECTION = "## Front end"


def manifest_section(sheets):
    lines = [SECTION, "",
             "Loader, menus, HUD, world map, editor markers and the level map. Sources are written by",
             "`tools/art/frontart.py`; frames are listed as index, size and use. Flags are the texture",
             "flags the loader gives the file.", ""]
    for sheet in sheets:
        name, flags = RESOURCES[sheet.path]
        _, width, height = sheet.render()
        count = len(sheet.frames)
        lines.append(f"### {name}")
        lines.append(f"`{sheet.path}` in {sheet.archive}, {width}x{height}, flags {flags}, "
                     f"{count} frame{'s' if count > 1 else ''}")
        lines.append("")
        for i, fr in enumerate(sheet.frames):
            shift = f", drawn shifted by {fr.adjust[0]},{fr.adjust[1]}" if fr.adjust else ""
            lines.append(f"- {i}: {fr.w}x{fr.h}{shift}, {fr.use}")
        lines.append("")
    return "\n".join(lines)


def write_manifest(path, sheets):
    """Replaces the front-end section of the manifest, keeping every other section."""
    text = open(path, encoding="utf-8").read() if os.path.exists(path) else "# Art manifest\n\n"
    section = manifest_section(sheets)
    start = text.find(SECTION + "\n")
    if start < 0:
        text = text.rstrip("\n") + "\n\n" + section
    else:
        ends = [i for i in (text.find("\n## ", start + len(SECTION)), text.find("\n<!-- ", start + len(SECTION)))
                if i >= 0]
        text = text[:start] + section + (text[min(ends):] if ends else "")
    with open(path, "w", encoding="utf-8") as out:
        out.write(text.rstrip("\n") + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "art"))
    parser.add_argument("--out", default=root)
    parser.add_argument("names", nargs="*", help="only sheets whose path contains one of these")
    args = parser.parse_args()
    sheets = all_sheets()
    for sheet in sheets:
        if args.names and not any(n in sheet.path for n in args.names):
            continue
        w, h = sheet.write(args.out)
        print(f"{sheet.archive}/{sheet.path}: {w}x{h}, {len(sheet.frames)} frame(s)")
    write_manifest(os.path.join(args.out, "MANIFEST.md"), sheets)


if __name__ == "__main__":
    main()
