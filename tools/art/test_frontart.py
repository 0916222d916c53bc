#!/usr/bin/env python3
"""Checks the front-end art sources: up to date with their generator, frames inside their sheets,
sizes within the texture rules, and the frames the game's code reaches for."""

import os
import re
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import frontart  # noqa: E402

ART = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "art"))

# Frames the code looks up by index: name -> least frame count.
NEEDED_FRAMES = {
    "gui-game-progressBar": 2, "mousePointer": 2, "norwick": 1, "languageFlags": 1,
    "editor_icons": 4, "editor_symbols": 6, "editor_arrow": 1, "editor_circle": 1, "editor_areas": 2,
    "gui-invisible": 3, "gui-minimal-generic": 3, "gui-game-editbox": 2, "gui-game-button": 2,
    "gui-game-square": 1, "gui-game-square-opaque": 1, "gui-game-speechBubble": 3, "gui-game-hud": 3,
    "hud-touchscreen": 8, "valleyIcons": 4, "horizontalRuler": 1, "statsStar": 3, "statsTrophy": 3,
    "worldmapMarker": 2, "radialFader": 1, "minimapBackground": 1, "minimapIcons": 4, "logo": 1,
    "intro": 1, "intro-blurred": 1, "tutorial-iPad": 6, "tutorial-iPhone": 1,
}
NEEDED_FRAMES.update({f"minimap{n:02d}": 1 for n in frontart.STAND_IN_MAP_LEVELS})
NEEDED_FRAMES.update({f"world{n}": 1 for n in range(10)})
NEEDED_FRAMES.update({f"nag{n}": 1 for n in range(1, 5)})

# Nine-slice insets (left + right, top + bottom) each frame must hold.
NINE_SLICE = {"gui-game-editbox": (32, 0), "gui-game-button": (72, 0), "gui-game-square": (72, 72),
              "gui-game-square-opaque": (72, 72), "gui-game-speechBubble": (55, 55),
              "gui-minimal-generic": (6, 6), "gui-invisible": (10, 10)}


def read_frames(svg_path):
    frames_path = svg_path[:-4] + ".frames"
    if not os.path.exists(frames_path):
        return None
    frames = []
    with open(frames_path, encoding="utf-8") as source:
        for text in source:
            fields = text.split("#")[0].split()
            frames.append([int(v) for v in fields])
    return frames


def svg_size(svg_path):
    with open(svg_path, encoding="utf-8") as source:
        head = source.read(400)
    match = re.search(r'<svg [^>]*width="(\d+)" height="(\d+)"', head)
    return int(match.group(1)), int(match.group(2))


class FrontArtTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sheets = frontart.all_sheets()

    def committed(self, sheet):
        return os.path.join(ART, sheet.archive, sheet.path) + ".svg"

    def test_sources_match_their_generator(self):
        with tempfile.TemporaryDirectory() as out:
            for sheet in self.sheets:
                sheet.write(out)
                for suffix in (".svg", ".frames"):
                    fresh = os.path.join(out, sheet.archive, sheet.path) + suffix
                    kept = os.path.join(ART, sheet.archive, sheet.path) + suffix
                    self.assertEqual(os.path.exists(fresh), os.path.exists(kept), kept)
                    if os.path.exists(fresh):
                        with open(fresh, encoding="utf-8") as a, open(kept, encoding="utf-8") as b:
                            self.assertTrue(a.read() == b.read(), f"{kept} differs: run tools/art/frontart.py")
        with open(os.path.join(ART, "MANIFEST.md"), encoding="utf-8") as manifest:
            self.assertIn(frontart.manifest_section(self.sheets), manifest.read())

    def test_frames_lie_inside_their_sheet_without_touching(self):
        for sheet in self.sheets:
            svg = self.committed(sheet)
            width, height = svg_size(svg)
            frames = read_frames(svg) or [[0, 0, 0, width, height]]
            self.assertEqual([f[0] for f in frames], list(range(len(frames))), svg)
            for index, left, top, w, h, *adjust in frames:
                self.assertIn(len(adjust), (0, 2), svg)
                self.assertTrue(0 <= left and 0 <= top and left + w <= width and top + h <= height,
                                f"{svg} frame {index} leaves the sheet")
            for a in frames:
                for b in frames:
                    if a[0] < b[0]:
                        apart = (a[1] + a[3] + 2 <= b[1] or b[1] + b[3] + 2 <= a[1]
                                 or a[2] + a[4] + 2 <= b[2] or b[2] + b[4] + 2 <= a[2])
                        self.assertTrue(apart, f"{svg} frames {a[0]} and {b[0]} touch")

    def test_sizes_keep_to_the_texture_rules(self):
        for sheet in self.sheets:
            name, flags = frontart.RESOURCES[sheet.path]
            width, height = svg_size(self.committed(sheet))
            if flags == "image" or sheet.path.endswith(".jpg"):
                self.assertIsNone(read_frames(self.committed(sheet)), f"{name} is one whole picture")
            if flags == "image":
                continue
            limit = 512 if flags & 4 else 256
            if flags & 2:
                self.assertTrue(width <= limit and height <= limit, f"{name} would be halved")

    def test_frames_the_code_reaches_for_exist(self):
        found = {}
        for sheet in self.sheets:
            name, _ = frontart.RESOURCES[sheet.path]
            found[name] = sheet
        self.assertEqual(set(found), set(NEEDED_FRAMES))
        for name, count in NEEDED_FRAMES.items():
            self.assertGreaterEqual(len(found[name].frames), count, name)
        for name, (across, down) in NINE_SLICE.items():
            for frame in found[name].frames:
                self.assertTrue(frame.w > across and frame.h > down, f"{name} too small for its slices")

    def test_level_maps_and_badges_have_their_fixed_sizes(self):
        for sheet in self.sheets:
            name, _ = frontart.RESOURCES[sheet.path]
            if name.startswith("minimap0"):
                self.assertEqual(svg_size(self.committed(sheet)), (256, 192), name)
            if name in ("statsStar", "statsTrophy"):
                big, total, other = sheet.frames[:3]
                self.assertAlmostEqual(total.w / big.w, 0.35, delta=0.02, msg=name)
                self.assertAlmostEqual(other.w / big.w, 0.25, delta=0.02, msg=name)


if __name__ == "__main__":
    unittest.main()
