// The item base: option bits, properties and their native-format lines, live-spelling
// marks, and the registry that creates items by style number.
#include <gtest/gtest.h>

#include "RPPictureTestData.h"
#include "RPTestItems.h"
#include "platform/base/Streams.h"
#include "richtext/model/RPBulletItems.h"
#include "richtext/model/RPException.h"
#include "richtext/model/RPItemInfo.h"
#include "richtext/model/RPMarker.h"
#include "richtext/model/RPPictureItems.h"
#include "richtext/model/RPTextItems.h"

namespace {

AnsiString Written(const TCustomRPItemInfo& item) {
  TMemoryStream stream;
  item.SaveRPFProperties(stream);
  return AnsiString(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

// The three line bits are exclusive: setting any one of continues-line, line-break-before or
// page-break-before clears the other two, while unrelated bits such as rpioUnicode stay. For
// example, Unicode|PageBreakBefore followed by SetContinuesLine(true) gives Unicode|ContinuesLine.
TEST(RPItemOptionsTest, SettersKeepTheLineBitsExclusive) {
  TFakeTextItem item(nullptr);
  item.ItemOptions = rpioUnicode | rpioPageBreakBefore;
  item.SetContinuesLine(true);
  EXPECT_EQ(item.ItemOptions, rpioUnicode | rpioContinuesLine);
  item.SetLineBreakBefore(true);
  EXPECT_EQ(item.ItemOptions, rpioUnicode | rpioLineBreakBefore);
  // A line break on its own does not start a paragraph, while a page break does, as checked below.
  EXPECT_FALSE(item.StartsParagraph());
  item.SetPageBreakBefore(true);
  EXPECT_EQ(item.ItemOptions, rpioUnicode | rpioPageBreakBefore);
  EXPECT_TRUE(item.StartsParagraph());
  // Clearing a bit that is already clear (continues-line went with the page break) changes
  // nothing, so only rpioUnicode remains.
  item.SetPageBreakBefore(false);
  item.SetContinuesLine(false);
  EXPECT_EQ(item.ItemOptions, rpioUnicode);
  EXPECT_TRUE(item.IsUnicode());
}

// An item that answers true to rpibqWholeLine ignores the line-break request, so its options stay
// 0.
TEST(RPItemOptionsTest, WholeLineItemNeverGetsALineBreak) {
  TFakeBreakItem item(nullptr);
  item.SetLineBreakBefore(true);
  EXPECT_EQ(item.ItemOptions, 0);
  EXPECT_TRUE(item.GetBoolValue(rpibqWholeLine));
}

// The free function works on a raw options value. Setting continues-line replaces the page-break
// bit and keeps Unicode; clearing it when it is not set returns the value unchanged.
TEST(RPItemOptionsTest, ContinuesLineInOptions) {
  EXPECT_EQ(SetContinuesLineInOptions(rpioPageBreakBefore | rpioUnicode, true), rpioContinuesLine | rpioUnicode);
  EXPECT_EQ(SetContinuesLineInOptions(rpioLineBreakBefore, false), rpioLineBreakBefore);
}

// These are the base class's default answers for a text item. Queries 12 and 20 are checked by
// their raw numbers.
TEST(RPItemQueriesTest, BaseAnswers) {
  TFakeTextItem item(nullptr);
  const std::pair<TRPItemBoolQuery, bool> queries[] = {
      {rpibqWholeLine, false},       {rpibqHasContent, true},        {rpibqRPFBody, true},
      {rpibqSelectAsObject, false},  {rpibqResizable, false},        {rpibqLive, false},
      {TRPItemBoolQuery(12), false}, {rpibqSwitchesTextStyle, true}, {TRPItemBoolQuery(20), true}};
  // Streaming the query prints its number, so a failing entry can be found in the table.
  for (auto [query, expected] : queries) EXPECT_EQ(item.GetBoolValue(query), expected) << query;
  EXPECT_TRUE(item.GetBoolValueEx(rpibqxPrintAsBitmap, nullptr));
  EXPECT_FALSE(item.GetBoolValueEx(rpibqxJump, nullptr));
  EXPECT_FALSE(item.GetBoolValueEx(rpibqxSizeForWidth, nullptr));
  EXPECT_EQ(item.GetAssociatedTextStyleNo(), -1);
  EXPECT_EQ(item.CachedIndex, -1);
  // By default the split point is the offset passed in, unchanged.
  EXPECT_EQ(item.GetSplitPoint(17), 17);
  // With no resolution the minimum width is 20. With a 96-pixel screen and a 600-dpi printer it
  // scales to 20 * 600 / 96 = 125.
  EXPECT_EQ(item.GetMinWidth(nullptr, nullptr, nullptr), 20);
  const TRPResolution printer{96, 96, 600, 600};
  EXPECT_EQ(item.GetMinWidth(&printer, nullptr, nullptr), 125);
}

// rpDefaultTextStyle is resolved through the sheet's ParaDefStyles entry for the item's ParaNo; an
// explicit style number passes through unchanged.
TEST(RPItemQueriesTest, ResolveStyleNo) {
  TFakeStyleSheet sheet;
  sheet.ParaDefStyles = {-1, 3};
  TFakeTextItem item(nullptr);
  item.StyleNo = rpDefaultTextStyle;
  item.ParaNo = 1;
  EXPECT_EQ(item.ResolveStyleNo(&sheet), 3);
  item.ParaNo = 0;
  // A negative default entry, or no sheet at all, resolves to style 0.
  EXPECT_EQ(item.ResolveStyleNo(&sheet), 0);  // negative default
  EXPECT_EQ(item.ResolveStyleNo(nullptr), 0);
  item.StyleNo = 5;
  EXPECT_EQ(item.ResolveStyleNo(&sheet), 5);
}

// Property lines are split at the first "=" only, so the hint keeps "a=b". A negative spacing is
// clamped to 0, and a value that is not a number reads as 0.
TEST(RPItemPropertiesTest, RectItemProperties) {
  TFakeRectItem item(nullptr);
  EXPECT_EQ(item.Spacing, 1);
  EXPECT_EQ(item.GetBorderWidth(), 1);
  item.ReadRPFPropertyLine("spacing=-3");
  EXPECT_EQ(item.Spacing, 0);
  item.ReadRPFPropertyLine("vshift=12");
  item.ReadRPFPropertyLine("vshiftabs=1");
  item.ReadRPFPropertyLine("unremovable=x");  // no number: 0
  item.ReadRPFPropertyLine("hint=a=b");
  // A line without "=" is skipped, so Spacing keeps its clamped 0 rather than becoming 5.
  item.ReadRPFPropertyLine("spacing 5");  // no "=": ignored
  EXPECT_EQ(item.VShift, 12);
  EXPECT_TRUE(item.VShiftAbs);
  EXPECT_FALSE(item.Unremovable);
  EXPECT_EQ(item.Hint, "a=b");
  EXPECT_EQ(item.Spacing, 0);
  int32_t value = 0;
  EXPECT_TRUE(item.GetIntProperty(rpipVShift, value));
  EXPECT_EQ(value, 12);
  // Width is not an int property of this item and Visible cannot be set; both calls return false.
  EXPECT_FALSE(item.GetIntProperty(rpipWidth, value));
  EXPECT_FALSE(item.SetIntProperty(rpipVisible, 1));
  // Four lines are written: hint, vshift, vshiftabs, and spacing, because 0 differs from the
  // default of 1. Unremovable is false, so it is not written. The lines come out in the order
  // shown.
  EXPECT_EQ(item.GetRPFPropertyCount(), 4);
  EXPECT_EQ(Written(item), "hint=a=b\r\nvshift=12\r\nvshiftabs=1\r\nspacing=0\r\n");
  AnsiString extra;
  // The header extra is the VAlign number; rpvaAbsMiddle is written as "4".
  item.VAlign = rpvaAbsMiddle;
  item.GetRPFHeaderExtra(nullptr, extra);
  EXPECT_EQ(extra, "4");
}

// The header extra is an optional VAlign number. An empty rest or a bare line end keeps baseline
// and leaves the line end unread, and " 3\r\n" consumes the number and leaves 2 characters. A
// non-digit, a lone "-" or a value too large for int32 fails without consuming anything.
TEST(RPItemPropertiesTest, RectHeaderExtra) {
  struct Case {
    AnsiStringView Rest;
    bool Ok;
    TRPVAlign VAlign;
    size_t Left;  // characters left in the rest
  };
  const Case cases[] = {{"", true, rpvaBaseline, 0},
                        {"\r\n", true, rpvaBaseline, 2},
                        {" 3\r\n", true, rpvaAbsBottom, 2},
                        {"1", true, rpvaMiddle, 0},
                        {"x", false, rpvaAbsMiddle, 1},
                        {" -", false, rpvaAbsMiddle, 2},
                        {"99999999999", false, rpvaAbsMiddle, 11}};
  TFakeRPFStreaming reader;
  for (const Case& c : cases) {
    TFakeRectItem item(nullptr);
    // Starting from rpvaAbsMiddle makes a failed read visible, because VAlign then stays
    // unchanged.
    item.VAlign = rpvaAbsMiddle;
    AnsiStringView rest = c.Rest;
    EXPECT_EQ(item.ReadRPFHeaderExtra(rest, reader), c.Ok) << c.Rest;
    EXPECT_EQ(item.VAlign, c.VAlign) << c.Rest;
    EXPECT_EQ(rest.size(), c.Left) << c.Rest;
  }
  // A text item has no header extra and accepts whatever follows.
  TFakeTextItem text(nullptr);
  AnsiStringView rest = "anything";
  EXPECT_TRUE(text.ReadRPFHeaderExtra(rest, reader));
}

TEST(RPItemPropertiesTest, HtmlAlignAndVShift) {
  // Baseline and out-of-range values give no attribute. rphtmlQuotedAttributes puts the value in
  // double quotes.
  EXPECT_EQ(GetHTMLAlign(rpvaBaseline, rphtmlQuotedAttributes), "");
  EXPECT_EQ(GetHTMLAlign(rpvaMiddle, 0), " align=middle");
  EXPECT_EQ(GetHTMLAlign(rpvaAbsTop, rphtmlQuotedAttributes), " align=\"abstop\"");
  EXPECT_EQ(GetHTMLAlign(rpvaAbsBottom, 0), " align=absbottom");
  EXPECT_EQ(GetHTMLAlign(rpvaAbsMiddle, 0), " align=absmiddle");
  EXPECT_EQ(GetHTMLAlign(static_cast<TRPVAlign>(9), 0), "");

  // An item 30 pixels high.
  class TTallItem : public TFakeRectItem {
  public:
    using TFakeRectItem::TFakeRectItem;
    // A fixed height of 30 gives a percentage VShift something to scale against.
    int32_t GetImageHeight(const IRPStyleSheet*) const override { return 30; }
  };
  TTallItem item(nullptr);
  EXPECT_EQ(item.GetVShiftCSS(nullptr), "");
  item.VShift = 50;
  // A relative VShift is a percentage of the height: 50% of 30 is 15.
  EXPECT_EQ(item.GetVShiftCSS(nullptr), "vertical-align : 15");
  item.VShift = -5;
  EXPECT_EQ(item.GetVShiftCSS(nullptr), "vertical-align : -2");  // -1.5 rounds away from zero
  // With VShiftAbs the shift is written as is, here -5.
  item.VShiftAbs = true;
  EXPECT_EQ(item.GetVShiftCSS(nullptr), "vertical-align : -5");
  // Any alignment other than baseline writes no vertical shift.
  item.VAlign = rpvaMiddle;
  EXPECT_EQ(item.GetVShiftCSS(nullptr), "");
  // The base item has height 0, so a percentage shift gives nothing to write.
  TFakeRectItem flat(nullptr);
  flat.VShift = 10;
  EXPECT_EQ(flat.GetVShiftCSS(nullptr), "");  // no height
}

// A default item writes no property lines; one changed flag writes exactly one line.
TEST(RPItemPropertiesTest, DefaultsWriteNothing) {
  TFakeRectItem item(nullptr);
  EXPECT_EQ(item.GetRPFPropertyCount(), 0);
  EXPECT_EQ(Written(item), "");
  item.Unremovable = true;
  EXPECT_EQ(Written(item), "unremovable=1\r\n");
}

// Records a property line that no name matched.
class TCustomPropertyItem : public TFakeTextItem {
public:
  using TFakeTextItem::TFakeTextItem;
  AnsiString Name, Value;
  // This receives any property line whose name matched no built-in name, already split at "=".
  bool SetCustomProperty(const AnsiString& name, const AnsiString& value) override {
    Name = name;
    Value = value;
    return true;
  }
};

TEST(RPItemPropertiesTest, UnknownNameReachesCustomProperty) {
  TCustomPropertyItem item(nullptr);
  // "Spacing" differs in case from "spacing", so it reaches SetCustomProperty instead of setting
  // Spacing.
  item.ReadRPFPropertyLine("Spacing=4");  // names are case-sensitive
  EXPECT_EQ(item.Name, "Spacing");
  EXPECT_EQ(item.Value, "4");
}

// Codes past the end of the table (19) give an empty name. A string-property name such as "hint"
// has int code 0, and string properties have their own code table.
TEST(RPItemPropertiesTest, NamesAndCodes) {
  EXPECT_EQ(RPIntPropertyName(8), "minheightonpage");
  EXPECT_EQ(RPIntPropertyName(14), "visible");
  EXPECT_EQ(RPIntPropertyName(15), "cropleft");
  EXPECT_EQ(RPIntPropertyName(18), "cropbottom");
  EXPECT_EQ(RPIntPropertyName(19), "");
  EXPECT_EQ(RPIntPropertyCode("croptop"), rpipCropTop);
  EXPECT_EQ(RPIntPropertyCode("ainterval"), 13);
  EXPECT_EQ(RPIntPropertyCode("hint"), 0);
  EXPECT_EQ(RPStrPropertyCode("filename"), 3);
  EXPECT_EQ(RPStrPropertyName(2), "alt");
}

// A copy made with true keeps the class, numbers, options, rect properties and tag, and gets its
// own checkpoint whose ItemInfo points back at the copy. A copy made with false gets no
// checkpoint.
TEST(RPItemCopyTest, CopyKeepsClassPropertiesCheckpointAndTag) {
  TFakeRectItem source(nullptr);
  source.StyleNo = rpkindControl;
  source.ParaNo = 4;
  source.ItemOptions = rpioLineBreakBefore;
  source.Hint = "h";
  source.Spacing = 6;
  source.Unremovable = true;
  source.Tag = TRPTag::FromText("tag");
  source.Checkpoint = std::make_unique<TRPCPInfo>();
  source.Checkpoint->Name = "cp";
  source.Checkpoint->Persistent = true;
  std::unique_ptr<TCustomRPItemInfo> copy = CreateItemCopy(source, nullptr, true);
  auto* rect = dynamic_cast<TFakeRectItem*>(copy.get());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->StyleNo, rpkindControl);
  EXPECT_EQ(rect->ParaNo, 4);
  EXPECT_EQ(rect->ItemOptions, rpioLineBreakBefore);
  EXPECT_EQ(rect->Spacing, 6);
  EXPECT_TRUE(rect->Unremovable);
  EXPECT_EQ(rect->Tag, TRPTag::FromText("tag"));
  ASSERT_NE(rect->Checkpoint, nullptr);
  // A distinct object: the copy owns its own checkpoint instead of sharing the source's.
  EXPECT_NE(rect->Checkpoint.get(), source.Checkpoint.get());
  EXPECT_EQ(rect->Checkpoint->Name, "cp");
  EXPECT_TRUE(rect->Checkpoint->Persistent);
  EXPECT_EQ(rect->Checkpoint->ItemInfo, rect);
  EXPECT_EQ(CreateItemCopy(source, nullptr, false)->Checkpoint, nullptr);
}

TEST(RPItemRegistryTest, RegisterAndCreate) {
  RegisterItemClass(-60, &TFakeBreakItem::ClassInfo);
  // Registering the same class again under a number it already holds is a no-op. A different class
  // under a taken number throws ERichPaneError with the message below.
  RegisterItemClass(-60, &TFakeBreakItem::ClassInfo);  // the same class again: nothing
  for (int32_t styleNo : {-60, -9, -5, 0}) {
    try {
      RegisterItemClass(styleNo, &TFakeRectItem::ClassInfo);
      FAIL() << styleNo;
    } catch (const ERichPaneError& e) {
      EXPECT_STREQ(e.what(), "Can't register RichPane item type - this StyleNo is already registered");
    }
  }
  // Creation makes an instance of the registered class and stamps the style number on it;
  // unregistered numbers such as -61 and -2 give null.
  std::unique_ptr<TCustomRPItemInfo> table = CreateItemByStyleNo(-60, nullptr);
  ASSERT_NE(dynamic_cast<TFakeBreakItem*>(table.get()), nullptr);
  EXPECT_EQ(table->StyleNo, -60);
  EXPECT_EQ(CreateItemByStyleNo(-61, nullptr), nullptr);
  EXPECT_EQ(CreateItemByStyleNo(-2, nullptr), nullptr);
}

// The model's start-up installs the classes of the built-in kinds and of text; a
// program may put others in their places.
TEST(RPItemRegistryTest, BuiltInKindsAndTextComeFromTheStartUp) {
  // rpkindControl has no built-in class here (null) until the screen code installs one.
  EXPECT_EQ(GetTextItemClass(), &TRPTextItemInfo::ClassInfo);
  const std::pair<int32_t, TRPItemClass> builtIn[] = {
      {rpkindBreak, &TRPBreakItemInfo::ClassInfo},       {rpkindTab, &TRPTabItemInfo::ClassInfo},
      {rpkindPicture, &TRPGraphicItemInfo::ClassInfo},   {rpkindHotPicture, &TRPHotGraphicItemInfo::ClassInfo},
      {rpkindBullet, &TRPBulletItemInfo::ClassInfo},     {rpkindHotspot, &TRPHotspotItemInfo::ClassInfo},
      {rpkindListMarker, &TRPMarkerItemInfo::ClassInfo}, {rpkindControl, nullptr},  // the screen's
  };
  for (const auto& [styleNo, itemClass] : builtIn) {
    SCOPED_TRACE(styleNo);
    EXPECT_EQ(GetBuiltInItemClass(styleNo), itemClass);
  }
  EXPECT_EQ(GetBuiltInItemClass(-2), nullptr);  // no kind
  {
    // While this object lives, CreateItemByStyleNo uses the fake text and tab classes. After the
    // block the real classes come back, as the next two lines check.
    TFakeItemClasses classes;
    std::unique_ptr<TCustomRPItemInfo> text = CreateItemByStyleNo(3, nullptr);
    ASSERT_NE(dynamic_cast<TFakeTextItem*>(text.get()), nullptr);
    EXPECT_EQ(text->StyleNo, 3);
    std::unique_ptr<TCustomRPItemInfo> tab = CreateItemByStyleNo(rpkindTab, nullptr);
    ASSERT_NE(dynamic_cast<TFakeTabItem*>(tab.get()), nullptr);
    EXPECT_EQ(tab->StyleNo, rpkindTab);
  }
  EXPECT_NE(dynamic_cast<TRPTextItemInfo*>(CreateItemByStyleNo(3, nullptr).get()), nullptr);
  EXPECT_NE(dynamic_cast<TRPTabItemInfo*>(CreateItemByStyleNo(rpkindTab, nullptr).get()), nullptr);
  // -2 is not a built-in kind, so replacing its class throws.
  EXPECT_THROW(SetBuiltInItemClass(-2, &TFakeRectItem::ClassInfo), ERichPaneError);
}

// --- Live-spelling marks ---------------------------------------------------------------

class TOtherPainter : public TRPWordPainter {
public:
  using TRPWordPainter::TRPWordPainter;
};

// This lists each word painter as a (start, length) pair, and gives an empty list when the item
// has no painter list at all.
std::vector<std::pair<int32_t, int32_t>> Painters(const TCustomRPItemInfo& item) {
  std::vector<std::pair<int32_t, int32_t>> out;
  if (item.WordPainters)
    for (int32_t i = 0; i < item.WordPainters->Count(); ++i)
      out.emplace_back(item.WordPainters->Items(i)->StartOffs, item.WordPainters->Items(i)->Length);
  return out;
}

// RemoveMisspellings drops only misspelling painters (the other painter at 5,2 stays) and clears
// ItemState. ResetSpellCheck(n) drops every painter ending past n, of any kind, and frees the list
// once it is empty.
TEST(RPWordPaintersTest, RemoveAndReset) {
  TFakeTextItem item(nullptr);
  item.AddMisspelling(1, 3);
  item.WordPainters->Add(std::make_unique<TOtherPainter>(5, 2));
  item.AddMisspelling(9, 4);
  item.ItemState = rpisSpellChecked;
  item.RemoveMisspellings();
  EXPECT_EQ(item.ItemState, 0);
  EXPECT_EQ(Painters(item), (std::vector<std::pair<int32_t, int32_t>>{{5, 2}}));
  item.ResetSpellCheck(1);  // every painter, other kinds too
  EXPECT_EQ(item.WordPainters, nullptr);
  item.AddMisspelling(1, 3);
  item.AddMisspelling(6, 2);
  // (1,3) ends at 4 and stays; (6,2) ends at 8 and goes. ResetSpellCheck(3) then removes (1,3) as
  // well, since 4 > 3.
  item.ResetSpellCheck(5);  // painters ending beyond 5 go
  EXPECT_EQ(Painters(item), (std::vector<std::pair<int32_t, int32_t>>{{1, 3}}));
  item.ResetSpellCheck(3);
  EXPECT_EQ(item.WordPainters, nullptr);
}

TEST(RPWordPaintersTest, AdjustForInsertAndDelete) {
  // The document's Delimiters decide whether an inserted character is part of a word or a
  // separator.
  TTestRPData data;
  data.Delimiters = " ,";
  TFakeTextItem item(nullptr);
  item.AddMisspelling(3, 4);   // characters 3..6
  item.AddMisspelling(10, 2);  // 10..11
  // A letter typed at 8 moves the later word right.
  EXPECT_FALSE(item.AdjustWordPaintersForInsert(8, u'x', &data));
  EXPECT_EQ(Painters(item), (std::vector<std::pair<int32_t, int32_t>>{{3, 4}, {11, 2}}));
  // A letter typed at 7 (right after the first word) touches it.
  EXPECT_TRUE(item.AdjustWordPaintersForInsert(7, u'x', &data));
  EXPECT_EQ(Painters(item), (std::vector<std::pair<int32_t, int32_t>>{{12, 2}}));
  // A delimiter always reports a touch.
  EXPECT_TRUE(item.AdjustWordPaintersForInsert(1, u',', &data));
  EXPECT_EQ(Painters(item), (std::vector<std::pair<int32_t, int32_t>>{{13, 2}}));
  // Deleting 3 characters before the painter shifts it from 13 to 10 without touching it. Deleting
  // the character just before it at 9 removes it, and the emptied list is freed.
  EXPECT_FALSE(item.AdjustWordPaintersForDelete(2, 3));
  EXPECT_EQ(Painters(item), (std::vector<std::pair<int32_t, int32_t>>{{10, 2}}));
  EXPECT_TRUE(item.AdjustWordPaintersForDelete(9, 1));
  EXPECT_EQ(item.WordPainters, nullptr);
}

TEST(RPWordPaintersTest, FindAndTest) {
  TFakeTextItem item(nullptr);
  int32_t start = 0, length = 0;
  // With no painters, the search fails.
  EXPECT_FALSE(item.FindWordPainterAt(1, start, length));
  item.AddMisspelling(3, 4);
  // FindWordPainterAt counts the word's end (3 + 4 = 7) as inside it. IsInPaintedWord does not: 6
  // is inside, but 7 and 2 are not.
  EXPECT_TRUE(item.FindWordPainterAt(7, start, length));  // the end counts
  EXPECT_EQ(start, 3);
  EXPECT_EQ(length, 4);
  EXPECT_FALSE(item.FindWordPainterAt(8, start, length));
  EXPECT_TRUE(item.IsInPaintedWord(6));
  EXPECT_FALSE(item.IsInPaintedWord(7));
  EXPECT_FALSE(item.IsInPaintedWord(2));
}

}  // namespace
