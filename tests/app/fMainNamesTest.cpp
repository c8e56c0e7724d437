// Books named in scripts that need more room than Latin (Tibetan, Myanmar, Thai), driven
// through the window on a virtual X display with its user's clicks: every line of the
// file list and of the log is as tall as its tallest name needs, whatever the order the
// names came in, and each name's pixels stand whole inside its line. Removing the tall
// names gives the lines left their own height back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DrawnText.h"
#include "MainWindowFixture.h"
#include "platform/gui/QtText.h"

namespace {

// The smallest rectangle of an area of an image that holds its ink (the pixels other than
// the background); an empty one without ink.
QRect InkIn(const QImage& image, const QRect& area, QRgb background) {
  QRect ink;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) ink |= QRect(x, y, 1, 1);
  return ink;
}

// How many rows of ink the text has drawn by itself in the font, with nothing to cut it.
int WholeInkHeight(const QFont& font, const QString& text) {
  const QFontMetrics metrics(font);
  QImage image(metrics.horizontalAdvance(text) + 40, 6 * metrics.height(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPoint(20, 3 * metrics.height()), text);
  painter.end();
  return InkIn(image, image.rect(), qRgb(255, 255, 255)).height();
}

class MainWindowNames : public MainWindow {
protected:
  MainWindowNames() {
    for (const WideString& name : Names) WriteBytes(WideToUtf8(Folder.Dir() + u"books/" + name), "<x/>");
  }

  // A window wide enough for every line's whole text, as a user widens it, that converts
  // over the ".wol" files of the batches before.
  TfrmMain& CreateWide() {
    TfrmMain& w = Create();
    w.cmbOverrideMode->SetItemIndex(omOverride);
    w.SetBounds(0, 0, 1000, 740);
    QApplication::processEvents();
    return w;
  }
  WideString BookNamed(int name) const { return Folder.Dir() + u"books/" + Names[name]; }

  // Every line of the list, scrolled into sight in turn: one height for all, as tall as
  // the tallest needs, and the ink of its text as many rows high as the text drawn by
  // itself. Returns the lines' height.
  static int ExpectWholeLines(TUniListBox& list) {
    QAbstractItemView& view = ListOf(list);
    const int height = view.visualRect(view.model()->index(0, 0)).height();
    for (int32_t row = 0; row < list.ItemCount(); ++row) {
      SCOPED_TRACE(WideToUtf8(list.Item(row).Text));
      list.SetTopIndex(row);
      QApplication::processEvents();
      const QRect line = view.visualRect(view.model()->index(row, 0));
      const QString text = view.model()->index(row, 0).data().toString();
      EXPECT_EQ(line.height(), height);
      EXPECT_LE(QFontMetrics(view.font()).horizontalAdvance(text), view.viewport()->width() - 10)
          << "the window is too narrow to show the whole line";
      const int whole = WholeInkHeight(view.font(), text);
      EXPECT_GE(line.height(), whole);
      const QImage shown = view.viewport()->grab().toImage();
      EXPECT_EQ(InkIn(shown, line, view.palette().color(QPalette::Base).rgb()).height(), whole);
    }
    return height;
  }

  // A click on the line, then on "Remove File(s)".
  void RemoveByClick(TUniListBox& list, int32_t row) {
    QAbstractItemView& view = ListOf(list);
    list.SetTopIndex(row);
    QApplication::processEvents();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      view.visualRect(view.model()->index(row, 0)).center());
    ASSERT_EQ(list.SelCount(), 1);
    ClickOn(*Window->btnRemoveFiles);
  }

  // Plain Latin, Thai, Myanmar, Tibetan.
  static constexpr int Plain = 0;
  const WideString Names[4] = {
      u"plain.fb2",
      u"\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22.fb2",
      u"\u1019\u103c\u1014\u103a\u1019\u102c\u1005\u102c.fb2",
      u"\u0f56\u0f7c\u0f51\u0f0b\u0f61\u0f72\u0f42\u0f0b\u0f66\u0fa6\u0fb2\u0f74.fb2",
  };
};

TEST_F(MainWindowNames, EveryNameShowsWholeInItsLineUnderX) {
  if (QGuiApplication::platformName() != "xcb")
    GTEST_FAIL() << "the lines are photographed on an X display: run the Screenshots test entry, which starts one";
  // The height of the lines with plain names alone, in the file list and in the log.
  TfrmMain& first = CreateWide();
  AddByClick({BookNamed(Plain)});
  ClickOn(*first.btnStartStop);
  const int plainFiles = ExpectWholeLines(*first.lbxFiles);
  const int plainLog = ExpectWholeLines(*first.lbxLog);

  const std::vector<int> orders[] = {{3, 2, 1, 0}, {0, 1, 2, 3}, {2, 0, 3, 1}};
  for (const std::vector<int>& order : orders) {
    SCOPED_TRACE(::testing::PrintToString(order));
    TfrmMain& w = CreateWide();
    std::vector<WideString> books;
    for (const int name : order) books.push_back(BookNamed(name));
    books.push_back(BookNamed(Plain));
    AddByClick(books);
    EXPECT_GT(ExpectWholeLines(*w.lbxFiles), plainFiles);
    ClickOn(*w.btnStartStop);
    // (The plain name, listed already, is listed once: the last book is the list's last.)
    ASSERT_EQ(w.LogLines().at(w.LogLines().size() - 2),
              (TLine{Ends(w.lbxFiles->Item(w.lbxFiles->ItemCount() - 1).Text), lkSuccess}));
    EXPECT_GT(ExpectWholeLines(*w.lbxLog), plainLog);

    // The tallest line goes first: the lines left keep what they need, down to the plain
    // names' own height.
    int shown = ExpectWholeLines(*w.lbxFiles);
    while (w.lbxFiles->ItemCount() > 2) {
      int tallest = 0;
      for (int32_t row = 1; row < w.lbxFiles->ItemCount(); ++row)
        if (WholeInkHeight(ListOf(*w.lbxFiles).font(), ToQString(w.lbxFiles->Item(row).Text)) >
            WholeInkHeight(ListOf(*w.lbxFiles).font(), ToQString(w.lbxFiles->Item(tallest).Text)))
          tallest = row;
      RemoveByClick(*w.lbxFiles, tallest);
      const int left = ExpectWholeLines(*w.lbxFiles);
      EXPECT_LE(left, shown);
      shown = left;
    }
    RemoveByClick(*w.lbxFiles, w.lbxFiles->Item(0).Text == BookNamed(Plain) ? 1 : 0);
    EXPECT_EQ(ExpectWholeLines(*w.lbxFiles), plainFiles);
    // A batch of the plain name alone logs lines of their own height again.
    ClickOn(*w.btnStartStop);
    EXPECT_EQ(ExpectWholeLines(*w.lbxLog), plainLog);
  }
}

// Names whose characters would hide what they are, added through the open dialog as a user
// adds them: the file list shows each as the log does, its controls as codes, between
// isolates. So "book" U+202E "txt.exe" U+202C ".fb2" draws its letters left to right in
// their order instead of reading "bookexe.txt.fb2", and U+2028 or a newline keeps the line
// as tall as a plain name's. The list still holds the names themselves: the batch converts
// those files.
TEST_F(MainWindow, TheFileListShowsNamesAsTheLogDoesUnderX) {
  if (QGuiApplication::platformName() != "xcb")
    GTEST_FAIL() << "the lines are photographed on an X display: run the Screenshots test entry, which starts one";
  const struct {
    const char* Name;
    WideString File;
    WideString Shown;  // between the isolates
    std::string Wolf;  // its ".wol": "_" where the list shows a code
  } names[] = {
      {"an override", u"book\u202Etxt.exe\u202C.fb2", u"book<U+202E>txt.exe<U+202C>.fb2", "book_txt.exe_.wol"},
      {"a line separator", u"line\u2028break.fb2", u"line<U+2028>break.fb2", "line_break.wol"},
      {"a newline and a tab", u"new\nline\tand tab.fb2", u"new<U+000A>line<U+0009>and tab.fb2", "new_line_and tab.wol"},
      {"a tag character and a Hangul filler", u"tag\U000E0041\u3164.fb2", u"tag<U+E0041><U+3164>.fb2", "tag__.wol"},
      {"a number first", u"1. intro.fb2", u"1. intro.fb2", "1. intro.wol"},
  };
  std::vector<WideString> books;
  for (const auto& name : names) {
    WriteBytes(WideToUtf8(Folder.Dir() + u"books/" + name.File), "<x/>");
    books.push_back(Folder.Dir() + u"books/" + name.File);
  }
  TfrmMain& w = Create();
  w.cmbOverrideMode->SetItemIndex(omOverride);
  w.SetBounds(0, 0, 1000, 740);
  AddByClick({Book("a.fb2")});
  QApplication::processEvents();
  QAbstractItemView& list = ListOf(*w.lbxFiles);
  const int plainHeight = list.visualRect(list.model()->index(0, 0)).height();
  AddByClick(books);
  ClickOn(*w.btnStartStop);
  const std::vector<TLine> lines = w.LogLines();
  for (size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(names[i].Name);
    const int row = static_cast<int>(i) + 1;
    EXPECT_EQ(w.lbxFiles->Item(row).Text, books[i]);
    const WideString shown = Isolated(Folder.Dir() + u"books/" + names[i].Shown);
    const QString line = list.model()->index(row, 0).data().toString();
    EXPECT_EQ(FromQString(line), shown);
    EXPECT_NE(std::find(lines.begin(), lines.end(), TLine{u"File \"" + shown + u"\" converted.", lkSuccess}),
              lines.end());
    // One line as tall as a plain name's, drawn left to right in its order.
    list.scrollTo(list.model()->index(row, 0));
    QApplication::processEvents();
    EXPECT_EQ(list.visualRect(list.model()->index(row, 0)).height(), plainHeight);
    std::optional<qreal> previous;
    const std::vector<std::optional<qreal>> drawn = DrawnCharacters(list, line);
    for (size_t c = 0; c < drawn.size(); ++c) {
      if (!drawn[c]) continue;
      if (previous) {
        EXPECT_GT(*drawn[c], *previous) << "character " << c;
      }
      previous = drawn[c];
    }
    EXPECT_EQ(ReadBytes(Folder / ("books/" + std::string(names[i].Wolf))), "wol of " + WideToUtf8(names[i].File));
  }
}

// A Hebrew language file for the log's messages (LANGID 1037), as a translator writes one.
std::string HebrewLogLanguageFile() {
  return Utf16LEWithBom(
      u"LANGID=1037\r\n[$Constants]\r\n"
      u"SMsgBegConvert=\u05DE\u05EA\u05D7\u05D9\u05DC \u05DC\u05D4\u05DE\u05D9\u05E8 \"%s\"...\r\n"
      u"SMsgEndConvert=\u05D4\u05E7\u05D5\u05D1\u05E5 \"%s\" \u05D4\u05D5\u05DE\u05E8.\r\n");
}

// In a language read right to left (a Hebrew language file) the window lays the log's
// lines right to left: each starts at the list's right edge and its sentence's first word
// stands right of the name, and a book in a Hebrew folder whose name starts with a digit
// reads as its path, its parts left to right in their order ("ספרים/1.fb2", never
// "1/ספרים.fb2"), the folder's letters right to left; a sentence left in English ends
// with its "." at its right. Measured on what the list draws: a
// line as the list's style lays it out, and a photograph of the list.
TEST_F(MainWindow, ARightToLeftLanguageLaysTheLogRightToLeftUnderX) {
  if (QGuiApplication::platformName() != "xcb")
    GTEST_FAIL() << "the lines are photographed on an X display: run the Screenshots test entry, which starts one";
  WriteBytes(Folder / "QuirefoldB_he.lng", HebrewLogLanguageFile());
  Settings.LanguageId = 1037;
  SaveSettings();
  const WideString hebrewFolder = u"\u05E1\u05E4\u05E8\u05D9\u05DD";
  std::filesystem::create_directory(WideToUtf8(Folder.Dir() + u"books/" + hebrewFolder));
  const WideString book = Folder.Dir() + u"books/" + hebrewFolder + u"/1.fb2";
  WriteBytes(WideToUtf8(book), "<x/>");
  TfrmMain& w = Create();
  ASSERT_EQ(LangManager().GetLanguageID(), 1037);
  w.SetBounds(0, 0, 1000, 740);
  AddByClick({book});
  ClickOn(*w.btnStartStop);
  QApplication::processEvents();
  QAbstractItemView& log = ListOf(*w.lbxLog);
  EXPECT_TRUE(log.isRightToLeft());
  const QString line = log.model()->index(0, 0).data().toString();
  ASSERT_EQ(FromQString(line),
            u"\u05DE\u05EA\u05D7\u05D9\u05DC \u05DC\u05D4\u05DE\u05D9\u05E8 \"" + Isolated(book) + u"\"...");
  const std::vector<std::optional<qreal>> drawn = DrawnCharacters(log, line);
  // Where each part of the name is drawn, from its leftmost character to its rightmost.
  const WideString text = FromQString(line);
  const size_t nameStart = text.find(u'"') + 1;
  const size_t nameEnd = text.rfind(u'"');
  std::vector<std::pair<qreal, qreal>> parts;
  std::vector<qreal> folderLetters;
  for (size_t c = nameStart; c < nameEnd; ++c) {
    if (text[c] == u'/') parts.emplace_back(1e9, -1e9);
    if (!drawn[c] || parts.empty() || text[c] == u'/') continue;
    parts.back().first = std::min(parts.back().first, *drawn[c]);
    parts.back().second = std::max(parts.back().second, *drawn[c]);
    if (text[c] >= 0x05D0 && text[c] <= 0x05EA) folderLetters.push_back(*drawn[c]);
  }
  ASSERT_GE(parts.size(), 3u);
  for (size_t p = 1; p < parts.size(); ++p) EXPECT_LT(parts[p - 1].second, parts[p].first) << "part " << p;
  ASSERT_EQ(folderLetters.size(), hebrewFolder.size());
  for (size_t l = 1; l < folderLetters.size(); ++l) EXPECT_LT(folderLetters[l], folderLetters[l - 1]);
  ASSERT_TRUE(drawn[0]);
  EXPECT_GT(*drawn[0], parts.back().second) << "the sentence's first word stands right of the name";
  // The line's ink ends at the list's right edge and leaves its left free.
  const QImage image = log.viewport()->grab().toImage();
  const QRect band = log.visualRect(log.model()->index(0, 0)).intersected(log.viewport()->rect());
  const QRect ink = InkIn(image, band, log.viewport()->palette().color(QPalette::Base).rgb());
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GE(ink.right(), band.right() - 8);
  EXPECT_GT(ink.left(), 40);
  // The count, which the file leaves in English, is a left-to-right sentence: it too starts
  // at the right edge, and it reads left to right to its "." at its right end, the only
  // ink of its rightmost columns, low on the line.
  const int count = w.lbxLog->ItemCount() - 1;
  ASSERT_EQ(w.LogLines().back(), Counted(1, 0));
  const QRect countBand = log.visualRect(log.model()->index(count, 0)).intersected(log.viewport()->rect());
  const QRect countInk = InkIn(image, countBand, log.viewport()->palette().color(QPalette::Base).rgb());
  ASSERT_FALSE(countInk.isEmpty());
  EXPECT_GE(countInk.right(), countBand.right() - 8);
  const QRect stop = InkIn(image, QRect(countInk.right() - 1, countBand.top(), 2, countBand.height()),
                           log.viewport()->palette().color(QPalette::Base).rgb());
  EXPECT_LE(stop.height(), 3) << "the rightmost ink is no full stop";
  EXPECT_GE(stop.bottom(), countInk.bottom() - 3) << "the rightmost ink is not on the line's foot";
}

}  // namespace
