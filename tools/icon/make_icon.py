#!/usr/bin/env python3
"""Draws the Windows program's icon, packaging/windows/dice-guess.ico, from the
description of the die in tools/icon/die.json: one face of the die at each
size it names, each a PNG image in the .ico. Do not edit the .ico; change the
description and write it again:

    python3 tools/icon/make_icon.py           # write the .ico
    python3 tools/icon/make_icon.py --check   # fail if the .ico is not what it writes

Python's standard library only. The drawing is made in whole numbers (the
description's fractions read exactly, square roots taken with math.isqrt), so
the pixels are the same on every machine; the bytes then depend only on
zlib's deflate at level 9, which has not changed in its releases for years.
"""
import json
import math
import struct
import sys
import zlib
from fractions import Fraction
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
DESCRIPTION = ROOT / "tools" / "icon" / "die.json"
ICON = ROOT / "packaging" / "windows" / "dice-guess.ico"

# Each pixel is the average of SAMPLES x SAMPLES points: smooth edges.
SAMPLES = 4

# Where the pips of each face sit, in steps of the pip offset from the centre.
PIPS = {
    1: [(0, 0)],
    2: [(1, -1), (-1, 1)],
    3: [(1, -1), (0, 0), (-1, 1)],
    4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
    5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
    6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)],
}

TRANSPARENT, OUTLINE, FACE, PIP = range(4)


def colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def rounded_square_span(y, low, high, radius):
    """The x range of the rounded square [low, high]^2 on row y, or None."""
    if y < low or y > high:
        return None
    corner_row = min(max(y, low + radius), high - radius)
    dy = abs(y - corner_row)
    if dy > radius:
        return None
    dx = math.isqrt(radius * radius - dy * dy)
    return low + radius - dx, high - radius + dx


def circle_span(y, cx, cy, radius):
    dy = abs(y - cy)
    if dy > radius:
        return None
    dx = math.isqrt(radius * radius - dy * dy)
    return cx - dx, cx + dx


def draw(die, size):
    """The die at size x size pixels: rows of (red, green, blue, alpha)."""
    samples = size * SAMPLES
    # Lengths in half samples, so that every sample's centre (2i + 1) is a
    # whole number.
    side = 2 * samples
    pixel = 2 * SAMPLES

    def length(fraction):
        return round(fraction * side)

    def whole_pixels(fraction, least):
        return max(round(fraction * size), least) * pixel

    # The edge and the outline fall on whole pixels, sharp at small sizes.
    low, high = whole_pixels(die["margin"], 0), side - whole_pixels(die["margin"], 0)
    radius = length(die["corner_radius"])
    outline = whole_pixels(die["outline_width"], 1)
    pip_radius = length(die["pip_radius"])
    offset = length(die["pip_offset"])
    centre = side // 2
    pips = [(centre + dx * offset, centre + dy * offset) for dx, dy in PIPS[die["face"]]]

    colours = die["colors"]
    top, bottom = colour(colours["face_top"]), colour(colours["face_bottom"])
    outline_colour, pip_colour = colour(colours["outline"]), colour(colours["pip"])

    def to_samples(span):
        """The samples whose centres lie in the span [x0, x1]."""
        x0, x1 = span
        return max(0, x0 // 2), min(samples, (x1 - 1) // 2 + 1)

    rows = []
    for py in range(size):
        face_colour = tuple((t * (size - 1 - py) + b * py + (size - 1) // 2) // (size - 1)
                            for t, b in zip(top, bottom))
        palette = {OUTLINE: outline_colour, FACE: face_colour, PIP: pip_colour}
        counts = [[0, 0, 0, 0] for _ in range(size)]  # samples of each kind in each pixel
        for sy in range(py * SAMPLES, (py + 1) * SAMPLES):
            y = 2 * sy + 1
            kinds = [TRANSPARENT] * samples
            layers = [(OUTLINE, rounded_square_span(y, low, high, radius)),
                      (FACE, rounded_square_span(y, low + outline, high - outline, radius - outline))]
            layers += [(PIP, circle_span(y, cx, cy, pip_radius)) for cx, cy in pips]
            for kind, span in layers:
                if span is not None:
                    start, stop = to_samples(span)
                    if start < stop:
                        kinds[start:stop] = [kind] * (stop - start)
            for px in range(size):
                row = counts[px]
                for kind in kinds[px * SAMPLES:(px + 1) * SAMPLES]:
                    row[kind] += 1
        row = []
        for count in counts:
            covered = count[OUTLINE] + count[FACE] + count[PIP]
            if covered == 0:
                row.append((0, 0, 0, 0))
                continue
            rgb = tuple((sum(count[kind] * palette[kind][channel] for kind in (OUTLINE, FACE, PIP))
                         + covered // 2) // covered for channel in range(3))
            alpha = (255 * covered + SAMPLES * SAMPLES // 2) // (SAMPLES * SAMPLES)
            row.append(rgb + (alpha,))
        rows.append(row)
    return rows


def png(rows):
    """An 8-bit RGBA PNG of the rows; every row unfiltered."""
    height, width = len(rows), len(rows[0])

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data)))

    raw = b"".join(b"\0" + bytes(channel for pixel in row for channel in pixel) for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def ico(images):
    """An .ico of (size, PNG) pairs: a header, a directory, the images."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    directory, data = b"", b""
    for size, image in images:
        # Width and height are bytes: 0 stands for 256.
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
        data += image
    return header + directory + data


def make_icon():
    die = json.loads(DESCRIPTION.read_text(encoding="utf-8"), parse_float=Fraction)
    return ico([(size, png(draw(die, size))) for size in die["sizes"]])


def main(arguments):
    if arguments not in ([], ["--check"]):
        sys.exit("usage: make_icon.py [--check]")
    icon = make_icon()
    if arguments == ["--check"]:
        if not ICON.exists() or ICON.read_bytes() != icon:
            sys.exit(f"{ICON.relative_to(ROOT)} is not what tools/icon/make_icon.py writes: run it")
        print(f"{ICON.relative_to(ROOT)} is what tools/icon/make_icon.py writes")
        return
    ICON.write_bytes(icon)


if __name__ == "__main__":
    main(sys.argv[1:])
