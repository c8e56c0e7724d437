#!/usr/bin/python3
"""Generates src/platform/base/GraphemeBreakTables.inc from the Unicode Character Database.

Reads auxiliary/GraphemeBreakProperty.txt and emoji/emoji-data.txt (the database kept in
third_party/unicode, generated_tables.py) and writes, for every code point, its
Grapheme_Cluster_Break value in the low four bits (the order of TGraphemeBreakClass in
GraphemeClusters.cpp) and, in bit 4, whether it is Extended_Pictographic (then always of
the class Other). The table has two stages: an index of the 4352 blocks of 256 code
points, then the distinct blocks.

Usage: gen_grapheme_breaks.py [--check]
Writes the table file; with --check it writes nothing and exits 1 when the committed
file differs from what it would write. Run with Debian's /usr/bin/python3.
"""
import sys

from generated_tables import ROOT, generated_head, property_ranges, two_stage_table, write_or_check

OUTPUT = ROOT / "src/platform/base/GraphemeBreakTables.inc"

# The order of TGraphemeBreakClass.
CLASSES = ["Other", "CR", "LF", "Control", "Extend", "ZWJ", "Regional_Indicator", "Prepend", "SpacingMark", "L",
           "V", "T", "LV", "LVT"]
EXTENDED_PICTOGRAPHIC = 0x10
CODE_POINTS = 0x110000


def read_values():
    values = [0] * CODE_POINTS
    for first, last, name in property_ranges("auxiliary/GraphemeBreakProperty.txt", CLASSES):
        for c in range(first, last + 1):
            values[c] = CLASSES.index(name)
    for first, last, _ in property_ranges("emoji/emoji-data.txt", {"Extended_Pictographic"}):
        for c in range(first, last + 1):
            # The rules take a pictograph for a class of its own beside the others.
            if values[c] != 0:
                raise SystemExit(f"U+{c:04X} is Extended_Pictographic and {CLASSES[values[c]]}")
            values[c] |= EXTENDED_PICTOGRAPHIC
    return values


def main():
    values = read_values()
    out = [
        generated_head("gen_grapheme_breaks.py"),
        "// Low four bits: the Grapheme_Cluster_Break class; bit 4: Extended_Pictographic.",
    ] + two_stage_table("GraphemeBreak", values)
    return write_or_check(OUTPUT, "\n".join(out) + "\n")


if __name__ == "__main__":
    sys.exit(main())
