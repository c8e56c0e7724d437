#!/usr/bin/python3
"""Generates src/richtext/model/LineBreakTables.inc from the Unicode Character Database.

Reads LineBreak.txt, EastAsianWidth.txt, UnicodeData.txt and emoji/emoji-data.txt (the
database kept in third_party/unicode, generated_tables.py) and writes:

- for every code point, its line-breaking class (the order of TRPLineBreakClass in
  RPLineBreak.h) as rule LB1 of the Unicode line-breaking algorithm (UAX #14) resolves
  the classes it leaves open: AI, SG and XX are AL, SA is CM for a mark (General_Category
  Mn or Mc) and AL otherwise, CJ is NS. Three classes tell apart what one rule treats
  apart: an opening or a closing parenthesis of East Asian width F, W or H (rule LB30
  glues only the others to letters and digits), and an unassigned Extended_Pictographic
  code point (rule LB30b keeps an emoji modifier with it). The class table has two
  stages: an index of the 4352 blocks of 256 code points, then the distinct blocks.
- the pair table: for two classes, whether a line may break between them side by side,
  and across spaces (the algorithm's rules evaluated in order, RULES below). A combining
  mark or a joiner stands for AL there (rule LB10); the rules that read more than the two
  classes around a place (LB8a, LB9, LB21a, the numbers of LB25, LB30a) are kept where the
  line breaker reads the text (RPLineBreak.cpp).

The rules of numbers are those the database's LineBreakTest.txt is made with: the
tailoring of Example 7 in section 8.2 of UAX #14, of which the pairs are here.

Usage: gen_line_breaks.py [--check]
Writes the table file; with --check it writes nothing and exits 1 when the committed
file differs from what it would write. Run with Debian's /usr/bin/python3.
"""
import sys

from generated_tables import ROOT, general_categories, generated_head, property_ranges, two_stage_table, write_or_check

OUTPUT = ROOT / "src/richtext/model/LineBreakTables.inc"

# The order of TRPLineBreakClass: the database's classes that rule LB1 leaves, then the
# three that rules LB30 and LB30b tell apart.
CLASSES = ["BK", "CR", "LF", "NL", "SP", "ZW", "WJ", "GL", "CL", "CP", "EX", "IS", "SY", "OP", "QU", "NS", "PR", "PO",
           "NU", "AL", "HL", "ID", "IN", "HY", "BA", "BB", "B2", "CB", "CM", "ZWJ", "H2", "H3", "JL", "JV", "JT", "RI",
           "EB", "EM", "OP_EA", "CP_EA", "ID_EP"]
RESOLVED = {"AI": "AL", "SG": "AL", "XX": "AL", "CJ": "NS"}
EAST_ASIAN_WIDTHS = {"F", "W", "H"}
CODE_POINTS = 0x110000

# Sets of classes the rules name. A class of East Asian width is of its class for every
# rule but LB30, an unassigned pictograph an ideograph for every rule but LB30b.
ALL = set(CLASSES)
FAMILY = {"OP": {"OP", "OP_EA"}, "CP": {"CP", "CP_EA"}, "ID": {"ID", "ID_EP"}}


def of(*names):
    """The classes of the names, each with its family."""
    found = set()
    for name in names:
        found |= FAMILY.get(name, {name})
    return found


# The rules, in the order they apply: (rule, before, after, breaks, across). before and
# after are the sets of classes on either side of the place; breaks: True for a break
# ("÷", "!"), False for none ("×"); across: the rule reads past spaces between the two
# ("X SP* ×"), so it holds side by side and across spaces alike. Any other rule holds
# for the two characters side by side, and across spaces between the last space and the
# character after it. The rules that read more than two classes are in RPLineBreak.cpp.
RULES = [
    ("LB4", of("BK"), ALL, True, False),
    ("LB5", of("CR"), of("LF"), False, False),
    ("LB5", of("CR", "LF", "NL"), ALL, True, False),
    ("LB6", ALL, of("BK", "CR", "LF", "NL"), False, False),
    ("LB7", ALL, of("SP", "ZW"), False, False),
    ("LB8", of("ZW"), ALL, True, True),
    ("LB11", ALL, of("WJ"), False, False),
    ("LB11", of("WJ"), ALL, False, False),
    ("LB12", of("GL"), ALL, False, False),
    ("LB12a", ALL - of("SP", "BA", "HY"), of("GL"), False, False),
    ("LB13", ALL, of("CL", "CP", "EX", "IS", "SY"), False, False),
    ("LB14", of("OP"), ALL, False, True),
    ("LB15", of("QU"), of("OP"), False, True),
    ("LB16", of("CL", "CP"), of("NS"), False, True),
    ("LB17", of("B2"), of("B2"), False, True),
    ("LB18", of("SP"), ALL, True, False),
    ("LB19", ALL, of("QU"), False, False),
    ("LB19", of("QU"), ALL, False, False),
    ("LB20", ALL, of("CB"), True, False),
    ("LB20", of("CB"), ALL, True, False),
    ("LB21", ALL, of("BA", "HY", "NS"), False, False),
    ("LB21", of("BB"), ALL, False, False),
    ("LB21b", of("SY"), of("HL"), False, False),
    ("LB22", ALL, of("IN"), False, False),
    ("LB23", of("AL", "HL"), of("NU"), False, False),
    ("LB23", of("NU"), of("AL", "HL"), False, False),
    ("LB23a", of("PR"), of("ID", "EB", "EM"), False, False),
    ("LB23a", of("ID", "EB", "EM"), of("PO"), False, False),
    ("LB24", of("PR", "PO"), of("AL", "HL"), False, False),
    ("LB24", of("AL", "HL"), of("PR", "PO"), False, False),
    ("LB25", of("PR", "PO"), of("NU"), False, False),
    ("LB25", of("OP", "HY"), of("NU"), False, False),
    ("LB25", of("NU"), of("NU", "SY", "IS"), False, False),
    ("LB26", of("JL"), of("JL", "JV", "H2", "H3"), False, False),
    ("LB26", of("JV", "H2"), of("JV", "JT"), False, False),
    ("LB26", of("JT", "H3"), of("JT"), False, False),
    ("LB27", of("JL", "JV", "JT", "H2", "H3"), of("PO"), False, False),
    ("LB27", of("PR"), of("JL", "JV", "JT", "H2", "H3"), False, False),
    ("LB28", of("AL", "HL"), of("AL", "HL"), False, False),
    ("LB29", of("IS"), of("AL", "HL"), False, False),
    ("LB30", of("AL", "HL", "NU"), {"OP"}, False, False),
    ("LB30", {"CP"}, of("AL", "HL", "NU"), False, False),
    ("LB30b", of("EB"), of("EM"), False, False),
    ("LB30b", {"ID_EP"}, of("EM"), False, False),
    ("LB31", ALL, ALL, True, False),
]

# Pair-table values: bit 0, a break side by side; bit 1, a break across spaces.
BREAKS_DIRECTLY = 1
BREAKS_ACROSS_SPACES = 2


def as_rules_see(cls):
    """A combining mark or a joiner that no rule before LB10 took is AL (LB10)."""
    return "AL" if cls in ("CM", "ZWJ") else cls


def breaks(before, after, across_spaces):
    """Whether the first rule that holds for the place allows a break there."""
    before, after = as_rules_see(before), as_rules_see(after)
    for _, left, right, allows, reads_spaces in RULES:
        # Across spaces, a rule of two neighbours sees the last space before `after`.
        neighbour = "SP" if across_spaces and not reads_spaces else before
        if neighbour in left and after in right:
            return allows
    raise SystemExit(f"no rule for {before} {after}")


def pair_table():
    return [[(BREAKS_DIRECTLY if breaks(b, a, False) else 0) | (BREAKS_ACROSS_SPACES if breaks(b, a, True) else 0)
             for a in CLASSES] for b in CLASSES]


def read_classes():
    categories = general_categories()
    names = ["XX"] * CODE_POINTS
    for first, last, name in property_ranges("LineBreak.txt"):
        for c in range(first, last + 1):
            names[c] = name
    wide = [False] * CODE_POINTS
    for first, last, _ in property_ranges("EastAsianWidth.txt", EAST_ASIAN_WIDTHS):
        for c in range(first, last + 1):
            wide[c] = True
    pictographic = [False] * CODE_POINTS
    for first, last, _ in property_ranges("emoji/emoji-data.txt", {"Extended_Pictographic"}):
        for c in range(first, last + 1):
            pictographic[c] = True
    values = []
    for c in range(CODE_POINTS):
        name = names[c]
        if name == "SA":
            name = "CM" if categories[c] in ("Mn", "Mc") else "AL"
        name = RESOLVED.get(name, name)
        if name in ("OP", "CP") and wide[c]:
            name += "_EA"
        if pictographic[c] and categories[c] == "Cn":
            if name != "ID":
                raise SystemExit(f"U+{c:04X}, an unassigned pictograph, is {name}, not ID")
            name = "ID_EP"
        values.append(CLASSES.index(name))
    return values


def main():
    out = [
        generated_head("gen_line_breaks.py"),
        "// The line-breaking class of every code point, the classes' names and the pair table.",
    ] + two_stage_table("LineBreak", read_classes())
    out.append(f"constexpr size_t LineBreakClassCount = {len(CLASSES)};")
    out.append("constexpr const char* LineBreakClassNames[LineBreakClassCount] = {")
    for i in range(0, len(CLASSES), 16):
        out.append("    " + " ".join(f'"{name}",' for name in CLASSES[i:i + 16]))
    out.append("};")
    out.append("// Bit 0: a break between the two classes side by side; bit 1: across spaces.")
    out.append("constexpr uint8_t LineBreakPairs[LineBreakClassCount][LineBreakClassCount] = {")
    for name, row in zip(CLASSES, pair_table()):
        out.append("    {" + ", ".join(str(v) for v in row) + "},  // " + name)
    out.append("};")
    return write_or_check(OUTPUT, "\n".join(out) + "\n")


if __name__ == "__main__":
    sys.exit(main())
