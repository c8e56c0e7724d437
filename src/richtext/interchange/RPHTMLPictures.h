// The pictures one HTML export gives the page's saver. A metafile of a few bytes may
// state any size and be drawn at any number of places, so the export draws each one
// - at the size the page shows it, times RPHTMLPictureSharpness where the page says that
//   size, with no side longer than a screen shows and no more pixels than a picture
//   needs (TRPSaveLimits::HtmlDrawnLongestSidePx, MaxHtmlDrawnPicturePixels), in its
//   proportions, and within what its bytes admit (TMetafile::RasterSizeAt), on the
//   background (white for none), straight into a PNG picture (lossless, and small for
//   drawings), which the saver gets instead of the metafile; of a cropped picture, the
//   part its crop leaves fills that picture, the rest of the drawing played beyond its
//   edges;
// - once for each set of bytes, crop, size and background: the location the first one
//   got is the location of every other (a file named again; a data: URI, which a page
//   cannot name twice, written again).
// A cropped picture of pixels goes out as the part its crop leaves, sampled from its own
// pixels at the size the page shows the part (times the sharpness where the page says
// that size), never at more pixels than the part holds: a PNG as a PNG of that part, of
// its colour type and bit depth, with its transparency; any other picture drawn on the background (the
// saver makes a JPEG of it, as of every such picture). Room a crop adds around the
// picture is the background, a PNG drawn over it into a PNG (one of a palette where the
// picture's samples are one or grays and the background finds an entry, else RGB); a crop that
// leaves nothing of an axis goes out as the background one pixel across that axis, for the
// page to stretch over the item's box, a drawing's as a PNG of that strip too. Every other picture is the document's
// own pixels or bytes and goes to the saver as it is. Whatever the saver gets is saved once for its content and
// background (a digest of the bytes it would be saved as, or of a PNG's pixels, chunks and settings): copies of one
// picture, and pictures that could not be read (each the style sheet's invalid picture),
// share one file.
// All within one total for the export (TRPSaveLimits): the pixels it draws and samples,
// an allowance and a share for every byte of every metafile it draws and for every pixel
// of the shown part of every picture it crops (room counted, up to four times the
// picture's own pixels); the work of playing the metafiles into them, each play within
// its own budget and all of them within a ceiling; the bytes of the locations it puts into
// the page, an allowance and a share for every byte of every metafile it puts there,
// copies too; each never above its ceiling, however many pictures the document holds. A
// picture past any of them, or whose play the export's work cut short, goes out as the
// placeholder (the style sheet's invalid picture), with the text around it whole.
// One object may serve several exports that write one page together (its head, bodies
// and end written by separate calls): then they share what was saved and the total.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/base/Types.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/WorkMeter.h"
#include "richtext/model/RPExportTotal.h"
#include "richtext/model/RPPictureCrop.h"
#include "richtext/model/RPSaveLimits.h"

class TMetafile;

// Pixels a metafile is drawn at for each pixel of the size the page gives it, so that it
// stays sharp on screens of twice the usual density and when the reader zooms in.
inline constexpr int32_t RPHTMLPictureSharpness = 2;

class TRPHTMLPictures {
public:
  // What the export offers: the document's saving of a picture for the page, which
  // answers its location; and the placeholder (null: none), asked for when one is needed.
  struct TPageSaving {
    std::function<AnsiString(const TGraphic& picture)> Save;
    std::function<const TGraphic*()> Placeholder;
  };

  explicit TRPHTMLPictures(const TRPSaveLimits& limits = DefaultRPSaveLimits());

  // The location of graphic shown at wantedPx over background, the part crop leaves of
  // it filling wantedPx: a metafile drawn, a cropped picture of pixels sampled, as above;
  // any other graphic saved as it is. Raises what saving and drawing raise.
  AnsiString Save(const TGraphic& graphic, TColor background, TSize wantedPx, const TPageSaving& saving,
                  const TRPPictureCrop& crop = {});

  // Pixels of the metafiles drawn and of the cropped parts sampled so far, the pictures
  // drawn from metafiles, the pictures the saver got (each content once), and the
  // pictures that went out as the placeholder (each time one did).
  int64_t DrawnPixels() const noexcept { return FDrawnPixels; }
  int64_t DrawnPictures() const noexcept { return static_cast<int64_t>(FSaved.size()); }
  int64_t SavedPictures() const noexcept { return static_cast<int64_t>(FSavedContents.size()); }
  int64_t Placeholders() const noexcept { return FPlaceholdersGiven; }

private:
  AnsiString SaveDrawing(const TMetafile& metafile, TColor background, TSize wantedPx, const TPageSaving& saving,
                         const TRPPictureCrop& shown);
  AnsiString SaveCroppedPart(const TGraphic& graphic, TColor background, TSize wantedPx, const TPageSaving& saving,
                             const TRPPictureCrop& shown);
  // The background strip a crop that leaves nothing of an axis shows (a picture of pixels
  // gets it from SaveCroppedPart).
  AnsiString SaveNothingShown(TColor background, TSize wantedPx, const TPageSaving& saving,
                              const TRPPictureCrop& shown);
  // The location of picture over background: the saver's for the first picture of its
  // content, and that for every later one.
  AnsiString SaveOnce(const TGraphic& picture, TColor background, const TPageSaving& saving);
  // The placeholder's location over background; empty for none.
  AnsiString PlaceholderLocation(TColor background, const TPageSaving& saving);

  int64_t FLongestSidePx;
  int64_t FPicturePixels;
  int64_t FCroppedShareTimes;
  TRPExportTotal FPixelsLeft;
  TWorkMeter FPlayWork;  // of the plays into the pictures drawn, each inside it
  TRPExportTotal FLocationBytesLeft;
  // Locations by what was drawn: the size, the background, the crop and the metafile's
  // bytes.
  std::unordered_map<std::string, AnsiString> FSaved;
  // Locations by the digest of what the saver got and its background.
  std::unordered_map<std::string, AnsiString> FSavedContents;
  int64_t FDrawnPixels = 0;
  int64_t FPlaceholdersGiven = 0;
};
