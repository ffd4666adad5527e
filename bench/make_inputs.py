#!/usr/bin/env python3
"""Writes the scripted inputs of the whole-program benchmark, from a fixed seed.

  make_inputs.py typical TURNS FILE   typical play: mostly one ASCII digit, mostly "yes"
  make_inputs.py unicode TURNS FILE   digits of other scripts, Unicode spaces, underscores
  make_inputs.py long MIB FILE        one turn whose entry is a line of MIB mebibytes: 3 amid spaces
  make_inputs.py spaces MIB FILE      MIB mebibytes of spaces, then 3, then no
  make_inputs.py invalid MIB FILE     MIB mebibytes of the byte 0xFF, then a line break and no
  make_inputs.py answer MIB FILE      3, then an answer of MIB mebibytes of y, then no
  make_inputs.py nul MIB FILE         MIB mebibytes of NUL, as /dev/zero gives them
  make_inputs.py line:KIND MIB FILE   MIB mebibytes of one kind of line (see LINES), then no
"""
import random
import sys

ARABIC_INDIC = 0x0660
DEVANAGARI = 0x0966
FULL_WIDTH = 0xFF10
SPACES = ["\u00a0", "\u3000", " ", "\t"]
SCRIPTS = [ord("0"), ARABIC_INDIC, DEVANAGARI, FULL_WIDTH]

# The lines of the per-byte benchmark: (before, unit, after), the unit
# repeated to the size asked for. Units that hold a line break make turns.
LINES = {
    "ff": (b"", b"\xff", b"\nno\n"),
    "e-ff": (b"", "\u00e9".encode() + b"\xff", b"\nno\n"),
    "surrogates": (b"", b"\xed\xa0\x80", b"\nno\n"),
    "ideographic-spaces": (b"", "\u3000".encode(), b"3\nno\n"),
    "no-break-spaces": (b"", "\u00a0".encode(), b"3\nno\n"),
    "ascii-zeros": (b"", b"0" * 4299 + b"3\nyes\n", b"3\nno\n"),
    "devanagari-zeros": (b"", ("\u0966" * 4299 + "\u0969\nyes\n").encode(), b"3\nno\n"),
    "full-width-nines": (b"", ("\uff19" * 4300 + "\nyes\n").encode(), b"3\nno\n"),
    "ascii-nines": (b"", b"9", b"\nno\n"),
    "spaces": (b"", b" ", b"3\nno\n"),
    # Spaces and tabs in turn, so that no run repeats.
    "tabs-and-spaces": (b"", b" \t", b"3\nno\n"),
    # Every kind of white space beyond ASCII in turn, so that no run repeats.
    "mixed-spaces": (b"", "".join(map(chr, [0x85, 0xA0, 0x1680, *range(0x2000, 0x200B), 0x2028, 0x2029, 0x202F,
                                             0x205F, 0x3000])).encode(), b"3\nno\n"),
    "lone-cr-answers": (b"3\n", b"yessssssss\r", b"no\n"),
    # Answers too long to be found a word or two at a time.
    "lone-cr-long-answers": (b"3\n", b"yes" + b" " * 17 + b"\r", b"no\n"),
}


def typical_entry(rng):
    roll = rng.random()
    if roll < 0.80:
        return str(rng.randint(1, 6))
    if roll < 0.85:
        return " " * rng.randint(1, 3) + str(rng.randint(1, 6)) + "\t"
    if roll < 0.90:
        return str(rng.randint(7, 1000))
    if roll < 0.94:
        return "-" + str(rng.randint(1, 6))
    if roll < 0.97:
        return ""
    return rng.choice(["abc", "three", "3a", "x"])


def typical_answers(rng):
    roll = rng.random()
    if roll < 0.90:
        return ["yes"]
    if roll < 0.95:
        return ["Yes"]
    return [rng.choice(["y", "maybe", " yes", ""]), "yes"]


def unicode_digits(rng, count):
    zero = rng.choice([ARABIC_INDIC, DEVANAGARI, FULL_WIDTH])
    return [chr(zero + rng.randint(0, 9)) for _ in range(count)]


def unicode_entry(rng, turn):
    if turn % 100 == 99:
        # The dearest long entry: leading zeros, then the one digit that counts.
        zero = rng.choice(SCRIPTS)
        return chr(zero) * 4299 + chr(zero + rng.randint(1, 6))
    zero = rng.choice(SCRIPTS)
    digits = chr(zero + rng.randint(1, 6))
    roll = rng.random()
    if roll < 0.2:
        digits = chr(zero) + "_" + digits
    elif roll < 0.3:
        digits = "".join(unicode_digits(rng, 2))
    return rng.choice(SPACES) + digits + rng.choice(SPACES)


def write_turns(path, turns, entry, answers):
    rng = random.Random(20261215)
    with open(path, "w", encoding="utf-8", newline="") as out:
        for turn in range(turns):
            out.write(entry(rng, turn) + "\n")
            for answer in (answers(rng) if turn + 1 < turns else ["no"]):
                out.write(answer + "\n")


def main():
    kind, size, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    if kind == "typical":
        write_turns(path, size, lambda rng, _: typical_entry(rng), typical_answers)
    elif kind == "unicode":
        write_turns(path, size, unicode_entry, lambda rng: ["yes"])
    elif kind == "long":
        half = size * 1024 * 1024 // 2
        with open(path, "wb") as out:
            out.write(b" " * half + b"3" + b" " * (size * 1024 * 1024 - half - 1) + b"\nno\n")
    elif kind in ("spaces", "invalid", "answer", "nul"):
        before, fill, after = {
            "spaces": (b"", b" ", b"3\nno\n"),
            "invalid": (b"", b"\xff", b"\nno\n"),
            "answer": (b"3\n", b"y", b"\nno\n"),
            "nul": (b"", b"\0", b""),
        }[kind]
        block = fill * (1 << 20)
        with open(path, "wb") as out:
            out.write(before)
            for _ in range(size):
                out.write(block)
            out.write(after)
    elif kind.startswith("line:") and kind[5:] in LINES:
        before, unit, after = LINES[kind[5:]]
        repeats = -(-size * 1024 * 1024 // len(unit))
        with open(path, "wb") as out:
            out.write(before + unit * repeats + after)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
