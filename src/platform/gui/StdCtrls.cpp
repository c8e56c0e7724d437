/*
 * Builds the published property tables of the label, edit, button and checkable button, and keeps
 * the list controls' item list and item index in step. Each item operation fixes FItemIndex so
 * that it stays on its item, then mirrors the change into the widget only when one exists. The
 * combo box keeps its text and item index together and searches its items by typed prefix. The
 * list box deletes all its selected items in one pass and hands the widget the deleted runs.
 */
#include "platform/gui/StdCtrls.h"

#include <utility>

#include "platform/base/Exception.h"
#include "platform/base/Format.h"
#include "platform/base/UnicodeCase.h"
#include "platform/gui/ActnList.h"

namespace {

// Folds each UTF-16 unit to one unit, so the result is as long as the input; IndexOfPrefix relies
// on this when it cuts an item to the prefix's length.
WideString CaseFolded(WideStringView text) {
  WideString result(text);
  for (WideChar& c : result) c = SimpleCaseFold(c);
  return result;
}

}  // namespace

const TClassProps& TLabel::Props() {
  // Built once, on the first call, and shared by every label.
  static const TClassProps props(
      "TLabel", &TControl::Props(),
      {TextProp("Caption"), Published::Boolean<TLabel>("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false)});
  return props;
}

void TLabel::Notification(TComponent* component, TOperation operation) {
  TControl::Notification(component, operation);
  // Drops the pointer when the focus control goes, so the label never holds a removed component.
  if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

TPropInfo TCustomEdit::PasswordCharProp() {
  TPropInfo info = Published::Make<TCustomEdit, WideChar>("PasswordChar", tkWChar, &TCustomEdit::PasswordChar,
                                                          &TCustomEdit::SetPasswordChar);
  // 0 is the default because it means the text is shown unmasked.
  info.Default = 0;
  return info;
}

const TClassProps& TCustomEdit::Props() {
  static const TClassProps props(
      "TCustomEdit", &TWinControl::Props(),
      {TextProp("Text"), PasswordCharProp(),
       Published::Boolean<TCustomEdit>("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, false),
       Published::Event("OnChange")});
  return props;
}

const TListItem& TCustomListControl::Item(int32_t index) const {
  CheckItemIndex(index);
  return FItems[static_cast<size_t>(index)];
}

void TCustomListControl::CheckItemIndex(int32_t index) const {
  if (index < 0 || index >= ItemCount()) throw EStringListError(Format(SListIndexError, {index}));
}

void TCustomListControl::InsertItem(int32_t index, const WideString& text, TObject* object) {
  // index may equal ItemCount, which appends; InsertItem is the only method here that allows this.
  if (index < 0 || index > ItemCount()) throw EStringListError(Format(SListIndexError, {index}));
  FItems.insert(FItems.begin() + index, TListItem{text, object});
  // The item index follows its item down. For example, with item 2 selected, an insert at 2 moves
  // the selection to 3.
  if (FItemIndex >= index) ++FItemIndex;
  // Without a widget there is nothing to mirror: the items live in the control.
  if (HandleAllocated()) ShowInsertedItem(index);
}

void TCustomListControl::DeleteItem(int32_t index) {
  CheckItemIndex(index);
  FItems.erase(FItems.begin() + index);
  // Deleting the selected item leaves nothing selected, and a later selection moves up by one.
  if (FItemIndex == index)
    FItemIndex = -1;
  else if (FItemIndex > index)
    --FItemIndex;
  if (HandleAllocated()) ShowDeletedItem(index);
}

void TCustomListControl::ClearItems() {
  FItems.clear();
  FItemIndex = -1;
  if (HandleAllocated()) ShowItems();
}

void TCustomListControl::SetItemText(int32_t index, const WideString& text) {
  CheckItemIndex(index);
  FItems[static_cast<size_t>(index)].Text = text;
  if (HandleAllocated()) ShowItemText(index);
}

void TCustomListControl::SetItemObject(int32_t index, TObject* object) {
  CheckItemIndex(index);
  FItems[static_cast<size_t>(index)].Object = object;
}

void TCustomListControl::MoveItem(int32_t from, int32_t to) {
  if (from == to) return;
  CheckItemIndex(from);
  CheckItemIndex(to);
  // A copy, because DeleteItem destroys the stored item.
  const TListItem item = FItems[static_cast<size_t>(from)];
  const bool wasSelected = FItemIndex == from;
  // Both indexes were checked against the old count. After the delete, the insert accepts `to` ==
  // ItemCount as an append. For example, moving 0 to 2 in three items deletes item 0, leaving two,
  // and then appends.
  DeleteItem(from);
  InsertItem(to, item.Text, item.Object);
  // DeleteItem reset the index to -1, so it is restored at the new place. Any other selected item
  // was already kept on its item by the delete and the insert.
  if (wasSelected) SetItemIndex(to);
}

void TCustomListControl::SetItemIndex(int32_t index) {
  // An out-of-range index deselects instead of throwing. Setting the same index shows nothing.
  if (index < -1 || index >= ItemCount()) index = -1;
  if (index == FItemIndex) return;
  FItemIndex = index;
  if (HandleAllocated()) ShowItemIndex();
}

// The widget already shows the user's choice, so only OnChange runs. SetItemIndex never fires it.
void TCustomListControl::ItemIndexChangedByUser(int32_t index) {
  FItemIndex = index;
  if (OnChange) OnChange(this);
}

void TCustomComboBox::SetItemIndex(int32_t index) {
  TCustomListControl::SetItemIndex(index);
  // With -1 the text stays as it was.
  if (FItemIndex >= 0) TControl::SetText(FItems[static_cast<size_t>(FItemIndex)].Text);
}

void TCustomComboBox::SetText(const WideString& value) {
  TControl::SetText(value);
  // A drop-down list shows only its items: the text selects the item that has it.
  if (FStyle == csDropDownList) {
    int32_t found = -1;
    for (int32_t i = 0; i < ItemCount() && found < 0; ++i)
      if (FItems[static_cast<size_t>(i)].Text == value) found = i;
    // Takes the base setter, so the text is not set a second time. When no item matches, found
    // stays -1 and nothing is selected.
    TCustomListControl::SetItemIndex(found);
  }
}

void TCustomComboBox::ItemIndexChangedByUser(int32_t index) {
  FItemIndex = index;
  if (index >= 0) TControl::SetText(FItems[static_cast<size_t>(index)].Text);
  if (OnChange) OnChange(this);
}

// Compacts the kept items forward in place. For example, with items 0 to 4, selected items 1, 2
// and 4 and item index 3, the runs are {1,2} and {4,1}, items 0 and 3 become 0 and 1, and the item
// index becomes 1.
void TCustomListBox::DeleteSelected() {
  std::vector<TItemRun> deleted;
  int32_t kept = 0;
  int32_t itemIndex = -1;
  for (int32_t i = 0; i < ItemCount(); ++i) {
    if (Selected(i)) {
      if (!deleted.empty() && deleted.back().First + deleted.back().Count == i)
        ++deleted.back().Count;
      else
        deleted.push_back({i, 1});
      continue;
    }
    if (i == FItemIndex) itemIndex = kept;
    if (kept != i) FItems[static_cast<size_t>(kept)] = std::move(FItems[static_cast<size_t>(i)]);
    ++kept;
  }
  // Nothing was selected, so kept equalled i all along and no item moved.
  if (deleted.empty()) return;
  FItems.resize(static_cast<size_t>(kept));
  FItemIndex = itemIndex;
  if (HandleAllocated()) ShowDeletedRuns(deleted);
}

int32_t TCustomListControl::IndexOfPrefix(WideStringView prefix) const {
  const WideString wanted = CaseFolded(prefix);
  for (int32_t i = 0; i < ItemCount(); ++i) {
    const WideString& text = FItems[static_cast<size_t>(i)].Text;
    if (text.size() >= wanted.size() && CaseFolded(WideStringView(text).substr(0, wanted.size())) == wanted) return i;
  }
  return -1;
}

bool TCustomComboBox::SearchKey(WideChar key, int64_t nowMs) {
  // A pause longer than SearchPauseMs starts the search text afresh.
  if (nowMs - FLastKeyMs > SearchPauseMs) FFilter.clear();
  FLastKeyMs = nowMs;
  if (key == 8) {
    if (!FFilter.empty()) FFilter.pop_back();
    return true;
  }
  const int32_t found = IndexOfPrefix(FFilter + key);
  // A key that matches nothing leaves the search text as it was. For example, "ab" plus 'c' with
  // no match returns false and keeps "ab".
  if (found < 0) return false;
  FFilter += key;
  if (found != FItemIndex) ItemIndexChangedByUser(found);
  // Shown even when the index is unchanged.
  if (HandleAllocated()) ShowItemIndex();
  return true;
}

WideString TCustomComboBox::CompletionOf(const WideString& typed) const {
  // Empty input completes nothing; otherwise the first item would be given whole.
  if (typed.empty()) return {};
  const int32_t found = IndexOfPrefix(typed);
  // The rest comes from the item's own text, in the item's case.
  return found < 0 ? WideString() : FItems[static_cast<size_t>(found)].Text.substr(typed.size());
}

std::unique_ptr<TActionLink> TButtonControl::CreateActionLink(TBasicAction& action) {
  return std::make_unique<TButtonActionLink>(*this, action);
}

const TClassProps& TButton::Props() {
  static const TClassProps props(
      "TButton", &TWinControl::Props(),
      {TextProp("Caption"), Published::Boolean<TButton>("Cancel", &TButton::Cancel, &TButton::SetCancel, false),
       Published::Boolean<TButton>("Default", &TButton::Default, &TButton::SetDefault, false),
       Published::Integer<TButton>("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, 0)});
  return props;
}

const TClassProps& TCheckableButton::Props() {
  static const TClassProps props(
      "TCheckableButton", &TWinControl::Props(),
      {TextProp("Caption"), Published::Boolean<TCheckableButton>("Checked", &TCheckableButton::Checked,
                                                                 &TCheckableButton::SetChecked, false)});
  return props;
}
