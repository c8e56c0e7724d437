// The editor control's commands: the insertion frame and the insertion commands, deleting
// the selection, the style commands and item properties.
#include <utility>

#include "platform/base/CodePages.h"
#include "platform/base/Streams.h"
#include "richtext/edit/RichPaneEdit.h"
#include "richtext/interchange/RPRTFProps.h"
#include "richtext/model/RPPictureItems.h"
#include "richtext/model/RPStringHelpers.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RPUnicode.h"

namespace {

// The folder part of a file name, its last separator included (empty without one).
WideString FolderOf(const WideString& fileName) {
  // find_last_of looks for either separator, so "dir/sub\a.rtf" gives "dir/sub\"; npos means the
  // name has no folder part.
  const size_t slash = fileName.find_last_of(u"/\\");
  return slash == WideString::npos ? WideString() : fileName.substr(0, slash + 1);
}

// The file opened for reading; nullptr when it cannot be.
std::unique_ptr<TFileStream> OpenForReading(const WideString& fileName) {
  // The stream constructor throws when the file cannot be opened; the catch turns that into
  // nullptr. fmShareDenyWrite lets others read the file but not write it while it is open.
  try {
    return std::make_unique<TFileStream>(fileName, fmOpenRead | fmShareDenyWrite);
  } catch (const Exception&) {
    return nullptr;
  }
}

}  // namespace

// --- The insertion frame ----------------------------------------------------------------------------

bool TCustomRichPaneEdit::InsertFrame(const std::function<bool()>& insert) {
  // Runs insert as one undoable command. It returns false only when it refuses before calling
  // insert (an in-place editor is active, the caret item takes no insertion, or the document may
  // not change) or when the editor closed during it. Otherwise it returns true whether or not
  // insert put anything in, so callers keep insert's own result.
  return AsCommand([&] {
    TRPEditRPData& data = EditData();
    if (data.InplaceEditedItem || GetInplaceEditor()) {
      data.Beep();
      return false;
    }
    const int32_t caretItem = data.GetCaretItemNo();
    if (caretItem >= 0 && !data.CanInsertAt(caretItem, data.GetCaretOffset())) {
      data.Beep();
      return false;
    }
    if (!CanChangeDoc(false)) return false;
    TRPUndoList& undo = *data.UndoList;
    // With undo off the frame records all the same, so that a refused insertion can be
    // taken back; it keeps nothing.
    const int32_t undoLimit = undo.Limit;
    // The original limit travels to CloseInsertFrame, which clears these temporary records and
    // sets the limit back to 0.
    if (undoLimit == 0) undo.Limit = -1;
    data.BeginUndoGroup(rpukInsert, true);
    data.SetUndoGroupMode(true);
    // Counts open frames. Every exit lowers it again: through CloseInsertFrame or through the
    // Closed branches.
    ++FInsertFrames;
    // This mark is taken before the selection is deleted, so what is recorded since it covers the
    // deletion as well as the insertion.
    const TRPUndoList::TMark mark = undo.Mark(data.GetCaretItemNo(), data.GetCaretOffset());
    // Deleting the selection can change the current text style. It is saved here and set again
    // below so the new content gets the style that was current when the command began.
    const int32_t textStyle = data.CurTextStyleNo;
    int32_t selStart = 0, selLength = 0;
    // Kept so that a refused insertion can put back the selection that the deletion removed.
    GetLinearSelection(selStart, selLength);
    bool inserted = false;
    try {
      if (data.SelectionExists(false)) data.DeleteSelection();
      data.Deselect(true);
      SetCurTextStyleNo(textStyle);
      // A second mark, taken after the deletion. An insertion counts only when insert returns true
      // and something was recorded after this mark. Example: a selection is deleted and insert
      // returns true but adds nothing; inserted is false while RecordedSince(mark) is true, so the
      // deletion is taken back.
      const TRPUndoList::TMark insertion = undo.Mark(data.GetCaretItemNo(), data.GetCaretOffset());
      inserted = insert() && undo.RecordedSince(insertion);
    } catch (...) {
      // A handler that closed this editor (a cell's, which retires) took its undo records
      // with it: nothing of the frame is left to close.
      if (Closed())
        --FInsertFrames;
      else
        CloseInsertFrame(undo.RecordedSince(mark), undoLimit);
      // The frame is closed before the exception goes on, so the undo group mode and the undo
      // limit are not left changed.
      throw;
    }
    // The editor closed during insert: its undo list must not be touched, so only the counter is
    // lowered.
    if (Closed()) {
      --FInsertFrames;
      return false;
    }
    // When nothing at all was recorded since the first mark, there is nothing to take back.
    if (!inserted && undo.RecordedSince(mark)) {
      // Refused, or nothing went in, after the selection went: the selection comes back,
      // as it was.
      undo.TakeBackSince(mark, data);
      if (selLength != 0) SetLinearSelection(selStart, selLength);
      SetCurTextStyleNo(textStyle);
    }
    CloseInsertFrame(undo.RecordedSince(mark), undoLimit);
    return true;
  });
}

// The order matters: group mode ends before the empty-group check, and the undo limit is restored
// before ChangeDoc, so ChangeDoc sees the list as it will stay.
void TCustomRichPaneEdit::CloseInsertFrame(bool changed, int32_t undoLimit) {
  TRPEditRPData& data = EditData();
  --FInsertFrames;
  data.SetUndoGroupMode(false);
  // An insertion that put nothing in leaves no empty undo step.
  data.UndoList->RemoveEmptyLastGroup();
  // Undo was off: the records the frame made under the -1 limit are dropped, and the limit goes
  // back to 0.
  if (undoLimit == 0) {
    data.UndoList->Clear();
    data.UndoList->Limit = 0;
  }
  data.InvalidateControl();
  if (!changed) return;
  // Counts the frames that left a change in the document.
  ++FInsertionsKept;
  ChangeDoc(true);
}

// --- Insertion commands -----------------------------------------------------------------------------

void TCustomRichPaneEdit::InsertText(const AnsiString& text, bool caretBefore) {
  // Commands are forwarded to the innermost editor, which may be an editor nested inside this one,
  // and run there.
  TCustomRichPaneEdit& inner = InnermostEditor();
  if (&inner != this) return inner.InsertText(text, caretBefore);
  InsertFrame([&] {
    // Always true: InsertFrame judges whether anything went in by the undo records.
    EditData().InsertAnsiText(text, caretBefore);
    return true;
  });
}

// Returns true when the innermost editor's current text style is Unicode, switching to the style
// sheet's DefUnicodeStyle first if that index is valid and Unicode. Returns false without a style
// sheet or when no usable default exists. Both style numbers are range-checked.
bool TCustomRichPaneEdit::EnsureUnicodeStyle() {
  TRPEditRPData& data = InnermostEditor().EditData();
  const TRPStyle* style = Style();
  if (!style) return false;
  const auto isUnicode = [&](int32_t styleNo) {
    return styleNo >= 0 && styleNo < style->TextStyles().Count() && style->TextStyles()[styleNo]->Unicode;
  };
  if (isUnicode(data.CurTextStyleNo)) return true;
  if (!isUnicode(style->DefUnicodeStyle)) return false;
  SetCurTextStyleNo(style->DefUnicodeStyle);
  return true;
}

void TCustomRichPaneEdit::InsertTextW(const AnsiString& rawText) {
  TCustomRichPaneEdit& inner = InnermostEditor();
  if (&inner != this) return inner.InsertTextW(rawText);
  // Its result is not used; the check below is made again because the switch can fail and leave an
  // 8-bit style current.
  EnsureUnicodeStyle();
  TRPEditRPData& data = EditData();
  const TRPStyle* style = Style();
  const bool unicode = style && data.CurTextStyleNo >= 0 && data.CurTextStyleNo < style->TextStyles().Count() &&
                       style->TextStyles()[data.CurTextStyleNo]->Unicode;
  InsertFrame([&] {
    if (unicode)
      data.InsertUnicodeText(rawText, false);
    else
      data.InsertAnsiText(RawUnicodeToAnsi(data.GetStyleCodePage(data.CurTextStyleNo), rawText), false);
    return true;
  });
}

// The UTF-16 string becomes raw Unicode bytes and takes the same path.
void TCustomRichPaneEdit::InsertTextW(const WideString& text) { InsertTextW(WideToRawUnicode(text)); }

bool TCustomRichPaneEdit::InsertTextFromFile(const WideString& fileName) {
  TCustomRichPaneEdit& inner = InnermostEditor();
  if (&inner != this) return inner.InsertTextFromFile(fileName);
  bool result = true;
  InsertFrame([&] {
    // The same value is both the frame's success and the method's result.
    result = EditData().InsertTextFromFile(fileName, false, false);
    return result;
  });
  return result;
}

bool TCustomRichPaneEdit::InsertStringTag(const AnsiString& text, const TRPTag& tag) {
  TCustomRichPaneEdit& inner = InnermostEditor();
  if (&inner != this) return inner.InsertStringTag(text, tag);
  TRPEditRPData& data = EditData();
  bool result = false;
  InsertFrame([&] {
    const int32_t styleNo = data.CurTextStyleNo;
    const TRPStyle* style = Style();
    const bool unicode =
        style && styleNo >= 0 && styleNo < style->TextStyles().Count() && style->TextStyles()[styleNo]->Unicode;
    // Tabs become SpacesInTab spaces, or none without a style sheet. The replacement happens
    // before any Unicode conversion so the spaces are converted too.
    AnsiString stored = ReplaceTabsWithSpaces(text, style ? style->SpacesInTab : 0);
    if (unicode) stored = AnsiToRawUnicode(data.GetStyleCodePage(styleNo), stored);
    // The item gets the current paragraph and text style. rpioUnicode below marks it as holding
    // the raw Unicode form built above.
    auto item = data.CreateTextItem(data.CurParaStyleNo, false, false, styleNo);
    item->Tag = tag;
    if (unicode) item->ItemOptions |= rpioUnicode;
    result = data.InsertItemAtCaret(std::move(item), stored, false);
    return result;
  });
  return result;
}

bool TCustomRichPaneEdit::InsertTab() {
  TCustomRichPaneEdit& inner = InnermostEditor();
  if (&inner != this) return inner.InsertTab();
  TRPEditRPData& data = EditData();
  bool result = false;
  InsertFrame([&] {
    auto item = CreateItemByStyleNo(rpkindTab, &data);
    // The tab keeps the current text style as its associated one.
    item->SetAssociatedTextStyleNo(data.CurTextStyleNo);
    AnsiString none;
    result = data.InsertItemAtCaret(std::move(item), none, false);
    return result;
  });
  return result;
}

bool TCustomRichPaneEdit::InsertPicture(const AnsiString& name, std::unique_ptr<TGraphic> graphic, TRPVAlign vAlign) {
  TCustomRichPaneEdit& inner = InnermostEditor();
  if (&inner != this) return inner.InsertPicture(name, std::move(graphic), vAlign);
  TRPEditRPData& data = EditData();
  bool result = false;
  InsertFrame([&] {
    auto item = std::make_unique<TRPGraphicItemInfo>(&data, std::move(graphic), vAlign);
    // The item's palette data follows the control's palette mode and palette before it enters the
    // document.
    item->UpdatePaletteInfo(DoInPaletteMode, false, data.GetRPPalette(), data.GetRPLogPalette());
    // The picture's name becomes the item's text.
    AnsiString text = name;
    result = data.InsertItemAtCaret(std::move(item), text, false);
    return result;
  });
  return result;
}

bool TCustomRichPaneEdit::InsertRPFFromStream(TStream& stream) { return InsertDocument(stream, false); }

bool TCustomRichPaneEdit::InsertRPFFromFile(const WideString& fileName) {
  // The stream is closed when the pointer goes out of scope. A file that cannot be opened gives
  // false.
  const std::unique_ptr<TFileStream> stream = OpenForReading(fileName);
  return stream && InsertRPFFromStream(*stream);
}

bool TCustomRichPaneEdit::InsertRTFFromStream(TStream& stream) { return InsertDocument(stream, true); }

bool TCustomRichPaneEdit::InsertDocument(TStream& stream, bool rtf) {
  TCustomRichPaneEdit& inner = InnermostEditor();
  if (&inner != this) return inner.InsertDocument(stream, rtf);
  bool result = false;
  InsertFrame([&] {
    result = rtf ? EditData().InsertRTFFromStream(stream) : EditData().InsertRPFFromStream(stream);
    return result;
  });
  return result;
}

bool TCustomRichPaneEdit::InsertRTFFromFile(const WideString& fileName) {
  const std::unique_ptr<TFileStream> stream = OpenForReading(fileName);
  if (!stream) return false;
  return AsCommand([&] {
    // The RTF reader properties of the innermost editor, which does the reading. When they are not
    // TRPRTFReaderProperties, the result is false and nothing is read.
    auto* props = dynamic_cast<TRPRTFReaderProperties*>(InnermostEditor().GetRTFReadProperties());
    if (!props) return false;
    const AnsiString oldBasePath = props->BasePath;
    // BasePath is the file's folder only while this stream is read. The old value is restored on
    // normal exit and on exceptions alike.
    props->BasePath = WideToAnsi(FolderOf(fileName));
    bool result = false;
    try {
      result = InsertRTFFromStream(*stream);
    } catch (...) {
      props->BasePath = oldBasePath;
      throw;
    }
    props->BasePath = oldBasePath;
    // True only when the insertion succeeded and the reader reports no error.
    return result && props->ErrorCode() == rtf_ec_OK;
  });
}

void TCustomRichPaneEdit::DeleteSelection() {
  AsCommand([&] {
    TCustomRichPaneEdit& inner = InnermostEditor();
    if (&inner != this) return inner.DeleteSelection();
    TRPEditRPData& data = EditData();
    // Without a selection, or when the document may not change, nothing happens.
    if (!data.SelectionExists(false) || !CanChangeDoc(false)) return;
    data.DeleteSelection();
    data.InvalidateControl();
  });
}

// --- Style commands ---------------------------------------------------------------------------------

void TCustomRichPaneEdit::ApplyParaStyle(int32_t paraNo) {
  AsCommand([&] {
    if (!CanChangeDoc(false)) return;
    TCustomRichPaneEdit& inner = InnermostEditor();
    TRPEditRPData& data = inner.EditData();
    // The undo group is opened before the conversion so that the whole change is one undo step.
    data.BeginUndoGroup(rpukParaStyle, true);
    data.ApplyParaStyleConversion(paraNo, 0);
  });
}

void TCustomRichPaneEdit::ApplyTextStyle(int32_t styleNo) {
  AsCommand([&] {
    if (!CanChangeDoc(false)) return;
    TCustomRichPaneEdit& inner = InnermostEditor();
    const TRPStyle* style = Style();
    // The converter is installed only for this call and cleared afterwards on both the normal and
    // the exception path. Text in a style protected by rpprStyleProtect keeps it when the change
    // is applied to text. Example: old style 3 is protected, so newStyle stays 3; an unprotected
    // old style becomes styleNo.
    inner.FTextConversion = [style, styleNo](int32_t oldStyle, bool appliedToText, int32_t, int32_t,
                                             int32_t& newStyle) {
      const bool isProtected = style && oldStyle >= 0 && oldStyle < style->TextStyles().Count() &&
                               style->TextStyles()[oldStyle]->Protection.Contains(rpprStyleProtect);
      newStyle = appliedToText && isProtected ? oldStyle : styleNo;
      return true;
    };
    try {
      inner.EditData().ApplyTextStyleConversion(styleNo, 0, false);
    } catch (...) {
      inner.FTextConversion = nullptr;
      throw;
    }
    inner.FTextConversion = nullptr;
  });
}

void TCustomRichPaneEdit::ApplyStyleConversion(int32_t userData) {
  AsCommand([&] {
    // Runs only when an OnStyleConversion handler exists. CanChangeDoc is asked only when there is
    // a selection; mode 1 hands userData to that handler.
    if (!OnStyleConversion) return;
    TCustomRichPaneEdit& inner = InnermostEditor();
    if (inner.EditData().SelectionExists(false) && !CanChangeDoc(false)) return;
    inner.EditData().ApplyTextStyleConversion(userData, 1, false);
  });
}

void TCustomRichPaneEdit::ApplyParaStyleConversion(int32_t userData) {
  AsCommand([&] {
    if (!OnParaStyleConversion || !CanChangeDoc(false)) return;
    TRPEditRPData& data = InnermostEditor().EditData();
    data.BeginUndoGroup(rpukParaStyle, true);
    data.ApplyParaStyleConversion(userData, 1);
  });
}

void TCustomRichPaneEdit::ApplyParaStyleTemplate(int32_t templateNo) {
  AsCommand([&] {
    if (!Style() || !CanChangeDoc(false)) return;
    TCustomRichPaneEdit& inner = InnermostEditor();
    // Each paragraph style met is mapped through ParaStyleFromTemplate, which may add styles to
    // the sheet.
    inner.FParaConversion = [this, templateNo](int32_t paraNo, int32_t, int32_t& newParaNo) {
      newParaNo = ParaStyleFromTemplate(paraNo, templateNo);
      return true;
    };
    try {
      TRPEditRPData& data = inner.EditData();
      data.BeginUndoGroup(rpukParaStyle, true);
      data.ApplyParaStyleConversion(templateNo, 1);
    } catch (...) {
      inner.FParaConversion = nullptr;
      throw;
    }
    inner.FParaConversion = nullptr;
  });
}

void TCustomRichPaneEdit::ApplyTextStyleTemplate(int32_t templateNo, bool toWholeParagraphs) {
  AsCommand([&] {
    if (!Style() || !CanChangeDoc(false)) return;
    TCustomRichPaneEdit& inner = InnermostEditor();
    const TRPStyle* style = Style();
    inner.FTextConversion = [this, style, templateNo](int32_t oldStyle, bool, int32_t, int32_t paraNo,
                                                      int32_t& newStyle) {
      // style is not null here because of the Style() check above. Protected styles are left as
      // they are.
      const bool isProtected = oldStyle >= 0 && oldStyle < style->TextStyles().Count() &&
                               style->TextStyles()[oldStyle]->Protection.Contains(rpprStyleProtect);
      newStyle = isProtected ? oldStyle : TextStyleFromTemplate(oldStyle, templateNo, paraNo);
      return true;
    };
    try {
      inner.EditData().ApplyTextStyleConversion(templateNo, 1, toWholeParagraphs);
    } catch (...) {
      inner.FTextConversion = nullptr;
      throw;
    }
    inner.FTextConversion = nullptr;
  });
}

// Builds the target style on a detached clone of the old one: the template is applied, or
// StyleTemplateId is cleared to -1 when templateNo is out of range. Then it reuses the first
// existing style with the same template id that equals the clone, or appends the clone as a
// non-standard style. Example: style 2 plus template 5 comes out equal to style 7, so 7 is
// returned. An out-of-range styleNo comes back unchanged. Callers reach this only after checking
// Style().
int32_t TCustomRichPaneEdit::TextStyleFromTemplate(int32_t styleNo, int32_t templateNo, int32_t paraNo) {
  TRPStyle& style = *Style();
  TFontInfos& styles = style.TextStyles();
  if (styleNo < 0 || styleNo >= styles.Count()) return styleNo;
  const std::unique_ptr<TCustomRPInfo> copy = styles[styleNo]->CloneDetached();
  auto& font = static_cast<TCustomRPFontInfo&>(*copy);
  TRPStyleTemplateCollection& templates = style.StyleTemplates();
  const TCustomRPParaInfo* para =
      paraNo >= 0 && paraNo < style.ParaStyles().Count() ? style.ParaStyles()[paraNo] : nullptr;
  if (templateNo < 0 || templateNo >= templates.Count())
    font.StyleTemplateId = -1;
  else
    templates.Template(templateNo)->ApplyToTextStyle(font, para, true);
  for (int32_t i = 0; i < styles.Count(); ++i)
    if (styles[i]->StyleTemplateId == font.StyleTemplateId && styles[i]->IsEqual(font, {})) return i;
  TFontInfo* added = styles.Add();
  added->Assign(font);
  added->Standard = false;
  return added->Index();
}

// Works like TextStyleFromTemplate, for paragraph styles and without a paragraph context. An
// out-of-range paraNo comes back unchanged.
int32_t TCustomRichPaneEdit::ParaStyleFromTemplate(int32_t paraNo, int32_t templateNo) {
  TRPStyle& style = *Style();
  TParaInfos& styles = style.ParaStyles();
  if (paraNo < 0 || paraNo >= styles.Count()) return paraNo;
  const std::unique_ptr<TCustomRPInfo> copy = styles[paraNo]->CloneDetached();
  auto& para = static_cast<TCustomRPParaInfo&>(*copy);
  TRPStyleTemplateCollection& templates = style.StyleTemplates();
  if (templateNo < 0 || templateNo >= templates.Count())
    para.StyleTemplateId = -1;
  else
    templates.Template(templateNo)->ApplyToParaStyle(para, true);
  for (int32_t i = 0; i < styles.Count(); ++i)
    if (styles[i]->StyleTemplateId == para.StyleTemplateId && styles[i]->IsEqual(para, {})) return i;
  TParaInfo* added = styles.Add();
  added->Assign(para);
  added->Standard = false;
  return added->Index();
}

// --- Item properties --------------------------------------------------------------------------------

void TCustomRichPaneEdit::SetItemExtraIntPropertyEd(int32_t itemNo, int32_t prop, int32_t value, bool autoReformat) {
  AsCommand([&] {
    TRPEditRPData& data = EditData();
    if (itemNo < 0 || itemNo >= data.GetItemCount()) return;
    int32_t oldValue = 0;
    // Nothing happens when the item has no such property, the value would not change, or the
    // document may not change.
    if (!data.GetItem(itemNo)->GetIntProperty(prop, oldValue) || oldValue == value || !CanChangeDoc(false)) return;
    data.BeginUndoGroup(rpukModifyItem, true);
    data.SetUndoGroupMode(true);
    int32_t oldWidth = 0;
    // PrepareItemChange records the item's width before the change, and CompleteItemChange uses it
    // afterwards. It must come before the property is set.
    if (autoReformat) data.PrepareItemChange(itemNo, oldWidth);
    data.SetExtraIntPropertyUndoable(itemNo, prop, value);
    if (autoReformat) data.CompleteItemChange(itemNo, oldWidth);
    data.SetUndoGroupMode(false);
    data.InvalidateControl();
    ChangeDoc(true);
  });
}
