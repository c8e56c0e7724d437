"""Writes the picture-frame documents of tests/data/richtext/interchange/frames/.

  make_frame_fixtures.py OUTDIR

Each document holds picture frames (shapes of type 75) as a word processor writes them:
the frame's picture in its pib property, its text box (shptxt) showing the same picture
again in one writer's spelling, and a result for readers without shapes. The pictures
are small PNG files made here, byte for byte the same on every run.
"""
import binascii
import struct
import sys
import zlib


def png(width, height, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


def hexlines(data):
    text = binascii.hexlify(data).decode()
    return "\n".join(text[i:i + 128] for i in range(0, len(text), 128))


RED = png(4, 3, (255, 0, 0))
BLUE = png(5, 2, (0, 0, 255))
# A Windows metafile that draws nothing: its header and the end record.
EMPTY_WMF = bytes.fromhex("010009000003" "0c000000" "0000" "03000000" "0000" "030000000000")


def wmf(*records):
    # A Windows metafile of the records (function, parameter words) and its end record.
    body = b"".join(struct.pack("<IH", 3 + len(params), function) + struct.pack("<%dh" % len(params), *params)
                    for function, params in records) + struct.pack("<IH", 3, 0)
    largest = max([3] + [3 + len(params) for _, params in records])
    return struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(body)) // 2, 0, largest, 0) + body


# Vector drawings: a window of 2000 x 1000 units with a rectangle, or with an ellipse.
WINDOW = [(0x020B, (0, 0)), (0x020C, (1000, 2000))]
RECTANGLE_WMF = wmf(*WINDOW, (0x041B, (900, 1900, 100, 100)))
ELLIPSE_WMF = wmf(*WINDOW, (0x0418, (900, 1900, 100, 100)))


def pict(data, more=""):
    # As word processors write a PNG: scale, crop, sizes, a tag and its id.
    return ("{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0"
            "\\picw106\\pich79\\picwgoal60\\pichgoal45\\pngblip\\bliptag255{\\*\\blipuid 000000ff}" +
            more + "\n" + hexlines(data) + "}")


def wmf_pict(data=EMPTY_WMF, sizes="\\picscalex100\\picscaley100\\picw106\\pich79\\picwgoal60\\pichgoal45"):
    return "{\\pict" + sizes + "\\wmetafile8\n" + hexlines(data) + "}"


# One metafile as a word processor writes it twice for a frame: at the frame's size,
# scaled, for its picture property, and at another size for its text box or its result.
FRAME_SIZE = "\\picscalex32\\picscaley32\\piccropl0\\piccropr0\\piccropt0\\piccropb0" \
    "\\picw17357\\pich8678\\picwgoal9840\\pichgoal4920"
TEXT_BOX_SIZE = "\\picscalex100\\picscaley100\\picw5556\\pich2778\\picwgoal3150\\pichgoal1575"


def pib(data):
    return pib_of(pict(data))


def pib_of(picture):
    return "{\\sp{\\sn pib}{\\sv " + picture + "}}"


def text_box(content):
    return "{\\shptxt \\ltrpar\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\widctlpar " + content + "\\par}"


def shppict(data):
    # A picture with its alternative for readers without shapes.
    return "{\\*\\shppict" + pict(data) + "}{\\nonshppict" + wmf_pict() + "}"


def ole_object(inner):
    # An embedded Paintbrush picture: its class, its size, its data and its result.
    return ("{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw60\\objh45{\\*\\objdata \n"
            "01050000020000000e0000005061696e742e506963747572650000000000000000000000000000}"
            "{\\result {\\lang1024\\langfe1024\\noproof " + inner + "}}}")


def frame(*parts, result=None):
    # The result shows the frame as a picture (an empty metafile unless given).
    return ("{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright900\\shpbottom675\\shpfhdr0\\shpbxcolumn"
            "\\shpbxignore\\shpbypara\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz0\\shplid1025\n"
            "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn fFlipV}{\\sv 0}}\n" +
            "\n".join(parts) +
            "\n{\\sp{\\sn fLine}{\\sv 0}}{\\sp{\\sn wzName}{\\sv Picture 1}}}"
            "{\\shprslt\\par\\pard\\ql \\li0\\ri0\\widctlpar\\pvpara\\posxc\\posy0\\dxfrtext180\\dfrmtxtx180"
            "\\dfrmtxty0\\wraparound " + (result or wmf_pict()) + "\\par}}")


def document(name, body):
    return ("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}\n"
            "{\\info{\\doccomm made by tests/richtext/interchange/make_frame_fixtures.py: " + name + "}}\n"
            "\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440\\margb1440\n"
            "\\pard\\plain \\f0\\fs24 before\n" + body + "\nafter\\par}\n")


DOCUMENTS = {
    # The text box shows the picture straight.
    "straight": frame(pib(RED), text_box(pict(RED))),
    # Inside a picture with an alternative, as a word processor writes one in running text.
    "shppict": frame(pib(RED), text_box(shppict(RED))),
    # As the result of an embedded object.
    "object-result": frame(pib(RED), text_box(ole_object(pict(RED)))),
    # The result of an embedded object holding a picture with an alternative.
    "object-shppict": frame(pib(RED), text_box(ole_object(shppict(RED)))),
    # The text box before the picture property.
    "text-box-first": frame(text_box(shppict(RED)), pib(RED)),
    # The picture property's copy has two bytes of padding after the PNG's end.
    "padding": frame("{\\sp{\\sn pib}{\\sv " + pict(RED + b"\x00\x00") + "}}", text_box(shppict(RED))),
    # Two frames of the same picture: one picture each.
    "two-frames": frame(pib(RED), text_box(pict(RED))) + "\\par\n" + frame(pib(RED)),
    # A text box with another picture than the frame's.
    "another-picture": frame(pib(RED), text_box(shppict(BLUE))),
    # A metafile at the frame's size in the picture property, and again at the text box's
    # size with two bytes of padding in the text box.
    "metafile-sizes": frame(pib_of(wmf_pict(RECTANGLE_WMF, FRAME_SIZE)),
                            text_box(wmf_pict(RECTANGLE_WMF + b"\x00\x00", TEXT_BOX_SIZE)),
                            result=wmf_pict(RECTANGLE_WMF, TEXT_BOX_SIZE)),
    # Words beside the metafile in the text box: the result brings them, and shows the
    # metafile again with padding.
    "metafile-words": frame(pib_of(wmf_pict(RECTANGLE_WMF, FRAME_SIZE)),
                            text_box("Caption " + wmf_pict(RECTANGLE_WMF, TEXT_BOX_SIZE)),
                            result="Caption " + wmf_pict(RECTANGLE_WMF + b"\x00\x00", TEXT_BOX_SIZE)),
    # A frame inside the frame's text box, of the same metafile at another size.
    "metafile-frame-in-text-box": frame(
        pib_of(wmf_pict(RECTANGLE_WMF, FRAME_SIZE)),
        text_box(frame(pib_of(wmf_pict(RECTANGLE_WMF + b"\x00\x00", TEXT_BOX_SIZE)),
                       result=wmf_pict(RECTANGLE_WMF, TEXT_BOX_SIZE))),
        result=wmf_pict(RECTANGLE_WMF, TEXT_BOX_SIZE)),
    # The same with the inner frame's text box before the outer frame's picture property.
    "metafile-frame-in-text-box-first": frame(
        text_box(frame(pib_of(wmf_pict(RECTANGLE_WMF + b"\x00\x00", TEXT_BOX_SIZE)),
                       result=wmf_pict(RECTANGLE_WMF, TEXT_BOX_SIZE))),
        pib_of(wmf_pict(RECTANGLE_WMF, FRAME_SIZE)),
        result=wmf_pict(RECTANGLE_WMF, TEXT_BOX_SIZE)),
    # Two frames of two different metafiles: a picture each.
    "two-metafiles": frame(pib_of(wmf_pict(RECTANGLE_WMF, FRAME_SIZE)),
                           text_box(wmf_pict(RECTANGLE_WMF, TEXT_BOX_SIZE))) + "\\par\n" +
    frame(pib_of(wmf_pict(ELLIPSE_WMF, FRAME_SIZE)), text_box(wmf_pict(ELLIPSE_WMF, TEXT_BOX_SIZE))),
}


def main():
    for name, body in DOCUMENTS.items():
        with open(sys.argv[1] + "/frame-" + name + ".rtf", "w", newline="\r\n") as out:
            out.write(document(name, body))


if __name__ == "__main__":
    main()
