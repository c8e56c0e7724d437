#!/usr/bin/python3
"""Generates src/richtext/model/LineBreakTables.inc from the Unicode Character Database.

Reads LineBreak.txt, EastAsianWidth.txt and UnicodeData.txt (the database kept in
third_party/unicode, generated_tables.py) and writes, for every code point, its line-breaking
class (the order of TRPLineBreakClass in RPLineBreak.h), or 20 for an opening bracket of
East Asian width (fullwidth, wide or halfwidth), an OP that a letter or a digit does not
keep glued to it. The table has two stages: an index of the 4352 blocks of 256 code points,
then the distinct blocks.

The pair table knows 20 of the database's classes; the others are resolved to them as the
Unicode line-breaking algorithm resolves them (its rule LB1) or as its rules treat them:
- AI, SG and XX are AL; CJ is NS; SA is CM for a mark (General_Category Mn or Mc), else AL;
- CP closes as CL does, WJ glues as GL does, ZWJ joins as CM does;
- HL (Hebrew letters) is AL; the mandatory breaks and the space (BK, CR, LF, NL, SP) are
  AL too: the formatter ends paragraphs and lines at them, and the searches handle spaces;
- H2, H3 and JL (Hangul syllables and leading jamo) are ID, JV and JT (vowel and trailing
  jamo) CM, so that a syllable written in jamo holds together;
- EB and EM (emoji bases and modifiers), RI (regional indicators) and CB (the object
  replacement character) break before and after as ID does.

Usage: gen_line_breaks.py [--check]
Writes the table file; with --check it writes nothing and exits 1 when the committed
file differs from what it would write. Run with Debian's /usr/bin/python3.
"""
import sys

from generated_tables import ROOT, general_categories, generated_head, property_ranges, two_stage_table, write_or_check

OUTPUT = ROOT / "src/richtext/model/LineBreakTables.inc"

# The order of TRPLineBreakClass.
CLASSES = ["OP", "CL", "QU", "GL", "NS", "EX", "SY", "IS", "PR", "PO", "NU", "AL", "ID", "IN", "HY", "BA", "BB",
           "B2", "ZW", "CM"]
RESOLVED = {
    "AI": "AL", "SG": "AL", "XX": "AL", "CJ": "NS",
    "CP": "CL", "WJ": "GL", "ZWJ": "CM", "HL": "AL",
    "BK": "AL", "CR": "AL", "LF": "AL", "NL": "AL", "SP": "AL",
    "H2": "ID", "H3": "ID", "JL": "ID", "JV": "CM", "JT": "CM",
    "EB": "ID", "EM": "ID", "RI": "ID", "CB": "ID",
}
EAST_ASIAN_OPENING = len(CLASSES)
CODE_POINTS = 0x110000


def read_values():
    categories = general_categories()
    values = [CLASSES.index("AL")] * CODE_POINTS
    for first, last, name in property_ranges("LineBreak.txt"):
        for c in range(first, last + 1):
            if name == "SA":
                resolved = "CM" if categories[c] in ("Mn", "Mc") else "AL"
            else:
                resolved = RESOLVED.get(name, name)
            values[c] = CLASSES.index(resolved)
    for first, last, _ in property_ranges("EastAsianWidth.txt", {"F", "W", "H"}):
        for c in range(first, last + 1):
            if values[c] == CLASSES.index("OP"):
                values[c] = EAST_ASIAN_OPENING
    return values


def main():
    values = read_values()
    out = [
        generated_head("gen_line_breaks.py"),
        "// The line-breaking class, or 20: an opening bracket of East Asian width.",
    ] + two_stage_table("LineBreak", values)
    return write_or_check(OUTPUT, "\n".join(out) + "\n")


if __name__ == "__main__":
    sys.exit(main())
