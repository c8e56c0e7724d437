// Graphics of RTF pictures by their kind, and of picture files by their signature.
//
// Every loader reads borrowed bytes, checks each size against the data before it
// allocates, and raises EInvalidGraphic (or the decoder's own error) for data that does
// not hold what its kind says. A PNG whose image is whole shows it though the file is
// damaged around it (PngSalvage.h: a wrong CRC of a chunk whose data are sound or can be
// done without, the end cut off after the image data).
// Metafiles become TMetafile graphics; a Windows metafile that just draws one bitmap can
// give that bitmap instead (ExtractMetafileBitmaps).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DibDecode.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Metafile.h"
#include "richtext/interchange/RPRTFProperties.h"

// Called for each raster a loader is about to decode, before anything is allocated for
// it: the pixels its header declares, the most of them its data can code (a PNG's
// compressed data inflated at deflate's largest ratio, the runs of run-length data), and
// the pixels the import is charged for it (RTFImportPixelsOf). It raises to refuse the
// raster. An empty function admits everything.
using TRPRTFRasterAdmit = std::function<void(int64_t declaredPx, int64_t fillablePx, int64_t chargedPx)>;

// The pixels the import is charged for a graphic it keeps: a bitmap's own. A metafile
// holds none, whatever size it states: it is played where it is shown, at the size shown
// there, and an export draws it within what its bytes admit (TMetafile::RasterSizeAt) and
// within the export's own total, so it is charged nothing and refused for no size. The
// bitmaps its records hold, decoded when it is played, are admitted and charged as
// rasters are.
int64_t RTFImportPixelsOf(const TGraphic& graphic);

// The graphic of a finished picture, or nullptr when its kind gives none (Macintosh and
// OS/2 pictures, PNG data when no PNG graphic class is registered). For
// a device-independent bitmap, dibHeaderOffset is where the data reserved the 14-byte
// file header, which is filled here ("BM", the size, the offset of the bits).
// Every raster it decodes goes through admit first.
std::unique_ptr<TGraphic> LoadRTFPictureGraphic(TRPRTFPicture& picture, int64_t dibHeaderOffset,
                                                bool extractMetafileBitmaps, int32_t pixelsPerInch,
                                                const TRPRTFRasterAdmit& admit = {});

// The size the data of a picture that gave no graphic states in its own header, in the
// units of its \picw: a PNG's IHDR, a JPEG's frame header, a device-independent bitmap's
// information header (at dibHeaderOffset, as LoadRTFPictureGraphic takes it), in pixels;
// an enhanced metafile's frame or a Windows metafile's placeable box, in 0.01 mm. Only
// the header is read, so data damaged after it still states its size. {0, 0} when the
// data starts with no such header or it states no positive size.
TSize RTFPictureDataSize(TRPRTFPicture& picture, int64_t dibHeaderOffset);

// The one bitmap a Windows metafile draws, when its records are that drawing and only
// state records around it (header, window and viewport extents and origins, map mode,
// stretch mode, text and background colours, save and restore, object and palette
// selection, comments, clipping, end); nullptr otherwise. Data that is no metafile
// raises EInvalidGraphic "Invalid metafile".
std::unique_ptr<TBitmap> ExtractMetafileBitmap(std::span<const uint8_t> wmf, const TRPRTFRasterAdmit& admit = {});
// The data of a Windows metafile from its header on (past a placeable header); raises
// EInvalidGraphic "Invalid metafile" unless a metafile header starts it.
std::span<const uint8_t> WindowsMetafileRecords(std::span<const uint8_t> wmf);
// A picture file by its first bytes: PNG (when its graphic class is registered), JPEG or
// a bitmap file; nullptr for anything else.
std::unique_ptr<TGraphic> LoadPictureFileGraphic(std::span<const uint8_t> bytes, const TRPRTFRasterAdmit& admit = {});
