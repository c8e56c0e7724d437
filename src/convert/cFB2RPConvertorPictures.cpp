// The builder's pictures: each loaded to fit the box it stands in (an enlarged one held at
// its own size), and the pictures of table cells fitted again once a layout has given
// their cells a width.
#include <algorithm>

#include "convert/cFB2RPConvertor.h"
#include "convert/cFittedPicture.h"
#include "convert/cVoDaziScheme.h"
#include "fb2/FB2TagNames.h"
#include "fb2/cFictionBook2.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/TextMetrics.h"
#include "richtext/layout/print/RPPrintableRP.h"
#include "richtext/model/RPGateDoor.h"
#include "richtext/model/RPPictureItems.h"
#include "richtext/model/RPStyle.h"
#include "richtext/table/RPTableCell.h"
#include "richtext/table/RPTableItem.h"
#include "xml/dom/DomElement.h"

namespace {

// The room a picture item keeps on each side of its image.
constexpr int32_t PictureSpacing = 1;

// The part of its box's width that a paragraph's indents take on the line that indents
// most.
int32_t IndentsWidth(const TParaInfo& para) {
  return para.LeftIndent + std::max(para.FirstIndent, 0) + para.RightIndent;
}

// The page breaks above a line by its paragraph's SpaceBefore and wants its SpaceAfter
// on the page below it.
int32_t SpacingHeight(const TParaInfo& para) { return para.SpaceBefore + para.SpaceAfter; }

// How far text of the text style reaches below its baseline, as the layout measures it.
int32_t TextDescent(TRPStyle& sheet, int32_t textStyle) {
  TBitmap bitmap;
  bitmap.SetSize(1, 1);
  // No document is laid out here: the style sheet's handler (none in a conversion) would
  // run as it is asked.
  GoOnOrEndTheStep(sheet.ApplyStyle(*bitmap.Canvas(), textStyle, rpbdUnspecified, true, nullptr));
  TEXTMETRICW metrics{};
  GetTextMetricsW(bitmap.Canvas()->Handle(), &metrics);
  return metrics.tmDescent;
}

}  // namespace

TFB2RPConvertor::TCellFrameScope::TCellFrameScope(TFB2RPConvertor& owner, const TRPTableItemInfo& table)
    : FOwner(owner),
      // A cell's content lies inside the table's border and its spacing, the cell's
      // border and its padding, on both sides; cells that share their borders (negative
      // spacing) are counted as apart.
      FWidth(2 * (table.GetBorderWidth() + table.GetBorderHSpacing() + table.GetCellBorderWidth() +
                  table.GetCellPadding()) +
             std::max(table.GetCellHSpacing(), 0)),
      FHeight(2 * (table.GetBorderWidth() + table.GetBorderVSpacing() + table.GetCellBorderWidth() +
                   table.GetCellPadding()) +
              std::max(table.GetCellVSpacing(), 0)) {
  FOwner.CellFramesWidth += FWidth;
  FOwner.CellFramesHeight += FHeight;
}

TFB2RPConvertor::TCellFrameScope::~TCellFrameScope() {
  FOwner.CellFramesWidth -= FWidth;
  FOwner.CellFramesHeight -= FHeight;
}

void TFB2RPConvertor::HandleImage(const TDomElement& image) {
  const WideString id = Book->GetLocalHref(&image);
  if (id.empty()) return;
  RegisterAnchor(image);
  const TDomElement* parent = image.GetParentElement();
  const bool block = parent && (parent->GetNodeName() == TagBody || parent->GetNodeName() == TagSection);
  const bool enlarge = block && Scheme->EnlargeImages;
  // The box: the page's text area (its height what the header and the footer leave),
  // less the frames of the cells the picture is in and what its paragraph takes. A block
  // picture's centred paragraph has no indents and no spacing. A picture in a line of
  // text stands on the line's baseline, and the text beside it reaches below that.
  TParaInfo plain(nullptr);
  const TParaInfo& para = block ? plain : *Sheet->ParaStyles()[CurrentPara()];
  const int32_t pageText =
      PageTextHeight > 0 ? PageTextHeight : Scheme->PageHeight - Scheme->MarginTop - Scheme->MarginBottom;
  const int32_t maxWidth = Scheme->PageWidth - Scheme->MarginLeft - Scheme->MarginRight - CellFramesWidth -
                           IndentsWidth(para) - 2 * PictureSpacing;
  const int32_t maxHeight = pageText - CellFramesHeight - SpacingHeight(para) - 2 * PictureSpacing -
                            (block ? 0 : TextDescent(*Sheet, CurrentFont()));
  try {
    std::unique_ptr<TGraphic> picture = LoadPicture(id, maxWidth, maxHeight, enlarge);
    if (!picture) return;
    const int32_t paraNo = block ? CentrePara() : ContinueParagraph();
    Target->AddPicture("", std::move(picture), paraNo, rpvaBaseline);
    const int32_t itemNo = Target->GetItemCount() - 1;
    static_cast<TRPGraphicItemInfo&>(*Target->GetItem(itemNo)).Spacing = PictureSpacing;
    if (auto* cell = dynamic_cast<TRPTableCellData*>(Target))
      CellPictures.push_back(TCellPicture{cell, itemNo, id, enlarge, maxHeight});
    ItemAdded();
  } catch (const std::exception&) {
    // A broken picture is skipped.
  }
}

std::unique_ptr<TGraphic> TFB2RPConvertor::LoadPicture(WideStringView id, int32_t maxWidth, int32_t maxHeight,
                                                       bool enlarge) const {
  auto picture = std::make_unique<TBitmap>();
  // At its own size: no box, the decoded depth.
  if (!Book->LoadBinaryImage(id, *picture, 0, 0, false, 0)) return nullptr;
  return TFittedPicture::Fit(std::move(picture), maxWidth, maxHeight, enlarge, Scheme->BookColors);
}

bool TFB2RPConvertor::FitPicturesToCells() {
  bool changed = false;
  for (const TCellPicture& picture : CellPictures) {
    TRPTableCellData& cell = *picture.Cell;
    auto& item = static_cast<TRPGraphicItemInfo&>(*cell.GetItem(picture.ItemNo));
    const int32_t box = cell.GetWidth() - cell.GetLeftMargin() - cell.GetRightMargin() -
                        IndentsWidth(cell.GetParaStyle(picture.ItemNo));
    const int32_t width = item.GetWidth();
    if (width <= box) continue;
    std::unique_ptr<TGraphic> fitted;
    try {
      fitted = LoadPicture(picture.Id, box - 2 * item.Spacing, picture.MaxHeight, picture.Enlarge);
      if (!fitted) continue;
    } catch (const std::exception&) {
      continue;  // it loaded once; a picture that fails now keeps its first size
    }
    if (fitted->Width() + 2 * item.Spacing >= width) continue;
    item.Image = std::move(fitted);
    item.ImageCopy.reset();
    changed = true;
  }
  return changed;
}
