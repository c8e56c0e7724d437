/*
 * Holds the style sheet's text and paragraph style collections and draws with them. An index out
 * of range returns a fallback style, made the first time it is needed and marked in red. The
 * constructor registers the cursors, builds every collection and then resets the default paragraph
 * and text styles. Each Apply and Draw method first passes its arguments, with a doDefault flag,
 * to the program's handler through the gate. It returns false when the gate refuses, and does the
 * default work only when doDefault is still true. GetNextTab finds a tab stop from a paragraph's
 * tabs, a limit position and the default tab width.
 */
#include "richtext/model/RPStyle.h"

#include "platform/base/Cursors.h"
#include "platform/base/TextUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PenBrush.h"
#include "richtext/model/RPGateDoor.h"
#include "richtext/model/RPGraphicHelpers.h"

namespace {

// The cursors a style sheet names, registered with the screen: the hyperlink cursor is
// the platform's hand (the library's own "RP_JUMP_CURSOR" where the platform has none),
// the line-selection cursor the library's "RP_FLIPARROW_CURSOR" (resources its start-up
// registers).
void RegisterStyleCursors() {
  TScreenCursor cursor;
  // When neither the platform's hand nor the resource loads, crJump is not set here. The same
  // cursor variable is then reused for the line-selection resource.
  if (LoadSystemCursor(IDC_HAND, cursor) || LoadCursorResource(u"RP_JUMP_CURSOR", cursor))
    SetScreenCursor(static_cast<TCursor>(crJump), cursor);
  if (LoadCursorResource(u"RP_FLIPARROW_CURSOR", cursor)) SetScreenCursor(static_cast<TCursor>(crLineSelect), cursor);
}

template <typename TClass>
TCollectionItemClass CollectionClass(TClass itemClass) {
  // Turns a factory that returns a unique_ptr into the collection's item class. release() hands
  // the new item to the collection.
  return [itemClass](TCollection& collection) -> TCollectionItem* {
    // The style joined the collection, which frees it from now on.
    return itemClass(&collection).release();
  };
}

// baseStyle when style equals it (its fallback when out of range), else the first other
// equal style; the comparison always runs on the wanted style.
template <typename TInfos, typename TInfo, typename TProps>
int32_t FindMatching(const TInfos& infos, int32_t baseStyle, const TInfo& style, TProps ignore) {
  // The base style is tested first, so it wins over an equal style at a lower index. An
  // out-of-range base is compared through GetItem, which gives the fallback. The loop skips the
  // base index, and -1 means no style matched.
  if (style.IsEqual(*infos.GetItem(baseStyle), ignore)) return baseStyle;
  for (int32_t i = 0; i < infos.Count(); ++i)
    if (i != baseStyle && style.IsEqual(*infos.GetItem(i), ignore)) return i;
  return -1;
}

// The fallback style of a collection: made once, of the collection's class, as a copy of
// style 0 (when there is one), then marked.
template <typename TInfo, typename TClass, typename TMark>
TInfo* Fallback(const TCollection& infos, std::unique_ptr<TInfo>& fallback, TClass itemClass, TMark mark) {
  // itemClass(nullptr) makes the item outside any collection, so this unique_ptr owns it. The copy
  // of style 0 is taken when the fallback is first asked for, and mark then overrides the copied
  // settings.
  if (!fallback) {
    fallback = itemClass(nullptr);
    if (infos.Count() > 0) fallback->Assign(*infos.Items(0));
    mark(*fallback);
  }
  return fallback.get();
}

}  // namespace

// --- Text styles ----------------------------------------------------------------------

TFontInfos::TFontInfos(TPersistent* owner, TRPFontInfoClass itemClass)
    : TCustomRPInfos(owner, CollectionClass(itemClass)), FItemClass(itemClass) {}

TFontInfos::~TFontInfos() = default;

TFontInfo* TFontInfos::GetItem(int32_t index) const {
  // Out-of-range indices, negative ones included, get the fallback and never null, so callers can
  // dereference the result without checks.
  return index < 0 || index >= Count() ? GetInvalidItem() : static_cast<TFontInfo*>(Items(index));
}

TFontInfo* TFontInfos::GetInvalidItem() const {
  // White text on red marks any text drawn with an invalid style number.
  return Fallback(*this, FInvalidItem, FItemClass, [](TFontInfo& f) {
    f.BackColor = clRed;
    f.Color = clWhite;
  });
}

int32_t TFontInfos::FindMatchingStyle(int32_t baseStyle, const TFontInfo& style, TRPFontInfoProperties mask) const {
  // mask names the properties to compare, so the difference from all properties is the set IsEqual
  // ignores.
  return FindMatching(*this, baseStyle, style, RPAllFontInfoProperties - mask);
}

int32_t TFontInfos::FindStyleWithCharset(int32_t baseStyle, uint8_t charset) const {
  const TFontInfo& base = *GetItem(baseStyle);
  // The base is kept when it already has the charset and is not Unicode.
  if (base.Charset == charset && !base.Unicode) return baseStyle;
  for (int32_t i = 0; i < Count(); ++i) {
    const TFontInfo& item = *GetItem(i);
    // Any other style must have the charset, not be Unicode, and equal the base in every property
    // except charset and Unicode.
    if (i != baseStyle && item.Charset == charset && !item.Unicode && item.IsEqual(base, {rpfiCharset, rpfiUnicode}))
      return i;
  }
  return -1;
}

int32_t TFontInfos::FindClosestStyle(const TCustomRPInfo& s) const {
  using TTest = bool (*)(const TCustomRPInfo&, const TCustomRPInfo&);
  // The tests are tried in this order: same Jump and Unicode, then same Jump, then same Unicode.
  // The first one for which BestScored gives an index of 0 or more decides. BestScored with
  // nullptr is the last resort.
  const TTest groups[] = {
      [](const TCustomRPInfo& a, const TCustomRPInfo& b) {
        const auto &fa = static_cast<const TFontInfo&>(a), &fb = static_cast<const TFontInfo&>(b);
        return fa.Jump == fb.Jump && fa.Unicode == fb.Unicode;
      },
      [](const TCustomRPInfo& a, const TCustomRPInfo& b) {
        return static_cast<const TFontInfo&>(a).Jump == static_cast<const TFontInfo&>(b).Jump;
      },
      [](const TCustomRPInfo& a, const TCustomRPInfo& b) {
        return static_cast<const TFontInfo&>(a).Unicode == static_cast<const TFontInfo&>(b).Unicode;
      },
  };
  for (TTest group : groups)
    if (const int32_t best = BestScored(s, group); best >= 0) return best;
  return BestScored(s, nullptr);
}

// --- Paragraph styles -----------------------------------------------------------------

TParaInfos::TParaInfos(TPersistent* owner, TRPParaInfoClass itemClass)
    : TCustomRPInfos(owner, CollectionClass(itemClass)), FItemClass(itemClass) {}

TParaInfos::~TParaInfos() = default;

TParaInfo* TParaInfos::GetItem(int32_t index) const {
  return index < 0 || index >= Count() ? GetInvalidItem() : static_cast<TParaInfo*>(Items(index));
}

TParaInfo* TParaInfos::GetInvalidItem() const {
  // The fallback paragraph gets spacing and indents of 1 and a red single border of width 2,
  // offset 1 on each side.
  return Fallback(*this, FInvalidItem, FItemClass, [](TParaInfo& p) {
    p.SpaceBefore = p.SpaceAfter = p.LeftIndent = p.RightIndent = 1;
    p.Border.Style = rpbSingle;
    p.Border.Color = clRed;
    p.Border.Width = 2;
    p.Border.BorderOffsets.SetAll(1);
  });
}

int32_t TParaInfos::FindMatchingStyle(int32_t baseStyle, const TParaInfo& style, TRPParaInfoProperties mask) const {
  return FindMatching(*this, baseStyle, style, RPAllParaInfoProperties - mask);
}

// --- Style sheet ----------------------------------------------------------------------

TRPStyle::TRPStyle(TComponent* owner, TRPFontInfoClass textStyleClass, TRPParaInfoClass paraStyleClass,
                   TRPListInfoClass listStyleClass)
    : TComponent(owner),
      FTextStyleClass(textStyleClass),
      FParaStyleClass(paraStyleClass),
      FListStyleClass(listStyleClass) {
  // The collections must exist before ResetParaStyles and ResetTextStyles, which clear them and
  // add to them.
  RegisterStyleCursors();
  FTextStyles = std::make_unique<TFontInfos>(this, textStyleClass);
  FParaStyles = std::make_unique<TParaInfos>(this, paraStyleClass);
  FListStyles = std::make_unique<TRPListInfos>(this, listStyleClass);
  FStyleTemplates = std::make_unique<TRPStyleTemplateCollection>(this);
  ResetParaStyles();
  ResetTextStyles();
}

TRPStyle::~TRPStyle() = default;

void TRPStyle::Loaded() {
  TComponent::Loaded();
  // Runs after the base class's Loaded, once the component has been read.
  StyleTemplates().UpdateParentReferences();
}

const TGraphic* TRPStyle::GetInvalidPicture() const {
  // FInvalidPicture is loaded from the "RP_BAD_PICTURE" resource on first use. After
  // SetInvalidPicture(nullptr) the next call loads it again.
  if (!FInvalidPicture) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromResourceName(u"RP_BAD_PICTURE");
    FInvalidPicture = std::move(bitmap);
  }
  return FInvalidPicture.get();
}

void TRPStyle::SetInvalidPicture(const TGraphic* picture) {
  if (!picture) {
    FInvalidPicture.reset();
    return;
  }
  // A new graphic of the picture's own class is assigned from it. The caller keeps the picture it
  // passed.
  std::unique_ptr<TGraphic> copy = RPCreateGraphic(picture->ClassType());
  copy->Assign(picture);
  FInvalidPicture = std::move(copy);
}

void TRPStyle::ResetParaStyles() {
  // Leaves exactly two paragraph styles: style 0 with the defaults and style 1, "Centered".
  ParaStyles().Clear();
  ParaStyles().Add();
  TParaInfo& centered = *ParaStyles().Add();
  centered.StyleName = "Centered";
  centered.Alignment = rpaCenter;
}

void TRPStyle::ResetTextStyles() {
  TextStyles().Clear();
  const struct {
    const char* Name;
    TFontStyles Style;
    TColor Color;
    bool Jump;
  } standard[] = {
      {"Normal text", {}, clWindowText, false}, {"Heading", {fsBold}, clBlue, false},
      {"Subheading", {fsBold}, clNavy, false},  {"Keywords", {fsItalic}, clMaroon, false},
      {"Jump 1", {fsUnderline}, clGreen, true}, {"Jump 2", {fsUnderline}, clGreen, true},
  };
  // Adds the six styles at indices 0 to 5. Only "Jump 1" and "Jump 2" (4 and 5) get the jump flag
  // and the sheet's JumpCursor.
  for (const auto& s : standard) {
    TFontInfo& style = *TextStyles().Add();
    style.StyleName = s.Name;
    style.Style = s.Style;
    style.Color = s.Color;
    if (s.Jump) {
      style.Jump = true;
      style.JumpCursor = JumpCursor;
    }
  }
}

void TRPStyle::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // The component is partly destroyed by now: it is found by its address.
  if (operation == opRemove) ListStyles().RemoveImageList(component);
}

bool TRPStyle::IsTextStyleMergeProtected(int32_t styleNo) const {
  const TRPProtectOptions protection = TextStyles()[styleNo]->Protection;
  // Either modify protection or concatenation protection is enough to forbid a merge.
  return protection.Contains(rpprModifyProtect) || protection.Contains(rpprConcateProtect);
}

bool TRPStyle::IsTextStyleHTMLWritable(int32_t styleNo) const {
  const TRPTextOptions options = TextStyles()[styleNo]->Options;
  // A style is not HTML-writable only when it has RTF code without HTML code. Both flags together,
  // or neither, count as writable.
  return !(options.Contains(rpteoRTFCode) && !options.Contains(rpteoHTMLCode));
}

bool TRPStyle::TextStylesLookAlike(int32_t a, int32_t b) const {
  if (a == b) return true;
  // With an OnApplyStyle handler assigned, two distinct style numbers never count as alike. Color,
  // underline and the other styles are not compared below.
  if (OnApplyStyle) return false;
  const TFontInfo& x = *TextStyles()[a];
  const TFontInfo& y = *TextStyles()[b];
  const auto has = [](const TFontInfo& f, TFontStyle s) { return f.Style.Contains(s); };
  // The names last, and exactly before in any case: comparing them in any case converts
  // them.
  return x.Size == y.Size && has(x, fsBold) == has(y, fsBold) && has(x, fsItalic) == has(y, fsItalic) &&
         x.Charset == y.Charset && x.CharScale == y.CharScale && x.CharSpacing == y.CharSpacing &&
         x.VShift == y.VShift && x.StyleEx.Contains(rpfsAllCaps) == y.StyleEx.Contains(rpfsAllCaps) &&
         x.Unicode == y.Unicode && x.BiDiMode == y.BiDiMode &&
         (x.FontName == y.FontName || AnsiSameText(x.FontName, y.FontName));
}

bool TRPStyle::ApplyStyle(TCanvas& canvas, int32_t styleNo, TRPBiDiMode defBiDiMode, bool useCollectionPixelsPerInch,
                          TCustomRPData* rpData) {
  bool doDefault = true;
  // The event call refers to doDefault, so a handler that clears it is seen on the next line. A
  // gate that refuses makes the method return false with nothing applied.
  if (!AskThroughTheGate(rpData, {OnApplyStyle, this, canvas, styleNo, doDefault})) return false;
  if (doDefault) TextStyles()[styleNo]->Apply(canvas, defBiDiMode, useCollectionPixelsPerInch);
  return true;
}

bool TRPStyle::ApplyStyleColor(TCanvas& canvas, int32_t styleNo, TRPTextDrawStates drawState, bool printing,
                               TRPColorMode colorMode, TCustomRPData* rpData) {
  bool doDefault = true;
  // Same pattern as ApplyStyle: the handler may clear doDefault, and a refusal returns false
  // without the default color.
  if (!AskThroughTheGate(rpData, {OnApplyStyleColor, this, canvas, styleNo, drawState, doDefault})) return false;
  if (doDefault) TextStyles()[styleNo]->ApplyColor(canvas, *this, drawState, printing, colorMode);
  return true;
}

bool TRPStyle::DrawStyleText(const AnsiString& text, TCanvas& canvas, int32_t itemNo, int32_t offsetInItem,
                             int32_t styleNo, TCustomRPData* rpData, int32_t spaceBefore, int32_t left, int32_t top,
                             int32_t width, int32_t height, TRPTextDrawStates drawState, bool printing,
                             bool previewCorrection, TRPColorMode colorMode, TRPBiDiMode defBiDiMode) {
  bool doDefault = true;
  if (OnDrawStyleText) {
    // These fields are set before the ask, and only when a handler is assigned; without one they
    // keep their earlier values.
    ItemNo = itemNo;
    OffsetInItem = offsetInItem;
    RPData = rpData;
    if (!AskThroughTheGate(rpData, {OnDrawStyleText, this, text, canvas, styleNo, spaceBefore, left, top, width, height,
                                    drawState, doDefault}))
      return false;
  }
  // A handler that cleared doDefault has drawn the text itself, so the method still reports
  // success.
  if (!doDefault) return true;
  const TFontInfo& style = *TextStyles()[styleNo];
  style.DrawStyleText(text, style.Unicode, canvas, styleNo, spaceBefore, left, top, width, height, *this, drawState,
                      printing, previewCorrection, colorMode, defBiDiMode, rpData);
  return true;
}

TColor TRPStyle::GetHoverColor(int32_t styleNo) const {
  return GetHoverColorByColor(TextStyles()[styleNo]->HoverColor);
}

bool TRPStyle::IsHoverSensitive(int32_t styleNo) const {
  const TFontInfo& style = *TextStyles()[styleNo];
  // A style counts as hover-sensitive unless it has no hover color (clNone) and its hover
  // background equals its background.
  return !(GetHoverColor(styleNo) == clNone && style.HoverBackColor == style.BackColor);
}

bool TRPStyle::IsHoverSensitive(int32_t styleNo, TCustomRPData* rpData, bool& sensitive) {
  // sensitive is prefilled with the style's own answer, so a handler that leaves it alone keeps
  // it. The return value is the gate's answer.
  sensitive = IsHoverSensitive(styleNo);
  return AskThroughTheGate(rpData, {OnStyleHoverSensitive, this, styleNo, sensitive});
}

bool TRPStyle::DrawTextBack(TCanvas& canvas, int32_t itemNo, int32_t styleNo, TCustomRPData* rpData, int32_t left,
                            int32_t top, int32_t width, int32_t height, TRPTextDrawStates drawState) {
  // Without a handler nothing is drawn here, and ItemNo and RPData are left as they were.
  if (!OnDrawTextBack) return true;
  ItemNo = itemNo;
  RPData = rpData;
  bool doDefault = true;
  return AskThroughTheGate(rpData,
                           {OnDrawTextBack, this, canvas, styleNo, left, top, width, height, drawState, doDefault});
}

bool TRPStyle::DrawCheckpoint(TCanvas& canvas, int32_t x, int32_t y, int32_t left, int32_t width, TCustomRPData* rpData,
                              int32_t itemNo, int32_t xShift, bool raiseEvent, TObject* control) {
  bool doDefault = true;
  if (OnDrawCheckpoint) {
    ItemNo = itemNo;
    RPData = rpData;
    if (!AskThroughTheGate(rpData,
                           {OnDrawCheckpoint, this, canvas, x, y, itemNo, xShift, raiseEvent, control, doDefault}))
      return false;
  }
  // The default marker is a dotted line across the given width, shifted left by xShift. When an
  // item is given (itemNo not -1), a circle of radius 2 sits at (x, y). The pen is the event color
  // when raiseEvent is set.
  if (doDefault) {
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(raiseEvent ? CheckpointEvColor : CheckpointColor);
    canvas.Brush().SetStyle(bsClear);
    if (itemNo != -1) {
      canvas.Pen().SetStyle(psSolid);
      canvas.Ellipse(x - 2, y - 2, x + 2, y + 2);
    }
    canvas.Pen().SetStyle(psDot);
    canvas.MoveTo(left - xShift, y);
    canvas.LineTo(left + width - xShift, y);
  }
  // The pen style and brush are restored whether the handler or the default drew.
  canvas.Pen().SetStyle(psSolid);
  canvas.Brush().SetStyle(bsClear);
  return true;
}

bool TRPStyle::DrawPageBreak(TCanvas& canvas, int32_t y, int32_t xShift, TRPPageBreakType pageBreakType,
                             TObject* control, int32_t clientWidth, TCustomRPData* rpData) {
  bool doDefault = true;
  if (!AskThroughTheGate(rpData, {OnDrawPageBreak, this, canvas, y, xShift, pageBreakType, control, doDefault}))
    return false;
  if (doDefault) {
    canvas.Pen().SetColor(pageBreakType == rppbPageBreak ? PageBreakColor : SoftPageBreakColor);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(psSolid);
    const int32_t w = clientWidth;
    canvas.Brush().SetColor(clWindow);
    canvas.Brush().SetStyle(bsSolid);
    // With clientWidth 500 and xShift 0, the line runs from 0 to 492 and the triangle's corners
    // are (492,y), (500,y+8) and (492,y+8).
    canvas.MoveTo(-xShift, y);
    canvas.LineTo(w - xShift - 8, y);
    const TPoint triangle[] = {{w - xShift - 8, y}, {w - xShift, y + 8}, {w - xShift - 8, y + 8}};
    canvas.Polygon(triangle);
  }
  canvas.Pen().SetStyle(psSolid);
  canvas.Brush().SetStyle(bsClear);
  return true;
}

bool TRPStyle::DrawParaBack(TCanvas& canvas, int32_t paraNo, const TRect& rect, bool printing, TRPColorMode colorMode,
                            TCustomRPData* rpData) {
  bool doDefault = true;
  if (!AskThroughTheGate(rpData, {OnDrawParaBack, this, canvas, paraNo, rect, doDefault})) return false;
  // Draws the paragraph style's background, chosen by paraNo, in rect.
  if (doDefault) ParaStyles()[paraNo]->Background.Draw(rect, canvas, printing, colorMode);
  return true;
}

void TRPStyle::GetNextTab(int32_t paraNo, int32_t x, const TRPResolution& resolution, int32_t& position,
                          AnsiString& leader, TRPTabAlign& align, TRPBiDiMode defBiDiMode, int32_t posA,
                          int32_t posB) const {
  const TParaInfo& para = *ParaStyles()[paraNo];
  // An unspecified default direction falls back to the paragraph's own direction.
  const TRPBiDiMode biDi = defBiDiMode == rpbdUnspecified ? para.BiDiMode : defBiDiMode;
  const bool rightToLeft = biDi == rpbdRightToLeft;
  const int32_t margin = resolution.LeftMargin;
  // From here, x and every stop are counted from the left margin. stopAt adds the margin back and
  // mirrors the result for right-to-left text.
  x -= margin;
  int32_t limit = posA;
  // For right-to-left text, x is moved by posB - posA and posB becomes the limit. stopAt maps the
  // result back with posA + position - posB.
  if (rightToLeft) {
    x += posB - posA;
    limit = posB;
  }
  auto stopAt = [&](int32_t at, TRPTabAlign tabAlign, const AnsiString& tabLeader) {
    position = at + margin;
    align = tabAlign;
    leader = tabLeader;
    if (rightToLeft) position = posA + position - posB;
  };
  int32_t lastTab = 0;
  for (int32_t i = 0; i < para.Tabs.Count(); ++i) {
    const TRPTabInfo& tab = *para.Tabs.Tab(i);
    const int32_t t = ScreenToDeviceX(tab.Position(), resolution);
    lastTab = t;
    // The limit acts as a left-aligned stop with no leader when x is before it and it comes before
    // this tab.
    if (x < limit && limit < t) return stopAt(limit, rptaLeft, {});
    if (x < t) return stopAt(t, tab.Align, tab.Leader);
  }
  // After the tabs, the limit is still used when x is before it and no tab lies past it.
  if (x < limit && (para.Tabs.Count() == 0 || lastTab < limit)) return stopAt(limit, rptaLeft, {});
  // A DefTabWidth of 0 or less is treated as 1, so the division below never divides by zero.
  const int32_t w = ScreenToDeviceX(DefTabWidth <= 0 ? 1 : DefTabWidth, resolution);
  // Gives the next multiple of w strictly after x. With w 48: x 100 gives 3 × 48 = 144, and x 96
  // also gives 144, not 96.
  position = w * ((x + w) / w) + margin;
  align = rptaLeft;
  leader.clear();
  if (rightToLeft) position = posA + position - posB;
}
