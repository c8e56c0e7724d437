// Enhanced metafiles in an RTF export under the rich pane's default options, which write
// them as Windows metafiles: the bitmaps of all the conversions of one export keep to
// one total, in proportion to the pictures' bytes with an allowance (TRPSaveLimits);
// the pictures past it go out as the enhanced metafiles they are, and read back as the
// same bytes, here and in LibreOffice; a converted picture holds one bitmap at most.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/Metafile.h"
#include "platform/graphics/MetafileHostile.h"
#include "platform/graphics/MetafileInspect.h"
#include "richtext/interchange/PeerCacheFiles.h"
#include "richtext/interchange/RPExportClipboard.h"
#include "richtext/interchange/RPExportTestData.h"
#include "richtext/model/RPClipboardFormats.h"
#include "richtext/model/RPSaveLimits.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string RtfOfEnhancedPictures(const Bytes& emf, int copies) {
  static const char digits[] = "0123456789abcdef";
  std::string picture = "{\\pict\\emfblip ";
  for (uint8_t b : emf) picture += {digits[b >> 4], digits[b & 15]};
  picture += "}\\par ";
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
  for (int i = 0; i < copies; ++i) rtf += picture;
  return rtf + "}";
}

// Per picture group of the RTF, in order: whether it went out enhanced.
std::vector<bool> EnhancedPictureGroups(const std::string& rtf) {
  std::vector<bool> kinds;
  for (size_t at = rtf.find("{\\pict"); at != std::string::npos; at = rtf.find("{\\pict", at + 1)) {
    const size_t emf = rtf.find("\\emfblip", at), wmf = rtf.find("\\wmetafile8", at);
    kinds.push_back(emf < wmf);
  }
  return kinds;
}

// The metafiles of the document's pictures, in order (null for a picture of another class).
std::vector<const TMetafile*> MetafilePicturesOf(TExportView& view) {
  std::vector<const TMetafile*> metafiles;
  for (int32_t i = 0; i < view.Data().GetItemCount(); ++i)
    if (const auto* item = dynamic_cast<const TRPGraphicItemInfo*>(view.Data().GetItem(i)))
      metafiles.push_back(dynamic_cast<const TMetafile*>(item->Image.get()));
  return metafiles;
}

// One picture of a document as LibreOffice read it: the frame's first image.
struct TOfficePicture {
  std::string Mime;
  std::string Bytes;
};

// What LibreOffice makes of each RTF (name, text): every file converted to ODT in one
// headless run and the pictures taken out by odt_picture_peer.py; made once into the
// build folder, keyed by the files, under the cache's lock (PeerCacheFiles.h). Error
// says what failed.
std::vector<std::vector<TOfficePicture>> OfficePictures(const std::vector<std::pair<std::string, std::string>>& rtfs,
                                                        std::string& error) {
  namespace fs = std::filesystem;
  const fs::path dir = BesideTestProgram("rtf-converted-pictures-peer");
  fs::create_directories(dir);
  const TPeerCacheLock lock(dir);
  const auto quote = [](const fs::path& path) { return "'" + path.string() + "'"; };
  if (std::system("command -v soffice >/dev/null 2>&1") != 0)
    error += "soffice is missing: install the Debian package libreoffice-writer-nogui (scripts/setup.sh). ";
  if (std::system("/usr/bin/python3 -c 'import lxml' 2>/dev/null") != 0)
    error += "lxml is missing: install the Debian package python3-lxml (scripts/setup.sh). ";
  if (!error.empty()) return {};
  const std::string script = QF_TEST_SOURCE_DIR "/richtext/interchange/odt_picture_peer.py";
  std::string key = ReadPeerFile(script);
  for (const auto& [name, text] : rtfs) key += name + "\n" + text + "\n";
  const std::string keyText = std::to_string(std::hash<std::string>()(key));
  if (ReadPeerFile(dir / "key") != keyText) {
    fs::remove(dir / "key");
    std::string files;
    for (const auto& [name, text] : rtfs) {
      WritePeerFile(dir / (name + ".rtf"), text);
      fs::remove(dir / (name + ".odt"));
      files += " " + quote(dir / (name + ".rtf"));
    }
    const std::string office = "soffice --headless -env:UserInstallation=file://" + (dir / "profile").string() +
                               " --convert-to odt --outdir " + quote(dir) + files + " >" + quote(dir / "soffice.log") +
                               " 2>&1";
    if (std::system(office.c_str()) != 0) error += "soffice failed: " + office + ". ";
    for (const auto& [name, text] : rtfs) {
      fs::remove_all(dir / name);
      const fs::path listing = PeerScratchName(dir / (name + ".txt"));
      const std::string peer = "/usr/bin/python3 " + quote(script) + " " + quote(dir / (name + ".odt")) + " " +
                               quote(dir / name) + " >" + quote(listing);
      if (std::system(peer.c_str()) != 0) error += "odt_picture_peer.py failed on " + name + ".odt. ";
      fs::rename(listing, dir / (name + ".txt"));
    }
    if (error.empty()) WritePeerFile(dir / "key", keyText);
  }
  std::vector<std::vector<TOfficePicture>> all;
  for (const auto& [name, text] : rtfs) {
    std::vector<TOfficePicture>& pictures = all.emplace_back();
    std::istringstream lines(ReadPeerFile(dir / (name + ".txt")));
    std::string number, mime, rest;
    while (std::getline(lines, number, '\t') && std::getline(lines, mime, '\t') && std::getline(lines, rest))
      pictures.push_back({mime, ReadPeerFile(dir / name / number)});
  }
  return all;
}

}  // namespace

// With an allowance of a quarter megapixel (the default is 4 megapixels) and 4 pixels a
// metafile byte, an export is at most 4 times its input and 8 bytes (a pixel's 3 bytes
// as 6 hex digits, with room for row padding and line ends) for each pixel of its total:
// with the defaults, 20 times the input and 32 MB.
TEST(RPRTFConvertedPictures, AnExportsBitmapsKeepToOneTotalAndThePicturesPastItStayEnhanced) {
  TRPSaveLimits limits;
  limits.ConvertedPixelAllowance = 256 << 10;
  const TRPSaveLimitsOverride narrow(limits);
  const struct {
    const char* Name;
    Bytes Emf;
    int Copies;
    bool SomeConverted;
  } cases[] = {
      {"two-gradients-500", hostile::GradientTriangles(2, 500), 16, true},
      {"blends-1000", hostile::BlendsOverPicture(10, 1000), 4, false},
      {"two-gradients-60", hostile::GradientTriangles(2, 60), 300, true},
  };
  std::vector<std::pair<std::string, std::string>> exports;
  std::vector<std::vector<bool>> kinds;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string input = RtfOfEnhancedPictures(c.Emf, c.Copies);
    TImportedView view(input);
    ASSERT_EQ(view.Result, rtf_ec_OK);
    const std::vector<const TMetafile*> read = MetafilePicturesOf(view);
    ASSERT_EQ(std::count(read.begin(), read.end(), nullptr), 0);
    ASSERT_EQ(read.size(), size_t(c.Copies));
    const std::string output = view.Rtf();
    const int64_t totalPixels =
        limits.ConvertedPixelAllowance + limits.ConvertedPixelsPerMetafileByte * int64_t(c.Emf.size()) * c.Copies;
    ASSERT_LE(int64_t(output.size()), 4 * int64_t(input.size()) + 8 * totalPixels);

    const std::vector<bool> enhanced = EnhancedPictureGroups(output);
    ASSERT_EQ(enhanced.size(), size_t(c.Copies));
    const auto kept = std::count(enhanced.begin(), enhanced.end(), true);
    EXPECT_GT(kept, 0);
    EXPECT_EQ(kept < c.Copies, c.SomeConverted);

    // Read back as metafiles (no bitmap taken out of them): the enhanced ones with the
    // bytes they had, the converted ones with one bitmap at most.
    TImportedView back(output, rpruNoUnicode,
                       [](TRPRTFReaderProperties& props) { props.ExtractMetafileBitmaps = false; });
    ASSERT_EQ(back.Result, rtf_ec_OK);
    const std::vector<const TMetafile*> written = MetafilePicturesOf(back);
    ASSERT_EQ(written.size(), enhanced.size());
    for (size_t p = 0; p < written.size(); ++p) {
      SCOPED_TRACE("picture " + std::to_string(p));
      ASSERT_NE(written[p], nullptr);
      EXPECT_EQ(written[p]->Enhanced(), bool(enhanced[p]));
      if (enhanced[p])
        EXPECT_EQ(Bytes(written[p]->Records().begin(), written[p]->Records().end()), c.Emf);
      else
        EXPECT_LE(BitmapRecords(*written[p]), 1);
    }
    exports.emplace_back(c.Name, output);
    kinds.push_back(enhanced);
  }

  std::string error;
  const auto office = OfficePictures(exports, error);
  ASSERT_EQ(error, "");
  for (size_t d = 0; d < exports.size(); ++d) {
    SCOPED_TRACE(exports[d].first);
    ASSERT_EQ(office[d].size(), kinds[d].size());
    const std::string emf(cases[d].Emf.begin(), cases[d].Emf.end());
    for (size_t p = 0; p < kinds[d].size(); ++p) {
      EXPECT_EQ(office[d][p].Mime, kinds[d][p] ? "image/x-emf" : "image/x-wmf") << "picture " << p;
      if (kinds[d][p]) {
        EXPECT_EQ(office[d][p].Bytes, emf) << "picture " << p;
      }
    }
  }
}

namespace {

// What writing a document's RTF (saved, or copied whole) cost in metafile work.
struct TConvertingSave {
  std::string Rtf;
  int64_t Conversions = 0;
  int64_t PlayedWork = 0;
};

TConvertingSave SavedOrCopied(TImportedView& view, bool copy) {
  if (copy) {
    view.Pane.Format();
    view.Pane.SelectAll();
  }
  const TMetafileWorkTally before = MetafileWorkOnThisThread();
  TConvertingSave save;
  if (copy) {
    TRecordingClipboard clipboard;
    EXPECT_TRUE(CopyRTF(view.Pane.RPData(), clNone, clipboard));
    save.Rtf = clipboard.Data[RPClipboardFormats().RTF];
  } else {
    save.Rtf = view.Rtf();
  }
  const TMetafileWorkTally after = MetafileWorkOnThisThread();
  save.Conversions = after.Conversions - before.Conversions;
  save.PlayedWork = after.PlayedWork - before.PlayedWork;
  return save;
}

}  // namespace

// 1,000 copies of an enhanced metafile of two gradients (300 bytes) are converted once,
// saved and copied alike: the copies write that conversion while the total has room for
// its pixels, the others the metafile as it is; from 100 to 1,000 copies the metafile
// work stays that of one conversion, the same work. Two drawings of their own, three
// copies each, are converted once each.
TEST(RPRTFConvertedPictures, IdenticalCopiesAreConvertedOnce) {
  const Bytes emf = hostile::GradientTriangles(2, 100);
  for (const bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "copied" : "saved");
    const auto saved = [&](int copies) {
      TImportedView view(RtfOfEnhancedPictures(emf, copies));
      EXPECT_EQ(view.Result, rtf_ec_OK);
      return SavedOrCopied(view, copy);
    };
    const TConvertingSave thousand = saved(1000);
    EXPECT_EQ(thousand.Conversions, 1);
    const std::vector<bool> enhanced = EnhancedPictureGroups(thousand.Rtf);
    ASSERT_EQ(enhanced.size(), 1000u);
    const auto kept = std::count(enhanced.begin(), enhanced.end(), true);
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 1000);
    EXPECT_FALSE(enhanced[0]);
    EXPECT_EQ(saved(100).PlayedWork, thousand.PlayedWork);

    std::string both = RtfOfEnhancedPictures(emf, 3);
    const std::string other = RtfOfEnhancedPictures(hostile::GradientTriangles(3, 100), 3);
    both.pop_back();
    both += other.substr(other.find("{\\pict"));
    TImportedView two(both);
    ASSERT_EQ(two.Result, rtf_ec_OK);
    EXPECT_EQ(SavedOrCopied(two, copy).Conversions, 2);
  }
}

// With no pixels left for bitmaps, a picture whose conversion needs them is not painted
// at all: the export's metafile work is a small part of one conversion's, and every
// picture goes out as the enhanced metafile it is.
TEST(RPRTFConvertedPictures, AConversionAsksTheTotalBeforeItPaints) {
  const Bytes emf = hostile::GradientTriangles(2, 1000);
  const auto save = [&] {
    TImportedView view(RtfOfEnhancedPictures(emf, 1));
    EXPECT_EQ(view.Result, rtf_ec_OK);
    return SavedOrCopied(view, false);
  };
  const TConvertingSave converted = save();
  ASSERT_EQ(EnhancedPictureGroups(converted.Rtf), std::vector<bool>{false});
  TRPSaveLimits limits;
  limits.ConvertedPixelAllowance = 0;
  limits.ConvertedPixelsPerMetafileByte = 0;
  const TRPSaveLimitsOverride none(limits);
  const TConvertingSave kept = save();
  EXPECT_EQ(EnhancedPictureGroups(kept.Rtf), std::vector<bool>{true});
  EXPECT_EQ(kept.Conversions, 1);
  EXPECT_LT(kept.PlayedWork * 100, converted.PlayedWork) << kept.PlayedWork << " units beside " << converted.PlayedWork;
}
