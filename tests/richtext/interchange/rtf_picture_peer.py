"""Pictures for the RTF reader's tests, made and decoded by PIL.

  rtf_picture_peer.py make PNG JPEG   writes a 23x17 RGB gradient as PNG and a 32x24 photo-like
                                      image as JPEG (quality 90)
  rtf_picture_peer.py image FORMAT WIDTH HEIGHT OUT [DPI]
                                      writes a WIDTH x HEIGHT RGB gradient in FORMAT (PNG, JPEG or
                                      BMP, 24 bits per pixel) to OUT, stating DPI pixels per inch
                                      when given
  rtf_picture_peer.py chunked WIDTH HEIGHT OUT
                                      writes a WIDTH x HEIGHT RGB gradient as a PNG of the chunks
                                      IHDR, tEXt, IDAT, IDAT (the image data in two), tIME, IEND
  rtf_picture_peer.py palette WIDTH HEIGHT OUT
                                      writes a WIDTH x HEIGHT image of four colours as a PNG of the
                                      chunks IHDR, PLTE, IDAT, IEND
  rtf_picture_peer.py pixels IMAGE RAW
                                      decodes IMAGE (any format PIL reads) to RGB and writes RAW:
                                      width and height as 32-bit little-endian, then RGB rows from
                                      the top
"""
import struct
import sys
import zlib

from PIL import Image


def gradient(width, height):
    image = Image.new("RGB", (width, height))
    for y in range(height):
        for x in range(width):
            image.putpixel((x, y), ((x * 255) // (width - 1), (y * 255) // (height - 1), (x * y) % 256))
    return image


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_file(header, chunks_before, raw_rows, chunks_after=()):
    image_data = zlib.compress(raw_rows, 9)
    half = len(image_data) // 2
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + b"".join(chunks_before) +
            chunk(b"IDAT", image_data[:half]) + chunk(b"IDAT", image_data[half:]) + b"".join(chunks_after) +
            chunk(b"IEND", b""))


def chunked(width, height):
    rgb = gradient(width, height).tobytes()
    rows = b"".join(b"\x00" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return png_file(header, [chunk(b"tEXt", b"Comment\x00made for the tests")], rows,
                    [chunk(b"tIME", struct.pack(">HBBBBB", 2024, 1, 2, 3, 4, 5))])


def palette(width, height):
    colours = bytes([255, 0, 0, 0, 160, 0, 0, 0, 255, 250, 250, 0])
    rows = b"".join(b"\x00" + bytes((x // 8 + y // 8) % 4 for x in range(width)) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
    return png_file(header, [chunk(b"PLTE", colours)], rows)


def main():
    command = sys.argv[1]
    if command == "make":
        gradient(23, 17).save(sys.argv[2], "PNG")
        gradient(32, 24).save(sys.argv[3], "JPEG", quality=90)
    elif command == "image":
        options = {"dpi": (int(sys.argv[6]), int(sys.argv[6]))} if len(sys.argv) > 6 else {}
        gradient(int(sys.argv[3]), int(sys.argv[4])).save(sys.argv[5], sys.argv[2], **options)
    elif command in ("chunked", "palette"):
        make = chunked if command == "chunked" else palette
        with open(sys.argv[4], "wb") as out:
            out.write(make(int(sys.argv[2]), int(sys.argv[3])))
    elif command == "pixels":
        image = Image.open(sys.argv[2]).convert("RGB")
        with open(sys.argv[3], "wb") as out:
            out.write(struct.pack("<ii", image.width, image.height))
            out.write(image.tobytes())
    else:
        raise SystemExit("unknown command " + command)


if __name__ == "__main__":
    main()
