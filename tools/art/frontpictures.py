"""The front end's big pictures: game logo, title picture, valley maps, promotion pages and the
touch tutorial."""

import math
import random

import scene
from lettering import glyph_positions, text_width, word
from svgkit import (FUR, GOLD, GREEN, ICE, INK, RED, SKY, SNOW, STONE, WARM, WOOD, Sheet,
                    circle, cubic, ellipse, group, num, outline, path, poly_d, polygon, rect,
                    smooth_d, smooth_samples, snowflake, star_points)

MAIN = "FVL.dat"


# Game logo ---------------------------------------------------------------------------------------

def logo():
    def body(defs, w, h):
        text, size, sw, spacing = "Frostvale", 74, 13, 0.05
        ink = sw + 8
        x = (w - text_width(text, size, ink, spacing)) / 2
        top = 58
        shadow = word(text, x, top + 4, size, [(INK, ink), (ICE[2], sw + 2)], spacing)
        face = word(text, x, top, size, [(INK, ink), (SNOW[0], sw)], spacing)
        lower = defs.clip(rect(0, top + size * 0.8, w, h))
        face += group(word(text, x, top, size, [(INK, ink), (SNOW[1], sw)], spacing)
                      .replace(f'stroke="{INK}"', 'stroke="none"'), clip_path=lower)
        hat = group(path("M-4,6 C-2,-16 20,-28 40,-18 C48,-14 52,-6 52,2 C42,-8 24,-6 -4,6 Z", fill=scene.RED, **outline(3))
                    + rect(-8, 0, 50, 12, 6, fill=FUR, **outline(3))
                    + circle(54, 2, 8, fill=FUR, **outline(3)),
                    transform=f"translate({num(x - 2)},{top - 8}) rotate(-14)")
        l_x = glyph_positions(text, x, size, ink, spacing)[text.index("l")]
        star = polygon(star_points(l_x, top - 12, 15, 6.5), fill=WARM[1], **outline(3))
        track = "M70,176 C170,160 330,160 452,172"
        return (path(track, fill="none", stroke=INK, stroke_width=9, stroke_linecap="round")
                + path(track, fill="none", stroke=GOLD, stroke_width=4, stroke_linecap="round")
                + snowflake(462, 172, 10, 2.5, SNOW[0]) + snowflake(54, 178, 7, 2, SNOW[0])
                + shadow + face + hat + star
                + scene.sparkle(l_x + 22, top - 28, 6, WARM[0]))
    return Sheet(MAIN, "gfx/logo.tga").frame(512, 200, "game logo of the title sequence and the main menu", body)


# Title picture -----------------------------------------------------------------------------------

def title_scene(defs, w, h):
    out = [scene.sky(defs, w, h), scene.stars(11, w, h, 140, max_y=h * 0.6), scene.moon(defs, 706, 78, 38)]
    far = scene.ridge(3, w, 300, 70, steps=8)
    out.append(scene.hill(far, h, "#34497a", stroke=True))
    for i, (x, y) in enumerate(far[1:-1]):
        out.append(polygon([(x - 26, y + 16), (x, y), (x + 22, y + 14), (x + 8, y + 10), (x - 6, y + 14)], fill=SNOW[2]))
    mid = [(-20, 372), (120, 346), (260, 372), (400, 384), (540, 370), (680, 344), (820, 366)]
    out.append(scene.hill(mid, h, defs.linear([(0, SNOW[2]), (1, "#8aa4c8")]), stroke=True))
    rng = random.Random(5)
    for x in list(range(10, 250, 34)) + list(range(560, 800, 30)):
        out.append(scene.pine(x + rng.random() * 10, 372 - rng.random() * 14, 40 + rng.random() * 24, sw=1.5))
    out.append(scene.house(92, 410, 74, True, seed=1))
    out.append(scene.house(196, 420, 60, True, seed=2))
    out.append(scene.house(640, 414, 70, True, seed=3))
    out.append(scene.house(736, 424, 58, True, seed=4))
    front = [(-20, 428), (150, 440), (300, 452), (400, 456), (500, 452), (650, 440), (820, 426)]
    out.append(scene.hill(front, h + 5, defs.linear([(0, SNOW[0]), (1, SNOW[1])]), stroke=True))
    out.append(scene.pine(30, 478, 90) + scene.pine(772, 480, 100))
    out.append(scene.present(118, 470, 30, RED) + scene.present(148, 472, 24, GREEN, FUR))
    out.append(group(scene.sleigh(0, 0, 104), transform="translate(100,200) rotate(-12)"))
    return "".join(out)


def intro():
    return Sheet(MAIN, "gfx/intro.jpg").frame(800, 480, "title picture behind the menus", title_scene)


def intro_blurred():
    def body(defs, w, h):
        soft = defs.blur(5)
        return (rect(0, 0, w, h, fill=SKY[1])
                + group(title_scene(defs, w, h), filter=soft,
                        transform=f"translate({w / 2},{h / 2}) scale(1.04) translate({-w / 2},{-h / 2})")
                + rect(0, 0, w, h, fill=SKY[0], fill_opacity=0.25))
    return Sheet(MAIN, "gfx/intro-blurred.jpg").frame(800, 480, "blurred title picture, faded over the sharp one", body)


# Valley maps -------------------------------------------------------------------------------------

ROUTE = ((350, -200), (350, -40), (-170, 104), (-370, 104))


def map_point(x, y):
    """World-map view point to the picture's drawing space (800 x 480, y down).

    The picture is shown squeezed to 0.8 of its height, so it is drawn in view space and
    stretched by 1.25 into its 800 x 600 canvas: on screen nothing looks squashed."""
    return x + 400, 240 - y


def marker_points():
    pts = [map_point(-100, 120)]
    for i in range(1, 10):
        pts.append(map_point(*cubic(*ROUTE, i / 10)))
    return pts


def route_d(t0, t1, steps=40):
    pts = [map_point(*cubic(*ROUTE, t0 + (t1 - t0) * k / steps)) for k in range(steps + 1)]
    return poly_d(pts, closed=False)


def north_pole(x, y):
    pole = (rect(x - 4, y - 56, 8, 56, fill=FUR, **outline(2))
            + "".join(rect(x - 4, y - 52 + k * 12, 8, 5, fill=RED) for k in range(4))
            + rect(x - 4, y - 56, 8, 56, fill="none", **outline(2))
            + circle(x, y - 60, 6, fill=GOLD, **outline(2)))
    return pole


def bridge(river_pts):
    """A wooden footbridge where the route crosses the river, laid along the route."""
    route = [map_point(*cubic(*ROUTE, k / 200)) for k in range(201)]
    water = smooth_samples(river_pts, 24)
    _, i = min(((rx - wx) ** 2 + (ry - wy) ** 2, i) for i, (rx, ry) in enumerate(route) for wx, wy in water)
    (x0, y0), (x1, y1) = route[max(0, i - 3)], route[min(200, i + 3)]
    x, y = route[i]
    angle = math.degrees(math.atan2(y1 - y0, x1 - x0))
    planks = "".join(rect(k - 1.5, -7, 3, 14, 0.5, fill=WOOD[0] if k % 6 else WOOD[1]) for k in range(-15, 16, 4))
    body = (rect(-18, -8, 36, 16, 2, fill=WOOD[1], **outline(2)) + planks
            + path("M-18,-8 L18,-8 M-18,8 L18,8", stroke=WOOD[2], stroke_width=2.5)
            + rect(-18, -8, 36, 16, 2, fill="none", **outline(2)))
    return group(body, transform=f"translate({num(x)},{num(y)}) rotate({num(angle)})")


def valley(level):
    def scene_body(defs, w, h):
        rng = random.Random(40)
        markers = marker_points()
        out = [scene.sky(defs, w, 160), scene.stars(21, w, 160, 90, max_y=96)]
        if level > 0:
            glow = min(1.0, level / 9)
            for k, colour in enumerate(("#5fe0b0", "#7fc4e6", "#a080e0")):
                band = smooth_d([(x, 32 + 14 * k + 11 * math.sin(x / 70 + k)) for x in range(-20, w + 40, 60)])
                out.append(path(band, fill="none", stroke=colour, stroke_width=13 - 3 * k,
                                stroke_opacity=0.15 + 0.3 * glow, stroke_linecap="round", filter=defs.blur(5)))
        mountains = scene.ridge(9, w, 120, 56, steps=11)
        out.append(scene.hill(mountains, 208, "#34497a", stroke=True))
        for x, y in mountains[1:-1]:
            out.append(polygon([(x - 22, y + 14), (x, y), (x + 20, y + 12), (x + 6, y + 9), (x - 8, y + 13)], fill=SNOW[2]))
        plain = [(-20, 136), (120, 128), (260, 141), (420, 133), (560, 138), (700, 126), (820, 134)]
        out.append(scene.hill(plain, h + 10, defs.linear([(0, SNOW[1]), (1, SNOW[2])]), stroke=True))
        for k, ys in enumerate((240, 336, 416)):
            ridge = [(x, ys + 18 * math.sin(x / 110 + k * 2)) for x in range(-40, w + 80, 80)]
            out.append(scene.hill(ridge, h + 10, SNOW[1 + (k % 2)] if k < 2 else SNOW[1], stroke=False))
            out.append(path(smooth_d(ridge), fill="none", stroke=SNOW[0], stroke_width=3, stroke_opacity=0.7))
        river_pts = [(560, 128), (520, 192), (600, 264), (520, 336), (420, 376), (330, 480)]
        river = smooth_d(river_pts)
        out.append(path(river, fill="none", stroke=INK, stroke_width=20, stroke_linecap="round"))
        out.append(path(river, fill="none", stroke=ICE[1], stroke_width=15, stroke_linecap="round"))
        out.append(path(river, fill="none", stroke=ICE[0], stroke_width=5, stroke_linecap="round", stroke_dasharray="18 26"))
        out.append(ellipse(170, 352, 66, 20, fill=ICE[0], **outline(2)) + ellipse(150, 347, 32, 6, fill="#ffffff", fill_opacity=0.5))

        route_pts = [map_point(*cubic(*ROUTE, k / 60)) for k in range(61)]

        def clear(x, y):
            if any((x - mx) ** 2 + (y - my) ** 2 < 64 ** 2 for mx, my in markers):
                return False
            if any((x - rx) ** 2 + (y - ry) ** 2 < 26 ** 2 for rx, ry in route_pts):
                return False
            lake = 95 < x < 245 and 330 < y < 378
            buttons = 150 < x < 640 and y > 416
            return 152 < y < h - 12 and not lake and not buttons

        trees = []
        for _ in range(260):
            cx, cy = rng.random() * w, 144 + rng.random() * (h - 144)
            if clear(cx, cy):
                trees.append((cy, cx))
        for cy, cx in sorted(trees)[:95]:
            out.append(scene.pine(cx, cy, 18 + cy / 24, sw=1.2))

        out.append(bridge(river_pts))
        out.append(path(route_d(0.05, 1.0), fill="none", stroke=STONE[0], stroke_width=4, stroke_dasharray="2 9",
                        stroke_linecap="round"))
        if level >= 1:
            reach = min(1.0, (level + 1) / 10)
            out.append(path(route_d(0.05, reach), fill="none", stroke=INK, stroke_width=8, stroke_linecap="round"))
            out.append(path(route_d(0.05, reach), fill="none", stroke=RED, stroke_width=4, stroke_linecap="round"))
            out.append(path(route_d(0.05, reach), fill="none", stroke=WARM[1], stroke_width=4, stroke_dasharray="6 10",
                            stroke_linecap="round"))

        px, py = markers[0]
        out.append(scene.house(px + 46, py + 8, 40, True, seed=3, sw=1.5))
        out.append(north_pole(px - 38, py + 10))
        for i, (mx, my) in enumerate(markers[1:], start=1):
            lit = i <= level
            out.append(scene.house(mx - 36, my + 8, 28, lit, seed=i * 3, sw=1.5))
            out.append(scene.house(mx + 36, my + 6, 32, lit, seed=i * 3 + 1, sw=1.5))
            out.append(scene.pine(mx + 60, my + 10, 28, sw=1.2))
        return "".join(out)

    def body(defs, w, h):
        return group(scene_body(defs, w, h * 0.8), transform="scale(1,1.25)")

    return Sheet(MAIN, f"gfx/worldmap/world{level}.jpg").frame(
        800, 600, f"valley picture when level {level} is the highest finished" if level else
        "valley picture before any level is finished or after level 0", body)


# Promotion pages ---------------------------------------------------------------------------------

def framed(defs, w, h, inner):
    border = (f"M0,0 L{w},0 L{w},{h} L0,{h} Z M14,24 Q14,14 24,14 L{w - 24},14 Q{w - 14},14 {w - 14},24 "
              f"L{w - 14},{h - 24} Q{w - 14},{h - 14} {w - 24},{h - 14} L24,{h - 14} Q14,{h - 14} 14,{h - 24} Z")
    return (inner + path(border, fill=SKY[0], fill_rule="evenodd")
            + rect(14, 14, w - 28, h - 28, 10, fill="none", stroke=SNOW[2], stroke_width=3)
            + rect(10, 10, w - 20, h - 20, 14, fill="none", **outline(3))
            + scene.sparkle(30, 30, 6, WARM[0]) + scene.sparkle(w - 30, h - 30, 6, WARM[0]))


def nag_delivery(defs, w, h):
    inner = [scene.sky(defs, w, h), scene.stars(31, w, h, 60, max_y=150), scene.moon(defs, 90, 80, 26)]
    inner.append(scene.hill([(-20, 300), (200, 286), (400, 300), (540, 290)], h + 5, SNOW[1], stroke=True))
    inner.append(scene.pine(60, 306, 110) + scene.pine(470, 300, 90))
    inner.append(scene.house(300, 310, 200, True, seed=1))
    inner.append(scene.santa(160, 318, 130))
    for i, (x, s) in enumerate(((200, 34), (232, 28), (214, 24))):
        inner.append(scene.present(x, 322 - (22 if i == 2 else 0), s, scene.PRESENT_COLOURS[i]))
    inner.append(scene.hill([(-20, 330), (260, 320), (540, 334)], h + 5, SNOW[0], stroke=True))
    return framed(defs, w, h, "".join(inner))


def nag_valley(defs, w, h):
    inner = [rect(0, 0, w, h, fill=SKY[1]), scene.stars(32, w, h, 50)]
    scroll = "M60,70 L450,60 L460,320 L70,330 Z"
    inner.append(path(scroll, fill="#eef3fa", **outline(3)))
    inner.append(path("M80,280 C150,300 180,200 250,220 C330,240 300,120 430,100", fill="none", stroke=RED,
                      stroke_width=4, stroke_dasharray="8 8", stroke_linecap="round"))
    for x, y in ((80, 280), (250, 220), (352, 160), (430, 100)):
        inner.append(circle(x, y, 12, fill=WARM[1], **outline(2.5)) + polygon(star_points(x, y + 1, 7, 3), fill=WARM[0], **outline(1)))
    for x, y in ((130, 160), (180, 120), (330, 290), (400, 250), (120, 220)):
        inner.append(scene.pine(x, y, 34, sw=1.5))
    inner.append(scene.house(300, 300, 40, True, seed=2, sw=1.5) + scene.house(200, 150, 36, True, seed=5, sw=1.5))
    inner.append(ellipse(60, 200, 12, 136, fill=WOOD[0], **outline(3)) + ellipse(455, 190, 12, 136, fill=WOOD[0], **outline(3)))
    return framed(defs, w, h, "".join(inner))


def nag_flight(defs, w, h):
    inner = [scene.sky(defs, w, h), scene.stars(33, w, h, 90), scene.moon(defs, 300, 170, 110)]
    for x, y, s in ((80, 300, 1.3), (420, 320, 1.6), (250, 340, 1.1)):
        inner.append(group(path("M-60,0 C-60,-24 -30,-30 -16,-18 C-10,-40 26,-40 30,-16 C50,-24 66,-8 58,8 L-56,8 C-64,8 -64,2 -60,0 Z",
                                fill=SNOW[1], **outline(2)), transform=f"translate({x},{y}) scale({s})"))
    inner.append(group(scene.sleigh(0, 0, 230), transform="translate(250,190) rotate(-10)"))
    return framed(defs, w, h, "".join(inner))


def nag_tree(defs, w, h):
    inner = [scene.sky(defs, w, h), scene.stars(34, w, h, 70, max_y=200)]
    inner.append(scene.hill([(-20, 290), (250, 276), (540, 292)], h + 5, SNOW[1], stroke=True))
    inner.append(scene.pine(256, 320, 250))
    rng = random.Random(8)
    for _ in range(26):
        t = rng.random()
        y = 100 + t * 200
        half = (y - 70) * 0.3
        x = 256 + (rng.random() * 2 - 1) * half * 0.9
        inner.append(circle(x, y, 5, fill=(WARM[1], RED, ICE[0], "#ff9ad0")[rng.randrange(4)], **outline(1.5)))
    inner.append(polygon(star_points(256, 70, 22, 9), fill=WARM[1], **outline(3)))
    for i, (x, s) in enumerate(((170, 44), (214, 36), (300, 40), (344, 50), (384, 30))):
        inner.append(scene.present(x, 336, s, scene.PRESENT_COLOURS[i]))
    snowman = (circle(430, 290, 34, fill=SNOW[0], **outline(3)) + circle(430, 236, 24, fill=SNOW[0], **outline(3))
               + circle(422, 230, 3, fill=INK) + circle(438, 230, 3, fill=INK)
               + polygon([(430, 238), (452, 242), (430, 244)], fill=WARM[2], **outline(1.5))
               + path("M408,256 Q430,266 452,256", fill="none", stroke=RED, stroke_width=7, stroke_linecap="round")
               + rect(414, 196, 32, 18, 3, fill=INK) + rect(408, 212, 44, 5, 2, fill=INK))
    inner.append(snowman)
    inner.append(scene.hill([(-20, 334), (256, 326), (540, 338)], h + 5, SNOW[0], stroke=True))
    return framed(defs, w, h, "".join(inner))


def nag(n, draw, use):
    """Designed at 512 x 384; the page shows it squeezed to 0.8 of its height, so the canvas is
    384 x 360 and the design is scaled to 384 x 288 and stretched by 1.25."""
    def body(defs, w, h):
        return group(draw(defs, 512, 384), transform="scale(0.75,0.9375)")
    return Sheet(MAIN, f"gfx/nag{n}.jpg").frame(384, 360, use, body)


# Touch tutorial ----------------------------------------------------------------------------------

def device_screen(defs, w, h, left, top, sw, sh):
    clip = defs.clip(rect(left, top, sw, sh, 4))
    inner = [scene.sky(defs, sw, sh), scene.stars(51, sw, sh, 20, max_y=sh * 0.4)]
    inner.append(scene.hill([(-10, sh * 0.72), (sw * 0.5, sh * 0.68), (sw + 10, sh * 0.74)], sh + 5, SNOW[1], stroke=True, sw=1.5))
    inner.append(scene.house(sw * 0.78, sh * 0.72, 46, True, seed=1, sw=1.2))
    inner.append(scene.santa(sw * 0.36, sh * 0.72, 34, sw=1.2))
    inner.append(scene.present(sw * 0.55, sh * 0.72, 14, RED, sw=1.2))
    for cx in (14, 36):
        inner.append(circle(cx, sh - 14, 9, fill=FUR, fill_opacity=0.5, stroke=INK, stroke_width=1.2))
    inner.append(circle(sw - 16, sh - 14, 9, fill=FUR, fill_opacity=0.5, stroke=INK, stroke_width=1.2))
    for k in range(4):
        inner.append(circle(sw - 10 - 16 * k, 10, 6, fill=FUR, fill_opacity=0.5, stroke=INK, stroke_width=1))
    return group(group("".join(inner), transform=f"translate({left},{top})"), clip_path=clip)


SCREEN = (22, 14, 212, 132)


def tutorial_background(defs, w, h):
    left, top, sw, sh = SCREEN
    return (rect(4, 4, w - 8, h - 8, 16, fill="#262c44", **outline(2.5))
            + rect(8, 8, w - 16, h - 16, 12, fill="none", stroke=STONE[1], stroke_width=2)
            + device_screen(defs, w, h, left, top, sw, sh)
            + rect(left, top, sw, sh, 4, fill="none", **outline(2))
            + circle(w - 12, h / 2, 4, fill=STONE[1], **outline(1)))


def mitten(x, y, angle=0):
    """A red mitten pointing down at (x, y)."""
    body = (path("M-8,-34 L-9,-14 C-9,-6 -6,0 0,0 C6,0 9,-6 9,-14 L9,-34 Z", fill=RED, **outline(2))
            + path("M9,-22 C16,-22 17,-14 11,-11", fill=RED, **outline(2))
            + rect(-11, -42, 22, 10, 4, fill=FUR, **outline(2)))
    return group(body, transform=f"translate({x},{y}) rotate({angle})")


def tap_ring(x, y, r):
    return (circle(x, y, r, fill=WARM[1], fill_opacity=0.25, stroke=WARM[1], stroke_width=3)
            + circle(x, y, r + 6, fill="none", stroke=WARM[0], stroke_width=2, stroke_dasharray="4 4"))


def tutorial_page(page):
    left, top, sw, sh = SCREEN

    def body(defs, w, h):
        if page == 1:
            return tap_ring(left + 25, top + sh - 14, 22) + mitten(left + 30, top + sh - 10, 20)
        if page == 2:
            return tap_ring(left + sw - 16, top + sh - 14, 14) + mitten(left + sw - 18, top + sh - 10, -20)
        if page == 3:
            px, py = left + sw * 0.55, top + sh * 0.72
            return (tap_ring(px, py - 6, 13)
                    + path(f"M{px},{py - 22} C{px},{py - 44} {px - 30},{py - 52} {px - 36},{py - 40}", fill="none",
                           stroke=WARM[1], stroke_width=3, stroke_linecap="round", stroke_dasharray="5 4")
                    + polygon([(px - 42, py - 44), (px - 32, py - 46), (px - 38, py - 34)], fill=WARM[1], **outline(1)))
        if page == 4:
            sx, hx, y = left + sw * 0.4, left + sw * 0.78, top + sh * 0.6
            return (path(f"M{sx},{y - 20} C{sx + 20},{y - 60} {hx - 20},{y - 60} {hx},{y - 14}", fill="none",
                         stroke=WARM[1], stroke_width=3, stroke_dasharray="5 4", stroke_linecap="round")
                    + tap_ring(hx, y, 14))
        return (rect(left + sw - 66, top + 2, 64, 16, 8, fill=WARM[1], fill_opacity=0.25, stroke=WARM[1], stroke_width=3)
                + mitten(left + sw - 40, top + 22, 170))
    return body


def tutorial_ipad():
    uses = {1: "how to play, page 1: controls in the left corner (swapped with page 2 for right-hand arrows)",
            2: "how to play, page 2: controls in the right corner",
            3: "how to play, page 3: picking up a present",
            4: "how to play, page 4: taking presents to their house",
            5: "how to play, page 5: the icons at the top right"}
    sheet = Sheet(MAIN, "gfx/mobile/tutorial-iPad.tga", max_width=520)
    sheet.frame(256, 160, "how to play: the tablet picture behind every page", tutorial_background)
    for page in range(1, 6):
        sheet.frame(256, 160, uses[page], tutorial_page(page))
    return sheet


def tutorial_iphone():
    def body(defs, w, h):
        return (rect(3, 3, w - 6, h - 6, 20, fill="#262c44", **outline(2.5))
                + device_screen(defs, w, h, 26, 12, 204, 104)
                + rect(26, 12, 204, 104, 4, fill="none", **outline(2)))
    return Sheet(MAIN, "gfx/mobile/tutorial-iPhone.tga").frame(256, 128, "phone picture of the touch controls (spare)", body)


def all_pictures():
    return ([logo(), intro(), intro_blurred()] + [valley(n) for n in range(10)]
            + [nag(1, nag_delivery, "promotion page 1: Santa delivering presents"),
               nag(2, nag_valley, "promotion page 2: the valley map"),
               nag(3, nag_flight, "promotion page 3: the sleigh flying past the moon"),
               nag(4, nag_tree, "promotion page 4: the Christmas tree and the snowman")]
            + [tutorial_ipad(), tutorial_iphone()])
