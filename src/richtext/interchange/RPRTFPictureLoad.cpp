// Picture loaders of the RTF reader: device-independent and device-dependent bitmaps,
// the bitmap inside a metafile, PNG and JPEG data.
#include "richtext/interchange/RPRTFPictureLoad.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "imaging/png/PngAdmit.h"
#include "imaging/png/PngCodec.h"
#include "imaging/png/PngDefs.h"
#include "imaging/png/PngSalvage.h"
#include "platform/base/CheckedMath.h"
#include "platform/base/LittleEndian.h"
#include "platform/graphics/DibDecode.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/MetafileFormat.h"

namespace {

[[noreturn]] void InvalidBitmap() { throw EInvalidGraphic(SInvalidBitmap); }
[[noreturn]] void InvalidMetafile() { throw EInvalidGraphic(SInvalidMetafile); }

constexpr uint32_t kFileHeaderBytes = RTFBitmapFileHeaderBytes;
static_assert(kFileHeaderBytes == 2 + 4 + 2 + 2 + 4, "type, size, two reserved words, pixel offset");

// A raster decoded into pixels of its own: charged all it declares.
void Admit(const TRPRTFRasterAdmit& admit, int64_t declaredPx, int64_t fillablePx) {
  if (admit) admit(declaredPx, std::min(fillablePx, declaredPx), declaredPx);
}

// A device-independent bitmap, admitted before anything is allocated for it.
std::unique_ptr<TBitmap> LoadAdmittedDib(std::span<const uint8_t> dib, int64_t bitsOffset,
                                         const TRPRTFRasterAdmit& admit) {
  if (admit) {
    const TDibRaster raster = DibRaster(dib, bitsOffset);
    Admit(admit, raster.DeclaredPx, raster.CodedPx);
  }
  return LoadDibBitmap(dib, bitsOffset);
}

// A metafile kept as one: each bitmap its records hold, admitted before any of them is
// decoded. The size it states is no raster: whatever it states, it is drawn where it is
// shown and exported, within what its bytes admit there (RTFImportPixelsOf). A bitmap
// record that is no bitmap is left to the player, which skips it.
void AdmitMetafile(const TMetafile& metafile, const TRPRTFRasterAdmit& admit) {
  if (!admit) return;
  metafile.EachRecordBitmap([&](std::span<const uint8_t> dib, int64_t bitsOffset) {
    TDibRaster raster;
    try {
      raster = DibRaster(dib, bitsOffset);
    } catch (const EInvalidGraphic&) {
      return;
    }
    Admit(admit, raster.DeclaredPx, raster.CodedPx);
  });
}

}  // namespace

int64_t RTFImportPixelsOf(const TGraphic& graphic) {
  if (dynamic_cast<const TMetafile*>(&graphic)) return 0;
  return int64_t{std::max(graphic.Width(), 0)} * std::max(graphic.Height(), 0);
}

std::span<const uint8_t> WindowsMetafileRecords(std::span<const uint8_t> wmf) {
  // A placeable header may come first.
  if (wmf.size() >= 4 && LoadLE32(wmf.data()) == wmf::PlaceableKey)
    wmf = wmf.subspan(std::min<size_t>(wmf.size(), wmf::PlaceableBytes));
  if (!wmf::StartsWithHeader(wmf)) InvalidMetafile();
  return wmf;
}

std::unique_ptr<TBitmap> ExtractMetafileBitmap(std::span<const uint8_t> data, const TRPRTFRasterAdmit& admit) {
  const std::span<const uint8_t> records = WindowsMetafileRecords(data);

  // Record functions that only set state around the drawing.
  static constexpr uint16_t stateRecords[] = {
      wmf::SETWINDOWEXT,     wmf::SETWINDOWORG,      wmf::SETVIEWPORTEXT,  wmf::SETVIEWPORTORG,
      wmf::SETMAPMODE,       wmf::SETSTRETCHBLTMODE, wmf::SETTEXTCOLOR,    wmf::SETBKCOLOR,
      wmf::SAVEDC,           wmf::RESTOREDC,         wmf::SELECTOBJECT,    wmf::SELECTPALETTE,
      wmf::ESCAPE,  // comments
      wmf::SELECTCLIPREGION, wmf::INTERSECTCLIPRECT, wmf::EXCLUDECLIPRECT, wmf::OFFSETCLIPRGN,
  };
  // Record functions that draw a device-independent bitmap.
  static constexpr uint16_t dibRecords[] = {wmf::DIBBITBLT, wmf::DIBSTRETCHBLT, wmf::STRETCHDIB, wmf::SETDIBTODEV};
  std::span<const uint8_t> dib;
  int32_t dibCount = 0;
  size_t at = wmf::HeaderBytes;
  while (at + wmf::RecordHeaderBytes <= records.size()) {
    const uint64_t recordBytes = uint64_t{LoadLE32(records.data() + at)} * 2;
    const uint16_t function = LoadLE16(records.data() + at + 4);
    if (recordBytes < wmf::RecordHeaderBytes || recordBytes > records.size() - at) InvalidMetafile();
    if (function == wmf::EOF_) break;
    const auto record = records.subspan(at, static_cast<size_t>(recordBytes));
    at += static_cast<size_t>(recordBytes);
    if (std::find(std::begin(stateRecords), std::end(stateRecords), function) != std::end(stateRecords)) continue;
    if (std::find(std::begin(dibRecords), std::end(dibRecords), function) == std::end(dibRecords)) return nullptr;
    const size_t bitmapAt = wmf::DibOffset(function, static_cast<uint32_t>(record.size() / 2));
    if (bitmapAt == 0 || record.size() <= bitmapAt + 4) return nullptr;
    if (++dibCount > 1) return nullptr;
    dib = record.subspan(bitmapAt);
  }
  if (dibCount != 1) return nullptr;
  return LoadAdmittedDib(dib, 0, admit);
}

namespace {

// Deflate codes at most 258 bytes in a 2-bit code after the first: no stream inflates
// to more than 1032 times its size.
constexpr int64_t kDeflateMaxRatio = 1032;

// The sides a PNG's first chunk states as a header (each held at 2^31 - 1, past which no
// PNG's side goes); nothing for data too short to hold them.
struct TPngHeaderFields {
  int64_t Width = 0, Height = 0;
};
std::optional<TPngHeaderFields> PngHeaderFields(std::span<const uint8_t> png) {
  constexpr size_t kIhdrAt = PngSignature.size() + PngChunkLengthBytes + PngChunkTypeBytes;
  if (png.size() < kIhdrAt + IhdrColorType + 1) return std::nullopt;
  constexpr int64_t kMaxSidePx = INT32_MAX;
  TPngHeaderFields fields;
  fields.Width = std::min<int64_t>(LoadBE32(png.data() + kIhdrAt + IhdrWidth), kMaxSidePx);
  fields.Height = std::min<int64_t>(LoadBE32(png.data() + kIhdrAt + IhdrHeight), kMaxSidePx);
  return fields;
}

// The raster a PNG header declares, and the pixels its data could inflate to: its whole
// file inflated at deflate's largest ratio, against the rows the header states (none for
// rows past 64 bits). A header too short to state them is left to the decoder, which
// refuses it.
void AdmitPngRaster(std::span<const uint8_t> ihdr, size_t fileBytes, const TRPRTFRasterAdmit& admit) {
  if (!admit || ihdr.size() < IhdrBytes) return;
  const int64_t width = LoadBE32(ihdr.data() + IhdrWidth), height = LoadBE32(ihdr.data() + IhdrHeight);
  const int64_t declaredPx = CheckedMul(width, height).value_or(INT64_MAX);
  const std::optional<int64_t> rowBytes =
      PngImageDataBytes(width, height, ihdr[IhdrColorType], ihdr[IhdrBitDepth], ihdr[IhdrInterlace]);
  const double inflatable = static_cast<double>(fileBytes) * kDeflateMaxRatio;
  const int64_t fillablePx =
      !rowBytes ? 0
      : static_cast<double>(*rowBytes) <= inflatable
          ? declaredPx
          : static_cast<int64_t>(static_cast<double>(declaredPx) * inflatable / static_cast<double>(*rowBytes));
  Admit(admit, declaredPx, fillablePx);
}

// The sides of a JPEG's frame header (its number of lines and of samples per line), found
// by walking the segments before it; nothing when no frame header comes whole.
std::optional<TSize> JpegFrameSize(std::span<const uint8_t> jpeg) {
  size_t at = 2;  // past the start of image
  while (at + 4 <= jpeg.size()) {
    if (jpeg[at] != 0xFF) return std::nullopt;
    const uint8_t marker = jpeg[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {  // markers without a segment
      at += 2;
      continue;
    }
    const size_t segmentBytes = LoadBE16(jpeg.data() + at + 2);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame && at + 9 <= jpeg.size()) {
      // Segment length, sample precision, then the number of lines and of samples per line.
      return TSize{LoadBE16(jpeg.data() + at + 7), LoadBE16(jpeg.data() + at + 5)};
    }
    at += 2 + segmentBytes;
  }
  return std::nullopt;
}

// The raster of a JPEG's frame header (a huge blank frame codes in a few bytes, so all
// of it counts as fillable).
void AdmitJpeg(std::span<const uint8_t> jpeg, const TRPRTFRasterAdmit& admit) {
  if (!admit) return;
  if (const std::optional<TSize> frame = JpegFrameSize(jpeg)) {
    const int64_t pixels = int64_t{frame->cx} * frame->cy;
    Admit(admit, pixels, pixels);
  }
}

std::span<const uint8_t> BytesOf(TMemoryStream& stream) {
  return {static_cast<const uint8_t*>(stream.Memory()), static_cast<size_t>(stream.Size())};
}

// The PNG the whole stream holds. Before anything is decoded, the header the decoder
// (or the mend) will take, wherever it stands among the chunks, is charged through admit
// (which refuses a raster past the budget as one refused for its size) and admitted with
// the decoder's own limits (PngAdmit.h), a header refused there raising the decoder's
// error.
std::unique_ptr<TGraphic> LoadPng(TMemoryStream& stream, const TRPRTFRasterAdmit& admit) {
  TGraphicClass pngClass = FindGraphicClass(TPNGObject::ClassInfo.ClassName);
  if (!pngClass) return nullptr;
  std::unique_ptr<TGraphic> graphic = pngClass->Create();
  const auto* png = dynamic_cast<const TPNGObject*>(graphic.get());
  const TPngLimits limits = png ? png->Limits : TPngLimits{};
  const std::span<const uint8_t> bytes = BytesOf(stream);
  const std::span<const uint8_t> header = PngFileHeaderData(bytes, limits);
  AdmitPngRaster(header, bytes.size(), admit);
  AdmitPngHeader(header, limits);
  stream.SetPosition(0);
  try {
    graphic->LoadFromStream(stream);
  } catch (const Exception&) {
    // A picture whose image is whole shows it though the file is damaged around it (a
    // wrong CRC of a chunk whose data are sound, as some writers leave them, or the file
    // cut off after the image data): the decoder, which takes no fault anywhere, is given
    // the file mended (PngSalvage.h) under the same limits. A fault that leaves the image
    // in doubt still refuses the picture.
    const std::optional<std::vector<uint8_t>> mended = SalvagedPngBytes(bytes, limits);
    if (!mended) throw;
    TMemoryStream mendedStream;
    mendedStream.WriteBuffer(mended->data(), static_cast<int32_t>(mended->size()));
    mendedStream.SetPosition(0);
    graphic = pngClass->Create();
    graphic->LoadFromStream(mendedStream);
  }
  return graphic;
}

std::unique_ptr<TGraphic> LoadJpeg(TStream& stream) {
  auto jpeg = std::make_unique<TJPEGImage>();
  jpeg->LoadFromStream(stream);
  return jpeg;
}

// \wmetafile data: the records of a Windows metafile, sized as the mapping mode says.
// In the isotropic and anisotropic modes (7, 8) positive extents are the size in 0.01 mm;
// otherwise the metafile keeps its own size, or with none the extents as pixels.
std::unique_ptr<TGraphic> LoadWindowsMetafile(const TRPRTFPicture& picture, std::span<const uint8_t> data,
                                              bool extractMetafileBitmaps, const TRPRTFRasterAdmit& admit) {
  auto metafile = std::make_unique<TMetafile>();
  metafile->LoadFromBytes(data);
  if (extractMetafileBitmaps)
    if (std::unique_ptr<TBitmap> bitmap = ExtractMetafileBitmap(data, admit)) return bitmap;
  const int32_t mapMode = picture.MetafileMapMode >= MM_LOMETRIC && picture.MetafileMapMode <= MM_ANISOTROPIC
                              ? picture.MetafileMapMode
                              : MM_TEXT;
  if ((mapMode == MM_ISOTROPIC || mapMode == MM_ANISOTROPIC) && picture.PicW > 0 && picture.PicH > 0) {
    metafile->SetMMWidth(picture.PicW);
    metafile->SetMMHeight(picture.PicH);
  } else if (metafile->Width() == 0 && metafile->Height() == 0 && picture.PicW > 0 && picture.PicH > 0) {
    metafile->SetWidth(picture.PicW);
    metafile->SetHeight(picture.PicH);
  }
  AdmitMetafile(*metafile, admit);
  return metafile;
}

}  // namespace

std::unique_ptr<TGraphic> LoadRTFPictureGraphic(TRPRTFPicture& picture, int64_t dibHeaderOffset,
                                                bool extractMetafileBitmaps, int32_t pixelsPerInch,
                                                const TRPRTFRasterAdmit& admit) {
  (void)pixelsPerInch;  // sizes of metafiles matter only where they are drawn
  TMemoryStream& data = picture.Data;
  data.SetPosition(0);
  switch (picture.PicType) {
    case rtf_pict_PNG:
      return LoadPng(data, admit);
    case rtf_pict_JPEG:
      AdmitJpeg(BytesOf(data), admit);
      return LoadJpeg(data);
    case rtf_pict_DIB: {
      if (dibHeaderOffset < 0 || dibHeaderOffset + kFileHeaderBytes > data.Size()) InvalidBitmap();
      const auto all = BytesOf(data);
      const auto dib = all.subspan(static_cast<size_t>(dibHeaderOffset) + kFileHeaderBytes);
      const uint32_t bitsOffset = DibBitsOffset(dib) + kFileHeaderBytes;
      // The file header, so that the data is a whole bitmap file for whoever reads it.
      uint8_t header[kFileHeaderBytes] = {'B', 'M'};
      StoreLE32(header + 2, static_cast<uint32_t>(all.size() - static_cast<size_t>(dibHeaderOffset)));
      StoreLE32(header + 10, bitsOffset);
      std::memcpy(static_cast<uint8_t*>(data.Memory()) + dibHeaderOffset, header, sizeof header);
      return LoadAdmittedDib(dib, 0, admit);
    }
    case rtf_pict_DDB:
      Admit(admit, int64_t{picture.PicW} * picture.PicH, int64_t{picture.PicW} * picture.PicH);
      return LoadDdbBitmap(BytesOf(data), picture.PicW, picture.PicH, picture.WBMWidthBytes, picture.WBMPlanes,
                           picture.WBMBitsPixel);
    case rtf_pict_WMF:
      return LoadWindowsMetafile(picture, BytesOf(data), extractMetafileBitmaps, admit);
    case rtf_pict_EMF: {
      auto metafile = std::make_unique<TMetafile>();
      metafile->LoadFromBytes(BytesOf(data));
      AdmitMetafile(*metafile, admit);
      return metafile;
    }
    default:
      return nullptr;
  }
}

TSize RTFPictureDataSize(TRPRTFPicture& picture, int64_t dibHeaderOffset) {
  const std::span<const uint8_t> data = BytesOf(picture.Data);
  const auto positive = [](TSize size) { return size.cx > 0 && size.cy > 0 ? size : TSize{}; };
  switch (picture.PicType) {
    case rtf_pict_PNG: {
      const std::optional<TPngHeaderFields> header = PngHeaderFields(data);
      constexpr size_t kTypeAt = PngSignature.size() + PngChunkLengthBytes;
      if (!header || !std::equal(PngSignature.begin(), PngSignature.end(), data.begin()) ||
          std::memcmp(data.data() + kTypeAt, "IHDR", PngChunkTypeBytes) != 0)
        return {};
      return positive({static_cast<int32_t>(header->Width), static_cast<int32_t>(header->Height)});
    }
    case rtf_pict_JPEG: {
      if (data.size() < 2 || data[0] != 0xFF || data[1] != 0xD8) return {};
      return positive(JpegFrameSize(data).value_or(TSize{}));
    }
    case rtf_pict_DIB: {
      if (dibHeaderOffset < 0 || static_cast<uint64_t>(dibHeaderOffset) + kFileHeaderBytes > data.size()) return {};
      try {
        const TDibHeader header = ReadDibHeader(data.subspan(static_cast<size_t>(dibHeaderOffset) + kFileHeaderBytes));
        constexpr int64_t kMaxSidePx = INT32_MAX;
        return positive({static_cast<int32_t>(std::min(std::abs(header.Width), kMaxSidePx)),
                         static_cast<int32_t>(std::min(std::abs(header.Height), kMaxSidePx))});
      } catch (const EInvalidGraphic&) {
        return {};
      }
    }
    case rtf_pict_WMF:
    case rtf_pict_EMF:
      return positive(MetafileHeaderMMSize(data).value_or(TSize{}));
    default:
      return {};
  }
}

std::unique_ptr<TGraphic> LoadPictureFileGraphic(std::span<const uint8_t> bytes, const TRPRTFRasterAdmit& admit) {
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.SetPosition(0);
  if (bytes.size() >= PngSignature.size() && std::equal(PngSignature.begin(), PngSignature.end(), bytes.begin())) {
    return LoadPng(stream, admit);
  }
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    AdmitJpeg(bytes, admit);
    return LoadJpeg(stream);
  }
  if (bytes.size() >= kFileHeaderBytes && bytes[0] == 'B' && bytes[1] == 'M')
    return LoadAdmittedDib(bytes.subspan(kFileHeaderBytes),
                           static_cast<int64_t>(LoadLE32(bytes.data() + 10)) - kFileHeaderBytes, admit);
  return nullptr;
}
