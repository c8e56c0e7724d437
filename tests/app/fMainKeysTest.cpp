// The main window's keys as its user presses them: Tab reaches each list, which then shows
// a focus rectangle round the line the keys act on, and Alt with the letter a caption marks
// with "&" presses that button, checks that choice or gives the focus to the control that a
// label or a frame names, in English and in a language file's own letters.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AppTestFiles.h"
#include "MainWindowFixture.h"
#include "RunningWindowManager.h"
#include "app/uGlobals.h"
#include "l10n/LangTestIds.h"
#include "l10n/Localizer.h"
#include "unicode/Peers.h"

namespace {

// The pixels that differ between two photographs of one widget.
struct TChangedPixels {
  QRect Bounds;
  // The largest change of a colour channel more than 2 pixels inside the bounds' edges.
  int Inside = 0;
  // For each edge (top, bottom, left, right), the share of its length that changed.
  double EdgeShare[4] = {};
};

TChangedPixels ChangedPixelsOf(const QImage& before, const QImage& after) {
  TChangedPixels changed;
  const auto differs = [&](int x, int y) { return before.pixel(x, y) != after.pixel(x, y); };
  const auto change = [&](int x, int y) {
    const QRgb a = before.pixel(x, y);
    const QRgb b = after.pixel(x, y);
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
  };
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x)
      if (differs(x, y)) changed.Bounds |= QRect(x, y, 1, 1);
  const QRect& b = changed.Bounds;
  if (b.isEmpty()) return changed;
  const QRect core = b.adjusted(3, 3, -3, -3);
  for (int y = core.top(); y <= core.bottom(); ++y)
    for (int x = core.left(); x <= core.right(); ++x) changed.Inside = std::max(changed.Inside, change(x, y));
  int edge[4] = {};
  // An edge counts a column (or row) where any of its 2 outer pixels changed.
  for (int x = b.left(); x <= b.right(); ++x) {
    edge[0] += differs(x, b.top()) || differs(x, b.top() + 1);
    edge[1] += differs(x, b.bottom()) || differs(x, b.bottom() - 1);
  }
  for (int y = b.top(); y <= b.bottom(); ++y) {
    edge[2] += differs(b.left(), y) || differs(b.left() + 1, y);
    edge[3] += differs(b.right(), y) || differs(b.right() - 1, y);
  }
  for (int e = 0; e < 4; ++e) changed.EdgeShare[e] = static_cast<double>(edge[e]) / (e < 2 ? b.width() : b.height());
  return changed;
}

class MainWindowKeys : public MainWindow {
protected:
  TfrmMain& CreateActive() {
    TfrmMain& w = Create();
    w.Widget()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.Widget()));
    return w;
  }
  // Alt and the letter, as the keyboard gives them to the widget that has the focus.
  static void PressAlt(Qt::Key letter, const QString& text = {}) {
    QWidget* focused = QApplication::focusWidget();
    QTest::sendKeyEvent(QTest::Click, focused ? focused : QApplication::activeWindow(), letter,
                        text.isEmpty() ? QString(QChar(letter).toLower()) : text, Qt::AltModifier);
  }
  // Whether it comes about once the pressed button has shown that it is pressed.
  static bool Awaited(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }
};

// Tab, pressed from the override choice on, reaches the list, which draws a frame
// round the line that the keys act on (the last line in the log, the first line of a list
// of books none of which is chosen, the first line's place in an empty list): the pixels
// that change when the focus comes are those of a frame of that line's size, nothing inside
// it but a tint. Photographed on an X display.
TEST_F(MainWindowKeys, TabToAListShowsItsFocusUnderX) {
  if (QGuiApplication::platformName() != "xcb")
    GTEST_FAIL() << "the lists are photographed on an X display: run the Screenshots test entry, which starts one";
  struct TCase {
    const char* Name;
    std::function<TUniListBox*(TfrmMain&)> Prepare;
    // The row framed.
    int Row;
  };
  const TCase cases[] = {
      {"books, none chosen",
       [this](TfrmMain& w) {
         AddByClick({Book("a.fb2"), Book("b.zip"), Book("broken.fb2")});
         return w.lbxFiles;
       },
       0},
      {"no books", [](TfrmMain& w) { return w.lbxFiles; }, 0},
      {"the log after a batch",
       [this](TfrmMain& w) {
         AddByClick({Book("a.fb2"), Book("broken.fb2")});
         ClickOn(*w.btnStartStop);
         return w.lbxLog;
       },
       -1},
  };
  std::string peer;
  if (!RunPeer("command -v icewm", "", peer))
    GTEST_FAIL() << "IceWM is missing: scripts/setup.sh installs it (package icewm)";
  // The window manager gives each new window the focus, as a desktop does.
  TRunningWindowManager windowManager;
  ASSERT_TRUE(windowManager.Started());
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TfrmMain& w = CreateActive();
    TUniListBox* box = c.Prepare(w);
    TListBoxWidget& list = ListOf(*box);
    QApplication::processEvents();
    w.cmbOverrideMode->SetFocus();
    QImage before;
    int presses = 0;
    while (!list.hasFocus() && presses++ < 30) {
      QApplication::processEvents();
      before = list.viewport()->grab().toImage();
      ASSERT_NE(QApplication::focusWidget(), nullptr) << "the window has lost the focus";
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_TRUE(list.hasFocus()) << "Tab does not reach the list";
    QApplication::processEvents();
    const QImage after = list.viewport()->grab().toImage();
    const int row = c.Row >= 0 ? c.Row : box->ItemCount() - 1;
    const QRect line =
        QRect(0, (row - list.TopRow()) * list.LineSize().height(), list.viewport()->width(), list.LineSize().height());
    const TChangedPixels changed = ChangedPixelsOf(before, after);
    EXPECT_FALSE(changed.Bounds.isEmpty()) << "nothing shows the focus";
    if (changed.Bounds.isEmpty()) continue;
    EXPECT_LE(std::abs(changed.Bounds.top() - line.top()), 2);
    EXPECT_LE(std::abs(changed.Bounds.bottom() - line.bottom()), 2);
    EXPECT_LE(changed.Bounds.left(), 3);
    EXPECT_GE(changed.Bounds.right(), line.right() - 3);
    // The style may tint the framed line; a line drawn as chosen would change far more.
    EXPECT_LE(changed.Inside, 48) << "the line is drawn as chosen, not only framed";
    for (int e = 0; e < 4; ++e) EXPECT_GE(changed.EdgeShare[e], 0.8) << "edge " << e;
  }
}

// Alt and a caption's letter, pressed anywhere in the window: the buttons act as clicked,
// the choices are checked, and a label or a frame gives its control the focus.
TEST_F(MainWindowKeys, AltAndACaptionsLetterActsOnItsControl) {
  struct TCase {
    const char* Name;
    Qt::Key Letter;
    std::function<bool(TfrmMain&)> Done;
  };
  const TCase cases[] = {
      {"Add File(s)", Qt::Key_A, [](TfrmMain& w) { return w.lbxFiles->ItemCount() == 3; }},
      {"Remove", Qt::Key_R, [](TfrmMain& w) { return w.lbxFiles->ItemCount() == 1; }},
      {"This directory:", Qt::Key_T, [](TfrmMain& w) { return w.rdoUseSpecialDir->Checked(); }},
      {"Browse", Qt::Key_W, [this](TfrmMain& w) { return w.edtDestinationDir->Text() == Dialogs->ChosenDirectory; }},
      {"Source directory", Qt::Key_D, [](TfrmMain& w) { return w.rdoUseSourceDir->Checked(); }},
      {"Scheme name:", Qt::Key_C, [](TfrmMain& w) { return w.cmbScheme->Focused(); }},
      {"Override existing files:", Qt::Key_O, [](TfrmMain& w) { return w.cmbOverrideMode->Focused(); }},
      {"Log", Qt::Key_G, [](TfrmMain& w) { return w.lbxLog->Focused(); }},
      {"FictionBook2 files to convert", Qt::Key_F, [](TfrmMain& w) { return w.lbxFiles->Focused(); }},
      {"Start", Qt::Key_S,
       [this](TfrmMain& w) {
         const std::vector<TLine> lines = w.LogLines();
         return !lines.empty() && lines.back() == Counted(1, 0) && std::filesystem::exists(Wol("a"));
       }},
  };
  TfrmMain& w = CreateActive();
  Dialogs->OpenAnswers.push_back({Book("a.fb2"), Book("b.zip"), Book("broken.fb2")});
  Dialogs->ChosenDirectory = Folder.Dir() + u"books";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Letter == Qt::Key_R) {
      w.lbxFiles->SetSelected(1, true);
      w.lbxFiles->SetSelected(2, true);
      Dialogs->MessageAnswers = {mrOk};
    }
    Application->UpdateActions();
    PressAlt(c.Letter);
    EXPECT_TRUE(Awaited([&] { return c.Done(w); }));
  }
}

// Alt and the letter a language file marks in its own script press the translated button,
// and the English letters no longer do.
TEST_F(MainWindowKeys, ALanguageFilesLettersAreTheAltKeys) {
  TfrmMain& first = Create();
  WriteBytes(Folder / "QuirefoldB_ru.lng", RussianMainWindowFile(*first.dlcMain));
  Settings.LanguageId = RussianLangID;
  SaveSettings();
  TfrmMain& w = CreateActive();
  ASSERT_EQ(LangManager().GetLanguageID(), RussianLangID);
  // "&Добавить файл(ы)", "&Удалить из списка".
  EXPECT_EQ(w.btnAddFiles->Caption(),
            u"&\u0414\u043e\u0431\u0430\u0432\u0438\u0442\u044c "
            u"\u0444\u0430\u0439\u043b(\u044b)");
  // The first answer goes to the first press that adds.
  Dialogs->OpenAnswers.push_back({Book("a.fb2")});
  Dialogs->OpenAnswers.push_back({Book("b.zip")});
  PressAlt(Qt::Key_A);
  PressAlt(static_cast<Qt::Key>(u'\u0414'), QString(u'\u0434'));
  ASSERT_TRUE(Awaited([&] { return w.lbxFiles->ItemCount() > 0; }));
  QTest::qWait(200);
  ASSERT_EQ(w.lbxFiles->ItemCount(), 1) << "the English letter still adds";
  EXPECT_EQ(w.lbxFiles->Item(0).Text, Book("a.fb2"));
}

}  // namespace
