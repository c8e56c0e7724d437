// The main window's real open dialog, on a virtual X display with IceWM giving it the
// focus: a user types the names of books into it with the keyboard (xdotool's keys go
// through the X server as a keyboard's do) and confirms with Enter, then clicks Start.
// A book named without an extension is the file of that name; a name without one where no
// such file is, but one with a book's extension, is that book.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "AppTestFiles.h"
#include "RunningWindowManager.h"
#include "app/fMain.h"
#include "app/uFB2WolBookConvertor.h"
#include "app/uGlobals.h"
#include "app/uMainDialogs.h"
#include "convert/ConvertTestBooks.h"
#include "platform/base/IsolatedNames.h"
#include "unicode/Peers.h"
#include "unicode/UniSystem.h"
#include "wolf/WolfFileReader.h"

TEST(MainWindowOpenDialog, ABookTypedWithoutAnExtensionIsAddedAndConvertedUnderX) {
  if (QGuiApplication::platformName() != "xcb")
    GTEST_FAIL() << "the dialog is typed into on an X display: run the Screenshots test entry, which starts one";
  std::string peer;
  if (!RunPeer("command -v icewm && command -v xdotool", "", peer))
    GTEST_FAIL() << "IceWM and xdotool are missing: scripts/setup.sh installs them (packages icewm, xdotool)";
  TRunningWindowManager windowManager;
  ASSERT_TRUE(windowManager.Started());
  Settings = TSettings{};
  TProgramFolder program;
  const TempFolder books;
  WriteBytes(books / "basic", TestFB2("Basic", "<section><p>A book whose name has no extension.</p></section>"));
  WriteBytes(books / "other.fb2", TestFB2("Other", "<section><p>A book named with its extension.</p></section>"));
  TfrmMain w(nullptr, std::make_unique<TFB2WolBookConvertor>(), std::make_unique<TSystemDialogs>());
  w.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.Widget()));
  w.OpenDlg->SetInitialDir(FileSystemNameToWide(books.Path()));
  bool typed = false;
  w.OpenDlg->OnShow = [&](TOpenDialog&, void* qtDialog) {
    auto* dialog = static_cast<QWidget*>(qtDialog);
    // A dialog the keys did not close (one that says a file is not found over it) is
    // closed, so that the test ends and says so.
    QTimer::singleShot(20000, dialog, [] {
      for (int i = 0; i < 4 && QApplication::activeModalWidget(); ++i) QApplication::activeModalWidget()->close();
    });
    if (!QTest::qWaitForWindowExposed(dialog)) return;
    std::string output;
    typed = RunPeer("/usr/bin/xdotool windowactivate --sync " + std::to_string(dialog->winId()) +
                        " type --delay 30 '\"basic\" \"other\"'",
                    "", output) &&
            RunPeer("/usr/bin/xdotool key --delay 30 Return", "", output);
  };
  Application->UpdateActions();
  QTest::mouseClick(w.btnAddFiles->Widget(), Qt::LeftButton);
  ASSERT_TRUE(typed);
  const WideString basic = FileSystemNameToWide(books / "basic");
  const WideString other = FileSystemNameToWide(books / "other.fb2");
  ASSERT_EQ(w.lbxFiles->Items()->GetCount(), 2);
  EXPECT_EQ(w.lbxFiles->Items()->GetString(0), basic);
  EXPECT_EQ(w.lbxFiles->Items()->GetString(1), other);

  Application->UpdateActions();
  QTest::mouseClick(w.btnStartStop->Widget(), Qt::LeftButton);
  std::vector<TfrmMain::TLogLine> ends;
  for (const TfrmMain::TLogLine& line : w.LogLines())
    if (line.Kind == lkSuccess) ends.push_back(line);
  ASSERT_GE(ends.size(), 2u);
  EXPECT_EQ(ends[0], (TfrmMain::TLogLine{u"File \"" + Isolated(basic) + u"\" converted.", lkSuccess}));
  EXPECT_EQ(ends[1], (TfrmMain::TLogLine{u"File \"" + Isolated(other) + u"\" converted.", lkSuccess}));
  for (const auto& [wolf, title] : {std::pair{"basic.wol", "Basic"}, std::pair{"other.wol", "Other"}}) {
    const std::string bytes = ReadBytes(books / wolf);
    EXPECT_NE(
        ReadWolfBook(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())).Description.find(title),
        std::string::npos)
        << wolf;
  }
  Settings = TSettings{};
}
