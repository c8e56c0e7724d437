#!/usr/bin/env python3
"""Writes the seeds of the one_look_layout target: paragraphs cut into items of one look
that once laid out into draw items of negative width or drew unlike the same text as one
item, and a few of what books hold.

An input is a byte of layout (bits 0-1 the alignment: left, right, centre, justified; bit
2 a right-to-left paragraph; bit 3 the fit found by interpolation), the box's width less
one in two bytes (low byte first), then the text in UTF-8, "|" ending an item.

Usage: make_one_look_seeds.py <repository root>
"""
import os
import struct
import sys

LEFT, RIGHT, CENTRE, JUSTIFIED = 0, 1, 2, 3
RIGHT_TO_LEFT = 4
INTERPOLATION = 8

SEEDS = {
    # Characters of no width before an Arabic letter that a Devanagari vowel sign follows:
    # the letter's part of its item came out 7 pixels less than nothing.
    "negative-width-foreign-mark": (LEFT, 38, ["\u0937", "\u2068\u00AD\u00AD\u0641\u093F", "\u05B8"]),
    # A Farsi letter before a joiner, cut from it for the reading order: measured alone it
    # took more than the item.
    "negative-width-letter-before-joiner": (CENTRE | INTERPOLATION, 26,
                                            ["", "1\u0300", "\u05E92\u0628\u061F", "(\u06CC\u200D"]),
    "negative-width-isolates": (CENTRE | RIGHT_TO_LEFT, 184,
                                ["\u00BB\u200F(\u0937\u2069\u0E31", "\u2060]\u0627\"\u093F\u0E2A1",
                                 "\u200E\u200Ca\u2068\u4E2D", "\u0937\u00AD\u094Db]", "\u2066"]),
    # Urdu whose parts were drawn a pixel off the same text as one item.
    "urdu-digits-centred": (CENTRE, 78,
                            ["\u06F1\u06F2", "\u06F3", " \u0627\u0631", "\u062F", "\u0648 ", "\u060C ",
                             "\u06AF\u0626\u06CC", " ", "\u0644", "\u06A9", "\u06BE", "\u06CC ", "\u067E",
                             "\u0627\u06A9", "\u0633", "\u062A\u0627", "\u0646", " \u06C1", "\u0650\u0646",
                             "\u062F", "\u06CC"]),
    "urdu-comma-justified": (JUSTIFIED | INTERPOLATION, 66,
                             ["\u067E\u0627", "\u06A9", "\u0633\u062A\u0627", "\u0646\u06D4", " ", "\u060C", " ",
                              "(\u06A9", "\u062A\u0627\u0628", ") ", "\u0627", "\u06CC\u06A9\u06D4", " ",
                              "\u06C1\u06D2", " ", "\u0688\u0627", "\u06A9\u0679\u0631", "\u06D4", " ",
                              "\u0622\u0645", "\u0648\u0632\u0634", " ", "\u06AF\u0626\u06CC"]),
    # What books hold: words with note marks and soft hyphens in several scripts, and a
    # word of one-letter items.
    "mixed-scripts-justified-right-to-left": (JUSTIFIED | RIGHT_TO_LEFT, 120,
                                              ["   Lo\u00ADrem", "[1] \u0645\u0631\u062D", "\u0628\u0627\u061F ",
                                               "\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35 \u0915\u094D", "\u0937\u0924",
                                               "[2] \u2067\u05E9\u05DC\u05D5\u05DD\u2069 ip\u00ADsum\u061B",
                                               " (\u0643\u062A\u0627\u0628)\u06D4"]),
    "one-letter-items": (LEFT, 50, [chr(ord("a") + i % 26) for i in range(200)] + [" tail"]),
}


def main():
    folder = os.path.join(sys.argv[1], "tests", "data", "fuzz", "one_look_layout")
    os.makedirs(folder, exist_ok=True)
    for name, (layout, width, items) in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as seed:
            seed.write(struct.pack("<BH", layout, width - 1) + "|".join(items).encode("utf-8"))


if __name__ == "__main__":
    main()
