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
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "platform/gui/QtText.h"

namespace {

// The rows of an area of an image that hold ink (a pixel other than the background).
struct TInkRows {
  int Top = -1;
  int Bottom = -1;
  int Height() const { return Top < 0 ? 0 : Bottom - Top + 1; }
};

TInkRows InkRowsIn(const QImage& image, const QRect& area, QRgb background) {
  TInkRows ink;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) {
        if (ink.Top < 0) ink.Top = y;
        ink.Bottom = y;
        break;
      }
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
  return InkRowsIn(image, image.rect(), qRgb(255, 255, 255)).Height();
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
      EXPECT_EQ(InkRowsIn(shown, line, view.palette().color(QPalette::Base).rgb()).Height(), whole);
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
    ASSERT_EQ(w.LogLines().back(), (TLine{Ends(BookNamed(Plain)), lkSuccess}));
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

}  // namespace
