#!/usr/bin/env python3
"""Draws the program's icon group: the SVG logo in seven sizes, packed as PNG images in one .ico.

Usage: make_ico.py RSVG_CONVERT LOGO.svg OUTPUT.ico
"""
import struct
import subprocess
import sys

SIZES = (16, 24, 32, 48, 64, 128, 256)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    rsvg, svg, out = sys.argv[1:]
    images = [subprocess.run([rsvg, "-w", str(s), "-h", str(s), svg], check=True, capture_output=True).stdout
              for s in SIZES]
    header = struct.pack("<HHH", 0, 1, len(SIZES))
    offset = len(header) + 16 * len(SIZES)
    entries = b""
    for size, png in zip(SIZES, images):
        side = size if size < 256 else 0  # 0 means 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset)
        offset += len(png)
    with open(out, "wb") as f:
        f.write(header + entries + b"".join(images))


if __name__ == "__main__":
    main()
