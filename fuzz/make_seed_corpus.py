#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets: the tricky cases of the unit tests.

  python3 fuzz/make_seed_corpus.py     (rewrites fuzz/corpus/)

Number entries use the targets' encoding: a framing that says where pieces end
(a count, then that many lengths in bytes less one, a piece that would end
inside a character ending after it; a count of 0 is one piece), then the
entry, in which a byte below 0x80 is itself and 0x80 + i is piece i of
entry_from_bytes.cpp (0-24 white space, 25-114 digits of nine scripts,
115-127 near misses).
"""
import hashlib
import pathlib
import shutil

root = pathlib.Path(__file__).resolve().parent / "corpus"

WS = [0x80 + i for i in range(25)]        # NBSP is WS[7], ideographic space WS[24]
def digit(script, value):                  # scripts: Arabic-Indic, extended, Devanagari, full-width, math...
    return 0x80 + 25 + script * 10 + value
NEAR = [0x80 + 115 + i for i in range(13)]

line_inputs = [
    b"", b"4\nyes\n", b"4\r\nyes\r\n", b"4\ryes\r", b"\n\r\n\r\n", b"a\r\r\nb", b"a\n\rb", b"yes\nno",
    b" \t3 \x0b\x0c", b"3\x00\n\x00", b"\xc2\xa0\xe2\x82\xac\xf0\x9f\x98\x80\xef\xbf\xbf\xf4\x8f\xbf\xbf\n",
    b"\x80\xbf3", b"\xc0\xc1\xf5\xff", b"\xc0\xaf", b"\xe0\x80\xaf", b"\xf0\x80\x80\xaf", b"\xed\xa0\x80",
    b"\xf4\x90\x80\x80", b"\xf1\x80", b"\xe2\x823\xf0\x9f\x984", b"\xe2\x82\n\xf0\x9f\r\n", b"\xe2\xe2\x82\xac",
    ("\u0663" * 40 + "\r\n" + " " * 70 + "3\n").encode(),
    b"x\n4\nyes\n12345678", b"x\n4\r\nyes\r\n12345678", b"x\n4\ryes\r1234567", b"x\n1234567\r\n8\r9",
    b"x\n1234567\r", b"yes\r" * 20 + b"no\n", b"x\n123456789012\r\n12345678901234\r123456789012345\n",
    b"x\n123456789012345\r",
]
line_framings = [bytes([63, 0, 255]), bytes([0, 0, 0]), bytes([15, 2, 2, 6]), bytes([3, 3, 0, 1, 2])]

number_entries = [
    b"3", b"+3", b"03", b"0_3", b" \t3\t ", b"3" + bytes([WS[7]]), bytes([WS[24], WS[12], 0x33, WS[6]]),
    bytes([digit(0, 3)]), bytes([digit(2, 3)]), bytes([digit(3, 3)]), bytes([digit(4, 3)]), bytes([digit(7, 3)]),
    b"1", b"6", b"+06", b"0", b"-0", b"-00", b"7", b"10", b"1_0", bytes([digit(0, 3), digit(0, 3)]), b"9" * 20,
    b"-1", b"-3", b"-7", b"", b"   ", b"+", b"-", b"+ 3", b"+-3", b"3.0", b"3e0", b"0x3", b"3_", b"_3", b"1__0",
    b"three", b"3a", bytes([NEAR[0], 0x33]), bytes([NEAR[4]]), bytes([NEAR[5]]), bytes([NEAR[10]]),
    bytes([digit(2, 3)]) + b"_" + bytes([digit(2, 0)] * 30), b"0" * 4299 + b"3", b"0" * 4300 + b"3",
    bytes([digit(2, 0)] * 4299 + [digit(2, 3)]), bytes([digit(2, 0)] * 4300 + [digit(2, 3)]),
]

number_framings = [bytes([0]), bytes([1, 0]), bytes([2, 1, 4]), bytes([1, 98])]

def write(folder, items):
    path = root / folder
    shutil.rmtree(path, ignore_errors=True)
    path.mkdir(parents=True)
    for item in items:
        (path / hashlib.sha1(item).hexdigest()).write_bytes(item)

write("line_splitter", [framing + data for data in line_inputs for framing in line_framings])
write("read_whole_number", [framing + entry for entry in number_entries for framing in number_framings])
write("judge_guess", [framing + entry for entry in number_entries for framing in number_framings])
