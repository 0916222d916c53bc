#!/usr/bin/env python3
"""Writes the game-world art sources (SVG and .frames) into content/art."""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import buildings  # noqa: E402
import creatures  # noqa: E402
import manifest  # noqa: E402
import presents  # noqa: E402
import props  # noqa: E402
import santa  # noqa: E402
import skies  # noqa: E402
import scenery  # noqa: E402
import terrain  # noqa: E402

MODULES = [santa, presents, buildings, creatures, props, terrain, scenery, skies]


def check_sources(sheets, out):
    stale = []
    for sheet in sheets:
        for path, text in ((sheet.name + ".svg", sheet.svg()), (sheet.name + ".frames", sheet.frames_text())):
            if path.endswith(".frames") and not sheet.needs_frames_file():
                continue
            full = os.path.join(out, path)
            if not os.path.exists(full) or open(full).read() != text:
                stale.append(path)
    for path in stale:
        print("stale or missing:", path, file=sys.stderr)
    return 1 if stale else 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "..", "content", "art"))
    parser.add_argument("--only", default="")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when a committed source differs from what the generator makes")
    args = parser.parse_args()
    sheets = [make() for module in MODULES for make in module.SHEETS]
    problems = manifest.check(sheets)
    for problem in problems:
        print("error:", problem, file=sys.stderr)
    if problems:
        sys.exit(1)
    if args.check:
        sys.exit(check_sources(sheets, args.out))
    for sheet in sheets:
        if args.only and args.only not in sheet.name:
            continue
        print(os.path.relpath(sheet.write(args.out), args.out))
    if not args.only:
        manifest.write(os.path.join(args.out, "MANIFEST.md"), sheets)


if __name__ == "__main__":
    main()
