#!/usr/bin/python3
"""Generates src/platform/base/UnicodeCaseTables.inc from the Unicode Character Database.

Reads UnicodeData.txt and CaseFolding.txt (the database kept in third_party/unicode,
generated_tables.py) and writes, for every UTF-16 code unit (the BMP, surrogates included):
- the simple upper-case, lower-case and case-folded unit (1:1 mappings only; a unit whose
  mapping leaves the BMP maps to itself), stored as 16-bit deltas;
- the character-type bits (C1_UPPER ... C1_ALPHA, C1_DEFINED) from the general category.
Each property is a two-stage table: 256 block indexes, then the distinct 256-entry blocks.

Usage: gen_unicode_case.py [--check]
Writes the table file; with --check it writes nothing and exits 1 when the committed
file differs from what it would write. Run with Debian's /usr/bin/python3.
"""
import sys

from generated_tables import ROOT, general_categories, generated_head, ucd_file, write_or_check

OUTPUT = ROOT / "src/platform/base/UnicodeCaseTables.inc"

C1_UPPER, C1_LOWER, C1_DIGIT, C1_SPACE = 0x1, 0x2, 0x4, 0x8
C1_PUNCT, C1_CNTRL, C1_BLANK, C1_XDIGIT = 0x10, 0x20, 0x40, 0x80
C1_ALPHA, C1_DEFINED = 0x100, 0x200


def category_bits(category: str, code: int) -> int:
    bits = C1_DEFINED
    if category == "Lu" or category == "Lt":
        bits |= C1_UPPER | C1_ALPHA
    elif category == "Ll":
        bits |= C1_LOWER | C1_ALPHA
    elif category[0] == "L" or category[0] == "M":
        # Marks count as letters: they belong inside words.
        bits |= C1_ALPHA
    elif category == "Nd":
        bits |= C1_DIGIT
    elif category[0] == "N":
        bits |= C1_PUNCT
    elif category == "Zs":
        bits |= C1_SPACE | C1_BLANK
    elif category in ("Zl", "Zp"):
        bits |= C1_SPACE
    elif category[0] in "PS":
        bits |= C1_PUNCT
    elif category in ("Cc", "Cf"):
        bits |= C1_CNTRL
    # Controls that are white space; tab is also a blank.
    if code in (0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x85):
        bits |= C1_SPACE
    if code == 0x09:
        bits |= C1_BLANK
    if chr(code) in "0123456789ABCDEFabcdef":
        bits |= C1_XDIGIT
    if category in ("Cs", "Co", "Cn"):
        bits = C1_DEFINED if category != "Cn" else 0
    return bits


def read_unicode_data():
    upper = list(range(0x10000))
    lower = list(range(0x10000))
    categories = general_categories(0x10000)
    types = [category_bits(categories[c], c) for c in range(0x10000)]
    for line in ucd_file("UnicodeData.txt").read_text(encoding="utf-8").splitlines():
        fields = line.split(";")
        code = int(fields[0], 16)
        if code > 0xFFFF:
            break
        if fields[12] and int(fields[12], 16) <= 0xFFFF:
            upper[code] = int(fields[12], 16)
        if fields[13] and int(fields[13], 16) <= 0xFFFF:
            lower[code] = int(fields[13], 16)
    return upper, lower, types


def read_folding():
    fold = list(range(0x10000))
    for line in ucd_file("CaseFolding.txt").read_text(encoding="utf-8").splitlines():
        line = line.split("#")[0].strip()
        if not line:
            continue
        code, status, mapping = [f.strip() for f in line.split(";")[:3]]
        code = int(code, 16)
        if status in ("C", "S") and code <= 0xFFFF and int(mapping, 16) <= 0xFFFF:
            fold[code] = int(mapping, 16)
    return fold


def two_stage(values):
    blocks, index = [], []
    for b in range(256):
        block = tuple(values[b * 256:(b + 1) * 256])
        if block not in blocks:
            blocks.append(block)
        index.append(blocks.index(block))
    return index, blocks


def emit(name, ctype, values, out):
    index, blocks = two_stage(values)
    out.append(f"constexpr size_t {name}BlockCount = {len(blocks)};")
    out.append(f"constexpr uint8_t {name}Index[256] = {{")
    for i in range(0, 256, 32):
        out.append("    " + ", ".join(str(v) for v in index[i:i + 32]) + ",")
    out.append("};")
    out.append(f"constexpr {ctype} {name}Blocks[{name}BlockCount][256] = {{")
    for block in blocks:
        out.append("    {")
        for i in range(0, 256, 16):
            out.append("        " + ", ".join(f"0x{v:04X}" for v in block[i:i + 16]) + ",")
        out.append("    },")
    out.append("};")


def main():
    upper, lower, types = read_unicode_data()
    fold = read_folding()
    delta = lambda table: [(table[c] - c) & 0xFFFF for c in range(0x10000)]
    out = [
        generated_head("gen_unicode_case.py"),
        "// Deltas are added to the code unit modulo 2^16.",
    ]
    emit("UpperDelta", "uint16_t", delta(upper), out)
    emit("LowerDelta", "uint16_t", delta(lower), out)
    emit("FoldDelta", "uint16_t", delta(fold), out)
    emit("CharType", "uint16_t", types, out)
    return write_or_check(OUTPUT, "\n".join(out) + "\n")


if __name__ == "__main__":
    sys.exit(main())
