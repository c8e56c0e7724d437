// The pass over the items: each to its own formatting, the draw items and jump areas it
// makes.
#include "richtext/layout/RPLineBreaker.h"

#include "platform/graphics/TextWalksBefore.h"
#include "richtext/model/RPStyle.h"

TRPLineBreaker::TRPLineBreaker(TCustomRPFormattedData& data, TCanvas& canvas, TRPFontInfoCache& cache, bool itemFlag1,
                               bool itemFlag2, int32_t firstDrawNo, int32_t y)
    : FData(data),
      FDrawItems(data.DrawItems),
      FStyle(data.GetStyleSheet()),
      FCanvas(&canvas),
      FCache(&cache),
      FItemFlag1(itemFlag1),
      FItemFlag2(itemFlag2),
      FDrawCount(firstDrawNo),
      FY(y) {}

void TRPLineBreaker::Run(int32_t first, int32_t last) {
  // The pass measures its paragraphs piece after piece: the walks of faces before the
  // pieces are carried from one to the next.
  const TKeepWalksBefore keptWalks(FCanvas->Handle());
  FormatItems(first, last);
  ResolveTab();
  FinishLine(true);
}

void TRPLineBreaker::FormatItems(int32_t first, int32_t last) {
  for (int32_t i = first; i <= last; ++i) {
    // Found once for the pass, then followed item by item: each line of a paragraph of
    // many items knows its paragraph without a walk back to its start.
    if (i == first)
      FParaStart = FData.GetParaStartItem(i);
    else if (FData.StartsParagraph(i))
      FParaStart = i;
    if (GetItem(i)->StyleNo < 0) {
      FormatNonTextItem(i);
      continue;
    }
    // A run of items of one look is placed as one text (no item of it starts a paragraph).
    LoadItemText(i, last);
    if (GetParaStyle(i).Alignment == rpaJustify)
      FormatJustifiedText();
    else
      FormatText(1, FText.Length, false);
    i = FText.LastItemNo;
  }
}

void TRPLineBreaker::InsertDrawItem(std::unique_ptr<TRPDrawLineInfo> d) {
  FDrawItems.InsertItem(FDrawCount, std::move(d));
  ++FDrawCount;
}

void TRPLineBreaker::InsertDrawItemAt(int32_t index, std::unique_ptr<TRPDrawLineInfo> d) {
  FDrawItems.InsertItem(index, std::move(d));
  ++FDrawCount;
  for (const std::unique_ptr<TRPJumpInfo>& jump : FData.Jumps) {
    if (jump->HolderDrawNo < index) continue;
    ++jump->HolderDrawNo;
    if (jump->RPData == &FData) ++jump->DrawItemNo;
  }
}

void TRPLineBreaker::AddJump(int32_t itemNo, const TRPDrawLineInfo& d, int32_t drawNo, int16_t cursor) {
  std::vector<std::unique_ptr<TRPJumpInfo>>& jumps = FData.Jumps;
  // One jump number per item: a later draw item of the same item shares it. The last area
  // may be a cell's (a table's areas join the list), numbered by the cell's draw items.
  const bool sameItem =
      !jumps.empty() && jumps.back()->RPData == &FData && FDrawItems[jumps.back()->DrawItemNo]->ItemNo == itemNo;
  auto jump = std::make_unique<TRPJumpInfo>();
  jump->Left = d.Left;
  jump->Top = d.Top;
  jump->Width = d.Width;
  jump->Height = d.Height;
  jump->JumpNo = sameItem ? jumps.back()->JumpNo : FData.FNextJumpNo++;
  jump->RPData = &FData;
  jump->DrawItemNo = drawNo;
  jump->HolderDrawNo = drawNo;
  jump->Cursor = cursor;
  GetItem(itemNo)->JumpID = jump->JumpNo;
  jumps.push_back(std::move(jump));
}
