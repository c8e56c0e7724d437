// Tables as large as the native format carries (RPTableLimits.h) in an editor set up as the
// README's example sets up its own (tests/richtext/edit/example/RichEditExample.cpp):
// inserted RTF goes through the native format, so a report the RTF import builds comes in
// whole, a document opened from a file as well as a paste; a native paste of a table
// past the limit is refused and changes nothing, and a copy of one goes to the clipboard
// in the other formats. Tables mostly merged, which the native format carries in few
// bytes, go through it within the total of the RTF's own bytes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <filesystem>
#include <string>

#include "../interchange/RPReportTables.h"
#include "platform/base/FileSystemNames.h"
#include "platform/base/Streams.h"
#include "platform/gui/Forms.h"
#include "richtext/edit/RichPaneEdit.h"
#include "richtext/interchange/RPRTFProps.h"
#include "richtext/model/RPClipboardFormats.h"
#include "richtext/model/RPStyle.h"
#include "richtext/table/RPTableLimits.h"

namespace {

struct RichPaneEditLargeTables : testing::Test {
  RichPaneEditLargeTables() {
    Form.SetBounds(100, 100, 640, 480);
    Editor.SetStyle(&Style);
    Editor.Window().SetParent(&Form);
    Editor.Window().SetBounds(0, 0, Form.ClientWidth(), Form.ClientHeight());
    TRPRTFReaderProperties& rtf = RichPaneRTFReadProperties(Editor);
    rtf.TextStyleMode = rtf.ParaStyleMode = rprsAddIfNeeded;
    rtf.UnicodeMode = rpruOnlyUnicode;
    Form.Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.Widget()));
  }
  ~RichPaneEditLargeTables() override { Form.Hide(); }

  // rtf inserted at the caret as a paste inserts it.
  bool PasteRtf(const std::string& rtf) {
    TStringStream stream(rtf);
    return Editor.InsertRTFFromStream(stream);
  }

  // The text of the document's item i.
  std::string ItemText(int32_t i) {
    const WideString text = Editor.EditData().GetItemTextW(i);
    return std::string(text.begin(), text.end());
  }

  TRPStyle Style{nullptr};
  TForm Form{nullptr};
  TRichPaneEdit Editor{nullptr};
};

TEST_F(RichPaneEditLargeTables, AReportOf4400RowsOf30ColumnsOpensWhole) {
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "report-4400-rows.rtf";
  {
    const std::string rtf = ReportRtf(4400, 30);
    TFileStream out(FileSystemNameToWide(file.string()), fmCreate);
    out.WriteBuffer(rtf.data(), static_cast<int32_t>(rtf.size()));
  }
  ASSERT_TRUE(Editor.InsertRTFFromFile(FileSystemNameToWide(file.string())));
  Editor.ClearUndo();
  TCustomRPData& data = Editor.EditData();
  EXPECT_EQ(ReportTableShapes(data), "4400x30");
  EXPECT_EQ(ReportCellsInPlace(data), 4400 * 30);
  EXPECT_EQ(ItemText(0), "Report");
  EXPECT_EQ(ItemText(data.GetItemCount() - 1), "Total");
  std::filesystem::remove(file);
}

// Pasted RTF across the limit (narrowed to 60 positions, 6 columns a row): the import ends
// a table before the row that would pass it, and the editor takes every table in.
TEST_F(RichPaneEditLargeTables, PastedTablesJustUnderAtAndJustOverTheLimitComeInWhole) {
  TRPTableLimits narrow;
  narrow.MaxCellPositions = 60;
  const TRPTableLimitsOverride limit(narrow);
  const struct {
    const char* Name;
    int32_t Rows;
    const char* Tables;
  } cases[] = {{"just under", 9, "9x6"}, {"at", 10, "10x6"}, {"just over", 11, "10x6 1x6"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Editor.Clear();
    Editor.Format();
    ASSERT_TRUE(PasteRtf(ReportRtf(c.Rows, 6)));
    EXPECT_EQ(ReportTableShapes(Editor.EditData()), c.Tables);
    EXPECT_EQ(ReportCellsInPlace(Editor.EditData()), c.Rows * 6);
  }
}

// A native stream holding a table past the limit (as another program may write it) is no
// paste: it changes nothing; one within it goes in.
TEST_F(RichPaneEditLargeTables, ANativePasteOfATablePastTheLimitChangesNothing) {
  const auto native = [this](int32_t rows) {
    TRPStyle style(nullptr);
    TRichPaneEdit source(nullptr);
    source.SetStyle(&style);
    source.RPFOptions |= rpfoSaveBinary;
    source.EditData().AddItem({}, std::make_unique<TRPTableItemInfo>(rows, 6, &source.EditData()));
    auto stream = std::make_unique<TMemoryStream>();
    EXPECT_TRUE(source.SaveRPFToStream(*stream, rpfsmDocument));
    stream->SetPosition(0);
    return stream;
  };
  const auto over = native(11), within = native(10);
  TRPTableLimits narrow;
  narrow.MaxCellPositions = 60;
  const TRPTableLimitsOverride limit(narrow);
  Editor.Format();
  ASSERT_TRUE(PasteRtf("{\\rtf1 kept\\par}"));
  const int32_t items = Editor.EditData().GetItemCount();
  EXPECT_FALSE(Editor.InsertRPFFromStream(*over));
  EXPECT_EQ(Editor.EditData().GetItemCount(), items);
  EXPECT_EQ(ReportTableShapes(Editor.EditData()), "");
  EXPECT_TRUE(Editor.InsertRPFFromStream(*within));
  EXPECT_EQ(ReportTableShapes(Editor.EditData()), "10x6");
}

// A selection holding a table past the limit (a program's table grown beyond it) copied
// with Ctrl+C: the native format cannot carry it and is left out, the text, RTF and HTML
// go to the clipboard, and Ctrl+V pastes it from the RTF as tables within the limit.
TEST_F(RichPaneEditLargeTables, CopyingATablePastTheLimitPutsTheOtherFormatsOnTheClipboard) {
  TRPTableLimits narrow;
  narrow.MaxCellPositions = 60;
  const TRPTableLimitsOverride limit(narrow);
  ASSERT_TRUE(PasteRtf(ReportRtf(10, 6)));
  auto& table = dynamic_cast<TRPTableItemInfo&>(*Editor.EditData().GetItem(1));
  table.InsertRows(table.Rows().GetRowCount(), 1, 0, false);
  Editor.Format();
  ASSERT_EQ(ReportTableShapes(Editor.EditData()), "11x6");
  Editor.ClearUndo();
  Editor.Window().SetFocus();
  QApplication::processEvents();
  const auto key = [this](int code, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Editor.Window().Widget();
    QKeyEvent press(QEvent::KeyPress, code, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
  };
  key(Qt::Key_Home, Qt::ControlModifier);
  key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(Editor.EditData().SelectionExists(false));
  key(Qt::Key_C, Qt::ControlModifier);
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->hasFormat(QString::fromLatin1(RPFormatRichPane)));
  EXPECT_TRUE(copied->hasFormat(QStringLiteral("text/rtf"))) << copied->formats().join(u' ').toStdString();
  EXPECT_TRUE(copied->hasHtml());
  EXPECT_TRUE(copied->text().contains(QStringLiteral("Total")));
  key(Qt::Key_End, Qt::ControlModifier);
  key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(ReportTableShapes(Editor.EditData()), "11x6 10x6 1x6");
}

// Two tables of a column merged over 1,000 rows (the limit narrowed to 1,000 positions),
// put on the clipboard as RTF and pasted with Ctrl+V: the native stream that carries them
// to the document takes a few hundred bytes, whose own total (1,000 and one a byte) would
// not hold their 2,000 positions; it is written and read within the total of the RTF.
TEST_F(RichPaneEditLargeTables, PastedRtfOfMergedColumnsComesInWhole) {
  TRPTableLimits narrow;
  narrow.MaxCellPositions = 1000;
  const TRPTableLimitsOverride limit(narrow);
  std::string rtf = "{\\rtf1";
  for (const char* top : {"first", "second"}) {
    rtf += std::string("\\trowd\\clvmgf\\cellx2000\\pard\\intbl ") + top + "\\cell\\row";
    for (int r = 1; r < 1000; ++r) rtf += "\\trowd\\clvmrg\\cellx2000\\pard\\intbl\\cell\\row";
    rtf += "\\pard between\\par";
  }
  rtf += "}";
  auto* mime = new QMimeData;  // the clipboard takes it over
  mime->setData(QStringLiteral("text/rtf"), QByteArray::fromStdString(rtf));
  QGuiApplication::clipboard()->setMimeData(mime);
  Editor.Window().SetFocus();
  QApplication::processEvents();
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Editor.Window().Widget();
  QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
  QApplication::processEvents();
  TCustomRPData& data = Editor.EditData();
  EXPECT_EQ(ReportTableShapes(data), "1000x1 1000x1");
  for (int32_t i = 0; i < data.GetItemCount(); ++i) {
    if (const auto* table = dynamic_cast<const TRPTableItemInfo*>(data.GetItem(i))) {
      EXPECT_EQ(table->GetCell(0, 0)->GetRowSpan(), 1000);
    }
  }
}

}  // namespace
