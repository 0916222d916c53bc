#!/usr/bin/env python3
"""ryxtool snapshot of a shipped level (or, with --show players, the main menu) against its reference picture
NAME.png in tools/tests/level-pictures/: every layer (sky, backdrop, snow, terrain, objects, HUD) drawn as
before. A pixel differs when one of its channels is off by more than CHANNEL_TOLERANCE; the test fails
when more than DIFFERING_PIXEL_LIMIT pixels differ, and writes the snapshot and a picture of the differing
pixels to WORK. Exits 77 (skipped) when the tool finds no display.

After a change meant to alter what a level looks like, look at the new snapshots and record them: run each
command that `ctest -R ryxtool_level_picture -V` shows again with --update added, which copies the new
snapshot over its reference.

Usage: level_picture_test.py RYXTOOL WORK NAME LEVEL [SNAPSHOT OPTIONS...] [--update]
"""
import os
import shutil
import struct
import subprocess
import sys
import zlib

from level_snapshot_test import SKIPPED, read_png

REFERENCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "level-pictures")
CHANNEL_TOLERANCE = 8
DIFFERING_PIXEL_LIMIT = 16


def take_snapshot(tool, level, path, options):
    # The player stands at the level, so that its titles and its backdrop (arctic or hills) are its own.
    number = level.lstrip("a")
    result = subprocess.run([tool, "snapshot", f"./levels/{level}.lev", path, "--level-number", number, *options],
                            capture_output=True, text=True, timeout=300)
    if result.returncode == SKIPPED:
        print(result.stderr)
        sys.exit(SKIPPED)
    if result.returncode != 0:
        sys.exit(f"ryxtool snapshot {level}: exit code {result.returncode}\n{result.stderr}")


def differing_pixels(reference, snapshot):
    """The (x, y) of every pixel whose colour channels differ by more than the tolerance."""
    _, _, reference_channels, reference_rows = reference
    _, _, channels, rows = snapshot
    found = []
    for y, (expected, actual) in enumerate(zip(reference_rows, rows)):
        if expected == actual and reference_channels == channels:
            continue
        for x in range(len(actual) // channels):
            a = actual[x * channels:x * channels + 3]
            e = expected[x * reference_channels:x * reference_channels + 3]
            if max(abs(a[i] - e[i]) for i in range(3)) > CHANNEL_TOLERANCE:
                found.append((x, y))
    return found


def write_difference(path, width, height, pixels):
    """A black picture with the differing pixels in red."""
    red = set(pixels)
    raw = b"".join(b"\x00" + b"".join(b"\xff\x00\x00" if (x, y) in red else b"\x00\x00\x00" for x in range(width))
                   for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                   chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def main():
    tool, work, name, level = sys.argv[1:5]
    options = [option for option in sys.argv[5:] if option != "--update"]
    os.makedirs(work, exist_ok=True)
    picture = os.path.join(work, f"{name}.png")
    take_snapshot(tool, level, picture, options)
    reference_path = os.path.join(REFERENCES, f"{name}.png")
    if "--update" in sys.argv[5:]:
        shutil.copyfile(picture, reference_path)
        print(f"{reference_path} recorded")
        return
    reference = read_png(reference_path)
    snapshot = read_png(picture)
    if snapshot[:2] != reference[:2]:
        sys.exit(f"{name}: the picture is {snapshot[0]} x {snapshot[1]}, the reference {reference[0]} x {reference[1]}")
    pixels = differing_pixels(reference, snapshot)
    if len(pixels) > DIFFERING_PIXEL_LIMIT:
        difference = os.path.join(work, f"{name}-difference.png")
        write_difference(difference, snapshot[0], snapshot[1], pixels)
        sys.exit(f"{name}: {len(pixels)} pixels differ from {reference_path} (at most {DIFFERING_PIXEL_LIMIT}); "
                 f"snapshot {picture}, differing pixels {difference}")
    print(f"{name}: {len(pixels)} pixels differ, within {DIFFERING_PIXEL_LIMIT}")


if __name__ == "__main__":
    main()
