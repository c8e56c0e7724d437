/*
 * Gives every graphic default drawing and clipboard behaviour built on a bitmap copy of itself
 * made through Assign, and keeps one process-wide list of graphic classes. Registering keeps each
 * class once. Lookups walk the list in registration order and return the first class whose name or
 * extension matches. For extensions, the bitmap class is checked before any registered class.
 */
#include "platform/graphics/Graphic.h"

#include <algorithm>
#include <vector>

#include "platform/base/TextUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

namespace {

// A function-local static, so the list exists on first use whatever order registrations run in
// during static initialisation.
std::vector<TGraphicClass>& Registry() {
  static std::vector<TGraphicClass> classes;
  return classes;
}

}  // namespace

TGraphic::~TGraphic() = default;

// A null source goes to Clear; anything else goes to the TPersistent overload, which dispatches on
// the source's dynamic type.
void TGraphic::Assign(const TGraphic* source) {
  if (source == nullptr)
    Clear();
  else
    Assign(static_cast<const TPersistent&>(*source));
}

// A fresh bitmap copy is made on every call, so each draw converts the whole picture again.
void TGraphic::Draw(TCanvas& canvas, const TRect& rect) const {
  TBitmap converted;
  converted.Assign(this);
  canvas.StretchDraw(rect, &converted);
}

void TGraphic::DrawPart(TCanvas& canvas, const TRect& rect, const TRect& source) const {
  TBitmap converted;
  converted.Assign(this);
  canvas.StretchDrawPart(rect, &converted, source);
}

// The new bitmap's ownership passes to data, and palette is reset to an empty handle.
void TGraphic::SaveToClipboardFormat(uint16_t& format, std::unique_ptr<TBitmap>& data, HPALETTE& palette) const {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->Assign(this);
  format = CF_BITMAP;
  data = std::move(bitmap);
  palette = {};
}

void TGraphic::LoadFromClipboardFormat(uint16_t, const TBitmap&, HPALETTE) {
  throw EInvalidGraphic(SUnknownClipboardFormat);
}

void RegisterGraphicClass(TGraphicClass graphicClass) {
  auto& classes = Registry();
  // Duplicates are found by pointer, so two distinct infos that carry the same name are both kept.
  if (std::find(classes.begin(), classes.end(), graphicClass) == classes.end()) classes.push_back(graphicClass);
}

void UnRegisterGraphicClass(TGraphicClass graphicClass) { std::erase(Registry(), graphicClass); }

// Registered classes with an empty extension are skipped, so they are never found by extension.
TGraphicClass FindGraphicClassOfExtension(AnsiStringView extension) {
  if (SameText(extension, TBitmap::ClassInfo.DefaultExtension)) return &TBitmap::ClassInfo;
  for (TGraphicClass graphicClass : Registry())
    if (*graphicClass->DefaultExtension != '\0' && SameText(graphicClass->DefaultExtension, extension))
      return graphicClass;
  return nullptr;
}

TGraphicClass FindGraphicClass(AnsiStringView className) {
  for (TGraphicClass graphicClass : Registry())
    if (SameText(graphicClass->ClassName, className)) return graphicClass;
  return nullptr;
}
