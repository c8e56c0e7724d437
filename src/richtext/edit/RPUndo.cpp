// The undo and redo lists: groups, records, typing runs, playing the last group.
#include "richtext/edit/RPUndo.h"

#include "platform/base/ScopeExit.h"
#include "richtext/edit/RPERPData.h"
#include "richtext/edit/RPUndoRecords.h"
#include "richtext/model/RPException.h"

// The result is nullptr for a record that is in no list.
TRPEditRPData* TRPUndoInfo::GetRPData() const { return Owner ? Owner->RPData : nullptr; }

// --- Groups --------------------------------------------------------------------------------

bool TRPUndoInfos::IsPureTyping() const { return Count() == 1 && Info(0)->Kind == rprkTyping; }

// Play deletes a group once this is true. Typing runs count as used up only when no characters are
// left to play.
bool TRPUndoInfos::IsUsedUp() const {
  if (Count() == 0) return true;
  const TRPUndoInfo* first = Info(0);
  if (const auto* typing = dynamic_cast<const TRPUndoTypingInfo*>(first)) return typing->Length == 0;
  if (const auto* redoTyping = dynamic_cast<const TRPRedoTypingInfo*>(first)) return redoTyping->S.empty();
  if (const auto* composite = dynamic_cast<const TRPCompositeUndo*>(first))
    return !composite->List || composite->List->Count() == 0;
  // Any other group is played whole.
  return true;
}

// --- The list ------------------------------------------------------------------------------

bool TRPUndoList::BeginGroup(TRPUndoKind kind, const AnsiString& caption, int32_t caretOffs, int32_t caretItemNo) {
  // A limit of 0 refuses every group, so callers record nothing.
  if (Limit == 0) return false;
  // While group mode is on, records join the current last group unless it is a pure typing run.
  if (GroupModeCount > 0 && Count() > 0 && !LastGroup()->IsPureTyping()) return true;
  // With a limit of 3 and 3 groups, the oldest is deleted before the new one is added, so the
  // count stays at 3.
  if (Limit > 0 && Count() >= Limit) Delete(0);
  auto group = std::make_unique<TRPUndoInfos>();
  group->UndoKind = kind;
  group->Caption = caption;
  group->CaretItemNo = caretItemNo;
  group->CaretOffs = caretOffs;
  if (TRPUndoInfos* last = LastGroup(); last && last->Count() == 0) {
    // An empty group left by a refused edit gives its place, caret and caption.
    group->Caption = last->Caption;
    group->CaretItemNo = last->CaretItemNo;
    group->CaretOffs = last->CaretOffs;
    Delete(Count() - 1);
  }
  Add(std::move(group));
  return true;
}

void TRPUndoList::AddInfo(std::unique_ptr<TRPUndoInfo> info) {
  TRPUndoInfos* last = LastGroup();
  if (!last) throw ERichPaneError(errRPUndoEmptyList);
  // A typing group holds only its single typing record, so AddTyping can keep extending it.
  if (last->IsPureTyping()) throw ERichPaneError(errRPUndoIncorrectAdding);
  info->Owner = this;
  info->AnswerTo(RPData);
  last->Add(std::move(info));
}

void TRPUndoList::AddGroup(std::unique_ptr<TRPUndoInfos> group) {
  // Every record is rebound to this list and its document before the group joins.
  for (int32_t i = 0; i < group->Count(); ++i) {
    group->Info(i)->Owner = this;
    group->Info(i)->AnswerTo(RPData);
  }
  Add(std::move(group));
}

void TRPUndoList::AnswerTo(TRPEditRPData* rpData) {
  RPData = rpData;
  for (int32_t g = 0; g < Count(); ++g)
    for (int32_t i = 0; i < Group(g)->Count(); ++i) Group(g)->Info(i)->AnswerTo(rpData);
}

void TRPUndoList::RemoveEmptyLastGroup() {
  // Nothing is removed while group mode is on.
  if (GroupModeCount <= 0 && LastGroup() && LastGroup()->Count() == 0) Delete(Count() - 1);
}

TRPUndoList::TMark TRPUndoList::Mark(int32_t caretItemNo, int32_t caretOffs) const {
  const TRPUndoInfos* last = LastGroup();
  return TMark{last, last ? last->Count() : 0, caretItemNo, caretOffs};
}

bool TRPUndoList::RecordedSince(const TMark& mark) const {
  const TRPUndoInfos* last = LastGroup();
  // For example, a mark of {G, 2} gives true when G now has 3 records or when a newer group
  // follows G.
  return last && (last != mark.Group || last->Count() > mark.Records);
}

void TRPUndoList::TakeBackSince(const TMark& mark, TRPEditRPData& rpData) {
  // Without the marked group (gone over the limit) the steps after the mark are not known.
  if (mark.Group && IndexOf(const_cast<TRPUndoInfos*>(mark.Group)) < 0) return;
  auto steps = std::make_unique<TRPUndoInfos>();
  steps->CaretItemNo = mark.CaretItemNo;
  steps->CaretOffs = mark.CaretOffs;
  // The groups begun after the mark, newest first, then the marked group's new records.
  while (TRPUndoInfos* last = LastGroup()) {
    // The marked group keeps its first mark.Records records and later groups keep none. Inserting
    // at 0 leaves steps in recorded order. A mark with no group takes back every group.
    const int32_t keep = last == mark.Group ? mark.Records : 0;
    while (last->Count() > keep) steps->Insert(0, last->Detach(last->Count() - 1));
    if (last == mark.Group) break;
    Delete(Count() - 1);
  }
  const uint8_t recording = rpData.UndoRecording;
  // Recording is off while the steps play, so taking them back records no opposite. The guard
  // restores the old value.
  rpData.UndoRecording = 0;
  const TScopeExit restore([&] { rpData.UndoRecording = recording; });
  steps->Perform(rpData, ReformatLock <= 0);
}

TRPUndoKind TRPUndoList::CurrentUndoKind() const { return Count() > 0 ? LastGroup()->UndoKind : rpukNone; }

void TRPUndoList::AddTyping(int32_t itemNo, int32_t index, bool unicode) {
  // An empty last group is dropped first, so a run can go on across it.
  if (TRPUndoInfos* last = LastGroup(); last && last->Count() == 0) Delete(Count() - 1);
  if (TRPUndoInfos* last = LastGroup(); last && last->Count() > 0)
    if (auto* typing = dynamic_cast<TRPUndoTypingInfo*>(last->Info(0));
        typing && typing->ItemNo == itemNo && typing->Index + typing->Length == index) {
      ++typing->Length;
      ++last->CaretOffs;
      return;
    }
  // With a limit of 0, nothing is recorded.
  if (!BeginGroup(rpukTyping, {}, index, itemNo)) return;
  auto typing = std::make_unique<TRPUndoTypingInfo>();
  typing->ItemNo = itemNo;
  typing->Index = index;
  typing->Length = 1;
  typing->Unicode = unicode;
  AddInfo(std::move(typing));
}

void TRPUndoList::AddUntyping(const AnsiString& text, int32_t itemNo, int32_t position) {
  if (TRPUndoInfos* last = LastGroup(); last && last->Count() == 0) Delete(Count() - 1);
  if (TRPUndoInfos* last = LastGroup(); last && last->Count() > 0)
    if (auto* redo = dynamic_cast<TRPRedoTypingInfo*>(last->Info(0)); redo && redo->ItemNo == itemNo) {
      // held counts characters: when text is longer than one byte, S's size is halved. For
      // example, S of 4 bytes and 2-byte text give held 2, so Position 10 is extended only by a
      // deletion at position 8.
      const int32_t held = static_cast<int32_t>(text.size() > 1 ? redo->S.size() / 2 : redo->S.size());
      if (redo->Position - held == position) {
        redo->S += text;
        --last->CaretOffs;
        return;
      }
    }
  if (!BeginGroup(rpukTyping, {}, position, itemNo)) return;
  auto redo = std::make_unique<TRPRedoTypingInfo>();
  redo->ItemNo = itemNo;
  redo->Position = position;
  redo->S = text;
  redo->Unicode = text.size() > 1;
  AddInfo(std::move(redo));
}

void TRPUndoList::Undo(TRPEditRPData& rpData) { Play(rpData, true); }

void TRPUndoList::Redo(TRPEditRPData& rpData) { Play(rpData, false); }

void TRPUndoList::Play(TRPEditRPData& rpData, bool undoing) {
  TRPUndoInfos* group = LastGroup();
  // An empty list throws errRPUndoBufferEmpty.
  if (!group) throw ERichPaneError(errRPUndoBufferEmpty);
  // The opposite steps go to the other list for as long as the group plays.
  const uint8_t savedRecording = rpData.UndoRecording;
  const TScopeExit restore([&] { rpData.UndoRecording = savedRecording; });
  // An undo opens a redo group and a redo opens an undo group, both with the group's kind and
  // caption.
  if (undoing)
    rpData.BeginRedoGroup(group->UndoKind, group->Caption);
  else
    rpData.BeginUndoGroupWithCaption(group->UndoKind, group->Caption, false);
  group->Perform(rpData, ReformatLock <= 0);
  // The group is still this list's last: the opposite steps went to the other list.
  const int32_t index = IndexOf(group);
  // The group may have left this list while it performed; then there is nothing more to do.
  if (index < 0) return;
  if (group->IsUsedUp()) {
    Delete(index);
    return;
  }
  // A typing group with characters left: its caret follows the character next in turn.
  if (dynamic_cast<const TRPUndoTypingInfo*>(group->Info(0)))
    --group->CaretOffs;
  else if (dynamic_cast<const TRPRedoTypingInfo*>(group->Info(0)))
    ++group->CaretOffs;
}
