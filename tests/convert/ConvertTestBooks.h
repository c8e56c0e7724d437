// Small books for the driver's tests, written as text here, zip archives made from them
// by Python's zipfile module (a peer that is not our archive code), and the Wolf files
// written from them read back by the test reader.
#pragma once

#include <cctype>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/SchemeTestFolder.h"
#include "convert/cFB2WolConvertor.h"
#include "imaging/png/PngCodec.h"
#include "platform/base/Streams.h"
#include "platform/base/TempFolder.h"
#include "platform/graphics/Bitmap.h"
#include "richtext/model/RPHtmlHelpers.h"
#include "unicode/Peers.h"
#include "wolf/WolfFileReader.h"

// A FictionBook with a title, an author and the given body sections (raw XML inside
// <body>), then the given binaries (raw XML).
inline std::string TestFB2(const std::string& title, const std::string& body, const std::string& encoding = "UTF-8",
                           const std::string& binaries = "") {
  return "<?xml version=\"1.0\" encoding=\"" + encoding +
         "\"?>\n<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
         "xmlns:l=\"http://www.w3.org/1999/xlink\"><description><title-info><genre>sf</genre><author><first-name>"
         "Ann</first-name><last-name>Writer</last-name></author><book-title>" +
         title + "</book-title></title-info></description><body>" + body + "</body>" + binaries + "</FictionBook>\n";
}

// A test name made of the letters and digits of a case's name.
inline std::string TestNameOf(const char* text) {
  std::string name;
  for (const char* p = text; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
}

// Black PNG images (8-bit gray, one IDAT) written by Python's zlib and struct: 1000 x 40,
// wider than any page, and 40 x 1000, taller than any page.
inline constexpr char WideBlackPngBase64[] =
    "iVBORw0KGgoAAAANSUhEUgAAA+gAAAAoCAAAAABIyI8RAAAAPklEQVR42u3BMQEAAADCoPVPbQZ/oAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAgNcAnGgAAS63ZUcAAAAASUVORK5CYII=";
inline constexpr char TallBlackPngBase64[] =
    "iVBORw0KGgoAAAANSUhEUgAAACgAAAPoCAAAAACJleOYAAAAPklEQVR42u3BAQEAAACCIP+vbkhAAQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAwI8BoCgAAff3vpcAAAAASUVORK5CYII=";

// Black lines of the same making, taller or wider than any page: 1 x 4000, 4000 x 1 and
// 2 x 4000.
inline constexpr char ThinTallBlackPngBase64[] =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAA+gCAAAAAAedin3AAAAHElEQVR42u3BAQEAAACAkP6v7ggKAAAAAAAAABgf"
    "QAABJj3HiQAAAABJRU5ErkJggg==";
inline constexpr char ThinWideBlackPngBase64[] =
    "iVBORw0KGgoAAAANSUhEUgAAD6AAAAABCAAAAADvHA58AAAAG0lEQVR42u3BMQEAAADCoPVPbQwfoAAAAIC7AQ+h"
    "AAEipZISAAAAAElFTkSuQmCC";
inline constexpr char TwoPixelTallBlackPngBase64[] =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAA+gCAAAAAD1QZL0AAAAIklEQVR42u3BMQEAAADCoPVPbQwfoAAAAAAAAAAA"
    "AAAA4G8u4AABXZUQBgAAAABJRU5ErkJggg==";

// The binaries of a test book: "wide.png", "tall.png", "thin-tall.png", "thin-wide.png"
// and "two-tall.png".
inline std::string BlackPngBinaries() {
  const auto binary = [](const char* id, const char* base64) {
    return std::string("<binary id=\"") + id + "\" content-type=\"image/png\">" + base64 + "</binary>";
  };
  return binary("wide.png", WideBlackPngBase64) + binary("tall.png", TallBlackPngBase64) +
         binary("thin-tall.png", ThinTallBlackPngBase64) + binary("thin-wide.png", ThinWideBlackPngBase64) +
         binary("two-tall.png", TwoPixelTallBlackPngBase64);
}

// A book's binary "id" holding a PNG picture of width x height, 24 bits, whose pixels
// make a pattern of its own for each seed (a mix of gradients and stripes), encoded by
// our PNG codec.
inline std::string PatternPngBinary(const std::string& id, int32_t seed, int32_t width, int32_t height) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const auto red = static_cast<uint32_t>((7 * x + 3 * y + 37 * seed) & 0xFF);
      const auto green = static_cast<uint32_t>((2 * x + 11 * y + 37 * seed) & 0xFF);
      const uint32_t blue = (x / 4 + y / 3 + seed) % 2 ? 0xC0 : 0x20;
      bitmap.SetPixelColor(x, y, static_cast<TColor>(red | green << 8 | blue << 16));
    }
  TPNGObject png;
  png.Assign(bitmap);
  TMemoryStream stream;
  png.SaveToStream(stream);
  const auto* bytes = static_cast<const uint8_t*>(stream.Memory());
  return "<binary id=\"" + id + "\" content-type=\"image/png\">" +
         Base64Text(std::span(bytes, static_cast<size_t>(stream.Size()))) + "</binary>";
}

struct TZipEntry {
  std::string Name;
  std::string Data;
  bool Deflated = false;
};

// Writes a zip archive of the entries with Python's zipfile, each under its name as given
// in UTF-8 ("..", "/" and "\" included); false when Python fails.
inline bool WriteTestZip(const std::string& path, const std::vector<TZipEntry>& entries) {
  std::string script = "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n";
  std::string input;
  for (const TZipEntry& e : entries) {
    // The name reaches Python as hexadecimal, so no character of it is read as Python.
    constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : e.Name) {
      hex += Digits[c >> 4];
      hex += Digits[c & 15];
    }
    script += "z.writestr(bytes.fromhex('" + hex + "').decode(), sys.stdin.buffer.read(" +
              std::to_string(e.Data.size()) + "), zipfile." + (e.Deflated ? "ZIP_DEFLATED" : "ZIP_STORED") + ")\n";
    input += e.Data;
  }
  script += "z.close()\n";
  TempFolder scratch;
  WriteBytes(scratch / "make.py", script);
  std::string output;
  return RunPeer("/usr/bin/python3 " + (scratch / "make.py") + " " + path, input, output);
}

// How Python's zipfile writes the name of an entry.
enum class TPythonZipName {
  Utf8,          // a name outside ASCII stored as UTF-8 and flagged so
  Utf8FromDos,   // the same, the entry said to come from an MS-DOS host
  FlaggedBytes,  // the flag set over bytes that need not be UTF-8, a NUL included
};

// Writes a zip (argv 1) of the data on standard input, deflated, under the name's bytes
// (argv 2, in hexadecimal, so no character of it is read by a shell or by Python), as argv
// 3 says: "utf8" and "utf8-dos" leave the flag to zipfile (a DOS host for the latter),
// "flagged" sets it over bytes that need not be UTF-8 (zipfile would take it back, and it
// ends a name at a NUL: the headers are patched after).
inline constexpr const char* ZipNamedScript = R"(import sys, zipfile
path, raw, how = sys.argv[1], bytes.fromhex(sys.argv[2]), sys.argv[3]
info = zipfile.ZipInfo('Q' * len(raw) if how == 'flagged' else raw.decode())
info.create_system = 0 if how == 'utf8-dos' else 3
with zipfile.ZipFile(path, 'w') as z:
    z.writestr(info, sys.stdin.buffer.read(), zipfile.ZIP_DEFLATED)
if how == 'flagged':
    data = bytearray(open(path, 'rb').read())
    assert data.count(b'Q' * len(raw)) == 2
    data = bytearray(data.replace(b'Q' * len(raw), raw))
    data[6 + 1] |= 0x08  # the local header's flags: bit 11
    data[data.index(b'PK\x01\x02') + 8 + 1] |= 0x08  # the central header's
    open(path, 'wb').write(data)
)";

// A zip at path of one entry holding data under the name's bytes, written by Python's
// zipfile as `how` says; false when Python fails.
inline bool WritePythonZipNamed(const std::string& path, const std::string& name, TPythonZipName how,
                                const std::string& data) {
  std::string hex;
  for (const unsigned char c : name) {
    hex += "0123456789abcdef"[c >> 4];
    hex += "0123456789abcdef"[c & 15];
  }
  const char* mode = how == TPythonZipName::FlaggedBytes  ? "flagged"
                     : how == TPythonZipName::Utf8FromDos ? "utf8-dos"
                                                          : "utf8";
  TempFolder scratch;
  WriteBytes(scratch / "make.py", ZipNamedScript);
  std::string output;
  return RunPeer("/usr/bin/python3 " + (scratch / "make.py") + " " + path + " " + hex + " " + mode, data, output);
}

// The zip's recorded checksum of its first entry, changed in both its headers (the local
// header's CRC-32 at offset 14, the central one's at 16): the entry then fails its check.
inline void DamageFirstEntryChecksum(const std::string& path) {
  std::string zip = ReadBytes(path);
  zip[14] = static_cast<char>(zip[14] ^ 0xFF);
  zip[zip.find("PK\x01\x02", 0, 4) + 16] ^= static_cast<char>(0xFF);
  WriteBytes(path, zip);
}

// The Wolf file of that name in the folder, read back whole.
inline TReadWolfBook ReadWolfFile(const TempFolder& folder, const std::string& name) {
  const std::string bytes = ReadBytes(folder / name);
  return ReadWolfBook(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// The pages of a written book: one image per page, each of that depth and size. Callers
// wrap it in ASSERT_NO_FATAL_FAILURE.
inline void ExpectPageImages(const TReadWolfBook& book, int32_t pageCount, int32_t bitCount, int32_t width,
                             int32_t height) {
  ASSERT_EQ(static_cast<int32_t>(book.Images.size()), pageCount);
  for (const TReadWolfImage& image : book.Images) {
    EXPECT_EQ(image.BitCount, bitCount);
    EXPECT_EQ(image.Width, width);
    EXPECT_EQ(image.Height, height);
  }
}

// The book (FB2 text) converted end to end by the driver as "book.fb2" of the folder and
// written as "book.wol", read back into wol: one page image of the scheme's size and 2
// bits per pixel for every page. Callers wrap it in ASSERT_NO_FATAL_FAILURE.
inline void ConvertBookAndReadBack(TFB2WolConvertor& driver, const TSchemeTestFolder& folder, const std::string& fb2,
                                   TReadWolfBook& wol) {
  folder.Write("book.fb2", fb2);
  driver.LoadBook(folder.Wide("book.fb2"));
  driver.ConvertBook();
  driver.SaveWolf(folder.Wide("book.wol"));
  wol = ReadWolfFile(folder, "book.wol");
  ASSERT_NO_FATAL_FAILURE(
      ExpectPageImages(wol, driver.PageCount, 2, driver.Scheme.PageWidth, driver.Scheme.PageHeight));
}
