"""Hand-drawn monoline lettering for logos, drawn as round strokes so no font is needed.

Glyphs live in a unit box: y 0 is the ascender line, 1 the baseline, 0.45 the x-height.
"""

from svgkit import group, num, path

GLYPHS = {
    "F": (0.45, "M0.45,0 L0,0 L0,1 M0,0.48 L0.36,0.48"),
    "a": (0.44, "M0.44,0.72 C0.44,0.52 0.32,0.45 0.22,0.45 C0.08,0.45 0,0.58 0,0.73 "
                "C0,0.9 0.1,1 0.22,1 C0.34,1 0.44,0.92 0.44,0.72 M0.44,0.45 L0.44,1"),
    "c": (0.42, "M0.42,0.55 C0.36,0.48 0.3,0.45 0.23,0.45 C0.1,0.45 0,0.58 0,0.725 "
                "C0,0.88 0.1,1 0.23,1 C0.3,1 0.36,0.97 0.42,0.9"),
    "e": (0.46, "M0.02,0.72 L0.46,0.72 C0.46,0.55 0.36,0.45 0.23,0.45 C0.1,0.45 0,0.58 0,0.73 "
                "C0,0.9 0.12,1 0.26,1 C0.35,1 0.41,0.96 0.46,0.9"),
    "i": (0.0, "M0,0.45 L0,1"),
    "k": (0.4, "M0,0 L0,1 M0.38,0.45 L0.02,0.76 M0.15,0.65 L0.4,1"),
    "l": (0.12, "M0,0 L0,0.88 C0,0.96 0.05,1 0.12,1"),
    "n": (0.44, "M0,0.45 L0,1 M0,0.7 C0,0.54 0.1,0.45 0.22,0.45 C0.36,0.45 0.44,0.54 0.44,0.7 L0.44,1"),
    "o": (0.5, "M0.25,0.45 C0.39,0.45 0.5,0.57 0.5,0.725 C0.5,0.88 0.39,1 0.25,1 "
               "C0.11,1 0,0.88 0,0.725 C0,0.57 0.11,0.45 0.25,0.45 Z"),
    "r": (0.32, "M0,0.45 L0,1 M0,0.72 C0,0.56 0.12,0.46 0.32,0.47"),
    "s": (0.38, "M0.37,0.53 C0.3,0.46 0.22,0.45 0.18,0.45 C0.07,0.45 0.02,0.52 0.02,0.59 "
                "C0.02,0.76 0.38,0.68 0.38,0.86 C0.38,0.95 0.3,1 0.19,1 C0.11,1 0.04,0.97 0,0.92"),
    "t": (0.3, "M0.1,0.14 L0.1,0.88 C0.1,0.96 0.15,1 0.22,1 L0.3,1 M0,0.45 L0.3,0.45"),
    "v": (0.46, "M0,0.45 L0.23,1 L0.46,0.45"),
    "w": (0.6, "M0,0.45 L0.14,1 L0.3,0.58 L0.46,1 L0.6,0.45"),
    "?": (0.4, "M0,0.22 C0,0.08 0.1,0 0.2,0 C0.31,0 0.4,0.08 0.4,0.2 C0.4,0.38 0.2,0.4 0.2,0.6 L0.2,0.66 "
               "M0.2,0.92 L0.2,0.93"),
}


def text_width(text, size, stroke, spacing=0.14):
    """Width of a word from the left edge of its first stroke to the right edge of its last."""
    advance = sum(GLYPHS[c][0] * size for c in text)
    return advance + (len(text) - 1) * (spacing * size + stroke) + stroke


def glyph_positions(text, x, size, stroke, spacing=0.14):
    """Left x of each glyph's skeleton, the first starting half a stroke right of x."""
    positions = []
    cursor = x + stroke / 2
    for c in text:
        positions.append(cursor)
        cursor += GLYPHS[c][0] * size + spacing * size + stroke
    return positions


def word(text, x, top, size, layers, spacing=0.14, per_glyph=None):
    """Draws a word with stacked stroke layers [(colour, width), ...], widest first.

    x is the left edge of the ink, top the ascender line; per_glyph(i, gx) may add extra SVG.
    """
    stroke = max(width for _, width in layers)
    xs = glyph_positions(text, x, size, stroke, spacing)
    out = []
    for colour, width in layers:
        for gx, c in zip(xs, text):
            d = GLYPHS[c][1]
            out.append(group(path(d, fill="none", stroke=colour, stroke_width=num(width / size),
                                  stroke_linecap="round", stroke_linejoin="round"),
                             transform=f"translate({num(gx)},{num(top)}) scale({num(size)})"))
    if per_glyph:
        out.extend(per_glyph(i, gx) for i, gx in enumerate(xs))
    return "".join(out)
