#!/usr/bin/env python3
"""Every hint, key name and prompt is readable: ryxtool snapshot shows each kind of hint (a bubble over
Santa, one over an object, a hint panel), the statistics overlay and the main menu's player greeting,
and lists where it drew each text in which colour. From the picture, each text's glyph colour is
measured against the pixels behind it: at least 75 % of them must give a contrast ratio of 4.5:1
(relative luminance as the web's accessibility guidelines define it). Exits 77 (skipped) when the tool
finds no display.

Usage: prompt_contrast_test.py RYXTOOL WORK
"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True

from level_snapshot_test import SKIPPED, read_png  # noqa: E402

MIN_CONTRAST = 4.5
# Snowflakes drift over the main menu, in front of its texts: a quarter of a short line may lie under one.
SHARE_BEHIND = 0.75
SEARCH_MARGIN = 3
RING = (2, 3)
NEAR_GLYPH_COLOUR = 60

CASES = [
    ("bubble", "--text", "HINTMOVELEFTRIGHT"),
    ("object-bubble", "--text", "HINTREADSIGNS"),
    ("panel", "--title", "HINTWORLDREPLAYTITLE", "--text", "HINTSTATS"),
    ("statistics",),
    ("players",),
]


def luminance(rgb):
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def distance(a, b):
    return sum((x - y) ** 2 for x, y in zip(a, b)) ** 0.5


class Picture:
    def __init__(self, path):
        self.width, self.height, self.channels, self.rows = read_png(path)

    def pixel(self, x, y):
        start = x * self.channels
        return tuple(self.rows[y][start:start + 3])

    def area(self, left, top, right, bottom):
        for y in range(max(top, 0), min(bottom, self.height)):
            for x in range(max(left, 0), min(right, self.width)):
                yield x, y


def measure(picture, box, colour):
    """The glyph colour found at the text and the share of the pixels behind it that reach the ratio.

    Glyph pixels are those near the text's colour (or the closest twentieth when none is); what lies
    behind the text is every pixel of its line box two or three pixels away from the glyphs, past their
    smoothed edges."""
    target = ((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF)
    left, top, right, bottom = box
    window = [(x, y, picture.pixel(x, y)) for x, y in picture.area(
        left - SEARCH_MARGIN, top - SEARCH_MARGIN, right + SEARCH_MARGIN, bottom + SEARCH_MARGIN)]
    if not window:
        return None, 0.0, 0.0
    glyph = [p for p in window if distance(p[2], target) <= NEAR_GLYPH_COLOUR]
    if not glyph:
        ranked = sorted(window, key=lambda p: distance(p[2], target))
        glyph = ranked[:max(1, len(ranked) // 20)]
    glyph_colour = tuple(sum(p[2][i] for p in glyph) / len(glyph) for i in range(3))
    near, far = RING
    nearest = {}
    for gx, gy, _ in glyph:
        for y in range(gy - far, gy + far + 1):
            for x in range(gx - far, gx + far + 1):
                d = max(abs(x - gx), abs(y - gy))
                nearest[(x, y)] = min(nearest.get((x, y), far + 1), d)
    behind = [picture.pixel(x, y) for x, y in picture.area(left, top, right, bottom)
              if near <= nearest.get((x, y), far + 1) <= far]
    if not behind:
        return glyph_colour, 0.0, 0.0
    ratios = sorted(contrast(glyph_colour, p) for p in behind)
    return glyph_colour, ratios[len(ratios) // 2], sum(1 for r in ratios if r >= MIN_CONTRAST) / len(ratios)


def snapshot(tool, work, kind, options):
    path = os.path.join(work, f"{kind}.png")
    result = subprocess.run([tool, "snapshot", "./levels/a0.lev", path, "--show", kind, *options],
                            capture_output=True, text=True, timeout=300)
    if result.returncode == SKIPPED:
        print(result.stderr)
        sys.exit(SKIPPED)
    if result.returncode != 0:
        sys.exit(f"ryxtool snapshot --show {kind}: exit code {result.returncode}\n{result.stderr}")
    texts = []
    for line in result.stdout.splitlines():
        words = line.split()
        if len(words) == 6 and words[0] == "text":
            texts.append((tuple(int(w) for w in words[1:5]), int(words[5], 16)))
    return Picture(path), texts


def main():
    tool, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    faults = []
    for kind, *options in CASES:
        picture, texts = snapshot(tool, work, kind, options)
        if not texts:
            faults.append(f"{kind}: no text was drawn")
        for box, colour in texts:
            glyph, median, passing = measure(picture, box, colour)
            line = (f"{kind}: text at {box} in {colour:08X}: glyphs {tuple(round(c) for c in glyph or ())}, "
                    f"median ratio {median:.2f}, {passing:.0%} of the pixels behind at {MIN_CONTRAST}:1 or more")
            print(line)
            if passing < SHARE_BEHIND:
                faults.append(line)
    if faults:
        sys.exit("texts that cannot be read:\n" + "\n".join(faults))
    print("every text readable")


if __name__ == "__main__":
    main()
