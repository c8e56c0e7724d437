/*
 * Moves a table cell's items into a hidden editor, runs a style command, an edit or a replay of
 * recorded undo groups on them there, and moves them back into the cell. TakeCell empties the
 * editor and appends the cell's items, and GiveBack puts them back; a scope guard runs GiveBack
 * even when the work throws. WorkOnCell moves the groups the work recorded, oldest first, into the
 * record's list and adds the cell's row, column and group count to three parallel lists. FCommand
 * holds the running command only while ApplyToCell's work runs, and it decides what the
 * ConvertTextStyle and ConvertParaStyle callbacks answer.
 */
#include "richtext/edit/RPTableTemporalEditor.h"

#include <algorithm>

#include "platform/base/ScopeExit.h"
#include "richtext/edit/RPTableUndoRecords.h"
#include "richtext/edit/RichPaneEdit.h"
#include "richtext/model/RPStyle.h"
#include "richtext/table/RPTableCell.h"

namespace {

// The first group of list handed out.
std::unique_ptr<TRPUndoInfos> TakeFirstGroup(TRPUndoList& list) {
  // Detach returns the element as a plain pointer and it is cast to a group here; the lists in
  // this document hold only groups, added by AddGroup or BeginGroup.
  return std::unique_ptr<TRPUndoInfos>(static_cast<TRPUndoInfos*>(list.Detach(0).release()));
}

// Every group of from appended to to (or freed), oldest first; how many.
int32_t MoveGroups(TRPUndoList& from, TRPUndoList* to) {
  // The count is taken before the loop, so the result is how many groups left from, whether they
  // were appended to to or destroyed at the end of each pass when to is nullptr.
  const int32_t count = from.Count();
  // Taking index 0 each time keeps the order: from holding [A, B, C] leaves to ending in A, B, C.
  while (from.Count() > 0) {
    std::unique_ptr<TRPUndoInfos> group = TakeFirstGroup(from);
    if (to) to->AddGroup(std::move(group));
  }
  return count;
}

}  // namespace

std::unique_ptr<TRichPaneRPData> TRPTableTemporalEditorData::Create(TCustomRichPane& control) {
  return std::make_unique<TRPTableTemporalEditorData>(control);
}

TRPTableTemporalEditor::TRPTableTemporalEditor(TRPEditRPData& host, TRPUndoMultiCellsModify* record)
    : TCustomRichPane(nullptr, &TRPTableTemporalEditorData::Create), FHost(host), FRecord(record) {
  Visible = false;
  TCustomRichPane& control = host.Control();
  Options = control.Options;
  FEditorOptions = host.GetEditorOptions();
  SetStyle(control.Style());
  // The width is never below 100: a host client width of 40 gives a 100 by 100 editor, and the
  // cell's items are laid out at that width when TakeCell formats.
  ClientResized(std::max(control.ClientWidth(), 100), 100);
  // If the host's limit is 0, BeginGroup refuses every group here too, so nothing is recorded.
  // Otherwise -1 passes both limit checks in BeginGroup, so groups are kept without bound.
  const int32_t limit = host.UndoList->Limit != 0 ? -1 : 0;
  Data().UndoList->Limit = limit;
  Data().RedoList->Limit = limit;
}

TRPTableTemporalEditor::~TRPTableTemporalEditor() {
  Data().Clear();
  // A record that no cell's steps went to leaves its group.
  if (!FRecord || FRecord->RowList.Count() > 0 || !FRecord->Owner) return;
  if (TRPUndoInfos* group = FRecord->Owner->LastGroup())
    if (const int32_t index = group->IndexOf(FRecord); index >= 0) group->Delete(index);
}

TCustomRichPaneEdit* TRPTableTemporalEditor::HostEditor() const {
  // The result is nullptr when the host's control is not a TCustomRichPaneEdit.
  return dynamic_cast<TCustomRichPaneEdit*>(&FHost.Control());
}

bool TRPTableTemporalEditor::ConvertTextStyle(int32_t styleNo, bool appliedToText, int32_t& newStyleNo,
                                              int32_t userData, int32_t paraNo) {
  // Command 1 sets each converted text to the style number passed as userData.
  if (FCommand == 1) {
    newStyleNo = userData;
    return true;
  }
  if (FCommand == 5) {
    TCustomRichPaneEdit* editor = HostEditor();
    const TRPStyle* style = Style();
    if (!editor || !style) return false;
    // A style number outside the style sheet counts as unprotected and goes to the template; for
    // example, styleNo -1 goes to TextStyleFromTemplate.
    const bool isProtected = styleNo >= 0 && styleNo < style->TextStyles().Count() &&
                             style->TextStyles()[styleNo]->Protection.Contains(rpprStyleProtect);
    newStyleNo = isProtected ? styleNo : editor->TextStyleFromTemplate(styleNo, userData, paraNo);
    return true;
  }
  IRPEditorControl* host = FHost.Editor();
  // Only command 3 is handed to the host. Commands 0, 2 and 4, and FCommand -1 outside a command,
  // return false.
  return FCommand == 3 && host && host->ConvertTextStyle(styleNo, appliedToText, newStyleNo, userData, paraNo);
}

bool TRPTableTemporalEditor::ConvertParaStyle(int32_t paraNo, int32_t userData, int32_t& newParaNo) {
  if (FCommand == 4) {
    TCustomRichPaneEdit* editor = HostEditor();
    if (!editor || !Style()) return false;
    newParaNo = editor->ParaStyleFromTemplate(paraNo, userData);
    return true;
  }
  IRPEditorControl* host = FHost.Editor();
  // Command 2 is handed to the host; any other value, including command 0 and -1, returns false.
  return FCommand == 2 && host && host->ConvertParaStyle(paraNo, userData, newParaNo);
}

void TRPTableTemporalEditor::TakeCell(TRPTableCellData& cell) {
  TRPEditRPData& data = Data();
  data.Clear();
  data.AppendItemsFrom(&cell);
  // The items are laid out before any command or play runs on them.
  Format();
}

void TRPTableTemporalEditor::GiveBack(TRPTableCellData& cell) {
  TRPEditRPData& data = Data();
  data.Deselect(false);
  cell.Clear();
  cell.AppendItemsFrom(&data);
  // The editor is left empty, so the next TakeCell and the destructor start from nothing.
  data.Clear();
}

int32_t TRPTableTemporalEditor::WorkOnCell(TRPTableCellData& cell, int32_t row, int32_t col,
                                           const std::function<void()>& work) {
  TakeCell(cell);
  const TScopeExit giveBack([&] { GiveBack(cell); });
  work();
  TRPEditRPData& data = Data();
  // The empty group left by a BeginUndoGroup that recorded nothing is dropped so it does not
  // count, except while group mode is on.
  data.UndoList->RemoveEmptyLastGroup();
  const int32_t groups = data.UndoList->Count();
  // Without a record or its list, the groups still count but stay in the editor's undo list.
  if (groups > 0 && FRecord && FRecord->List) {
    FRecord->RowList.Add(row);
    FRecord->ColList.Add(col);
    // For example, a cell at (0, 1) with 2 groups and then (1, 0) with 1 group gives RowList [0,
    // 1], ColList [1, 0], CountList [2, 1], and List holds 3 groups; Undo later plays each cell's
    // slice.
    FRecord->CountList.Add(groups);
    MoveGroups(*data.UndoList, FRecord->List.get());
  }
  return groups;
}

bool TRPTableTemporalEditor::ApplyToCell(TRPTableCellData& cell, int32_t row, int32_t col, int32_t command,
                                         int32_t parameter) {
  // A command outside 0 to 5 is refused before the cell is touched.
  if (command < 0 || command > 5) return false;
  // Without the host's editor (and its style sheet) there is no template to take.
  if (command >= 4 && (!HostEditor() || !Style())) return false;
  TRPEditRPData& data = Data();
  const int32_t groups = WorkOnCell(cell, row, col, [&] {
    // FCommand goes back to -1 even when the conversion throws, so callbacks outside a command
    // take the false paths.
    const TScopeExit done([&] { FCommand = -1; });
    FCommand = command;
    // The whole cell is selected, so the conversion covers all its items.
    data.SelectAll();
    switch (command) {
      case 0:
      case 2:
      case 4:
        data.BeginUndoGroup(rpukParaStyle, true);
        // Commands 2 and 4 both pass mode 4, and the ConvertParaStyle callback tells them apart by
        // FCommand.
        data.ApplyParaStyleConversion(parameter, command == 0 ? 0 : 4);
        break;
      case 5:
        // Command 5 passes mode 1 like command 1, and ConvertTextStyle tells them apart by
        // FCommand. Commands 1 and 3 pass their own number.
        data.ApplyTextStyleConversion(parameter, 1, false);
        break;
      default:
        data.ApplyTextStyleConversion(parameter, command, false);
    }
  });
  // With undo off (limit 0) no groups are recorded even though the cell may have changed, so the
  // result is true.
  return groups > 0 || data.UndoList->Limit == 0;
}

void TRPTableTemporalEditor::RunOnCell(TRPTableCellData& cell, int32_t row, int32_t col,
                                       const std::function<void()>& edit) {
  WorkOnCell(cell, row, col, edit);
}

bool RecordedGroupsFit(const TRPUndoList& list, int32_t first, int32_t count, int32_t itemCount) {
  // The slice must lie inside the list: with 3 groups, first 2 and count 2 reach past the end and
  // give false.
  if (first < 0 || count < 0 || first + count > list.Count()) return false;
  // The groups are walked backward, last group and last record first, in the order
  // PlayRecordedGroups plays them. itemCount follows each record's delta: with 3 items, a record
  // whose delta is -1 leaves 2 items for the next check.
  for (int32_t g = first + count - 1; g >= first; --g) {
    const TRPUndoInfos& group = *list.Group(g);
    for (int32_t i = group.Count() - 1; i >= 0; --i) {
      if (!group.Info(i)->FitsItemCount(itemCount)) return false;
      itemCount += group.Info(i)->GetItemCountDelta();
    }
  }
  return true;
}

int32_t PlayRecordedGroups(TRPEditRPData& data, TRPUndoList& list, int32_t count, bool redo, TRPUndoList* collect) {
  // Undo plays from the undo list and redo from the redo list; made is the other list, which takes
  // the opposite steps. The redo list is used through its TRPUndoList base.
  TRPUndoList& played = redo ? static_cast<TRPUndoList&>(*data.RedoList) : *data.UndoList;
  TRPUndoList& made = redo ? *data.UndoList : static_cast<TRPUndoList&>(*data.RedoList);
  // The groups are appended in order, so the last one taken plays first; a count larger than the
  // list stops when the list runs out.
  for (int32_t k = 0; k < count && list.Count() > 0; ++k) played.AddGroup(TakeFirstGroup(list));
  // Each Play takes the last group and deletes it once it is used up. A typing group with
  // characters left stays, so the loop plays it again.
  while (played.Count() > 0) {
    if (redo)
      played.Redo(data);
    else
      played.Undo(data);
  }
  // The lists start empty, so made holds only this play's opposite groups; those groups are
  // counted and moved or dropped.
  return MoveGroups(made, collect);
}

int32_t TRPTableTemporalEditor::PlayOnCell(TRPTableCellData& cell, TRPUndoList& list, int32_t count, bool redo,
                                           TRPUndoList* collect) {
  TakeCell(cell);
  // The cell gets its items back whatever the play raises.
  const TScopeExit giveBack([&] { GiveBack(cell); });
  return PlayRecordedGroups(Data(), list, count, redo, collect);
}
