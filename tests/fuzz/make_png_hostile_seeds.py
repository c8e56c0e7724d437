#!/usr/bin/env python3
"""Writes seeds of PNG files that once cost far more than their size to refuse, for the
png_image target and, inside RTF pictures, for the rtf_reader and rtf_import ones.

The files are those of the tests' imaging/png/PngHostileFiles.h, some smaller: a header of
2^31 - 1 square with a wrong CRC behind a tEXt whose CRC is wrong (plain and interlaced),
whose rows once overflowed the mend's arithmetic; an image of 8000 x 8000 black pixels
whole behind such a tEXt, whose header the import once read in the tEXt's place; a header
of 2^31 - 1 x 1000 with a wrong CRC over 64 MiB of zeros in 64 KiB of image data, which
the mend once inflated whole; and 16-bit gray whose header was changed to 8-bit gray with
alpha (the rows take the same bytes), which the mend once took as proved.

Usage: make_png_hostile_seeds.py <repository root>
"""
import os
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
LARGEST_SIDE = 0x7FFFFFFF


def chunk(kind, data, wrong_crc=False):
    crc = zlib.crc32(kind + data) ^ (1 if wrong_crc else 0)
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


def ihdr(width, height, depth, color, interlace=0):
    # sides, bit depth, colour type, deflate, the five filters, interlacing
    return struct.pack(">IIBBBBB", width, height, depth, color, 0, 0, interlace)


def untrusted_text():
    return chunk(b"tEXt", b"k\x00v", wrong_crc=True)


def zero_rows(row_bytes, rows):
    z = zlib.compressobj(9)
    row = bytes(row_bytes + 1)  # filter None, then zeros
    return b"".join(z.compress(row) for _ in range(rows)) + z.flush()


def zero_blocks(blocks):
    """A zlib stream of blocks MiB of zeros: every block after a sync flush is the same bytes."""
    z = zlib.compressobj(9)
    zeros = bytes(1 << 20)
    first = z.compress(zeros) + z.flush(zlib.Z_SYNC_FLUSH)
    repeated = z.compress(zeros) + z.flush(zlib.Z_SYNC_FLUSH)
    end = z.flush(zlib.Z_FINISH)[:-4]  # the final empty block, without the Adler-32 of two blocks
    adler = ((blocks << 20) % 65521) << 16 | 1
    return first + repeated * (blocks - 1) + end + struct.pack(">I", adler)


def png(*chunks):
    return SIGNATURE + b"".join(chunks) + chunk(b"IEND", b"")


def main():
    root = sys.argv[1]
    gray16 = ihdr(4, 2, 16, 0)
    changed = chunk(b"IHDR", gray16)
    changed = changed[:8] + ihdr(4, 2, 8, 4) + changed[8 + 13:]  # the data changed, the CRC kept
    seeds = {
        "hostile-overflowing-header.png": png(untrusted_text(), chunk(b"IHDR", ihdr(LARGEST_SIDE, LARGEST_SIDE, 8, 2), True),
                                              chunk(b"IDAT", zlib.compress(bytes(64)))),
        "hostile-overflowing-header-interlaced.png": png(
            untrusted_text(), chunk(b"IHDR", ihdr(LARGEST_SIDE, LARGEST_SIDE, 8, 2, 1), True),
            chunk(b"IDAT", zlib.compress(bytes(64)))),
        "hostile-large-image-behind-text.png": png(untrusted_text(), chunk(b"IHDR", ihdr(8000, 8000, 8, 0)),
                                                   chunk(b"IDAT", zero_rows(8000, 8000))),
        "hostile-zero-flood.png": png(chunk(b"IHDR", ihdr(LARGEST_SIDE, 1000, 8, 0), True),
                                      chunk(b"IDAT", zero_blocks(64))),
        "hostile-changed-header.png": png(changed, chunk(b"IDAT", zlib.compress(bytes(range(18))))),
    }
    for name, data in seeds.items():
        with open(os.path.join(root, "tests/data/fuzz/png_image", name), "wb") as f:
            f.write(data)
    # RTF: the reader with pictures wired (flag 2), the import with pictures read (0).
    for target, first in {"rtf_reader": 0x02, "rtf_import": 0x00}.items():
        for name, data in seeds.items():
            path = os.path.join(root, "tests/data/fuzz", target, name[:-4])
            with open(path, "wb") as f:
                f.write(bytes([first]) + b"{\\rtf1{\\pict\\pngblip " + data.hex().encode() + b"}\\par}")


if __name__ == "__main__":
    main()
