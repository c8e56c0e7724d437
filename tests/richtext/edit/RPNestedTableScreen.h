// The table of RPTableEditorScreen.h with a table of two rows and two columns nested in
// its middle cell, and the mouse as the window system moves it: a press goes to the
// innermost window under the point (the host, a cell's editor or a nested cell's editor)
// and that window keeps the mouse until the release; a drag of a selection runs the
// platform's own drag loop, the mouse's moves and release delivered inside it. The drag
// loop needs a window system that has one (X; Qt's offscreen platform ends a drag at
// once): the tests that drag are named ...UnderX.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "RPTableEditorScreen.h"

// A point of the host window's client area, pressed, moved over and released as the
// window system routes the mouse. A move that begins a drag (a press on a selection)
// runs the platform's drag loop inside it: the loop takes the mouse's release at the
// move's point (or at the drop point asked for), which drops what is dragged.
class TRoutedMouse {
public:
  explicit TRoutedMouse(QWidget& root) : FRoot(root) {
    FDropTimer.setSingleShot(true);
    QObject::connect(&FDropTimer, &QTimer::timeout, [this] {
      // Only a loop run inside the move (the drag's) gets here.
      if (!FInMove) return;
      FDragged = true;
      QWidget& target = Target(FDropAt);
      QTest::mouseMove(&target, Local(target, FDropAt));
      QTest::mouseRelease(&target, Qt::LeftButton, {}, Local(target, FDropAt));
    });
  }

  void Press(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget& target = Under(at);
    FGrabber = &target;
    QTest::mousePress(&target, Qt::LeftButton, modifiers, Local(target, at));
  }
  void Move(QPoint at) { MoveAndDropAt(at, at); }
  void Release(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget& target = Target(at);
    FGrabber = nullptr;
    QTest::mouseRelease(&target, Qt::LeftButton, modifiers, Local(target, at));
    QApplication::processEvents();
  }
  void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Press(at, modifiers);
    Release(at, modifiers);
  }
  // A double click selects the word under the point (in the window under it); its second
  // press is released as the window system releases it.
  void DoubleClick(QPoint at) {
    QWidget& target = Under(at);
    FGrabber = &target;
    QTest::mouseDClick(&target, Qt::LeftButton, {}, Local(target, at));
    Release(at);
  }
  // A press at from and a move past the drag distance begin a drag of the selection
  // under from, dropped at to. Whether a drag loop ran (without one the press ends at to,
  // having dragged nothing).
  bool DragAndDrop(QPoint from, QPoint to) {
    Press(from);
    FDragged = false;
    MoveAndDropAt(from + QPoint(12, 0), to);
    const bool dragged = FDragged;
    if (!dragged) {
      Move(to);
      Release(to);
    }
    FGrabber = nullptr;
    QApplication::processEvents();
    return dragged;
  }

  // The innermost visible window at a point of the root's client area, and the point in
  // its own client area.
  QWidget& Under(QPoint at) {
    QWidget& top = *FRoot.window();
    QWidget* child = top.childAt(top.mapFromGlobal(FRoot.mapToGlobal(at)));
    return child ? *child : FRoot;
  }
  QPoint Local(const QWidget& target, QPoint at) const { return target.mapFromGlobal(FRoot.mapToGlobal(at)); }

private:
  // The window that took the press has the mouse until the release.
  QWidget& Target(QPoint at) { return FGrabber && FGrabber->isVisible() ? *FGrabber : Under(at); }
  void MoveAndDropAt(QPoint at, QPoint dropAt) {
    QWidget& target = Target(at);
    FDropAt = dropAt;
    FInMove = true;
    FDropTimer.start(0);
    QTest::mouseMove(&target, Local(target, at));
    FInMove = false;
    FDropTimer.stop();
  }

  QWidget& FRoot;
  QPointer<QWidget> FGrabber;
  QTimer FDropTimer;
  QPoint FDropAt;
  bool FInMove = false;
  bool FDragged = false;
};

// The texts of a document, cells of tables included ("[" and "]" around a table, "|" after
// each cell); an open cell shows its editor's content.
inline std::string DocumentTexts(const TCustomRPData& data) {
  std::string text;
  for (int32_t i = 0; i < data.GetItemCount(); ++i) {
    if (const auto* table = dynamic_cast<const TRPTableItemInfo*>(data.GetItem(i))) {
      text += "[";
      for (int32_t r = 0; r < table->Rows().GetRowCount(); ++r)
        for (int32_t c = 0; c < table->Rows().GetColCount(); ++c)
          if (const TRPTableCellData* cell = table->GetCell(r, c)) text += DocumentTexts(cell->GetContent()) + "|";
      text += "]";
      continue;
    }
    text += data.GetItemTextRaw(i);
  }
  return text;
}

struct TNestedTableScreen : TTableEditorScreen {
  TNestedTableScreen() {
    // Clicks that follow each other quickly are separate clicks, whatever the machine's
    // speed: a double click is sent as one.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(1);
    TRPTableCellData& middle = *Table->GetCell(1, 1);
    middle.Clear();
    middle.AddRawText("outer", 0, 0);
    auto inner = std::make_unique<TRPTableItemInfo>(2, 2, &middle);
    Inner = inner.get();
    for (int32_t r = 0; r < 2; ++r)
      for (int32_t c = 0; c < 2; ++c) {
        TRPTableCellData& cell = *Inner->GetCell(r, c);
        cell.Clear();
        cell.AddRawText("n" + std::to_string(r) + "m" + std::to_string(c), 0, 0);
      }
    Inner->SetCellPadding(2);
    middle.AddItem("", std::move(inner));
  }

  ~TNestedTableScreen() override { QGuiApplication::styleHints()->setMouseDoubleClickInterval(FDoubleClickMs); }

  // A table of two rows and two columns ("d00" .. "d11") after the text of the nested cell
  // (0, 0): a table two levels deep. Made before the window is shown.
  TRPTableItemInfo& NestTableTwoLevelsDeep() {
    TRPTableItemInfo& deep = NestTable(*Inner->GetCell(0, 0), "d");
    deep.SetCellPadding(2);
    return deep;
  }

  // The editor of the nested cell being edited, inside the middle cell's editor.
  TRPTableInplaceEdit* NestedEditor() {
    TRPTableInplaceEdit* outer = CellEditor();
    return outer ? dynamic_cast<TRPTableInplaceEdit*>(outer->GetInplaceEditor()) : nullptr;
  }
  bool EditsNestedCell(int32_t row, int32_t col) {
    return EditsCell(1, 1) && NestedEditor() && Inner->GetEditedRow() == row && Inner->GetEditedCol() == col;
  }
  // A point inside the nested cell (row, col) in the host's client area, the middle cell's
  // editor open (it lays the nested table out).
  QPoint InNested(int32_t row, int32_t col, int32_t dx = 4, int32_t dy = 4) {
    Inner->UpdatePosition();
    const TRPTableCellData& cell = *Inner->GetCell(row, col);
    TRPEditRPData& outer = CellEditor()->EditData();
    return EditorAt() + QPoint(Inner->GetPosition().X + cell.Left + dx - outer.GetHOffs(),
                               Inner->GetPosition().Y + cell.Top + dy - outer.GetVOffs());
  }
  // Clicks open the middle cell's editor, then the nested cell's.
  void OpenNested(int32_t row, int32_t col) {
    Click(1, 1);
    ASSERT_TRUE(EditsCell(1, 1));
    Mouse().Click(InNested(row, col));
    ASSERT_TRUE(EditsNestedCell(row, col));
  }
  // Opens the editor of the cell (row, col) of the outer table or of the nested one.
  void OpenCell(bool nested, int32_t row, int32_t col) {
    if (nested) {
      ASSERT_NO_FATAL_FAILURE(OpenNested(row, col));
      return;
    }
    Click(row, col);
    ASSERT_TRUE(EditsCell(row, col));
  }
  // The middle of the inner border before column col of the nested table, in the host's
  // client area, the middle cell's editor open.
  QPoint NestedColumnBorder(int32_t col) {
    Inner->UpdatePosition();
    const TRPTableItemFormattingInfo& info = Inner->FormattingInfo();
    TRPEditRPData& middle = CellEditor()->EditData();
    return EditorAt() + QPoint(Inner->GetPosition().X + info.ColStarts[col] - 1 - middle.GetHOffs(),
                               Inner->GetPosition().Y + info.RowStarts[0] + 5 - middle.GetVOffs());
  }
  // The point of the host's client area on character offset (from 0) of item itemNo of the
  // editor's document (the root's or a cell editor's).
  QPoint OnCharacterOf(TRichPaneEdit& editor, int32_t itemNo, int32_t offset) {
    TRPEditRPData& data = editor.EditData();
    for (int32_t d = 0; d < data.DrawItems.Count(); ++d) {
      const TRPDrawLineInfo& line = *data.DrawItems[d];
      const int32_t index = offset + 1 - line.Offs;
      if (line.ItemNo != itemNo || index < 0 || index >= line.Length) continue;
      const QPoint in(line.TextLeft() + data.GetCaretXs(d)[static_cast<size_t>(index)] + 1 - data.GetHOffs(),
                      line.Top + line.Height / 2 - data.GetVOffs());
      return Host().mapFromGlobal(ViewportOf(editor.Window()).mapToGlobal(in));
    }
    ADD_FAILURE() << "item " << itemNo << " is not drawn";
    return QPoint();
  }
  // The text of the nested cell's content (the editor's while it edits the cell).
  std::string NestedText(int32_t row, int32_t col) {
    TCustomRPData& content = *Inner->GetCell(row, col)->GetRPData();
    std::string text;
    for (int32_t i = 0; i < content.GetItemCount(); ++i) text += content.GetItemTextRaw(i);
    return text;
  }

  // The document saved in saved loaded again (LoadAgain), Table and Inner the tables it
  // holds.
  void LoadAgainWithTheTables(TMemoryStream& saved) {
    ASSERT_NO_FATAL_FAILURE(LoadAgain(saved));
    TRPEditRPData& data = Editor.EditData();
    Table = nullptr;
    for (int32_t i = 0; i < data.GetItemCount() && !Table; ++i)
      Table = dynamic_cast<TRPTableItemInfo*>(data.GetItem(i));
    ASSERT_NE(Table, nullptr);
    Inner = dynamic_cast<TRPTableItemInfo*>(Table->GetCell(1, 1)->GetItem(1));
    ASSERT_NE(Inner, nullptr);
  }

  // A key as the window system types it into the form (to the control that has the keys),
  // and lower-case letters one after another.
  void TypeKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Form.Widget()->windowHandle(), static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
  }
  void Type(const char* letters) {
    for (const char* c = letters; *c; ++c) TypeKey(Qt::Key_A + (*c - 'a'));
  }

  // The mouse over the host's window (shown).
  TRoutedMouse& Mouse() {
    if (!FMouse) FMouse = std::make_unique<TRoutedMouse>(Host());
    return *FMouse;
  }

  TRPTableItemInfo* Inner = nullptr;

private:
  const int FDoubleClickMs = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  std::unique_ptr<TRoutedMouse> FMouse;
};
