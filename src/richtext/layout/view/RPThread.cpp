/*
 * Runs the live-spelling walk on a low-priority worker thread that goes through the view's
 * document and its nested sub-documents item by item, scanning each text item word by word and
 * asking the view's OnSpellingCheck or OnSpellingCheckW handler about each word. The Execute loop
 * alternates between parking while paused, a quiet delay after edits, and single calls of Step.
 * Every change the walk makes to the document (marks removed or added, an item flagged as checked,
 * draw items invalidated) runs through OnMainThread. The main thread pauses the walk with Stop,
 * records where to go on from through RequestRecheckFrom, RecheckModifiedWord and the deletion
 * notifications, and lets it go on with ResumeDelayed, which applies the pending position first.
 * State, FSuspended and FWake, guarded by FLock, coordinate the two threads.
 */
#include "richtext/layout/view/RPThread.h"

#include <chrono>

#include "platform/base/CodePages.h"
#include "platform/base/Exception.h"
#include "richtext/layout/RPFormattedData.h"
#include "richtext/layout/view/RichPane.h"
#include "richtext/model/RPException.h"
#include "richtext/model/RPStringHelpers.h"

namespace {

// Compared with a style's charset: text in a style of this charset is not checked, because Step
// empties its text before scanning.
constexpr int32_t SymbolCharset = 2;
// Skipped as a separator between words, but inside a word it stays part of it, and only trailing
// ones are trimmed (NextWord).
constexpr char Apostrophe = '\'';

}  // namespace

// Created at the lowest priority; Stop and Finish raise it while the main thread waits for the
// worker, and Stop lowers it again.
TRPWordEnumThread::TRPWordEnumThread() { SetPriority(tpLowest); }

TRPWordEnumThread::~TRPWordEnumThread() { Finish(); }

// With a null view only OwnerView changes and the other fields keep their values; Step then waits
// for work because OwnerView is null.
void TRPWordEnumThread::Reset(TCustomRichPane* view) {
  OwnerView = view;
  if (!view) return;
  // Starting over at the main document means no sub-document is entered, so the nesting chain must
  // be empty.
  FNesting.clear();
  CurrentData = &view->RPData();
  CurrentItem = 0;
  ItemStarted = false;
  RestartPending = false;
  RecheckUnmarked = false;
  WordModified = false;
  PendingData = nullptr;
  PendingItem = -1;
}

// The first call starts the thread; later calls only wake a worker waiting in WaitForWork. A
// paused worker is not released here, because Park waits for State to become running, which only
// ResumeDelayed sets.
void TRPWordEnumThread::Resume() {
  if (!FStarted) {
    FStarted = true;
    Start();
    return;
  }
  {
    const std::lock_guard lock(FLock);
    FSuspended = false;
  }
  FWake.notify_all();
}

bool TRPWordEnumThread::WaitsForWork() {
  const std::lock_guard lock(FLock);
  return FSuspended;
}

void TRPWordEnumThread::Stop(bool clearPending) {
  // After the worker has ended, no pause request would ever be answered.
  if (State.load() == rpwsFinished) return;
  if (clearPending) {
    PendingData = nullptr;
    PendingItem = -1;
  }
  bool wait = false;
  {
    const std::lock_guard lock(FLock);
    // Only a started worker that is running and not waiting for work is asked to pause; in every
    // other case it already stands where it reads nothing, and Stop does not wait.
    if (FStarted && !FSuspended && State.load() == rpwsRunning) {
      State.store(rpwsPauseRequested);
      wait = true;
    }
  }
  if (wait) {
    FWake.notify_all();
    // The priority is raised so the pause is answered sooner, but not during a quiet delay, where
    // the worker only sleeps on FWake and the notify above wakes it.
    if (!QuietWait.load()) SetPriority(tpNormal);
    // The worker may wait for a call of its own on this thread: those run meanwhile.
    SynchronizeUntil([this] { return State.load() != rpwsPauseRequested; });
  }
  // With clearPending the item the walk stood in loses its marks, so it is checked again from its
  // start.
  if (clearPending && CurrentData && CurrentItem >= 0 && CurrentItem < CurrentData->GetItemCount())
    CurrentData->GetItem(CurrentItem)->RemoveMisspellings();
  // Cleared in every case, so the next Step fetches the item's text afresh, since the document may
  // change while the worker stands still.
  ItemStarted = false;
  SetPriority(tpLowest);
}

// Called once the main thread's edit is done: the pending position is applied while the worker
// still stands still, then State becomes running with QuietWait set, so Execute sleeps
// QuietDelayMs before the next Step. EditedDuringWait set here makes a delay that is already
// counting start over instead of ending.
void TRPWordEnumThread::ResumeDelayed() {
  ApplyPending();
  EditedDuringWait.store(true);
  QuietWait.store(true);
  {
    const std::lock_guard lock(FLock);
    // A finished worker stays finished, so Stop and Finish keep treating it as ended.
    if (State.load() != rpwsFinished) State.store(rpwsRunning);
    FSuspended = false;
  }
  FWake.notify_all();
  // A thread never started starts here, but only when there is a view to check.
  if (!FStarted && OwnerView) Resume();
}

void TRPWordEnumThread::Finish() {
  // The worker is woken from either wait, and the main thread keeps running its queued Synchronize
  // calls until the worker has stored rpwsFinished, so the join below does not wait on a worker
  // that waits for the main thread.
  if (FStarted && State.load() != rpwsFinished) {
    SetPriority(tpNormal);
    {
      const std::lock_guard lock(FLock);
      // Set under FLock so a worker between testing its wait predicate and sleeping cannot miss
      // the notify below.
      Terminate();
      FSuspended = false;
    }
    FWake.notify_all();
    SynchronizeUntil([this] { return State.load() == rpwsFinished; });
  }
  Terminate();
  WaitFor();
}

void TRPWordEnumThread::RequestRecheckFrom(TCustomRPData* data, int32_t itemNo, int32_t offset) {
  if (!data) return;
  // Keeps the earliest request: the new position replaces the pending one when none is pending,
  // when it lies in another document, or when it comes earlier in the same one. Example: with item
  // 5 offset 3 pending, item 5 offset 1 replaces it, while item 6 offset 0 does not.
  if (data != PendingData || PendingItem < 0 || itemNo < PendingItem ||
      (itemNo == PendingItem && offset < PendingOffset)) {
    PendingData = data;
    PendingItem = itemNo;
    PendingOffset = offset;
  }
}

int32_t TRPWordEnumThread::CompareWithCurrent(TCustomRPData* data, int32_t itemNo) const {
  // The comparison may throw when the two positions share no document; every caller catches
  // ERichPaneError.
  return CurrentData->ComparePositions(CurrentItem, data, itemNo);
}

void TRPWordEnumThread::RecheckModifiedWord(TCustomRPData* data, int32_t itemNo) {
  // WordModified is cleared first, so one edit leads to one recheck. An item after the walk (order
  // < 0) is reached anyway and left alone; an item before it loses its marks here; at the walk's
  // own item (order 0) ApplyPending removes them.
  if (!WordModified || !data) return;
  WordModified = false;
  if (!RestartPending && CurrentData) {
    int32_t order = 0;
    try {
      order = CompareWithCurrent(data, itemNo);
    } catch (const ERichPaneError&) {
      // No common document with the walk: the edit is ignored and WordModified stays cleared.
      return;
    }
    if (order < 0) return;
    if (order > 0 && itemNo >= 0 && itemNo < data->GetItemCount()) data->GetItem(itemNo)->RemoveMisspellings();
  }
  PendingData = data;
  PendingItem = itemNo;
  PendingOffset = 0;
  // Cleared so that every word of the item is asked again, not only the unmarked ones.
  RecheckUnmarked = false;
  ApplyPending();
}

void TRPWordEnumThread::NotifyCellDeleted(TCustomRPData* cell) {
  // Only a flag: the position itself is changed later by ApplyPending, when the main thread has
  // the worker paused.
  if (cell == CurrentData) RestartPending = true;
  // A position pending in the cell would point nowhere.
  if (cell == PendingData) {
    PendingData = nullptr;
    PendingItem = -1;
  }
}

void TRPWordEnumThread::NotifyItemDeleted(const TCustomRPItemInfo& item) {
  // Once a restart is due the walk's document may be gone already: it is not asked.
  if (!RestartPending && CurrentData && CurrentData->LiesInside(item)) RestartPending = true;
  // A pending position inside the deleted item is dropped as well.
  if (PendingData && PendingData->LiesInside(item)) {
    PendingData = nullptr;
    PendingItem = -1;
  }
}

bool TRPWordEnumThread::HasPassed(TCustomRPData* data, int32_t itemNo) {
  // False whenever the answer is unknown: a restart is due, there is no walk position or no data,
  // or the two share no document. Example: with the walk at item 4 of the main document, item 2 of
  // it compares positive, so the result is true.
  if (RestartPending || !CurrentData || !data) return false;
  try {
    return CompareWithCurrent(data, itemNo) >= 0;
  } catch (const ERichPaneError&) {
    return false;
  }
}

void TRPWordEnumThread::ApplyPending() {
  // Nothing pending: only a due restart is carried out, back to the start of the main document.
  if (PendingItem < 0 || !PendingData) {
    PendingItem = -1;
    if (RestartPending) Reset(OwnerView);
    return;
  }
  TCustomRPData* data = PendingData;
  const int32_t itemNo = PendingItem, offset = PendingOffset;
  // Cleared before use, so every return below leaves nothing pending.
  PendingData = nullptr;
  PendingItem = -1;
  // With a restart due or no current position, order stays 1 and the walk moves to the pending
  // position unconditionally.
  int32_t order = 1;
  if (!RestartPending && CurrentData) {
    try {
      order = CompareWithCurrent(data, itemNo);
    } catch (const ERichPaneError&) {
      // No common document: the walk starts over rather than stay somewhere unknown.
      RestartPending = false;
      Reset(OwnerView);
      return;
    }
  }
  // At or before the walk, the walk moves there and its nesting is rebuilt; after it (order < 0)
  // the walk stays and reaches that place by itself.
  if (order >= 0) {
    CurrentData = data;
    CurrentItem = itemNo;
    // A position in none of the view's documents cannot be walked from, so the walk starts over.
    if (!RebuildNesting()) {
      Reset(OwnerView);
      return;
    }
  }
  const bool validItem = itemNo >= 0 && itemNo < data->GetItemCount();
  if (order > 0) {
    // Offsets 0 and 1 leave ItemStarted false, so Step fetches the item again; a larger offset
    // resumes inside the text at the start of the word holding it. Example: text "big cat" with
    // offset 6 gives ScanPos 5, which moves back over 'c' to 4, where "cat" begins.
    ItemStarted = offset > 1 && validItem && data->IsTextItem(itemNo);
    if (ItemStarted) {
      ItemText = data->GetItemTextA(itemNo);
      ScanStart = 0;
      ScanPos = std::min(static_cast<size_t>(offset - 1), ItemText.size());
      // Back to the start of the word that holds the offset.
      while (ScanPos > 0 && !data->IsDelimiterA(ItemText[ScanPos - 1])) --ScanPos;
    }
  } else if (order == 0) {
    // At the walk's own item the marks go, unless only unmarked words are being rechecked, and the
    // item is started again from its text.
    if (!RecheckUnmarked && validItem) data->GetItem(itemNo)->RemoveMisspellings();
    ItemStarted = false;
  }
  RestartPending = false;
}

bool TRPWordEnumThread::RebuildNesting() {
  // Walks up from CurrentData until the main document, inserting each step at the front so
  // FNesting ends outermost first, the order in which Step pushes steps when entering. A step
  // without a parent or owner item fails, which also covers a null CurrentData.
  FNesting.clear();
  if (!OwnerView) return false;
  TCustomRPData* main = &OwnerView->RPData();
  for (TCustomRPData* data = CurrentData; data != main;) {
    std::unique_ptr<TRPStoreSubRPData> location;
    const int32_t ownerNo = data ? data->GetParentInfo(location) : -1;
    TCustomRPData* parent = data ? data->GetAbsoluteParentData() : nullptr;
    if (!parent || ownerNo < 0) return false;
    FNesting.insert(FNesting.begin(), TNestingStep{parent, ownerNo, std::move(location)});
    data = parent;
  }
  return true;
}

void TRPWordEnumThread::OnMainThread(const std::function<void()>& call) {
  // Once the thread is asked to end, calls are dropped instead of being sent to the main thread.
  if (!Terminated()) TThread::Synchronize(call);
}

void TRPWordEnumThread::Park() {
  // Sleeps on FWake under FLock until State is running or the thread is terminated, answering each
  // pause request it finds with rpwsPaused.
  std::unique_lock lock(FLock);
  for (;;) {
    const int32_t state = State.load();
    if (state == rpwsRunning || Terminated()) return;
    // A pause asked again while the worker stood still (resumed, then paused before it
    // woke) is acknowledged again.
    if (state == rpwsPauseRequested) {
      State.store(rpwsPaused);
      // The lock is released around the signal so the main thread, woken in Stop, can take FLock
      // without waiting on the worker.
      lock.unlock();
      SignalMainThread();
      lock.lock();
      continue;
    }
    FWake.wait(lock);
  }
}

void TRPWordEnumThread::WaitForWork() {
  // Returns at once when a pause or the end was asked before. FSuspended makes Stop skip waiting
  // for a pause this worker would not answer and makes WaitsForWork report true; only Resume,
  // ResumeDelayed and Finish clear it.
  std::unique_lock lock(FLock);
  if (State.load() != rpwsRunning || Terminated()) return;
  FSuspended = true;
  lock.unlock();
  SignalMainThread();
  lock.lock();
  FWake.wait(lock, [this] { return !FSuspended || Terminated(); });
}

void TRPWordEnumThread::Execute() {
  while (!Terminated()) {
    // Paused or asked to pause: Park answers and waits until ResumeDelayed sets running.
    if (State.load() != rpwsRunning) {
      Park();
      continue;
    }
    if (QuietWait.load()) {
      // Cleared before waiting; ResumeDelayed sets it again when an edit comes during the wait,
      // and the check after the wait then keeps QuietWait set for another full delay.
      EditedDuringWait.store(false);
      {
        std::unique_lock lock(FLock);
        FWake.wait_for(lock, std::chrono::milliseconds(QuietDelayMs),
                       [this] { return Terminated() || State.load() != rpwsRunning; });
      }
      // Checking goes on only after a whole delay without an edit.
      if (State.load() == rpwsRunning && !Terminated()) QuietWait.store(EditedDuringWait.load());
      continue;
    }
    Step();
  }
  // Publishing the end and signalling releases the main thread waiting in Finish.
  State.store(rpwsFinished);
  SignalMainThread();
}

// CurrentData's delimiters plus the apostrophe; used only to skip the gap before a word.
bool TRPWordEnumThread::IsWordSeparator(char ch) const { return ch == Apostrophe || CurrentData->IsDelimiterA(ch); }

AnsiString TRPWordEnumThread::ScanFormOf(const WideString& text) {
  // One char per UTF-16 unit keeps indexes equal to ItemTextW's; the default 'a' makes any other
  // non-ASCII unit count as a letter, so words in other scripts stay whole.
  AnsiString form(text.size(), 'a');
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t ch = text[i];
    if (ch < 0x80)
      form[i] = static_cast<char>(ch);
    else if (ch == 0x00A0 || ch == 0x00AB || ch == 0x00BB || (ch >= 0x2000 && ch <= 0x206F) ||
             (ch >= 0x3000 && ch <= 0x303F) || ch == 0xFEFF)
      form[i] = ' ';  // spaces, dashes, quotes and other punctuation part words
  }
  return form;
}

bool TRPWordEnumThread::NextWord() {
  // Continues from ScanPos, so successive calls give the item's words one by one, each as a
  // 1-based start and a length with trailing apostrophes trimmed.
  const size_t length = ItemText.size();
  const TCustomRPItemInfo& item = *CurrentData->GetItem(CurrentItem);
  for (;;) {
    while (ScanPos < length && IsWordSeparator(ItemText[ScanPos])) ++ScanPos;
    if (ScanPos >= length) break;
    const size_t start = ScanPos;
    // Apostrophes inside a word belong to it; those at its end do not.
    size_t end = start;
    while (end < length && !CurrentData->IsDelimiterA(ItemText[end])) ++end;
    size_t wordEnd = end;
    while (wordEnd > start && ItemText[wordEnd - 1] == Apostrophe) --wordEnd;
    ScanPos = end;
    // When only unmarked words are rechecked, a word already painted as misspelled is passed over
    // without asking the handler.
    if (RecheckUnmarked && item.IsInPaintedWord(static_cast<int32_t>(start) + 1)) continue;
    WordStart = static_cast<int32_t>(start) + 1;
    WordLength = static_cast<int32_t>(wordEnd - start);
    return true;
  }
  // The end of an item also ends a recheck-unmarked pass, so later items flagged as checked are
  // skipped again.
  RecheckUnmarked = false;
  return false;
}

void TRPWordEnumThread::Step() {
  // Each call does one unit of work: it leaves a sub-document, enters or steps over a non-text
  // item, skips a checked item, or checks one word. Reads happen here on the worker, and changes
  // go through OnMainThread.
  if (!OwnerView || !CurrentData) {
    WaitForWork();
    return;
  }
  TCustomRPData* data = CurrentData;
  if (CurrentItem >= data->GetItemCount()) {
    if (data == &OwnerView->RPData()) {
      // What the main thread still has to do for the walk is done before it rests.
      OnMainThread([] {});
      WaitForWork();
      return;
    }
    // Out of a sub-document: into the next one of the same item, or on after the item.
    if (FNesting.empty()) {
      // No nesting is recorded for this sub-document: the walk goes back to the main document and
      // stands at its end, so the next Step waits for work.
      Reset(OwnerView);
      CurrentItem = CurrentData->GetItemCount();
      return;
    }
    TNestingStep& step = FNesting.back();
    // The item hands out the next place; the step keeps it for the sub-document after.
    TCustomRPData* next = step.OwnerItem < step.Parent->GetItemCount()
                              ? step.Parent->GetItem(step.OwnerItem)->GetSubRPData(step.Location, rpsdNext)
                              : nullptr;
    if (next) {
      CurrentData = next;
      CurrentItem = 0;
    } else {
      CurrentData = step.Parent;
      CurrentItem = step.OwnerItem + 1;
      FNesting.pop_back();
    }
    ItemStarted = false;
    return;
  }
  TCustomRPItemInfo& item = *data->GetItem(CurrentItem);
  // A negative StyleNo marks a non-text item; one holding sub-documents is entered from its first
  // one, others are stepped over.
  if (item.StyleNo < 0) {
    std::unique_ptr<TRPStoreSubRPData> location;
    if (TCustomRPData* sub = item.GetSubRPData(location, rpsdFirst)) {
      // The step records where the walk came from, so leaving the sub-document asks the same item
      // for the next one.
      FNesting.push_back(TNestingStep{data, CurrentItem, std::move(location)});
      CurrentData = sub;
      CurrentItem = 0;
    } else {
      ++CurrentItem;
    }
    ItemStarted = false;
    return;
  }
  // Items already flagged as checked are skipped, unless only unmarked words are being rechecked.
  if (!RecheckUnmarked && (item.ItemState & rpisSpellChecked)) {
    ++CurrentItem;
    ItemStarted = false;
    return;
  }
  const int32_t itemNo = CurrentItem;
  if (!ItemStarted) {
    ItemText = data->GetItemTextA(itemNo);
    const int32_t styleNo = data->GetItemStyle(itemNo);
    const IRPStyleSheet* sheet = data->GetRPStyle();
    // Jump-styled text that looks like a URL or e-mail address, and text in the symbol charset,
    // are not checked: the text is emptied, so NextWord finds no word and the item is only flagged
    // as checked.
    const bool link =
        sheet && sheet->IsTextStyleJump(styleNo) && (LooksLikeUrl(ItemText) || LooksLikeEmailAddress(ItemText));
    const bool symbols = sheet && sheet->GetTextStyleCharset(styleNo) == SymbolCharset;
    if (link || symbols) ItemText.clear();
    // Only the main thread changes the item; an item without marks needs no call.
    const bool marked = item.WordPainters || (item.ItemState & rpisSpellChecked) != 0;
    // Old marks go when the item is checked afresh, and always for links and symbols, which get no
    // new ones.
    if (marked && (link || symbols || !RecheckUnmarked)) OnMainThread([&item] { item.RemoveMisspellings(); });
    ItemUnicode = (item.ItemOptions & rpioUnicode) != 0 && !ItemText.empty();
    ItemTextW = ItemUnicode ? data->GetItemTextW(itemNo) : WideString();
    // Delimiter tests then run on the scan form, while the words handed to the handlers are taken
    // from ItemTextW at the same indexes.
    if (ItemUnicode) ItemText = ScanFormOf(ItemTextW);
    ScanStart = ScanPos = 0;
    ItemStarted = true;
  }
  if (!NextWord()) {
    // No word left: the item is flagged as checked on the main thread and the walk moves to the
    // next item.
    OnMainThread([&item] { item.ItemState |= rpisSpellChecked; });
    ++CurrentItem;
    ItemStarted = false;
    return;
  }
  const auto handler = OwnerView->OnSpellingCheck;
  const auto handlerW = OwnerView->OnSpellingCheckW;
  // Without any handler the word is passed over, and the walk still flags each item as checked
  // when its words run out.
  if (!handler && !handlerW) return;
  bool misspelled = false;
  const int32_t styleNo = data->GetItemStyle(itemNo);
  // WordStart is 1-based, so the substring starts one earlier. Example: WordStart 7 and WordLength
  // 1 give substr(6, 1).
  const auto from = static_cast<size_t>(WordStart) - 1, count = static_cast<size_t>(WordLength);
  // The handler follows the item's text kind: for Unicode items the wide handler when set,
  // otherwise the 8-bit one with the word converted through the style's code page; for 8-bit items
  // the 8-bit handler when set, otherwise the wide one with the word converted.
  if (ItemUnicode && handlerW) {
    handlerW(OwnerView, ItemTextW.substr(from, count), styleNo, misspelled);
  } else if (ItemUnicode) {
    // A word the style's code page cannot hold would reach the 8-bit question as question
    // marks and be marked although it is right: it is not asked.
    const WideString word = ItemTextW.substr(from, count);
    const uint32_t codePage = data->GetStyleCodePage(styleNo);
    const AnsiString narrow = WideToAnsi(word, codePage);
    if (AnsiToWide(narrow, codePage) != word) return;
    handler(OwnerView, narrow, styleNo, misspelled);
  } else if (handler) {
    handler(OwnerView, ItemText.substr(from, count), styleNo, misspelled);
  } else {
    handlerW(OwnerView, AnsiToWide(ItemText.substr(from, count), data->GetStyleCodePage(styleNo)), styleNo, misspelled);
  }
  if (!misspelled) return;
  const int32_t start = WordStart, length = WordLength;
  // On the main thread the mark is added and, for formatted data with draw items, every draw item
  // from the word's start to its end offset is invalidated so the mark appears.
  OnMainThread([data, itemNo, start, length] {
    data->GetItem(itemNo)->AddMisspelling(start, length);
    auto* formatted = dynamic_cast<TCustomRPFormattedData*>(data);
    if (!formatted || formatted->DrawItems.Count() == 0) return;
    int32_t firstNo = -1, lastNo = -1, offs = 0;
    formatted->ItemToDrawItemPos(itemNo, start, firstNo, offs);
    formatted->ItemToDrawItemPos(itemNo, start + length, lastNo, offs);
    // An end that maps to no draw item, or a reversed range, skips the repaint but keeps the mark.
    if (firstNo < 0 || lastNo < firstNo) return;
    for (int32_t drawNo = firstNo; drawNo <= lastNo; ++drawNo) formatted->InvalidateDrawItem(drawNo, 3);
  });
}
