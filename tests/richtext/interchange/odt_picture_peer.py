"""The pictures of an ODT that LibreOffice wrote, for the RTF export's picture tests.

  odt_picture_peer.py FILE.odt DIR   for every frame of the body, in document order, writes
                                     the bytes of its first image (the picture as the RTF
                                     held it; the others are LibreOffice's replacements) to
                                     DIR/N, N counting from 0, and prints one line:
                                     N <tab> mime type <tab> width <tab> height
"""
import os
import sys
import zipfile

from lxml import etree

DRAW = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
SVG = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
XLINK = "http://www.w3.org/1999/xlink"


def main():
    odt, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    with zipfile.ZipFile(odt) as archive:
        content = etree.fromstring(archive.read("content.xml"))
        for number, frame in enumerate(content.iter("{%s}frame" % DRAW)):
            image = frame.find("{%s}image" % DRAW)
            if image is None:
                continue
            with open(os.path.join(folder, str(number)), "wb") as out:
                out.write(archive.read(image.get("{%s}href" % XLINK)))
            mime = image.get("{%s}mime-type" % DRAW) or ""
            width = frame.get("{%s}width" % SVG) or ""
            height = frame.get("{%s}height" % SVG) or ""
            sys.stdout.write("%d\t%s\t%s\t%s\n" % (number, mime, width, height))


if __name__ == "__main__":
    main()
