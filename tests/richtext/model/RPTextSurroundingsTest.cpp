// The text around a piece of a text item that measuring and drawing the piece get: the
// units of its item and of the other items of its paragraph, 8-bit text decoded, any
// other item as an object character, never past the paragraph's ends; a piece that runs
// on over the items after its own; and the units of a stretch the piece is joined to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RPTestItems.h"
#include "richtext/model/RPData.h"
#include "richtext/model/RPTextSurroundings.h"

namespace {

// A tab item continuing the paragraph.
void AddTabItem(TTestRPData& data) {
  auto tab = CreateItemByStyleNo(rpkindTab, &data);
  tab->ParaNo = -1;
  data.AddItem("", std::move(tab));
}

class RPTextSurroundingsTest : public ::testing::Test {
protected:
  TFakeItemClasses Classes;
  TFakeStyleSheet Sheet;
  TTestRPData Data;

  RPTextSurroundingsTest() {
    // Style 0: 8-bit Cyrillic (1251); style 1: Unicode.
    Sheet.TextStyles = {{false, 204, false}, {true, 204, false}};
    Data.Sheet = &Sheet;
    // Paragraph 1: "Before." Paragraph 2: "为此 " (Unicode), "GSM 850、900" (Unicode),
    // a tab, "да" (8-bit), " 和 1900". Paragraph 3: "After."
    Data.AddTextW(u"Before.", 1, TRPTag(), 0);
    Data.AddTextW(u"\u4E3A\u6B64 ", 1, TRPTag(), 0);
    Data.AddTextW(u"GSM 850\u3001900", 1, TRPTag(), -1);
    AddTabItem(Data);
    Data.AddTextW(u"\u0434\u0430", 0, TRPTag(), -1);
    Data.AddTextW(u" \u548C 1900", 1, TRPTag(), -1);
    Data.AddTextW(u"After.", 1, TRPTag(), 0);
  }
};

struct TSurroundingsCase {
  const char* Name;
  int32_t ItemNo;
  int32_t First;
  int32_t Count;
  size_t Units;
  std::u16string Before;
  std::u16string After;
};

TEST_F(RPTextSurroundingsTest, APieceSeesItsParagraphAroundIt) {
  ASSERT_EQ(Data.GetItemCount(), 7);
  const TSurroundingsCase cases[] = {
      {"a word in the middle item", 2, 4, 7, 100, u"\u4E3A\u6B64 GSM ", u"\uFFFC\u0434\u0430 \u548C 1900"},
      {"as many units as asked", 2, 4, 7, 3, u"SM ", u"\uFFFC\u0434\u0430"},
      {"the paragraph's first item", 1, 0, 2, 100, u"", u" GSM 850\u3001900\uFFFC\u0434\u0430 \u548C 1900"},
      {"the paragraph's last item", 5, 1, 1, 100, u"\u4E3A\u6B64 GSM 850\u3001900\uFFFC\u0434\u0430 ", u" 1900"},
      {"an 8-bit item", 4, 1, 1, 100, u"\u4E3A\u6B64 GSM 850\u3001900\uFFFC\u0434", u" \u548C 1900"},
      {"a paragraph of one item", 0, 2, 3, 100, u"Be", u"e."},
  };
  for (const TSurroundingsCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRPTextSurroundings around(Data, c.ItemNo, c.First, c.Count);
    EXPECT_EQ(around.Before(c.Units), c.Before);
    EXPECT_EQ(around.After(c.Units), c.After);
  }
}

// A piece whose count runs past its item's end goes on over the text items after it, and
// what follows it starts after its last character.
TEST_F(RPTextSurroundingsTest, APieceRunsOnOverTheItemsAfterItsOwn) {
  const TRPTextSurroundings around(Data, 1, 1, 5);
  EXPECT_EQ(around.Before(100), u"\u4E3A");
  EXPECT_EQ(around.After(4), u" 850");
  EXPECT_FALSE(around.Joins());
  // Given by the stretch it covers, as a run of items knows it, it sees the same.
  const TRPTextSurroundings stretched(Data, TRPTextStretch{1, 1, 2, 3});
  EXPECT_EQ(stretched.Before(100), around.Before(100));
  EXPECT_EQ(stretched.After(100), around.After(100));
  EXPECT_EQ(stretched.Place(), around.Place());
  const TRPTextStretch joined{1, 0, 2, 7};
  EXPECT_EQ(TRPTextSurroundings(Data, TRPTextStretch{1, 1, 2, 3}, joined).JoinedAfter(),
            TRPTextSurroundings(Data, 1, 1, 5, joined).JoinedAfter());
}

// A piece of any text item tells its place: the document, its item and its first
// character; and how many units an earlier place of its paragraph stands before it, over
// UTF-16 items, 8-bit items whose bytes are a unit each (a single-byte code page) and
// items that are not text: as many as the text before it gives for that count. Not over
// a multibyte code page's text, a paragraph's start or more units (and items) than asked.
TEST(RPTextSurroundingsPlacesTest, APieceCountsTheUnitsFromAnEarlierPlace) {
  TFakeItemClasses classes;
  TFakeStyleSheet sheet;
  // Style 0: 8-bit Cyrillic (1251); style 1: Unicode; style 2: 8-bit Japanese (932).
  sheet.TextStyles = {{false, 204, false}, {true, 204, false}, {false, 128, false}};
  TTestRPData data;
  data.Sheet = &sheet;
  // Paragraph 1: "ab", "да" (8-bit), a tab, "cd", "日" (8-bit, two bytes), "ef".
  // Paragraph 2: "gh".
  data.AddTextW(u"ab", 1, TRPTag(), 0);
  data.AddTextW(u"\u0434\u0430", 0, TRPTag(), -1);
  AddTabItem(data);
  data.AddTextW(u"cd", 1, TRPTag(), -1);
  data.AddTextW(u"\u65E5", 2, TRPTag(), -1);
  data.AddTextW(u"ef", 1, TRPTag(), -1);
  data.AddTextW(u"gh", 1, TRPTag(), 0);
  ASSERT_EQ(data.GetItemTextRaw(4).size(), 2u);
  // Between: the units from the earlier place to the piece; none where it cannot count them.
  const struct {
    const char* Name;
    int32_t EarlierItem, EarlierUnit, Item, First;
    size_t Most;
    bool Counts;
    std::u16string Between;
  } cases[] = {
      {"in one item", 0, 0, 0, 1, 100, true, u"a"},
      {"over an 8-bit item and a tab", 0, 1, 3, 1, 100, true, u"b\u0434\u0430\uFFFCc"},
      {"from inside an 8-bit item", 1, 1, 3, 0, 100, true, u"\u0430\uFFFC"},
      {"to inside an 8-bit item", 0, 0, 1, 1, 100, true, u"ab\u0434"},
      {"the same place", 3, 1, 3, 1, 100, true, u""},
      {"after a multibyte code page's text", 5, 0, 5, 1, 100, true, u"e"},
      {"over a multibyte code page's text", 3, 0, 5, 0, 100, false, u""},
      {"more units than asked", 0, 0, 3, 1, 5, false, u""},
      {"over a paragraph's start", 5, 0, 6, 1, 100, false, u""},
      {"a later place", 3, 1, 0, 0, 100, false, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRPTextSurroundings around(data, c.Item, c.First, 1);
    EXPECT_EQ(around.Place(), (TTextPlace{&data, c.Item, c.First}));
    const size_t units = around.UnitsSince(TTextPlace{&data, c.EarlierItem, c.EarlierUnit}, c.Most);
    if (!c.Counts) {
      EXPECT_EQ(units, TTextSurroundings::NoUnits);
      continue;
    }
    EXPECT_EQ(units, c.Between.size());
    EXPECT_EQ(around.Before(units), c.Between);
  }
  // An item that is not text has no place.
  EXPECT_EQ(TRPTextSurroundings(data, 2, 0, 1).Place(), TTextPlace{});
}

// A piece joined to a stretch of its paragraph gets the stretch's units on either side of
// it, as shaping takes them; Before and After hold them too.
TEST_F(RPTextSurroundingsTest, AJoinedPieceGetsTheUnitsOfItsStretch) {
  const struct {
    const char* Name;
    int32_t ItemNo, First, Count;
    TRPTextStretch Joined;
    std::u16string Before, After;
  } cases[] = {
      {"a piece across two items", 1, 1, 5, {1, 0, 2, 7}, u"\u4E3A", u" 850"},
      {"the stretch's first piece", 1, 0, 3, {1, 0, 2, 3}, u"", u"GSM"},
      {"the stretch's last piece", 2, 0, 3, {1, 0, 2, 3}, u"\u4E3A\u6B64 ", u""},
      {"a piece inside an item", 2, 4, 3, {2, 0, 2, 11}, u"GSM ", u"\u3001900"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRPTextSurroundings around(Data, c.ItemNo, c.First, c.Count, c.Joined);
    EXPECT_TRUE(around.Joins());
    EXPECT_EQ(around.JoinedBefore(), c.Before);
    EXPECT_EQ(around.JoinedAfter(), c.After);
    EXPECT_TRUE(around.Before(100).ends_with(c.Before));
    EXPECT_TRUE(around.After(100).starts_with(c.After));
  }
}

}  // namespace
