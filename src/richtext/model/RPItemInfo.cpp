/*
 * Provides the base behaviour of document items and the process-wide registry that creates items
 * by style number. Integer and string property codes map to the names used in RPF "name=value"
 * lines. Saving writes GetRPFPropertyCount lines through SaveRPFProperties, and reading sends each
 * line through ReadRPFPropertyLine to the virtual Set*Property chain. Each subclass handles its
 * own codes and passes the rest to its parent. The item also keeps the live-spelling word
 * painters, whose offsets are shifted or dropped as text is inserted or deleted.
 */
#include "richtext/model/RPItemInfo.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/base/Format.h"
#include "platform/base/Numbers.h"
#include "platform/base/TextUtils.h"
#include "richtext/model/RPData.h"
#include "richtext/model/RPException.h"
#include "richtext/model/RPFStreamHelpers.h"
#include "richtext/model/RPFontInfo.h"
#include "richtext/model/RPGateDoor.h"
#include "richtext/model/RPItemStreaming.h"
#include "richtext/model/RPStyleSheetQueries.h"

namespace {

// Property names by code (index 0: the unknown code).
constexpr std::array<AnsiStringView, 19> IntPropertyNames = {
    "",        "vshift",          "vshiftabs", "width",     "height",      "transparent", "tmode",
    "tcolor",  "minheightonpage", "spacing",   "resizable", "unremovable", "nohtmlsize",  "ainterval",
    "visible", "cropleft",        "croptop",   "cropright", "cropbottom"};
// Keeps the table in step with the codes, so every integer code up to rpipCropBottom has a name.
static_assert(IntPropertyNames.size() == rpipCropBottom + 1, "a name for every integer property code");
constexpr std::array<AnsiStringView, 4> StrPropertyNames = {"", "hint", "alt", "filename"};

template <size_t N>
AnsiStringView NameOf(const std::array<AnsiStringView, N>& names, int32_t code) {
  // Code 0, negative codes and codes past the table all give an empty name. For example, code 3
  // gives "width" and code 19 gives "".
  return code > 0 && static_cast<size_t>(code) < N ? names[static_cast<size_t>(code)] : AnsiStringView();
}

template <size_t N>
int32_t CodeOf(const std::array<AnsiStringView, N>& names, AnsiStringView name) {
  // The search starts at 1, so 0 can mean "unknown name", and ReadRPFPropertyLine tests the result
  // as a boolean.
  for (size_t code = 1; code < N; ++code)
    if (names[code] == name) return static_cast<int32_t>(code);
  return 0;
}

struct TItemTypeRecord {
  int32_t StyleNo;
  TRPItemClass ItemClass;
};

// The registered kinds, in registration order.
std::vector<TItemTypeRecord>& ItemTypeRegistry() {
  // Kept in registration order. RegisterItemClass never stores two records with the same style
  // number.
  static std::vector<TItemTypeRecord> registry;
  return registry;
}

// The position of each kind in this array is its slot in BuiltInClasses.
constexpr std::array<int32_t, 8> BuiltInKinds = {rpkindBreak,  rpkindPicture,    rpkindHotspot,    rpkindControl,
                                                 rpkindBullet, rpkindHotPicture, rpkindListMarker, rpkindTab};

std::array<TRPItemClass, BuiltInKinds.size()>& BuiltInClasses() {
  // Value-initialised to null. A kind whose class was never set creates no item.
  static std::array<TRPItemClass, BuiltInKinds.size()> classes{};
  return classes;
}

int32_t BuiltInSlot(int32_t styleNo) {
  for (size_t i = 0; i < BuiltInKinds.size(); ++i)
    if (BuiltInKinds[i] == styleNo) return static_cast<int32_t>(i);
  return -1;
}

TRPItemClass& TextItemClass() {
  static TRPItemClass textClass = nullptr;
  return textClass;
}

}  // namespace

AnsiStringView RPIntPropertyName(int32_t code) { return NameOf(IntPropertyNames, code); }
AnsiStringView RPStrPropertyName(int32_t code) { return NameOf(StrPropertyNames, code); }
int32_t RPIntPropertyCode(AnsiStringView name) { return CodeOf(IntPropertyNames, name); }
int32_t RPStrPropertyCode(AnsiStringView name) { return CodeOf(StrPropertyNames, name); }

AnsiString GetHTMLAlign(TRPVAlign vAlign, uint32_t htmlOptions) {
  // Index 0 and values past the table give no attribute. For example, value 2 gives "
  // align=abstop", or " align=\"abstop\"" with quoted attributes.
  static constexpr const char* Names[] = {"", "middle", "abstop", "absbottom", "absmiddle"};
  const size_t index = static_cast<size_t>(vAlign);
  if (index == 0 || index >= std::size(Names)) return {};
  const AnsiString value = Names[index];
  return " align=" + ((htmlOptions & rphtmlQuotedAttributes) ? "\"" + value + "\"" : value);
}

void WriteRPFIntPropertyLine(TStream& stream, int32_t code, int32_t value) {
  // Written as "name=value". For example, code 3 with value 120 gives "width=120".
  RPFWriteLine(stream, AnsiString(RPIntPropertyName(code)) + "=" + std::to_string(value));
}

void WriteRPFStrPropertyLine(TStream& stream, int32_t code, const AnsiString& value) {
  RPFWriteLine(stream, AnsiString(RPStrPropertyName(code)) + "=" + value);
}

// --- TCustomRPItemInfo ---------------------------------------------------------------

TCustomRPItemInfo::TCustomRPItemInfo(TCustomRPData*) {}

TCustomRPItemInfo::~TCustomRPItemInfo() = default;

int32_t TCustomRPItemInfo::GetMinWidth(const TRPResolution* resolution, TCanvas*, TCustomRPData*) const {
  constexpr int32_t MinWidthPx = 20;
  // 20 screen pixels, converted to device units when a resolution is given.
  return resolution ? ScreenToDeviceX(MinWidthPx, *resolution) : MinWidthPx;
}

bool TCustomRPItemInfo::GetBoolValue(TRPItemBoolQuery query) const {
  switch (query) {
    case rpibqHasContent:
    case rpibqRPFBody:
      return true;
    default:
      // Queries not named here are true only when their value is at or after
      // rpibqSwitchesTextStyle in the enumeration.
      return query >= rpibqSwitchesTextStyle;
  }
}

bool TCustomRPItemInfo::GetBoolValueEx(TRPItemBoolQueryEx query, const IRPStyleSheet*) const {
  return query == rpibqxPrintAsBitmap;
}

// A handler that refused, or changed the document the item goes into, ends the step (the
// insertion with it: before the item is in when it is inserting).
void TCustomRPItemInfo::Inserting(TCustomRPData* rpData, AnsiString& text, bool) {
  if (rpData) GoOnOrEndTheStep(rpData->ItemAction(rpiaInserting, this, text));
}

void TCustomRPItemInfo::Inserted(TCustomRPData* rpData, int32_t) {
  // UpdateAnimator runs even when rpData is null. Only the handler notification needs a document.
  UpdateAnimator(rpData);
  if (rpData) {
    // ItemAction takes the text by reference, so a named empty string is passed.
    AnsiString empty;
    GoOnOrEndTheStep(rpData->ItemAction(rpiaInserted, this, empty));
  }
}

void TCustomRPItemInfo::GetRPFHeaderExtra(TCustomRPData*, AnsiString& s) const { s.clear(); }

bool TCustomRPItemInfo::ReadRPFHeaderExtra(AnsiStringView&, IRPFStreaming&) { return true; }

bool TCustomRPItemInfo::ReadRPFLine(const AnsiString& s, IRPFStreaming&, TRPFBodyMode, int32_t, int32_t, AnsiString&,
                                    TRPFLineMode&, TRPFReadState&) {
  // In the base class every body line is read as a property line and reading never fails.
  ReadRPFPropertyLine(s);
  return true;
}

void TCustomRPItemInfo::SaveRPF(TStream&, IRPFStreaming&, int32_t, int32_t, const AnsiString&,
                                const TRPMultiDrawItemPart*, bool) const {}

int32_t TCustomRPItemInfo::GetHyperlinkCursor(const IRPStyleSheet* rpStyle) const {
  return rpStyle ? rpStyle->GetJumpCursor() : crJump;
}

// Must equal the number of lines SaveRPFProperties writes. Subclasses add to this count the same
// way they add lines.
int32_t TCustomRPItemInfo::GetRPFPropertyCount() const { return Hint.empty() ? 0 : 1; }

void TCustomRPItemInfo::SaveRPFProperties(TStream& stream) const {
  if (!Hint.empty()) WriteRPFStrPropertyLine(stream, rpspHint, Hint);
}

void TCustomRPItemInfo::ReadRPFPropertyLine(AnsiStringView s) {
  // The line is split at the first "=", so the value may itself contain "="; a line without "=" is
  // ignored.
  const size_t equals = s.find('=');
  if (equals == AnsiStringView::npos) return;
  const AnsiString name(s.substr(0, equals));
  const AnsiString value(s.substr(equals + 1));
  // Integer names are tried first, and a value that is not a number becomes 0. For example,
  // "width=abc" calls SetIntProperty(3, 0). Names in neither table go to SetCustomProperty.
  if (const int32_t code = RPIntPropertyCode(name)) {
    SetIntProperty(code, StrToIntDef(value, 0));
  } else if (const int32_t strCode = RPStrPropertyCode(name)) {
    SetStrProperty(strCode, value);
  } else {
    SetCustomProperty(name, value);
  }
}

AnsiString TCustomRPItemInfo::AsPlainText(int32_t, TCustomRPData*, bool& textIsUnicode) const {
  textIsUnicode = false;
  return {};
}

void TCustomRPItemInfo::CopyPropertiesFrom(const TCustomRPItemInfo& source) {
  StyleNo = source.StyleNo;
  ParaNo = source.ParaNo;
  ItemOptions = source.ItemOptions;
  Hint = source.Hint;
}

void TCustomRPItemInfo::ApplyStyleConversion(TCustomRPData*, int32_t, int32_t userData, int32_t mode) {
  ApplyStyleConversionToSubRPData(userData, mode);
}

void TCustomRPItemInfo::MarkStylesInUse(TRPStyleUsage& usage) const {
  // Marks the item's paragraph style as used. A ParaNo outside the table is left alone.
  if (ParaNo >= 0 && ParaNo < usage.ParaStyles.Count()) usage.ParaStyles.SetItem(ParaNo, 1);
}

void TCustomRPItemInfo::RenumberStyles(const TRPStyleUsage& usage) {
  // For example, ParaNo 5 with a usage value of 3 at index 5 becomes 3. Out-of-range numbers are
  // left unchanged.
  if (ParaNo >= 0 && ParaNo < usage.ParaStyles.Count()) ParaNo = ParaNo + 1 - usage.ParaStyles[ParaNo];
}

bool TCustomRPItemInfo::SetStrProperty(int32_t code, const AnsiString& value) {
  // Only the hint is known here. Other codes return false so the caller can see they were not
  // handled.
  if (code != rpspHint) return false;
  Hint = value;
  return true;
}

bool TCustomRPItemInfo::GetStrProperty(int32_t code, AnsiString& value) const {
  if (code != rpspHint) return false;
  value = Hint;
  return true;
}

TCustomRPData* TCustomRPItemInfo::GetSubRPData(std::unique_ptr<TRPStoreSubRPData>& location, TRPSubRPDataPosition) {
  // The base item holds no sub-document, so the location is cleared and null returned.
  location.reset();
  return nullptr;
}

void TCustomRPItemInfo::MovingToUndoList(int32_t itemNo, TCustomRPData* rpData) {
  // Offset 0 drops every word painter before the item goes to the undo list.
  ResetSpellCheck(0);
  if (rpData) {
    AnsiString text = rpData->GetItemTextRaw(itemNo);
    GoOnOrEndTheStep(rpData->ItemAction(rpiaMovingToUndoList, this, text));
  }
}

void TCustomRPItemInfo::SetContinuesLine(bool value) {
  // Continuing the line clears the page-break and line-break flags through
  // SetContinuesLineInOptions.
  ItemOptions = value ? SetContinuesLineInOptions(ItemOptions, true) : ItemOptions & ~rpioContinuesLine;
}

void TCustomRPItemInfo::SetPageBreakBefore(bool value) {
  // A page break excludes both continuing the line and a line break.
  if (value)
    ItemOptions = (ItemOptions & ~(rpioContinuesLine | rpioLineBreakBefore)) | rpioPageBreakBefore;
  else
    ItemOptions &= ~rpioPageBreakBefore;
}

void TCustomRPItemInfo::SetLineBreakBefore(bool value) {
  // Items that fill a whole line never keep the line-break flag, even when it is asked for.
  if (!value || GetBoolValue(rpibqWholeLine))
    ItemOptions &= ~rpioLineBreakBefore;
  else
    ItemOptions = (ItemOptions & ~rpioContinuesLine) | rpioLineBreakBefore;
}

int32_t TCustomRPItemInfo::ResolveStyleNo(const IRPStyleSheet* rpStyle) const {
  return ResolveTextStyleNo(StyleNo, ParaNo, rpStyle);
}

int32_t ResolveTextStyleNo(int32_t styleNo, int32_t paraNo, const IRPStyleSheet* rpStyle) {
  // Only rpDefaultTextStyle is resolved, to the paragraph's default text style. Without a style
  // sheet, or with a negative default, style 0 is used.
  if (styleNo != rpDefaultTextStyle) return styleNo;
  const int32_t defStyleNo = rpStyle ? rpStyle->GetParaDefStyleNo(paraNo) : 0;
  return defStyleNo < 0 ? 0 : defStyleNo;
}

TRPItemOptions SetContinuesLineInOptions(TRPItemOptions options, bool flag) {
  return flag
             ? static_cast<TRPItemOptions>((options & ~(rpioPageBreakBefore | rpioLineBreakBefore)) | rpioContinuesLine)
             : options;
}

// --- Live-spelling painters ----------------------------------------------------------

void TCustomRPItemInfo::FreeEmptyWordPainters() {
  // An empty list is freed, so a null pointer is the only form of "no painters".
  if (WordPainters && WordPainters->Count() == 0) WordPainters.reset();
}

void TCustomRPItemInfo::AddMisspelling(int32_t startOffs, int32_t length) {
  // The list is created on the first misspelling.
  if (!WordPainters) WordPainters = std::make_unique<TRPWordPainterList>();
  WordPainters->Add(std::make_unique<TRPWordMisspellPainter>(startOffs, length));
}

void TCustomRPItemInfo::RemoveMisspellings() {
  ItemState &= ~rpisSpellChecked;
  if (!WordPainters) return;
  // The loop walks backwards so Delete(i) does not skip the next painter. Painters that are not
  // misspellings stay.
  for (int32_t i = WordPainters->Count() - 1; i >= 0; --i)
    if (WordPainters->Items(i)->IsMisspelling()) WordPainters->Delete(i);
  FreeEmptyWordPainters();
}

void TCustomRPItemInfo::ResetSpellCheck(int32_t offset) {
  ItemState &= ~rpisSpellChecked;
  if (!WordPainters) return;
  // An offset of 0 or 1 drops everything. Otherwise painters reaching past the offset are dropped.
  // For example, with offset 10 a painter at 4 of length 5 (ending at 9) stays, and one at 8 of
  // length 3 is removed.
  if (offset <= 1) {
    WordPainters.reset();
    return;
  }
  for (int32_t i = WordPainters->Count() - 1; i >= 0; --i) {
    const TRPWordPainter* painter = WordPainters->Items(i);
    if (painter->StartOffs + painter->Length > offset) WordPainters->Delete(i);
  }
  FreeEmptyWordPainters();
}

bool TCustomRPItemInfo::AdjustWordPaintersForInsert(int32_t offset, WideChar ch, TCustomRPData* rpData) {
  const bool delimiter = rpData && rpData->IsDelimiterW(ch);
  // For a word character d is 1, so an insert right after a word, or right before one, touches it.
  // A delimiter inserts with d 0 and always reports a change.
  const int32_t d = delimiter ? 0 : 1;
  bool touched = delimiter;
  if (!WordPainters) return touched;
  for (int32_t i = WordPainters->Count() - 1; i >= 0; --i) {
    TRPWordPainter* painter = WordPainters->Items(i);
    // Worked case with a word character at offset 10: a painter at 5 of length 5 is deleted (10 <
    // 11 and 5 < 11). A painter at 12 of length 3 only moves to 13. With a delimiter, the painter
    // at 5 stays untouched.
    if (offset < painter->StartOffs + painter->Length + d) {
      if (painter->StartOffs < offset + d) {
        WordPainters->Delete(i);
        touched = true;
      } else {
        ++painter->StartOffs;
      }
    }
  }
  FreeEmptyWordPainters();
  return touched;
}

bool TCustomRPItemInfo::AdjustWordPaintersForDelete(int32_t offset, int32_t count) {
  bool touched = false;
  if (!WordPainters) return touched;
  for (int32_t i = WordPainters->Count() - 1; i >= 0; --i) {
    TRPWordPainter* painter = WordPainters->Items(i);
    // Example: deleting 2 at offset 3 moves a painter at 10 of length 4 to 8. A painter at 4 of
    // length 2 is deleted, since the deletion touches it.
    if (offset + count - 1 < painter->StartOffs + painter->Length + 1) {
      if (offset + 1 < painter->StartOffs) {
        painter->StartOffs -= count;
      } else {
        WordPainters->Delete(i);
        touched = true;
      }
    }
  }
  FreeEmptyWordPainters();
  return touched;
}

bool TCustomRPItemInfo::FindWordPainterAt(int32_t offset, int32_t& start, int32_t& length) const {
  if (!WordPainters) return false;
  for (int32_t i = WordPainters->Count() - 1; i >= 0; --i) {
    const TRPWordPainter* painter = WordPainters->Items(i);
    // The end offset is included here, so a caret just after the word finds it. The search runs
    // from the last painter added.
    if (painter->StartOffs <= offset && offset <= painter->StartOffs + painter->Length) {
      start = painter->StartOffs;
      length = painter->Length;
      return true;
    }
  }
  return false;
}

bool TCustomRPItemInfo::IsInPaintedWord(int32_t offset) const {
  if (!WordPainters) return false;
  for (int32_t i = 0; i < WordPainters->Count(); ++i) {
    const TRPWordPainter* painter = WordPainters->Items(i);
    // Unlike FindWordPainterAt, the end is excluded. For a painter at 4 of length 3, offset 7 is
    // found there but is not "in" the word here.
    if (painter->StartOffs <= offset && offset < painter->StartOffs + painter->Length) return true;
  }
  return false;
}

// --- TRPNonTextItemInfo, TRPFullLineItemInfo, TRPRectItemInfo ------------------------

void TRPNonTextItemInfo::CopyPropertiesFrom(const TCustomRPItemInfo& source) {
  // A source of another class leaves Unremovable unchanged, and only the base fields are copied.
  if (auto* nonText = dynamic_cast<const TRPNonTextItemInfo*>(&source)) Unremovable = nonText->Unremovable;
  TCustomRPItemInfo::CopyPropertiesFrom(source);
}

int32_t TRPNonTextItemInfo::GetRPFPropertyCount() const {
  return TCustomRPItemInfo::GetRPFPropertyCount() + (Unremovable ? 1 : 0);
}

void TRPNonTextItemInfo::SaveRPFProperties(TStream& stream) const {
  TCustomRPItemInfo::SaveRPFProperties(stream);
  if (Unremovable) WriteRPFIntPropertyLine(stream, rpipUnremovable, 1);
}

bool TRPNonTextItemInfo::SetIntProperty(int32_t code, int32_t value) {
  if (code != rpipUnremovable) return TCustomRPItemInfo::SetIntProperty(code, value);
  // Any non-zero value counts as unremovable. Other codes go on to the base class.
  Unremovable = value != 0;
  return true;
}

bool TRPNonTextItemInfo::GetIntProperty(int32_t code, int32_t& value) const {
  if (code != rpipUnremovable) return TCustomRPItemInfo::GetIntProperty(code, value);
  value = Unremovable ? 1 : 0;
  return true;
}

bool TRPFullLineItemInfo::GetBoolValue(TRPItemBoolQuery query) const {
  // Adds the whole-line answer on top of the parent's answers.
  return query == rpibqWholeLine || TRPNonTextItemInfo::GetBoolValue(query);
}

void TRPRectItemInfo::CopyPropertiesFrom(const TCustomRPItemInfo& source) {
  // The rectangle fields are copied only from another rectangle item. The parent's fields are
  // copied in every case.
  if (auto* rect = dynamic_cast<const TRPRectItemInfo*>(&source)) {
    MinHeightOnPage = rect->MinHeightOnPage;
    VAlign = rect->VAlign;
    VShift = rect->VShift;
    VShiftAbs = rect->VShiftAbs;
    Spacing = rect->Spacing;
  }
  TRPNonTextItemInfo::CopyPropertiesFrom(source);
}

// The header extra is the vertical alignment as a number, which ReadRPFHeaderExtra reads back.
void TRPRectItemInfo::GetRPFHeaderExtra(TCustomRPData*, AnsiString& s) const { s = std::to_string(VAlign); }

bool TRPRectItemInfo::ReadRPFHeaderExtra(AnsiStringView& rest, IRPFStreaming&) {
  AnsiStringView at = rest;
  RPFSkipBlanks(at);
  // A blank rest of line means baseline alignment, and rest is left as it was.
  if (at.empty() || at[0] == '\0' || at[0] == '\r' || at[0] == '\n') {
    VAlign = rpvaBaseline;
    return true;
  }
  int32_t value = 0;
  if (!RPFReadInteger(at, value)) return false;
  VAlign = static_cast<TRPVAlign>(value);
  // rest is advanced past the number only when it was read.
  rest = at;
  return true;
}

AnsiString TRPRectItemInfo::GetVShiftCSS(const IRPStyleSheet* rpStyle) const {
  const int32_t height = GetImageHeight(rpStyle);
  // Nothing is written for a zero shift, a zero image height or a non-baseline alignment.
  if (VShift == 0 || height == 0 || VAlign != rpvaBaseline) return {};
  // VShift is a percentage of the image height unless it is absolute. For example, height 40 with
  // VShift 25 gives "vertical-align : 10".
  return "vertical-align : " + std::to_string(VShiftAbs ? VShift : MulDiv(height, VShift, 100));
}

int32_t TRPRectItemInfo::GetRPFPropertyCount() const {
  // Counts exactly the lines SaveRPFProperties writes: a non-zero shift, the absolute flag and a
  // spacing other than 1.
  return TRPNonTextItemInfo::GetRPFPropertyCount() + (VShift != 0 ? 1 : 0) + (VShiftAbs ? 1 : 0) +
         (Spacing != 1 ? 1 : 0);
}

void TRPRectItemInfo::SaveRPFProperties(TStream& stream) const {
  TRPNonTextItemInfo::SaveRPFProperties(stream);
  if (VShift != 0) WriteRPFIntPropertyLine(stream, rpipVShift, VShift);
  if (VShiftAbs) WriteRPFIntPropertyLine(stream, rpipVShiftAbs, 1);
  if (Spacing != 1) WriteRPFIntPropertyLine(stream, rpipSpacing, Spacing);
}

bool TRPRectItemInfo::SetIntProperty(int32_t code, int32_t value) {
  switch (code) {
    case rpipVShift:
      VShift = value;
      return true;
    case rpipVShiftAbs:
      VShiftAbs = value != 0;
      return true;
    case rpipSpacing:
      // A negative spacing is stored as 0.
      Spacing = value < 0 ? 0 : value;
      return true;
    default:
      return TRPNonTextItemInfo::SetIntProperty(code, value);
  }
}

bool TRPRectItemInfo::GetIntProperty(int32_t code, int32_t& value) const {
  switch (code) {
    case rpipVShift:
      value = VShift;
      return true;
    case rpipVShiftAbs:
      value = VShiftAbs ? 1 : 0;
      return true;
    case rpipSpacing:
      value = Spacing;
      return true;
    default:
      return TRPNonTextItemInfo::GetIntProperty(code, value);
  }
}

// --- Registry ------------------------------------------------------------------------

void RegisterItemClass(int32_t styleNo, TRPItemClass itemClass) {
  // Only style numbers below -9 may be registered. Registering the same number and class again
  // does nothing, and a different class for a taken number throws.
  if (styleNo >= -9) throw ERichPaneError(errRPRegisterItemType);
  auto& registry = ItemTypeRegistry();
  for (const TItemTypeRecord& record : registry) {
    if (record.StyleNo != styleNo) continue;
    if (record.ItemClass != itemClass) throw ERichPaneError(errRPRegisterItemType);
    return;
  }
  registry.push_back({styleNo, itemClass});
}

void SetBuiltInItemClass(int32_t styleNo, TRPItemClass itemClass) {
  const int32_t slot = BuiltInSlot(styleNo);
  // Only the kinds listed in BuiltInKinds have a slot. Any other number throws.
  if (slot < 0) throw ERichPaneError(errRPRegisterItemType);
  BuiltInClasses()[static_cast<size_t>(slot)] = itemClass;
}

TRPItemClass GetBuiltInItemClass(int32_t styleNo) {
  const int32_t slot = BuiltInSlot(styleNo);
  return slot < 0 ? nullptr : BuiltInClasses()[static_cast<size_t>(slot)];
}

void SetTextItemClass(TRPItemClass itemClass) { TextItemClass() = itemClass; }

TRPItemClass GetTextItemClass() { return TextItemClass(); }

std::unique_ptr<TCustomRPItemInfo> CreateItemByStyleNo(int32_t styleNo, TCustomRPData* rpData) {
  TRPItemClass itemClass = nullptr;
  // Non-negative numbers are text styles, then the built-in kinds are checked, then the registry.
  // An unknown number, or a kind with no class set, gives nullptr.
  if (styleNo >= 0) {
    itemClass = TextItemClass();
  } else if (BuiltInSlot(styleNo) >= 0) {
    itemClass = GetBuiltInItemClass(styleNo);
  } else {
    for (const TItemTypeRecord& record : ItemTypeRegistry())
      if (record.StyleNo == styleNo) {
        itemClass = record.ItemClass;
        break;
      }
  }
  if (!itemClass) return nullptr;
  std::unique_ptr<TCustomRPItemInfo> item = itemClass->Create(rpData);
  // StyleNo is set after Create, so the created item ends up with the requested number.
  item->StyleNo = styleNo;
  return item;
}

std::unique_ptr<TCustomRPItemInfo> CreateItemCopy(const TCustomRPItemInfo& source, TCustomRPData* rpData,
                                                  bool copyCheckpoint) {
  // The copy has the source's own class, not the class registered for its style number.
  std::unique_ptr<TCustomRPItemInfo> item = source.ItemClass()->Create(rpData);
  item->StyleNo = source.StyleNo;
  item->CopyPropertiesFrom(source);
  if (copyCheckpoint && source.Checkpoint) {
    item->Checkpoint = source.Checkpoint->CreateCopy();
    // The copied checkpoint is pointed at the new item instead of the source.
    item->Checkpoint->ItemInfo = item.get();
  }
  item->Tag = source.Tag;
  return item;
}
