"""Writes the documents of tests/data/richtext/interchange/office-frames/: pictures in
frames as LibreOffice writes them to RTF.

  make_office_frame_fixtures.py OUTDIR

Each picture is a small PNG gradient made here, placed in a flat ODT document in a frame of
a size other than its own, and the document is converted to RTF by LibreOffice (soffice,
headless) into OUTDIR as office-<name>.rtf. LibreOffice writes a frame anchored to its
paragraph as a picture-frame shape (\\shp, shape type 75) whose rectangle is the frame and
whose picture property (pib) states the picture at its own pixels, scaled to a whole
percent; a picture in a drawing group as a SHAPE field whose shape's picture property is
empty, the picture being the shape's fill (fillType 3, fillBlip), each picture of the group
a shape of its own; a rectangle filled with a picture as a rectangle shape (type 1) with
the picture as its fill, stretched (fillType 3) or tiled (fillType 2); a picture in the line
as \\shppict with a \\nonshppict metafile.
"""
import base64
import io
import os
import subprocess
import sys
import tempfile

from PIL import Image

NAMESPACES = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
              'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
              'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
              'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
              'xmlns:xlink="http://www.w3.org/1999/xlink" '
              'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"')


def png(width, height):
    image = Image.new("RGB", (width, height))
    for y in range(height):
        for x in range(width):
            image.putpixel((x, y), (x * 255 // max(width - 1, 1), y * 255 // max(height - 1, 1), 128))
    out = io.BytesIO()
    image.save(out, "PNG")
    return base64.b64encode(out.getvalue()).decode()


def image_frame(width_px, height_px, picture, anchor=None, at_origin=False):
    # A frame of width_px x height_px pixels (96 to the inch) showing the picture.
    attributes = 'draw:name="Picture" svg:width="%.4fin" svg:height="%.4fin"' % (width_px / 96, height_px / 96)
    if anchor:
        attributes += ' text:anchor-type="%s"' % anchor
    if at_origin:
        attributes += ' svg:x="0in" svg:y="0in"'
    return ('<draw:frame %s><draw:image><office:binary-data>%s</office:binary-data></draw:image></draw:frame>' %
            (attributes, picture))


def picture_filled_rectangle(width_px, height_px, picture, repeat):
    # A rectangle of width_px x height_px pixels anchored to its paragraph, filled with the
    # picture (the styles its fill needs, then the rectangle); repeat: "stretch" or "repeat".
    styles = ('<office:styles><draw:fill-image draw:name="Fill"><office:binary-data>%s</office:binary-data>'
              '</draw:fill-image></office:styles><office:automatic-styles><style:style style:name="gr1" '
              'style:family="graphic"><style:graphic-properties draw:fill="bitmap" draw:fill-image-name="Fill" '
              'style:repeat="%s"/></style:style></office:automatic-styles>' % (picture, repeat))
    rectangle = ('<draw:rect draw:style-name="gr1" svg:width="%.4fin" svg:height="%.4fin" '
                 'text:anchor-type="paragraph"/>' % (width_px / 96, height_px / 96))
    return styles, rectangle


def document(frame, styles=""):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document %s office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.text">%s<office:body><office:text>'
            '<text:p>before</text:p><text:p>%s</text:p><text:p>after</text:p>'
            '</office:text></office:body></office:document>\n' % (NAMESPACES, styles, frame))


DOCUMENTS = {
    # 40 x 40 pixels in a frame of 20 x 20: pib at 50 %.
    "frame-half": image_frame(20, 20, png(40, 40), anchor="paragraph"),
    # 75 x 67 pixels in a frame of 71 x 64: pib at 94 and 95 %, a pixel short of the frame.
    "frame-rounded-scale": image_frame(71, 64, png(75, 67), anchor="paragraph"),
    # 30 x 20 pixels in a frame of 45 x 30 in the line: a picture with an alternative.
    "in-line": image_frame(45, 30, png(30, 20), anchor="as-char"),
    # 24 x 24 pixels in a frame of 36 x 36 in a drawing group: a SHAPE field.
    "group": '<draw:g text:anchor-type="paragraph">%s</draw:g>' % image_frame(36, 36, png(24, 24), at_origin=True),
    # Frames of 36 x 36 (24 x 24 pixels) and 30 x 15 (16 x 12 pixels) in a drawing group: two
    # shapes with fill pictures.
    "group-two": '<draw:g text:anchor-type="paragraph">%s%s</draw:g>' % (
        image_frame(36, 36, png(24, 24), at_origin=True),
        image_frame(30, 15, png(16, 12)).replace('<draw:frame ', '<draw:frame svg:x="0.5in" svg:y="0.0625in" ')),
    # 24 x 24 pixels stretched over a rectangle of 48 x 36, and tiled in it.
    "rect-stretch": picture_filled_rectangle(48, 36, png(24, 24), "stretch"),
    "rect-tile": picture_filled_rectangle(48, 36, png(24, 24), "repeat"),
}


def main():
    out_dir = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as scratch:
        sources = []
        for name, frame in DOCUMENTS.items():
            sources.append(os.path.join(scratch, "office-" + name + ".fodt"))
            styles, body = frame if isinstance(frame, tuple) else ("", frame)
            with open(sources[-1], "w") as out:
                out.write(document(body, styles))
        subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + scratch + "/profile",
                        "--convert-to", "rtf", "--outdir", out_dir] + sources,
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
