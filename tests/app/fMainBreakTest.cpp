// Break and Cancel as a user gives them, on a virtual X display: the window with the
// program's converter, its Start/Break button clicked with the mouse while a book is saved,
// and its own question whether to override a ".wol" answered with a click on Cancel or with
// Esc. Whatever the moment, what the log says of each book is what became of its ".wol": a
// book stopped leaves the older file as it was, a book written is logged as converted, and
// the batch ends with "Conversion stopped.".
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "AppTestFiles.h"
#include "BooksDialogs.h"
#include "app/fMain.h"
#include "app/uFB2WolBookConvertor.h"
#include "app/uGlobals.h"
#include "convert/ConvertTestBooks.h"
#include "platform/base/IsolatedNames.h"
#include "unicode/Peers.h"
#include "unicode/UniSystem.h"
#include "unicode/controls/UniDialogs.h"
#include "wolf/WolfFileReader.h"

namespace {

// The program's converter; a test acts at a chosen report of a book, as a user's click
// comes while the window shows it.
class TWatchedConvertor : public TBookConvertor {
public:
  // Before the window takes a report: the book, the stage and the count of that stage's
  // reports of the book so far (from 1).
  std::function<void(const WideString& book, const WideString& stage, int32_t report)> BeforeReport;

  void SetOnProgress(TBookProgressEvent event) override {
    FDriver.SetOnProgress([this, event = std::move(event)](const WideString& stage, int32_t percent, bool& cancel) {
      if (BeforeReport) BeforeReport(FBook, stage, ++FReports[stage]);
      event(stage, percent, cancel);
    });
  }
  void SelectScheme(const WideString& name) override { FDriver.SelectScheme(name); }
  void LoadBook(const WideString& fileName) override {
    FBook = fileName;
    FReports.clear();
    FDriver.LoadBook(fileName);
  }
  void ConvertBook() override { FDriver.ConvertBook(); }
  void SaveWolf(const WideString& fileName) override { FDriver.SaveWolf(fileName); }

private:
  TFB2WolBookConvertor FDriver;
  WideString FBook;
  std::map<WideString, int32_t> FReports;
};

using TLine = TfrmMain::TLogLine;

class MainWindowBreak : public testing::Test {
protected:
  MainWindowBreak() {
    Settings = TSettings{};
    std::string body = "<section><title><p>Chapter</p></title>";
    for (int i = 0; i < 40; ++i)
      body += "<p>A paragraph of the book, long enough to take a few lines of its page, number " + std::to_string(i) +
              ".</p>";
    body += "</section>";
    for (const char* name : {"a", "b", "c"})
      WriteBytes(Books / (std::string(name) + ".fb2"), TestFB2(std::string("Book ") + name, body));
  }
  ~MainWindowBreak() override {
    MessageDialogShowHook = nullptr;
    Settings = TSettings{};
  }

  WideString Book(const char* name) const { return FileSystemNameToWide(Books / (std::string(name) + ".fb2")); }
  std::string Wol(const char* name) const { return Books / (std::string(name) + ".wol"); }

  // The window with the three books added with a click, in the override mode given.
  TfrmMain& Open(TOverrideMode mode) {
    Window.reset();  // one main window at a time, as in the program
    auto convertor = std::make_unique<TWatchedConvertor>();
    Convertor = convertor.get();
    Convertor->BeforeReport = BeforeReport;
    Window = std::make_unique<TfrmMain>(
        nullptr, std::move(convertor),
        std::make_unique<TBooksDialogs>(std::vector<WideString>{Book("a"), Book("b"), Book("c")}));
    Window->Show();
    Window->cmbOverrideMode->SetItemIndex(mode);
    Click(*Window->btnAddFiles);
    return *Window;
  }
  // The same, started with a click.
  TfrmMain& Convert(TOverrideMode mode) {
    TfrmMain& w = Open(mode);
    Click(*w.btnStartStop);
    return w;
  }
  static void Click(const TButton& button) {
    Application->UpdateActions();
    QTest::mouseClick(button.Widget(), Qt::LeftButton);
  }
  // Breaks the batch at the report: the click reaches the button through the events that
  // the window lets run while it takes the report.
  void BreakAt(const WideString& book, const WideString& stage, int32_t report) {
    BeforeReport = [=, this](const WideString& at, const WideString& atStage, int32_t atReport) {
      if (at == book && atStage == stage && atReport == report)
        QTimer::singleShot(0, [this] { Click(*Window->btnStartStop); });
    };
  }

  // What the log says of each book agrees with its ".wol": converted, a Wolf book of its
  // own; stopped or skipped, the older file. Returns the lines that end books and the batch.
  std::vector<TLine> ExpectFilesAsLogged(const TfrmMain& w) {
    std::vector<TLine> ends;
    for (const TLine& line : w.LogLines())
      if (line.Kind != lkInfo) ends.push_back(line);
    for (const char* name : {"a", "b", "c"}) {
      SCOPED_TRACE(name);
      const std::vector<TLine> lines = w.LogLines();
      const std::string bytes = ReadBytes(Wol(name));
      if (std::find(lines.begin(), lines.end(), TLine{Ends(name), lkSuccess}) != lines.end()) {
        const TReadWolfBook book =
            ReadWolfBook(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        EXPECT_NE(book.Description.find(std::string("Book ") + name), std::string::npos);
      } else {
        EXPECT_TRUE(bytes == "older wol") << "the .wol holds " << bytes.size() << " other bytes";
      }
    }
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Books.Path()))
      files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"a.fb2", "a.wol", "b.fb2", "b.wol", "c.fb2", "c.wol"}));
    return ends;
  }
  WideString Ends(const char* name) const { return u"File \"" + Isolated(Book(name)) + u"\" converted."; }
  // The red line of a book the user stopped.
  TLine UserBreak(const char* name) const {
    return {u"File \"" + Isolated(Book(name)) + u"\" not converted: User break!", lkError};
  }
  void WriteOlderFiles() const {
    for (const char* name : {"a", "b", "c"}) WriteBytes(Wol(name), "older wol");
  }

  TProgramFolder Folder;
  TempFolder Books;
  TWatchedConvertor* Convertor = nullptr;
  std::function<void(const WideString&, const WideString&, int32_t)> BeforeReport;
  std::unique_ptr<TfrmMain> Window;
};

// Break clicked at each report of the second book's saving stage, the last one too (when
// the book is written but not yet in its file's place): the book ends with "User break!" and
// its older ".wol" stays; the first book, written whole, is logged converted; the third is
// not begun. Break clicked at the third book's first report, after the second book's file
// was written, logs the second converted.
TEST_F(MainWindowBreak, BreakDuringASaveLeavesFilesAsTheLogSaysUnderX) {
  if (QGuiApplication::platformName() != "xcb")
    GTEST_FAIL() << "the window is clicked on an X display: run the Screenshots test entry, which starts one";
  const TLine stopped{u"Conversion stopped.", lkSuccess};
  // The reports of the second book's saving stage, counted in a batch that runs through.
  int32_t saveReports = 0;
  BeforeReport = [&](const WideString& book, const WideString& stage, int32_t report) {
    if (book == Book("b") && stage == u"Save WOL...") saveReports = report;
  };
  WriteOlderFiles();
  EXPECT_EQ(ExpectFilesAsLogged(Convert(omOverride)),
            (std::vector<TLine>{{Ends("a"), lkSuccess}, {Ends("b"), lkSuccess}, {Ends("c"), lkSuccess}}));
  ASSERT_GE(saveReports, 3);

  for (int32_t report = 1; report <= saveReports; ++report) {
    SCOPED_TRACE(testing::Message() << "Break at report " << report << " of " << saveReports);
    WriteOlderFiles();
    BreakAt(Book("b"), u"Save WOL...", report);
    TfrmMain& w = Convert(omOverride);
    EXPECT_EQ(ExpectFilesAsLogged(w), (std::vector<TLine>{{Ends("a"), lkSuccess}, UserBreak("b"), stopped}));
    EXPECT_EQ(w.btnStartStop->Caption(), u"&Start");
    EXPECT_TRUE(w.btnStartStop->Enabled());
  }
  WriteOlderFiles();
  BreakAt(Book("c"), u"Loading...", 1);
  EXPECT_EQ(ExpectFilesAsLogged(Convert(omOverride)),
            (std::vector<TLine>{{Ends("a"), lkSuccess}, {Ends("b"), lkSuccess}, UserBreak("c"), stopped}));
}

// A double click on Start as a user gives it, through the X display (xdotool: both clicks
// wait there, and the second reaches the button while the batch runs, when it says
// "Break"): the batch converts every book, once. The second half of the double click
// breaks nothing; Break by a click of its own is the test above.
TEST_F(MainWindowBreak, ADoubleClickOnStartConvertsTheBatchUnderX) {
  if (QGuiApplication::platformName() != "xcb")
    GTEST_FAIL() << "the window is clicked on an X display: run the Screenshots test entry, which starts one";
  if (!std::filesystem::exists("/usr/bin/xdotool"))
    GTEST_FAIL() << "/usr/bin/xdotool is missing: install the Debian package xdotool (scripts/setup.sh)";
  int32_t batches = 0;
  BeforeReport = [&](const WideString& book, const WideString& stage, int32_t report) {
    if (book == Book("a") && stage == u"Loading..." && report == 1) ++batches;
  };
  WriteOlderFiles();
  TfrmMain& w = Open(omOverride);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.Widget()));
  Application->UpdateActions();
  QWidget& button = *w.btnStartStop->Widget();
  const QPoint at = button.mapToGlobal(button.rect().center());
  std::string output;
  ASSERT_TRUE(RunPeer("/usr/bin/xdotool mousemove --sync " + std::to_string(at.x()) + " " + std::to_string(at.y()) +
                          " click --repeat 2 --delay 80 1",
                      "", output));
  EXPECT_TRUE(QTest::qWaitFor([&] { return batches > 0 && !w.Converting(); }));
  // Whatever the display still holds for the window.
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(ExpectFilesAsLogged(w),
            (std::vector<TLine>{{Ends("a"), lkSuccess}, {Ends("b"), lkSuccess}, {Ends("c"), lkSuccess}}));
  EXPECT_EQ(batches, 1);
  EXPECT_EQ(w.btnStartStop->Caption(), u"&Start");
  EXPECT_TRUE(w.btnStartStop->Enabled());
}

// The question whether to override a ".wol", answered Cancel with a click or with Esc, for
// the second book or the last: the batch stops as Break stops it. The book asked about ends
// with "User break!" and keeps its older ".wol", no later book is asked about or converted,
// and the batch ends with "Conversion stopped.".
TEST_F(MainWindowBreak, CancelInTheOverrideQuestionStopsTheBatchUnderX) {
  if (QGuiApplication::platformName() != "xcb")
    GTEST_FAIL() << "the dialog is clicked on an X display: run the Screenshots test entry, which starts one";
  const auto clickCancel = [](TUniMessageForm& form) {
    QTest::mouseClick(dynamic_cast<TButton*>(form.FindComponent("Cancel"))->Widget(), Qt::LeftButton);
  };
  const auto pressEsc = [](TUniMessageForm& form) { QTest::keyClick(form.Widget(), Qt::Key_Escape); };
  const struct {
    const char* Name;
    std::function<void(TUniMessageForm&)> Answer;
    const char* Asked;  // the first book whose ".wol" is there before the batch
    std::vector<TLine> Ends;
  } cases[] = {
      {"Cancel clicked for the second book",
       clickCancel,
       "b",
       {{Ends("a"), lkSuccess}, UserBreak("b"), {u"Conversion stopped.", lkSuccess}}},
      {"Esc for the second book",
       pressEsc,
       "b",
       {{Ends("a"), lkSuccess}, UserBreak("b"), {u"Conversion stopped.", lkSuccess}}},
      {"Cancel clicked for the last book",
       clickCancel,
       "c",
       {{Ends("a"), lkSuccess}, {Ends("b"), lkSuccess}, UserBreak("c"), {u"Conversion stopped.", lkSuccess}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const char* name : {"a", "b", "c"}) std::filesystem::remove(Wol(name));
    for (const char* name : {"b", "c"})
      if (std::string(name) >= c.Asked) WriteBytes(Wol(name), "older wol");
    int32_t questions = 0;
    MessageDialogShowHook = [&](TUniMessageForm& form) {
      ++questions;
      EXPECT_NE(form.GetFormText().find(u"Wol file \"" + Isolated(FileSystemNameToWide(Wol(c.Asked))) +
                                        u"\" already exists. Override?"),
                WideString::npos);
      QTimer::singleShot(0, [&form, &c] { c.Answer(form); });
    };
    TfrmMain& w = Convert(omAsk);
    EXPECT_EQ(questions, 1);
    std::vector<TLine> ends;
    for (const TLine& line : w.LogLines())
      if (line.Kind != lkInfo) ends.push_back(line);
    EXPECT_EQ(ends, c.Ends);
    for (const char* name : {"b", "c"})
      if (std::string(name) >= c.Asked) {
        EXPECT_EQ(ReadBytes(Wol(name)), "older wol") << name;
      }
    EXPECT_EQ(w.btnStartStop->Caption(), u"&Start");
    EXPECT_TRUE(w.btnStartStop->Enabled());
  }
}

}  // namespace
