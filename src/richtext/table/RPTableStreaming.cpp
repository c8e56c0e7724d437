// The table in the native format: its record (SaveRPF, ReadRPFLine), its body as a
// component stream through TRPTableSW and TD, the cells' and the table's defined
// properties, and the output of selected cells.
#include "richtext/table/RPTableStreaming.h"

#include <algorithm>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/base/Format.h"
#include "platform/base/LittleEndian.h"
#include "platform/base/ScopeExit.h"
#include "richtext/model/RPException.h"
#include "richtext/model/RPFStreamHelpers.h"
#include "richtext/model/RPFTextFormMeasure.h"
#include "richtext/model/RPGraphicHelpers.h"
#include "richtext/model/RPItemStreaming.h"
#include "richtext/table/RPTableCell.h"
#include "richtext/table/RPTableLimits.h"
#include "richtext/table/RPTablePrint.h"
#include "richtext/table/RPTableReadTotal.h"

namespace {

constexpr char SInvalidPropertyValue[] = "Invalid property value";

[[noreturn]] void WrongEndOfCellsList() { throw EReadError(errRPWrongEndOfCellsList); }

// Bytes left after the stream's position.
int64_t Remaining(TStream& stream) { return stream.Size() - stream.Position(); }

// The rows a write of the range takes: the heading rows (when asked), then the range's.
std::vector<int32_t> RowsWritten(const TRPTableItemInfo& table, const TRPTableStreamSaveInfo& saveInfo) {
  std::vector<int32_t> rows;
  const int32_t rowCount = table.Rows().GetRowCount();
  if (saveInfo.SaveHeadingRows) {
    const int32_t headings = std::min(table.GetHeadingRowCount(), rowCount);
    for (int32_t r = 0; r < headings && r < saveInfo.StartRow; ++r) rows.push_back(r);
  }
  for (int32_t r = saveInfo.StartRow; r < saveInfo.StartRow + saveInfo.RowCount && r < rowCount; ++r) rows.push_back(r);
  return rows;
}

// The last column a write of the range takes.
int32_t LastColumnWritten(const TRPTableItemInfo& table, const TRPTableStreamSaveInfo& saveInfo) {
  return std::min(saveInfo.StartCol + saveInfo.ColCount, table.Rows().GetColCount()) - 1;
}

// A grid of rows by columns that reading could not build is not written; the positions of
// one that it can.
int64_t CheckGridWritten(int64_t rows, int64_t columns) {
  const int64_t limit = DefaultRPTableLimits().MaxCellPositions;
  if (rows * columns > limit) throw ERichPaneError(Format(errRPTableTooLarge, {rows, columns, limit}));
  return rows * columns;
}

// A picture as a defined binary property: its class name (4-byte length and the name),
// then the picture as a length-prefixed block.
void WritePictureProperty(TStream& stream, const TGraphic& graphic) {
  const AnsiString className = graphic.StoredClass()->ClassName;
  uint8_t length[4];
  StoreLE32(length, static_cast<uint32_t>(className.size()));
  stream.WriteBuffer(length, 4);
  stream.WriteBuffer(className.data(), static_cast<int32_t>(className.size()));
  RPFSavePictureBinary(stream, graphic);
}

// The reverse: a graphic of the class named, of a class the engine knows.
std::unique_ptr<TGraphic> ReadPictureProperty(TStream& stream) {
  uint8_t length[4];
  stream.ReadBuffer(length, 4);
  const uint32_t nameBytes = LoadLE32(length);
  if (nameBytes > Remaining(stream)) throw EReadError(SReadError);
  AnsiString className(nameBytes, '\0');
  if (nameBytes > 0) stream.ReadBuffer(className.data(), static_cast<int32_t>(nameBytes));
  TGraphicClass graphicClass = FindGraphicClass(className);
  if (!graphicClass) throw EReadError(SInvalidPropertyValue);
  std::unique_ptr<TGraphic> graphic = RPCreateGraphic(graphicClass);
  RPFLoadPictureBinary(stream, *graphic);
  return graphic;
}

}  // namespace

// --- TD and TRPTableSW -----------------------------------------------------------------

const TClassProps& TD::Props() {
  static const TClassProps props("TD", nullptr, {Published::Object<TD>("C", &TD::GetCell)});
  return props;
}

TRPTableSW::TRPTableSW(TRPTableItemInfo& table, const TRPTableStreamSaveInfo& saveInfo)
    : TComponent(nullptr), FTable(table), FSaveInfo(saveInfo), FCellWrapper(CreateOwned<TD>(*this)) {}

const TClassProps& TRPTableSW::Props() {
  static const TClassProps props("TRPTableSW", nullptr, {Published::Object<TRPTableSW>("T", &TRPTableSW::GetTable)});
  return props;
}

std::vector<int32_t> TRPTableSW::WrittenRows() const { return RowsWritten(FTable, FSaveInfo); }

bool TRPTableSW::AnyRowVAlign() const {
  for (int32_t r : WrittenRows())
    if (FTable.Rows().GetRow(r)->VAlign != 0) return true;
  return false;
}

bool TRPTableSW::AnyRowPageBreak() const {
  for (int32_t r : WrittenRows())
    if (FTable.Rows().GetRow(r)->PageBreakBefore) return true;
  return false;
}

void TRPTableSW::DefineProperties(TFiler& filer) {
  TComponent::DefineProperties(filer);
  filer.DefineProperty(
      "C", [this](TReader& reader) { ReadCells(reader); }, [this](TWriter& writer) { WriteCells(writer); }, true);
  filer.DefineProperty(
      "RowVAlign",
      [this](TReader& reader) {
        reader.ReadListBegin();
        for (int32_t r = FSaveInfo.StartRow; !reader.EndOfList(); ++r) {
          const int64_t value = reader.ReadInteger();
          if (r < FTable.Rows().GetRowCount() && value >= rpcTop && value <= rpcVDefault)
            FTable.Rows().GetRow(r)->VAlign = static_cast<TRPCellVAlign>(value);
        }
        reader.ReadListEnd();
      },
      [this](TWriter& writer) {
        writer.WriteListBegin();
        for (int32_t r : WrittenRows()) writer.WriteInteger(FTable.Rows().GetRow(r)->VAlign);
        writer.WriteListEnd();
      },
      AnyRowVAlign());
  filer.DefineProperty(
      "RowPageBreakBefore",
      [this](TReader& reader) {
        reader.ReadListBegin();
        for (int32_t r = FSaveInfo.StartRow; !reader.EndOfList(); ++r) {
          const bool value = reader.ReadBoolean();
          if (r < FTable.Rows().GetRowCount()) FTable.Rows().GetRow(r)->PageBreakBefore = value;
        }
        reader.ReadListEnd();
      },
      [this](TWriter& writer) {
        writer.WriteListBegin();
        for (int32_t r : WrittenRows()) writer.WriteBoolean(FTable.Rows().GetRow(r)->PageBreakBefore);
        writer.WriteListEnd();
      },
      AnyRowPageBreak());
}

void TRPTableSW::WriteCells(TWriter& writer) {
  const TRPTableRows& rows = FTable.Rows();
  const std::vector<int32_t> written = WrittenRows();
  writer.WriteInteger(static_cast<int64_t>(written.size()));
  if (written.empty()) return;
  const int32_t firstCol = FSaveInfo.StartCol;
  const int32_t lastCol = LastColumnWritten(FTable, FSaveInfo);
  writer.WriteInteger(lastCol - firstCol + 1);
  writer.WriteListBegin();
  const int32_t rangeEnd = FSaveInfo.StartRow + FSaveInfo.RowCount;  // past the range's last row
  // Cells covering range positions from outside the range, written once each.
  std::vector<const TRPTableCellData*> outsiders;
  for (int32_t r : written) {
    const bool headingRow = r < FSaveInfo.StartRow;
    const int32_t blockEnd = headingRow ? std::min(FTable.GetHeadingRowCount(), FSaveInfo.StartRow) : rangeEnd;
    for (int32_t c = firstCol; c <= lastCol; ++c) {
      TRPTableCellData* cell = rows.GetCell(r, c);
      int32_t mainRow = r, mainCol = c;
      // A merged cell that starts outside the range stands at the range's edge: above it
      // (looked for in its first row) or left of it (in its first column). A range that
      // starts at the grid's first row or column has no such edge to look at.
      const bool edge = (r == FSaveInfo.StartRow && r > 0) || (c == firstCol && c > 0);
      if (!cell && !headingRow && edge) {
        TRPTableCellData* main = rows.GetMainCell(r, c, mainRow, mainCol);
        if (main && (mainRow < FSaveInfo.StartRow || mainCol < firstCol) &&
            std::find(outsiders.begin(), outsiders.end(), main) == outsiders.end()) {
          outsiders.push_back(main);
          cell = main;
        }
      }
      if (!cell) continue;
      const int32_t colSpan = std::min(mainCol + cell->GetColSpan(), lastCol + 1) - c;
      const int32_t rowSpan = std::min(mainRow + cell->GetRowSpan(), blockEnd) - r;
      writer.WriteInteger(std::max(colSpan, 1));
      writer.WriteInteger(std::max(rowSpan, 1));
      FCellWrapper->SetCell(cell);
      writer.WriteProperties(*FCellWrapper);
      writer.WriteListEnd();
    }
  }
  FCellWrapper->SetCell(nullptr);
  writer.WriteListEnd();
}

void TRPTableSW::ReadCells(TReader& reader) {
  TRPTableRows& rows = FTable.Rows();
  const int64_t rowCount = reader.ReadInteger();
  if (rowCount < 0) WrongEndOfCellsList();
  if (rowCount == 0) {
    rows.Reset(0, 0);
    return;
  }
  const int64_t colCount = reader.ReadInteger();
  if (colCount < 1) WrongEndOfCellsList();
  // A table is read whole. The grid's positions come from the stream, one merged cell may
  // cover all of them, so their count is bounded, for this table and for all the tables
  // of the read; a cell is made only for a position the list reaches with a cell of its
  // own, so the cells are what the stream's bytes hold.
  if (rowCount * colCount > DefaultRPTableLimits().MaxCellPositions) throw EReadError(SInvalidPropertyValue);
  TRPTableReadTotal::Charge(rowCount * colCount);
  const auto rowTotal = static_cast<int32_t>(rowCount);
  const auto colTotal = static_cast<int32_t>(colCount);
  rows.ResetPositions(rowTotal, colTotal);
  // A list that breaks off leaves no grid with positions that no cell stands on or covers.
  bool whole = false;
  const TScopeExit emptyUnlessWhole([this, &rows, &whole] {
    FCellWrapper->SetCell(nullptr);
    if (!whole) rows.Reset(0, 0);
  });
  // The positions that the cells read so far span.
  std::vector<bool> spanned(static_cast<size_t>(rowCount * colCount), false);
  const auto at = [colTotal](int64_t r, int64_t c) { return static_cast<size_t>(r * colTotal + c); };
  reader.ReadListBegin();
  for (int32_t r = 0; r < rowTotal; ++r)
    for (int32_t c = 0; c < colTotal; ++c) {
      if (spanned[at(r, c)]) continue;
      if (reader.EndOfList()) WrongEndOfCellsList();
      const int64_t colSpan = reader.ReadInteger();
      const int64_t rowSpan = reader.ReadInteger();
      if (colSpan < 1 || rowSpan < 1 || colSpan > colCount - c || rowSpan > rowCount - r)
        throw EReadError(SInvalidPropertyValue);
      // A cell over a position that another one spans is a damaged list.
      for (int64_t rr = r; rr < r + rowSpan; ++rr)
        for (int64_t cc = c; cc < c + colSpan; ++cc) {
          if (spanned[at(rr, cc)]) throw EReadError(SInvalidPropertyValue);
          spanned[at(rr, cc)] = true;
        }
      TRPTableRow& row = *rows.GetRow(r);
      auto made = std::make_unique<TRPTableCellData>(&row);
      made->SetSpans(static_cast<int32_t>(rowSpan), static_cast<int32_t>(colSpan));
      FCellWrapper->SetCell(made.get());
      row.PutCell(c, std::move(made));
      reader.ReadProperties(*FCellWrapper);
    }
  if (!reader.EndOfList()) WrongEndOfCellsList();
  reader.ReadListEnd();
  whole = true;
}

void WriteRPFTableBody(TRPTableItemInfo& table, const TRPTableStreamSaveInfo& saveInfo, TStream& stream) {
  const std::vector<int32_t> rows = RowsWritten(table, saveInfo);
  if (!rows.empty())
    CheckGridWritten(static_cast<int64_t>(rows.size()), LastColumnWritten(table, saveInfo) - saveInfo.StartCol + 1);
  TRPTableSW wrapper(table, saveInfo);
  TWriter(stream).WriteRootComponent(wrapper);
}

void ReadRPFTableBody(TRPTableItemInfo& table, TStream& stream) {
  const TRPTableStreamSaveInfo saveInfo(table);
  TRPTableSW wrapper(table, saveInfo);
  TReader(stream).ReadRootComponent(wrapper);
}

// --- The table's record ------------------------------------------------------------------

int32_t TRPTableItemInfo::GetRPFPropertyCount() const {
  return TRPFullLineItemInfo::GetRPFPropertyCount() + (BackgroundImageFileName.empty() ? 0 : 1);
}

void TRPTableItemInfo::SaveRPFProperties(TStream& stream) const {
  TRPFullLineItemInfo::SaveRPFProperties(stream);
  if (!BackgroundImageFileName.empty()) WriteRPFStrPropertyLine(stream, rpspFileName, BackgroundImageFileName);
}

bool TRPTableItemInfo::SetStrProperty(int32_t code, const AnsiString& value) {
  if (code != rpspFileName) return TRPFullLineItemInfo::SetStrProperty(code, value);
  BackgroundImageFileName = value;
  return true;
}

bool TRPTableItemInfo::GetStrProperty(int32_t code, AnsiString& value) const {
  if (code != rpspFileName) return TRPFullLineItemInfo::GetStrProperty(code, value);
  value = BackgroundImageFileName;
  return true;
}

void TRPTableItemInfo::WriteRPFRecord(TStream& stream, IRPFStreaming& streaming, int32_t paraNo, const AnsiString& name,
                                      const TRPTableStreamSaveInfo& saveInfo, bool forceSameAsPrev) {
  const bool binary = (streaming.Options() & rpfoSaveBinary) != 0;
  WriteRPFItemHeader(stream, *this, GetRPFPropertyCount() + 3, paraNo, forceSameAsPrev, binary ? rpfbmBinary : rpfbmHex,
                     streaming);
  RPFWriteLine(stream, name);
  SaveRPFProperties(stream);
  RPFWriteLine(stream, "1");
  ++FBusy;
  const TScopeExit notBusy([this] { --FBusy; });
  // While the text form is measured, the body's line is counted, not written.
  TRPFTextFormMeasure* const measure = binary ? nullptr : TRPFTextFormMeasure::Active();
  if (measure) measure->BeginBody();
  TMemoryStream body;
  WriteRPFTableBody(*this, saveInfo, body);
  if (binary) {
    uint8_t length[4];
    StoreLE32(length, static_cast<uint32_t>(body.Size()));
    stream.WriteBuffer(length, 4);
    body.SaveToStream(stream);
  } else if (measure) {
    measure->EndBody(body.Size());
    RPFWriteLine(stream, {});
  } else {
    RPFWriteLine(stream, RPFStreamToHex(body));
  }
}

void TRPTableItemInfo::SaveRPF(TStream& stream, IRPFStreaming& streaming, int32_t, int32_t paraNo,
                               const AnsiString& name, const TRPMultiDrawItemPart* part, bool forceSameAsPrev) const {
  TRPTableStreamSaveInfo saveInfo(*this);
  if (const auto* printed = dynamic_cast<const TRPTablePrintPart*>(part)) {
    // A printed part: its rows, with the heading rows before them.
    saveInfo.StartRow = printed->StartRow;
    saveInfo.RowCount = printed->RowCount;
    saveInfo.SaveHeadingRows = true;
  }
  // Writing changes nothing of the table but its busy counter.
  const_cast<TRPTableItemInfo*>(this)->WriteRPFRecord(stream, streaming, paraNo, name, saveInfo, forceSameAsPrev);
}

TRPTableStreamSaveInfo SelectedCellsSaveInfo(const TRPTableItemInfo& table) {
  // The selected cells' bounds, merged cells included.
  int32_t top = INT32_MAX, left = INT32_MAX, bottom = -1, right = -1;
  for (int32_t r = 0; r < table.Rows().GetRowCount(); ++r)
    for (int32_t c = 0; c < table.Rows().GetColCount(); ++c)
      if (const TRPTableCellData* cell = table.GetCell(r, c); cell && cell->Selected) {
        top = std::min(top, r);
        left = std::min(left, c);
        bottom = std::max(bottom, r + cell->GetRowSpan() - 1);
        right = std::max(right, c + cell->GetColSpan() - 1);
      }
  TRPTableStreamSaveInfo saveInfo(table);
  saveInfo.SelectionOnly = true;
  saveInfo.RowCount = 0;
  if (bottom < 0) return saveInfo;
  saveInfo.StartRow = top;
  saveInfo.StartCol = left;
  saveInfo.RowCount = bottom - top + 1;
  saveInfo.ColCount = right - left + 1;
  return saveInfo;
}

int64_t CheckRPFTableGrids(const TRPTableItemInfo& table, const TRPTableStreamSaveInfo& saveInfo) {
  const std::vector<int32_t> rows = RowsWritten(table, saveInfo);
  if (rows.empty()) return 0;
  const int32_t lastCol = LastColumnWritten(table, saveInfo);
  int64_t positions = CheckGridWritten(static_cast<int64_t>(rows.size()), lastCol - saveInfo.StartCol + 1);
  // The documents of the cells written, and of the cells of the tables in them.
  std::vector<const TCustomRPData*> pending;
  for (int32_t r : rows)
    for (int32_t c = saveInfo.StartCol; c <= lastCol; ++c)
      if (TRPTableCellData* cell = table.GetCell(r, c)) pending.push_back(cell->GetRPData());
  while (!pending.empty()) {
    const TCustomRPData& document = *pending.back();
    pending.pop_back();
    for (int32_t i = 0; i < document.GetItemCount(); ++i) {
      const auto* inner = dynamic_cast<const TRPTableItemInfo*>(document.GetItem(i));
      if (!inner) continue;
      const TRPTableRows& grid = inner->Rows();
      positions += CheckGridWritten(grid.GetRowCount(), grid.GetColCount());
      for (int32_t r = 0; r < grid.GetRowCount(); ++r)
        for (int32_t c = 0; c < grid.GetColCount(); ++c)
          if (TRPTableCellData* cell = grid.GetCell(r, c)) pending.push_back(cell->GetRPData());
    }
  }
  return positions;
}

bool TRPTableItemInfo::SaveRPFInnerSelection(TStream& stream, IRPFStreaming& streaming, int32_t paraNo,
                                             const AnsiString& name, bool forceSameAsPrev) const {
  const TRPTableStreamSaveInfo saveInfo = SelectedCellsSaveInfo(*this);
  if (saveInfo.RowCount == 0) return false;
  const int32_t top = saveInfo.StartRow, left = saveInfo.StartCol;
  const int32_t bottom = top + saveInfo.RowCount - 1, right = left + saveInfo.ColCount - 1;
  // The cells of the range that are not selected go without their content.
  std::vector<TRPTableCellData*> marked;
  const TScopeExit unmark([&marked] {
    for (TRPTableCellData* cell : marked) cell->SetStateFlag(rpstNoDataProperty, false);
  });
  for (int32_t r = top; r <= bottom; ++r)
    for (int32_t c = left; c <= right; ++c)
      if (TRPTableCellData* cell = GetCell(r, c); cell && !cell->Selected) {
        cell->SetStateFlag(rpstNoDataProperty, true);
        marked.push_back(cell);
      }
  const_cast<TRPTableItemInfo*>(this)->WriteRPFRecord(stream, streaming, paraNo, name, saveInfo, forceSameAsPrev);
  return true;
}

bool TRPTableItemInfo::ReadRPFLine(const AnsiString& s, IRPFStreaming&, TRPFBodyMode readType, int32_t lineNo,
                                   int32_t lineCount, AnsiString& name, TRPFLineMode& readMode,
                                   TRPFReadState& readState) {
  readMode = rpflmText;
  // A table's record holds at least its name, the "1" line and its body.
  if (lineCount < 3) return false;
  if (lineNo == 0) {
    name = s;
  } else if (lineNo + 1 == lineCount) {
    TMemoryStream body;
    if (readType == rpfbmBinary) {
      body.WriteBuffer(s.data(), static_cast<int32_t>(s.size()));
      body.SetPosition(0);
    } else if (!RPFHexToStream(s, body)) {
      return false;
    }
    ReadRPFTableBody(*this, body);
    Changed();
    readState = rpfrsItemDone;
  } else if (lineNo + 2 == lineCount) {
    if (readType == rpfbmBinary) readMode = rpflmBinaryBlock;
  } else {
    ReadRPFPropertyLine(s);
  }
  return true;
}

void TRPTableItemInfo::DefineProperties(TFiler& filer) {
  TRPFullLineItemInfo::DefineProperties(filer);
  const TGraphic* picture = GetBackgroundImage();
  filer.DefineBinaryProperty(
      "BackgroundImg", [this](TStream& stream) { SetBackgroundImage(ReadPictureProperty(stream).get()); },
      [picture](TStream& stream) { WritePictureProperty(stream, *picture); }, picture && !picture->Empty());
}

void TRPTableItemInfo::BeforeLoading(TRPLoadFormat format) {
  TRPFullLineItemInfo::BeforeLoading(format);
  ForEachCellItem([format](TCustomRPItemInfo& item) { item.BeforeLoading(format); });
}

void TRPTableItemInfo::AfterLoading(TRPLoadFormat format) {
  TRPFullLineItemInfo::AfterLoading(format);
  ForEachCellItem([format](TCustomRPItemInfo& item) { item.AfterLoading(format); });
}

void TRPTableItemInfo::ForEachCellItem(const std::function<void(TCustomRPItemInfo&)>& proc) {
  ForEachGridCell([&proc](TRPTableCellData& cell) {
    for (int32_t i = 0; i < cell.GetItemCount(); ++i) proc(*cell.GetItem(i));
  });
}

// --- The cell's defined properties -----------------------------------------------------------

void TRPTableCellData::DefineProperties(TFiler& filer) {
  TRPItemFormattedData::DefineProperties(filer);
  filer.DefineBinaryProperty(
      "Data", [this](TStream& stream) { ReadRPFDataProperty(stream); },
      [this](TStream& stream) { WriteRPFDataProperty(stream); },
      HasContent(true) && (GetState() & rpstNoDataProperty) == 0);
  const TGraphic* picture = GetBackgroundImage();
  filer.DefineBinaryProperty(
      "BackgroundImg", [this](TStream& stream) { SetBackgroundImage(ReadPictureProperty(stream).get()); },
      [picture](TStream& stream) { WritePictureProperty(stream, *picture); }, picture && !picture->Empty());
}
