// A property of a table or of one of its cells that a program sets on a table in the
// editor is an edit of the document, as a typed letter is: it marks the document modified,
// fires OnChange once, leaves nothing to redo (a Ctrl+Y after it replays no step undone
// before), and one Ctrl+Z takes it back; also while a cell of the table is open in its
// editor. The cases come from the published properties of the table and of its cells, so
// that a property added later has its case, and from the setters that are not published:
// the pictures, the sizes and texts by their own setters, the copy of a cell's attributes.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "RPNestedTableScreen.h"
#include "platform/base/PublishedProperties.h"

namespace {

struct TPropertyCase {
  std::string Name;
  // The program's call on the table; the cell it changes is (0, 0).
  std::function<void(TRPTableItemInfo&)> Change;
};

// The published fields of the table whose setters store plainly, as in a document without
// an editor: they are no edit and record nothing.
bool IsPlainTableField(const AnsiString& name) {
  for (const char* plain : {"Options", "PrintOptions", "TextRowSeparator", "TextColSeparator", "VisibleBorders"})
    if (name == plain) return true;
  return false;
}

// Another value each ordinal property takes: a colour none becomes red, 0 becomes 1, any
// other value one less.
int64_t OtherValue(int64_t value) {
  if (value == int64_t{clNone}) return clRed;
  return value == 0 ? 1 : value - 1;
}

bool IsOrdinal(TTypeKind kind) { return kind == tkInteger || kind == tkBoolean; }

std::vector<TPropertyCase> PropertyCases() {
  std::vector<TPropertyCase> cases;
  for (const TPropInfo& prop : TRPTableItemInfo::Props().Own()) {
    if (prop.Kind == tkMethod || IsPlainTableField(prop.Name)) continue;
    const AnsiString name = prop.Name;
    if (!IsOrdinal(prop.Kind)) {
      cases.push_back({"Table" + name, [name](TRPTableItemInfo&) { ADD_FAILURE() << "no case sets " << name; }});
      continue;
    }
    // Through the table's own setter, which the published property calls.
    cases.push_back({"Table" + name, [&prop](TRPTableItemInfo& table) {
                       prop.Set(table, OtherValue(std::get<int64_t>(prop.Get(table))));
                     }});
  }
  for (const TPropInfo& prop : TRPTableCellData::Props().Own()) {
    const AnsiString name = prop.Name;
    if (IsOrdinal(prop.Kind)) {
      cases.push_back({"Cell" + name, [&prop, name](TRPTableItemInfo& table) {
                         const int64_t old = std::get<int64_t>(prop.Get(*table.GetCell(0, 0)));
                         table.SetCellIntPropertyByName(-1, name, static_cast<int32_t>(OtherValue(old)), 0, 0, true,
                                                        true);
                       }});
    } else if (prop.Kind == tkLString) {
      cases.push_back({"Cell" + name, [&prop, name](TRPTableItemInfo& table) {
                         const AnsiString old = std::get<AnsiString>(prop.Get(*table.GetCell(0, 0)));
                         table.SetCellStrPropertyByName(-1, name, old + "+", 0, 0);
                       }});
    } else if (name == "VisibleBorders") {
      cases.push_back({"CellVisibleBorders",
                       [](TRPTableItemInfo& table) { table.SetCellVisibleBorders(false, true, false, true, 0, 0); }});
    } else {
      cases.push_back({"Cell" + name, [name](TRPTableItemInfo&) { ADD_FAILURE() << "no case sets " << name; }});
    }
  }
  const std::vector<TPropertyCase> setters = {
      {"TablePicture", [](TRPTableItemInfo& table) { table.SetBackgroundImage(ColorTile(clRed, 3).get()); }},
      {"CellPicture", [](TRPTableItemInfo& table) { table.SetCellBackgroundImage(ColorTile(clBlue, 5).get(), 0, 0); }},
      {"CellBestWidthBySetter", [](TRPTableItemInfo& table) { table.SetCellBestWidth(37, 0, 0); }},
      {"CellBestHeightBySetter", [](TRPTableItemInfo& table) { table.SetCellBestHeight(23, 0, 0); }},
      {"CellBestWidthOfTheItem", [](TRPTableItemInfo& table) { table.SetCellBestWidthEx(-1, 37, 0, 0); }},
      {"CellBestHeightOfTheItem", [](TRPTableItemInfo& table) { table.SetCellBestHeightEx(-1, 23, 0, 0); }},
      {"CellHintOfTheItem", [](TRPTableItemInfo& table) { table.SetCellHintEx(-1, "a hint", 0, 0); }},
      {"CellPictureFileOfTheItem",
       [](TRPTableItemInfo& table) { table.SetCellBackgroundImageFileNameEx(-1, "tile.png", 0, 0); }},
      {"CellVisibleBordersOfTheItem",
       [](TRPTableItemInfo& table) { table.SetCellVisibleBordersEx(-1, true, false, true, false, 0, 0); }},
      // Cell (2, 2) differs from (0, 0) in every attribute (see the fixture).
      {"CellAttributesCopied",
       [](TRPTableItemInfo& table) { table.CopyCellAttributes(-1, 0, 0, *table.GetCell(2, 2), true, 1, 1); }},
  };
  cases.insert(cases.end(), setters.begin(), setters.end());
  return cases;
}

// The table's published properties, its picture and every cell's attributes (without its
// content, which the cell's editor holds while it is open).
std::string Attributes(const TRPTableItemInfo& table) {
  std::ostringstream out;
  for (const TPropInfo& prop : TRPTableItemInfo::Props().Own()) {
    if (!IsOrdinal(prop.Kind)) continue;
    out << prop.Name << "=" << std::get<int64_t>(prop.Get(table)) << " ";
  }
  const TGraphic* picture = table.GetBackgroundImage();
  out << "picture " << (picture ? picture->Width() : 0) << "\n";
  std::istringstream grid(DumpGrid(table.Rows()));
  for (std::string line; std::getline(grid, line);) out << line.substr(0, line.find(" |")) << "\n";
  return out.str();
}

class AProgramSettingATableProperty : public TNestedTableScreen,
                                      public testing::WithParamInterface<std::tuple<TPropertyCase, bool>> {
protected:
  AProgramSettingATableProperty() {
    TRPTableCellData& source = *Table->GetCell(2, 2);
    source.SetCellColor(clYellow);
    source.BorderColor = clGreen;
    source.BorderLightColor = clBlue;
    source.VAlign = rpcBottom;
    source.BestWidth = 40;
    source.BestHeight = 30;
    source.Hint = "source";
    source.BackgroundImageFileName = "source.png";
    source.VisibleBorders.SetValues(false, false, false, true);
    source.SetBackgroundStyle(rpbsTiled);
    source.SetBackgroundImage(ColorTile(clGreen, 2).get());
    Editor.OnChange = [this](TObject*) { ++Changes; };
  }

  int32_t Changes = 0;
};

TEST_P(AProgramSettingATableProperty, IsAnEditThatOneCtrlZTakesBack) {
  const auto& [property, cellOpen] = GetParam();
  ASSERT_NO_FATAL_FAILURE(Show());
  ASSERT_NO_FATAL_FAILURE(LeaveAStepToRedo(cellOpen));
  const std::string texts = DocumentTexts(Editor.EditData());
  Editor.Modified = false;
  Changes = 0;
  const std::string before = Attributes(*Table);

  property.Change(*Table);
  EXPECT_EQ(Changes, 1) << "the program hears of it once";
  EXPECT_TRUE(Editor.Modified);
  EXPECT_NE(Attributes(*Table), before);
  EXPECT_EQ(RedoSteps(), 0);
  QApplication::processEvents();
  EXPECT_EQ(Changes, 1);
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(DocumentTexts(Editor.EditData()), texts) << "nothing is redone";
  Undo();
  QApplication::processEvents();
  EXPECT_EQ(Attributes(*Table), before) << "one Ctrl+Z takes it back";
  EXPECT_EQ(DocumentTexts(Editor.EditData()), texts);
  EXPECT_EQ(DocumentFault(Editor.EditData()), "");
}

INSTANTIATE_TEST_SUITE_P(Properties, AProgramSettingATableProperty,
                         testing::Combine(testing::ValuesIn(PropertyCases()), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<TPropertyCase, bool>>& c) {
                           return std::get<0>(c.param).Name + (std::get<1>(c.param) ? "_CellOpen" : "");
                         });

}  // namespace
