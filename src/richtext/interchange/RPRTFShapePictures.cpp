#include "richtext/interchange/RPRTFShapePictures.h"

#include "platform/base/Exception.h"
#include "platform/base/LittleEndian.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicOnBitmap.h"
#include "platform/graphics/MetafileFormat.h"
#include "richtext/interchange/RPRTFPictureLoad.h"

namespace {

// 64-bit FNV-1a: a hash of the bytes, continued from hash.
constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t HashBytes(std::span<const uint8_t> bytes, uint64_t hash = kFnvOffset) {
  for (const uint8_t byte : bytes) hash = (hash ^ byte) * kFnvPrime;
  return hash;
}

uint64_t HashNumber(uint64_t value, uint64_t hash) {
  for (int shift = 0; shift < 64; shift += 8) hash = (hash ^ ((value >> shift) & 0xFF)) * kFnvPrime;
  return hash;
}

// What a metafile is, whatever size the document declares for it: its records from the
// metafile header on (past a placeable header, which only states a size) up to the length
// the header gives, without what pads the data after them. Data whose header gives no
// length within it stays whole.
std::span<const uint8_t> MetafileOwnBytes(TRPRTFPictureKind kind, std::span<const uint8_t> data) {
  if (kind == rtf_pict_EMF) {
    if (data.size() < emf::HeaderMinBytes || LoadLE32(data.data()) != emf::HEADER) return data;
    const uint32_t bytes = LoadLE32(data.data() + emf::BytesOffset);
    return bytes >= emf::HeaderMinBytes && bytes <= data.size() ? data.first(bytes) : data;
  }
  std::span<const uint8_t> records;
  try {
    records = WindowsMetafileRecords(data);
  } catch (const EInvalidGraphic&) {
    return data;
  }
  const uint64_t bytes = uint64_t{LoadLE32(records.data() + wmf::HeaderSizeWordsOffset)} * 2;
  return bytes >= wmf::HeaderBytes && bytes <= records.size() ? records.first(static_cast<size_t>(bytes)) : records;
}

}  // namespace

TRPRTFShapeImage RTFShapeImageOf(TRPRTFPictureKind kind, std::span<const uint8_t> data, const TGraphic* graphic) {
  TRPRTFShapeImage image;
  if (kind == rtf_pict_WMF || kind == rtf_pict_EMF) data = MetafileOwnBytes(kind, data);
  image.DataKey = HashBytes(data, HashNumber(data.size(), HashNumber(kind, kFnvOffset)));
  if (!graphic || graphic->Empty()) return image;
  TBitmap drawn;
  drawn.SetPixelFormat(pf24bit);
  try {
    DrawOnWhiteBitmap(*graphic, drawn);
  } catch (const Exception&) {
    return image;  // a graphic that cannot be drawn is told apart by its data alone
  }
  // The bytes of each row that hold pixels; what pads a row to its stride is no picture.
  const auto rowBytes = static_cast<size_t>(drawn.Width()) * 3;
  uint64_t hash =
      HashNumber(static_cast<uint32_t>(drawn.Height()), HashNumber(static_cast<uint32_t>(drawn.Width()), kFnvOffset));
  for (int32_t row = 0; row < drawn.Height(); ++row) hash = HashBytes({drawn.ScanLine(row), rowBytes}, hash);
  image.HasPixels = true;
  image.PixelKey = hash;
  return image;
}

void TRPRTFShapePictures::StartShape(int32_t depth, bool group) {
  TShape shape;
  shape.Depth = depth;
  shape.Group = group;
  const bool inTextBox = !FShapes.empty() && !FShapes.back().Group;
  shape.Images = inTextBox ? FShapes.back().Images : FShapes.size();
  if (!FShapes.empty() && FShapes.back().Group) shape.Words.EnterGroup(FShapes.back().Words);
  FShapes.push_back(std::move(shape));
}

void TRPRTFShapePictures::EndGroupsTo(int32_t depth) {
  while (!FShapes.empty() && FShapes.back().Depth > depth) {
    const bool gave = FShapes.back().Gave;
    FShapes.pop_back();
    if (gave && !FShapes.empty()) FShapes.back().Gave = true;
  }
}

bool TRPRTFShapePictures::Holds(const TRPRTFShapeImage& image) const {
  if (FShapes.empty()) return false;
  const TShape& shape = FShapes[FShapes.back().Images];
  return shape.DataKeys.contains(image.DataKey) || (image.HasPixels && shape.PixelKeys.contains(image.PixelKey));
}

void TRPRTFShapePictures::Add(const TRPRTFShapeImage& image) {
  if (FShapes.empty()) return;
  FShapes.back().Gave = true;
  TShape& shape = FShapes[FShapes.back().Images];
  shape.DataKeys.insert(image.DataKey);
  if (image.HasPixels) shape.PixelKeys.insert(image.PixelKey);
}
