// A batch of thousands stays quick in the main window: adding books to the list, removing
// the selected ones, logging a batch and breaking it cost work in proportion to the lines
// concerned; a line the log adds or rewrites with its percent costs the same at its
// 8,000th line as at its 800th. The work is counted on the list widgets (lines measured, selections made,
// runs of lines added or removed, layout passes, reads of the lines' data, lines moved),
// never timed, while the window is driven on a virtual X display with the keys and clicks
// of its user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ListWorkMeter.h"
#include "MainWindowFixture.h"

namespace {

class MainWindowGrowth : public MainWindow {
protected:
  // "book00000.fb2"...
  static std::string BookName(int32_t i) {
    char name[32];
    std::snprintf(name, sizeof name, "book%05d.fb2", static_cast<int>(i));
    return name;
  }
  // Books on disk, as the open dialog hands them over; a row keeps the books an earlier
  // row wrote.
  std::vector<WideString> ManyBooks(int32_t count) const {
    std::vector<WideString> books;
    for (int32_t i = 0; i < count; ++i) {
      const std::string path = Folder / ("books/" + BookName(i));
      if (!std::filesystem::exists(path)) WriteBytes(path, "<x/>");
      books.push_back(Book(BookName(i).c_str()));
    }
    return books;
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

// The work an action took, each of its counts, and the units it is told per: the books or
// lines the action was asked for, or the lines it added or rewrote.
struct TMeasuredWork {
  int64_t Work;
  std::string Counts;
  int64_t Units;
};

TMeasuredWork MeasuredBy(const TListWorkMeter& meter, int64_t units) { return {meter.Work(), meter.Counts(), units}; }

TEST_F(MainWindowGrowth, TheListsWorkGrowsWithTheirLinesUnderX) {
  if (QGuiApplication::platformName() != "xcb")
    GTEST_FAIL() << "the window's lists are measured on an X display: run the Screenshots test entry, which starts one";
  struct TRow {
    const char* Action;
    // What the action is measured at: that many and ten times as many.
    int32_t Few;
    // The work of the action at that many, checked to have done what it should.
    std::function<TMeasuredWork(int32_t count)> Work;
    // How much more a unit may cost at ten times as many.
    double GrowthPerUnit;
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
        EXPECT_EQ(w.lbxFiles->Item(0).Text, Book(BookName(1).c_str()));
        EXPECT_EQ(w.lbxFiles->Item(lines / 2 - 1).Text, Book(BookName(lines - 1).c_str()));
      }
      EXPECT_FALSE(ListOf(*w.lbxFiles).selectionModel()->hasSelection());
      return MeasuredBy(meter, lines);
    };
  };
  const TRow rows[] = {
      {"adding files", 200,
       [this](int32_t lines) {
         TfrmMain& w = Create();
         const TListWorkMeter meter(ListOf(*w.lbxFiles));
         AddByClick(ManyBooks(lines));
         QApplication::processEvents();
         EXPECT_EQ(w.lbxFiles->ItemCount(), lines);
         return MeasuredBy(meter, lines);
       },
       1.4},
      {"removing every selected file", 200, removing(TSelection::All), 1.4},
      {"removing every other file", 2000, removing(TSelection::EveryOther), 1.4},
      {"logging a batch of books", 200,
       [this](int32_t books) {
         // Each book fails after its stages: its start, "Loading...", "Converting..." and
         // the failure make four lines; the count of the batch one more.
         TfrmMain& w = Create();
         Convertor->FailingName = u"book";
         AddByClick(ManyBooks(books));
         const TListWorkMeter meter(ListOf(*w.lbxLog));
         ClickOn(*w.btnStartStop);
         QApplication::processEvents();
         EXPECT_EQ(w.lbxLog->ItemCount(), 4 * books + 1);
         EXPECT_EQ(w.lbxLog->ItemIndex(), 4 * books);
         // Per line added or rewritten: measuring, drawing, scrolling to and laying out a
         // line, and the direction it is read in, are the line's own work.
         EXPECT_EQ(meter.LinesAdded(), 4 * books + 1);
         EXPECT_GT(meter.LinesRewritten(), 4 * books);
         return MeasuredBy(meter, meter.LinesAdded() + meter.LinesRewritten());
       },
       1.2},
      {"breaking a batch with books left", 500,
       [this](int32_t booksLeft) {
         // Break is clicked while the first book loads.
         TfrmMain& w = Create();
         AddByClick(ManyBooks(booksLeft + 1));
         Convertor->OnReport = [&](int32_t report) {
           if (report == 1) QTimer::singleShot(0, [&] { ClickOn(*w.btnStartStop); });
         };
         const TListWorkMeter meter(ListOf(*w.lbxLog));
         ClickOn(*w.btnStartStop);
         QApplication::processEvents();
         EXPECT_FALSE(w.Converting());
         EXPECT_TRUE(w.btnStartStop->Enabled());
         EXPECT_EQ(w.LogLines().at(w.LogLines().size() - 2), (TLine{u"Conversion stopped.", lkSuccess}));
         EXPECT_EQ(w.lbxLog->ItemIndex(), w.lbxLog->ItemCount() - 1);
         return MeasuredBy(meter, booksLeft);
       },
       1.4},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Action);
    const TMeasuredWork few = row.Work(row.Few);
    const TMeasuredWork many = row.Work(10 * row.Few);
    const std::string measured = std::to_string(few.Work) + " at " + std::to_string(row.Few) + " (" + few.Counts +
                                 "), " + std::to_string(many.Work) + " at " + std::to_string(10 * row.Few) + " (" +
                                 many.Counts + ")";
    ASSERT_GT(few.Units, 0);
    EXPECT_LE(static_cast<double>(many.Work) / static_cast<double>(many.Units),
              row.GrowthPerUnit * static_cast<double>(few.Work) / static_cast<double>(few.Units))
        << measured;
    RecordProperty(row.Action, measured);
  }
}

}  // namespace
