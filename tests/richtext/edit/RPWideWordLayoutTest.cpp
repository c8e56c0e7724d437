// A word typed wider than every word of a document (its minimal width) lays out again
// only the paragraph it is typed into while the word is narrower than the area the
// document is laid out in: the whole document is laid out by no pass, however long it is;
// the lines left are those a whole pass gives, and the document's minimal width follows the
// word, so that its Backspaces lay out no more either. A word wider than the area widens
// the document: a whole pass lays it out. Passes are counted (a pass lays out every item).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RPEditTestData.h"
#include "richtext/layout/RPLayoutTestData.h"

namespace {

// The editable document, counting the passes that lay out the whole document.
class TPassCountingData : public TRPEditRPData {
public:
  using TRPEditRPData::TRPEditRPData;
  static std::unique_ptr<TRichPaneRPData> Create(TCustomRichPane& control) {
    return std::make_unique<TPassCountingData>(control);
  }
  void BeforeFormat() override { ++Passes; }
  int32_t Passes = 0;
};

class TPassCountingPane : public TTestEditPane {
public:
  TPassCountingPane() : TTestEditPane(&TPassCountingData::Create) {}
  TPassCountingData& Counting() const { return static_cast<TPassCountingData&>(Edit()); }
};

class AWideWordTyped : public testing::Test {
protected:
  AWideWordTyped() {
    Style.TextStyles()[0]->FontName = "Arial";
    Pane.SetStyle(&Style);
    Pane.SetHost(&Host);
    Pane.ClientResized(400, 300);
    TRPEditRPData& data = Pane.Edit();
    data.Clear();
    // Words of five letters at the most, in paragraphs of several lines.
    for (int32_t p = 0; p < 40; ++p) data.AddRawText(Paragraph, 0, 0);
    data.FormatDocument();
    // Typing goes to the end of paragraph 20.
    data.SetCaretAtItemPos(20, data.GetItemEndOffset(20));
    Pane.Counting().Passes = 0;
  }
  ~AWideWordTyped() override { Pane.SetHost(nullptr); }

  // The letters typed one by one; the passes they took.
  int32_t Type(const std::string& letters) {
    const int32_t before = Pane.Counting().Passes;
    for (const char c : letters) Pane.Edit().TypeAnsiChar(c);
    return Pane.Counting().Passes - before;
  }
  // The lines as they are, and as a whole pass lays them out.
  void ExpectTheLinesOfAWholePass() {
    TRPEditRPData& data = Pane.Edit();
    const std::string lines = DumpDrawLines(data);
    const int32_t minDocWidth = data.MinDocWidth;
    data.FormatDocument();
    EXPECT_EQ(DumpDrawLines(data), lines);
    EXPECT_EQ(data.MinDocWidth, minDocWidth) << "the minimal width follows the word";
  }

  static constexpr char Paragraph[] = "the quiet river bends where old trees stand and light falls on water";
  TRPStyle Style{nullptr};
  TCaretHost Host;
  TPassCountingPane Pane;
};

TEST_F(AWideWordTyped, LaysOutItsParagraphAloneWhileTheWordFitsTheArea) {
  const int32_t minDocWidth = Pane.Edit().MinDocWidth;
  EXPECT_EQ(Type(" bluebirds"), 0);
  EXPECT_GT(Pane.Edit().MinDocWidth, minDocWidth);
  ExpectTheLinesOfAWholePass();
  Pane.Counting().Passes = 0;
  for (int i = 0; i < 4; ++i) Pane.Edit().DeleteCharBackward(false, false, false);
  EXPECT_EQ(Pane.Counting().Passes, 0) << "Backspace in the widest paragraph";
}

TEST_F(AWideWordTyped, WidensTheDocumentWiderThanTheArea) {
  const int32_t documentWidth = Pane.Edit().DocumentWidth;
  EXPECT_GT(Type(" " + std::string(45, 'w')), 0);
  EXPECT_GT(Pane.Edit().DocumentWidth, documentWidth);
  ExpectTheLinesOfAWholePass();
}

}  // namespace
