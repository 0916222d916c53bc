#!/usr/bin/env python3
"""ryxtool snapshot on the first level: a PNG of the 800 x 480 view that shows more than one colour, and
the camera moved by --at changes the picture. Exits 77 (skipped) when the tool finds no display.

Usage: level_snapshot_test.py RYXTOOL WORK
"""
import os
import struct
import subprocess
import sys
import zlib

SKIPPED = 77
VIEW_SIZE = (800, 480)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """Width, height and the rows of RGB(A) bytes of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    position, compressed, header = 8, b"", None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        position += 12 + length
    width, height, depth, colour_type = header[:4]
    if depth != 8 or colour_type not in (2, 6):
        raise ValueError(f"{path}: depth {depth}, colour type {colour_type}")
    channels = 3 if colour_type == 2 else 4
    raw = zlib.decompress(compressed)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = row[x - channels] if x >= channels else 0
            up = previous[x]
            upper_left = previous[x - channels] if x >= channels else 0
            predicted = (0, left, up, (left + up) // 2, paeth(left, up, upper_left))[kind]
            row[x] = (row[x] + predicted) & 0xFF
        rows.append(bytes(row))
        previous = row
    return width, height, channels, rows


def snapshot(tool, work, name, *options):
    path = os.path.join(work, name)
    result = subprocess.run([tool, "snapshot", "./levels/a0.lev", path, *options], capture_output=True,
                            text=True, timeout=300)
    if result.returncode == SKIPPED:
        print(result.stderr)
        sys.exit(SKIPPED)
    if result.returncode != 0:
        sys.exit(f"ryxtool snapshot {' '.join(options)}: exit code {result.returncode}\n{result.stderr}")
    return read_png(path)


def main():
    tool, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    width, height, channels, rows = snapshot(tool, work, "start.png")
    if (width, height) != VIEW_SIZE:
        sys.exit(f"the picture is {width} x {height}, not {VIEW_SIZE}")
    colours = {row[x:x + 3] for row in rows for x in range(0, len(row), channels)}
    if len(colours) < 16:
        sys.exit(f"the picture has {len(colours)} colours: nothing of the level was drawn")
    if channels == 4 and any(row[x] != 0xFF for row in rows for x in range(3, len(row), 4)):
        sys.exit("the picture is not opaque")
    _, _, _, moved = snapshot(tool, work, "moved.png", "--at", "2750,1400")
    if moved == rows:
        sys.exit("--at did not move the camera")
    result = subprocess.run([tool, "snapshot", "./levels/a0.lev", os.path.join(work, "bad.png"), "--at", "1"],
                            capture_output=True, timeout=60)
    if result.returncode != 2:
        sys.exit(f"a bad --at gave exit code {result.returncode}, not 2")
    print("snapshots drawn")


if __name__ == "__main__":
    main()
