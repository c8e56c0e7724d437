// A batch of thousands stays quick in the main window: adding books to the list, removing
// the selected ones and logging a batch cost work in proportion to their lines. The work
// is counted on the list widgets (lines measured, selections made, runs of lines added or
// removed), never timed, while the window is driven on a virtual X display with the keys
// and clicks of its user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ListWorkMeter.h"
#include "MainWindowFixture.h"

namespace {

class MainWindowGrowth : public MainWindow {
protected:
  // Books "book0000.fb2"... on disk, as the open dialog hands them over.
  std::vector<WideString> ManyBooks(int32_t count) const {
    std::vector<WideString> books;
    for (int32_t i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "book%04d.fb2", static_cast<int>(i));
      WriteBytes(Folder / ("books/" + std::string(name)), "<x/>");
      books.push_back(Book(name));
    }
    return books;
  }
  static QListWidget& ListOf(const TUniListBox& list) { return *static_cast<QListWidget*>(list.Widget()); }
  // A click on the button as the user's mouse gives it, once the window's actions have
  // had their say.
  static void ClickOn(const TUniButton& button) {
    Application->UpdateActions();
    QTest::mouseClick(button.Widget(), Qt::LeftButton);
  }
  // Books added through the open dialog with a click on "Add File(s)".
  void AddByClick(std::vector<WideString> books) {
    Dialogs->OpenAnswers.push_back(std::move(books));
    ClickOn(*Window->btnAddFiles);
  }
};

// How lines are selected before they are removed: all of them with Ctrl+A, or every
// other line by the program.
enum class TSelection { All, EveryOther };

void SelectLines(TUniListBox& list, TSelection selection) {
  if (selection == TSelection::All) {
    QTest::keyClick(list.Widget(), Qt::Key_A, Qt::ControlModifier);
    return;
  }
  for (int32_t i = 0; i < list.ItemCount(); i += 2) list.SetSelected(i, true);
}

TEST_F(MainWindowGrowth, TheListsWorkGrowsWithTheirLinesUnderX) {
  if (QGuiApplication::platformName() != "xcb")
    GTEST_FAIL() << "the window's lists are measured on an X display: run the Screenshots test entry, which starts one";
  struct TRow {
    const char* Action;
    // The work of the action at that many lines, checked to have done what it should.
    std::function<int64_t(int32_t lines)> Work;
  };
  const auto removing = [this](TSelection selection) {
    return [this, selection](int32_t lines) {
      TfrmMain& w = Create();
      AddByClick(ManyBooks(lines));
      SelectLines(*w.lbxFiles, selection);
      const int32_t selected = selection == TSelection::All ? lines : (lines + 1) / 2;
      EXPECT_EQ(w.lbxFiles->SelCount(), selected);
      Dialogs->MessageAnswers = {mrOk};
      const TListWorkMeter meter(ListOf(*w.lbxFiles));
      ClickOn(*w.btnRemoveFiles);
      QApplication::processEvents();
      EXPECT_EQ(w.lbxFiles->ItemCount(), lines - selected);
      if (selection == TSelection::EveryOther) {
        EXPECT_EQ(w.lbxFiles->Item(0).Text, Book("book0001.fb2"));
      }
      EXPECT_EQ(ListOf(*w.lbxFiles).selectedItems().size(), 0);
      return meter.Work();
    };
  };
  const TRow rows[] = {
      {"adding files",
       [this](int32_t lines) {
         TfrmMain& w = Create();
         const TListWorkMeter meter(ListOf(*w.lbxFiles));
         AddByClick(ManyBooks(lines));
         QApplication::processEvents();
         EXPECT_EQ(w.lbxFiles->ItemCount(), lines);
         return meter.Work();
       }},
      {"removing every selected file", removing(TSelection::All)},
      {"removing every other file", removing(TSelection::EveryOther)},
      {"logging a batch",
       [this](int32_t lines) {
         // Each book fails after its stages: its start, "Loading...", "Converting..." and
         // the failure make four lines.
         TfrmMain& w = Create();
         Convertor->FailingName = u"book";
         AddByClick(ManyBooks(lines / 4));
         const TListWorkMeter meter(ListOf(*w.lbxLog));
         ClickOn(*w.btnStartStop);
         QApplication::processEvents();
         EXPECT_EQ(w.lbxLog->ItemCount(), lines);
         return meter.Work();
       }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Action);
    const int64_t few = row.Work(200);
    const int64_t many = row.Work(2000);
    EXPECT_LE(many, 14 * few) << few << " at 200 lines, " << many << " at 2,000";
    RecordProperty(row.Action, std::to_string(few) + " at 200 lines, " + std::to_string(many) + " at 2,000");
  }
}

}  // namespace
