#!/usr/bin/env python3
"""Checks the committed icon against the description of the die it is drawn
from, by looking at its pixels: an image of every size the description names,
each a PNG of that size that the .ico's directory tells rightly, transparent
at its corners and showing as many pips as the face has.

    windows_icon_test.py ICON DESCRIPTION

Python's standard library only; the PNGs are decoded here.
"""
import json
import struct
import sys
import zlib

from icon_file_checks import check, icon_images, report


def decode_png(data):
    """(width, height, rows of (red, green, blue, alpha)) of an 8-bit RGBA PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    position, compressed, header = 8, b"", None
    while position < len(data):
        length, kind = struct.unpack_from(">I4s", data, position)
        body = data[position + 8:position + 8 + length]
        if struct.unpack_from(">I", data, position + 8 + length)[0] != zlib.crc32(kind + body):
            raise ValueError(f"bad checksum of {kind!r}")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        position += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    if (depth, colour_type, interlace) != (8, 6, 0):
        raise ValueError(f"not 8-bit RGBA without interlacing: {header}")
    # The icon's writer leaves every row unfiltered (filter 0).
    raw, stride = zlib.decompress(compressed), 4 * width
    if len(raw) != height * (stride + 1) or any(raw[y * (stride + 1)] for y in range(height)):
        raise ValueError("rows not of the image's width, or filtered")
    rows = [[tuple(raw[y * (stride + 1) + 1 + x:y * (stride + 1) + 5 + x]) for x in range(0, stride, 4)]
            for y in range(height)]
    return width, height, rows


def colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def count_pips(rows, colours):
    """Patches of mostly opaque pixels nearer the pips' colour than any other."""
    pip = colour(colours["pip"])
    others = [colour(value) for key, value in colours.items() if key != "pip"]

    def distance(a, b):
        return sum((p - q) ** 2 for p, q in zip(a, b))

    size = len(rows)
    is_pip = [[pixel[3] >= 128 and all(distance(pixel[:3], pip) < distance(pixel[:3], other) for other in others)
               for pixel in row] for row in rows]
    patches, seen = 0, set()
    for y in range(size):
        for x in range(size):
            if is_pip[y][x] and (x, y) not in seen:
                patches += 1
                stack = [(x, y)]
                seen.add((x, y))
                while stack:
                    px, py = stack.pop()
                    for nx, ny in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
                        if 0 <= nx < size and 0 <= ny < size and is_pip[ny][nx] and (nx, ny) not in seen:
                            seen.add((nx, ny))
                            stack.append((nx, ny))
    return patches


def main(arguments):
    if len(arguments) != 2:
        sys.exit("usage: windows_icon_test.py ICON DESCRIPTION")
    with open(arguments[0], "rb") as file:
        ico = file.read()
    with open(arguments[1], encoding="utf-8") as file:
        die = json.load(file)
    sizes = []
    for entry, (width, height, planes, bits, image) in enumerate(icon_images(ico)):
        sizes.append(width)
        try:
            png_width, png_height, rows = decode_png(image)
        except (ValueError, TypeError, zlib.error, struct.error) as error:
            check(False, f"image {entry} ({width} px): {error}")
            continue
        check((png_width, png_height) == (width, height) and width == height and (planes, bits) == (1, 32),
              f"image {entry}: {png_width}x{png_height}, listed as {width}x{height}, {planes} planes, {bits} bits")
        corners = [rows[0][0], rows[0][-1], rows[-1][0], rows[-1][-1]]
        check(all(pixel[3] == 0 for pixel in corners), f"{width} px: corners not transparent")
        check(rows[height // 2][width // 2][3] == 255, f"{width} px: centre not opaque")
        pips = count_pips(rows, die["colors"])
        check(pips == die["face"], f"{width} px: {pips} pips on a face of {die['face']}")
    check(sizes == die["sizes"], f"sizes {sizes}, not {die['sizes']}")
    report(f"{arguments[0]}: a face of {die['face']} at {', '.join(map(str, sizes))} pixels")


if __name__ == "__main__":
    main(sys.argv[1:])
