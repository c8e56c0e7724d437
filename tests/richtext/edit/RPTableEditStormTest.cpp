// Storms of a user's events replayed from fixed seeds through the real windows, over a
// document with a table and a table nested in its middle cell: clicks and double clicks
// that open cells' and nested cells' editors, selections dragged with the mouse, the
// selection dragged and dropped through the platform's drag loop (out of cells, into
// cells, onto the document, out of the window), column borders of tables at any depth
// dragged across cells and out of their tables, presses held over keys (editing keys,
// undo, keys that leave a cell) before the mouse moves on and is released, typing, moving
// and editing keys (End and Home twice leave a cell), undo and redo (also in bursts of
// several undos then several redos), copies of the editors' own selections and of whole
// documents with their tables pasted anywhere, a table pasted into a cell, the document's
// window given the focus by the program while a cell is edited, and a program's commands
// on the table whose cell is edited (a nested table's when a nested cell is): rows and
// columns inserted and deleted, cells merged, selected cells emptied, a text style applied
// to selected cells. Keys come as the window system sends them, their modifiers pressed
// first. After every event the document keeps its rules, and every event ends: none holds
// the input in a loop of its own (a drag loop that no release ends, a modal window), which
// a deadline reports and ends (a slow event on a loaded machine is no such loop: it lets a
// key through, RPEventDeadline.h). After every drag of the mouse no document holds the mouse
// and the window answers the next key. Each storm ends with the document saved and read
// back, the same texts in the same cells. A second start document adds lists (in the
// document, a cell and a nested cell) and pictures beside them, and live spelling runs
// over it: the markers stay in the document's marker list in document order, and the saved
// copy numbers them as the screen does. A third storm runs beside a program whose handlers
// keep its window alive while they wait (OnChanging, OnPaste and OnOleDrop run the event
// loop) and whose OnChange handler opens the start document again after every fifth change,
// closing the cells' editors while calls on them run. Under the sanitizer build any editor
// used after it was freed fails the run.
//
// The drag loop needs X: the storm runs in the Screenshots test entry. More seeds run with
// QF_EDIT_STORM_SEEDS=first-last (one seed: QF_EDIT_STORM_SEEDS=n) and more events per
// seed with QF_EDIT_STORM_EVENTS=n; a failure names its seed and the events so far, and
// QF_EDIT_STORM_LOG=1 prints each event as it ends (for a run the sanitizer stops).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../interchange/RPFDocumentDump.h"
#include "RPDocumentMarkers.h"
#include "RPEventDeadline.h"
#include "RPNestedTableScreen.h"
#include "platform/base/ScopeExit.h"
#include "platform/base/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/gui/Clipbrd.h"
#include "platform/gui/Forms.h"

namespace {

// The texts of a document, cells of tables included: "[" and "]" around a table, "|"
// between its cells, a list marker's number in "{" and "}"; an open cell shows its
// editor's content.
std::string Texts(const TCustomRPData& data) {
  std::string text;
  for (int32_t i = 0; i < data.GetItemCount(); ++i) {
    if (const auto* marker = dynamic_cast<const TRPMarkerItemInfo*>(data.GetItem(i))) {
      text += "{" + std::string(marker->DisplayString) + "}";
      continue;
    }
    if (const auto* table = dynamic_cast<const TRPTableItemInfo*>(data.GetItem(i))) {
      text += "[";
      for (int32_t r = 0; r < table->Rows().GetRowCount(); ++r)
        for (int32_t c = 0; c < table->Rows().GetColCount(); ++c)
          if (const TRPTableCellData* cell = table->GetCell(r, c)) text += Texts(cell->GetContent()) + "|";
      text += "]";
      continue;
    }
    text += data.GetItemTextRaw(i);
  }
  return text;
}

// The seeds to replay: QF_EDIT_STORM_SEEDS ("n" or "first-last"), else those CI runs (1 to
// ciLast).
std::pair<uint32_t, uint32_t> StormSeeds(uint32_t ciLast) {
  const char* range = std::getenv("QF_EDIT_STORM_SEEDS");
  if (!range || !*range) return {1, ciLast};
  char* end = nullptr;
  const auto first = static_cast<uint32_t>(std::strtoul(range, &end, 10));
  const auto last = *end == '-' ? static_cast<uint32_t>(std::strtoul(end + 1, nullptr, 10)) : first;
  return {first, last};
}

int32_t StormEvents() {
  const char* count = std::getenv("QF_EDIT_STORM_EVENTS");
  return count && *count ? std::atoi(count) : 120;
}

class TEditStorm : public TNestedTableScreen {
protected:
  // The document at the start of every storm.
  void SaveStart() { ASSERT_TRUE(Editor.SaveRPFToStream(FStart, rpfsmDocument)); }
  // Every storm starts from the same document and an empty clipboard, so that a seed
  // replays alone as it ran among others.
  void LoadStart() {
    Clipboard().Clear();
    ASSERT_NO_FATAL_FAILURE(LoadAgain(FStart));
  }

  // A key as the window system gives it to the focused window: its modifiers pressed before
  // it and released after it (Ctrl is a key of its own that the editor hears), its text
  // the key's own.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Form.Widget()->windowHandle(), static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
  }
  int32_t Rand(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(FRng); }
  void Seed(uint32_t seed) { FRng.seed(seed); }

  // The box of the (first) table in the host's client area; empty without one.
  QRect TableBox() {
    TRPEditRPData& data = Editor.EditData();
    for (int32_t i = 0; i < data.GetItemCount(); ++i)
      if (auto* table = dynamic_cast<TRPTableItemInfo*>(data.GetItem(i))) {
        table->UpdatePosition();
        const TPoint at = table->GetPosition();
        return QRect(at.X - data.GetHOffs(), at.Y - data.GetVOffs(), table->GetWidth(), table->GetHeight())
            .intersected(ClientBox());
      }
    return QRect();
  }
  QRect ClientBox() { return QRect(0, 0, Editor.ClientWidth(), Editor.ClientHeight()); }
  // A point of the client area, two times in three over the table.
  QPoint RandomPoint() {
    const QRect table = TableBox();
    const QRect box = !table.isEmpty() && Rand(3) != 0 ? table : ClientBox();
    return QPoint(box.left() + Rand(std::max(box.width(), 1)), box.top() + Rand(std::max(box.height(), 1)));
  }

  // A point of the host's client area over a selected character of the innermost editor,
  // none without one shown.
  std::optional<QPoint> OnSelection() {
    auto* editor = dynamic_cast<TRichPaneEdit*>(&Editor.InnermostEditor());
    if (!editor) return std::nullopt;
    TRPEditRPData& data = editor->EditData();
    if (!data.SelectionExists(false)) return std::nullopt;
    for (int32_t d = 0; d < data.DrawItems.Count(); ++d) {
      const TRPDrawLineInfo& line = *data.DrawItems[d];
      if (!data.IsTextItem(line.ItemNo)) continue;
      for (int32_t index = 0; index < line.Length; ++index) {
        if (!data.IsDrawPosInSelection(d, line.Offs + index, false) ||
            !data.IsDrawPosInSelection(d, line.Offs + index + 1, false))
          continue;
        if (const std::optional<QPoint> at = OnCharacter(*editor, d, index)) return at;
      }
    }
    return std::nullopt;
  }
  // The middle of character index of drawn line d of an editor, in the host's client area;
  // none when it is outside.
  std::optional<QPoint> OnCharacter(TRichPaneEdit& editor, int32_t d, int32_t index) {
    TRPEditRPData& data = editor.EditData();
    const TRPDrawLineInfo& line = *data.DrawItems[d];
    const std::vector<int32_t> xs = data.GetCaretXs(d);
    const QPoint in(
        line.TextLeft() + (xs[static_cast<size_t>(index)] + xs[static_cast<size_t>(index) + 1]) / 2 - data.GetHOffs(),
        line.Top + line.Height / 2 - data.GetVOffs());
    const QPoint at = Host().mapFromGlobal(ViewportOf(editor.Window()).mapToGlobal(in));
    if (!ClientBox().contains(at)) return std::nullopt;
    return at;
  }
  // A point over a letter of the innermost editor's text, chosen at random; none without
  // a letter shown.
  std::optional<QPoint> OnText() {
    auto* editor = dynamic_cast<TRichPaneEdit*>(&Editor.InnermostEditor());
    if (!editor) return std::nullopt;
    TRPEditRPData& data = editor->EditData();
    std::vector<std::pair<int32_t, int32_t>> letters;
    for (int32_t d = 0; d < data.DrawItems.Count(); ++d) {
      const TRPDrawLineInfo& line = *data.DrawItems[d];
      if (!data.IsTextItem(line.ItemNo)) continue;
      const WideString text = data.GetItemTextW(line.ItemNo);
      for (int32_t index = 0; index < line.Length; ++index) {
        const auto at = static_cast<size_t>(line.Offs - 1 + index);
        if (at < text.size() && QChar(text[at]).isLetterOrNumber()) letters.emplace_back(d, index);
      }
    }
    // Only letters shown in the host's client area count.
    while (!letters.empty()) {
      const auto pick = static_cast<size_t>(Rand(static_cast<int32_t>(letters.size())));
      if (const std::optional<QPoint> at = OnCharacter(*editor, letters[pick].first, letters[pick].second)) return at;
      letters.erase(letters.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return std::nullopt;
  }

  // A table of the innermost editor's document, chosen at random, and that editor; none
  // without one.
  std::optional<std::pair<TRichPaneEdit*, TRPTableItemInfo*>> InnermostTable() {
    auto* editor = dynamic_cast<TRichPaneEdit*>(&Editor.InnermostEditor());
    if (!editor) return std::nullopt;
    TRPEditRPData& data = editor->EditData();
    std::vector<TRPTableItemInfo*> tables;
    for (int32_t i = 0; i < data.GetItemCount(); ++i)
      if (auto* table = dynamic_cast<TRPTableItemInfo*>(data.GetItem(i)); table && !table->Rows().IsEmpty())
        tables.push_back(table);
    if (tables.empty()) return std::nullopt;
    TRPTableItemInfo* table = tables[static_cast<size_t>(Rand(static_cast<int32_t>(tables.size())))];
    table->UpdatePosition();
    return std::pair{editor, table};
  }
  // A point of editor's document in the host's client area; none when it is not shown.
  std::optional<QPoint> Shown(TRichPaneEdit& editor, int32_t x, int32_t y) {
    TRPEditRPData& data = editor.EditData();
    const QPoint at =
        Host().mapFromGlobal(ViewportOf(editor.Window()).mapToGlobal(QPoint(x - data.GetHOffs(), y - data.GetVOffs())));
    if (!ClientBox().contains(at)) return std::nullopt;
    return at;
  }
  // A point of the host's client area on an inner column border of a table of the
  // innermost editor's document, chosen at random; none without one shown.
  std::optional<QPoint> OnColumnBorder() {
    const auto found = InnermostTable();
    if (!found) return std::nullopt;
    const auto [editor, table] = *found;
    const TRPTableItemFormattingInfo& info = table->FormattingInfo();
    if (info.ColStarts.Count() < 2 || info.RowStarts.Count() < 1) return std::nullopt;
    const int32_t col = 1 + Rand(info.ColStarts.Count() - 1);
    const int32_t row = Rand(info.RowStarts.Count());
    return Shown(*editor, table->GetPosition().X + info.ColStarts[col] - 1,
                 table->GetPosition().Y + info.RowStarts[row] + 5);
  }
  // A point of the host's client area inside a cell of a table of the innermost editor's
  // document, chosen at random; none without one shown.
  std::optional<QPoint> InTableCell() {
    const auto found = InnermostTable();
    if (!found) return std::nullopt;
    const auto [editor, table] = *found;
    const TRPTableCellData* cell = table->GetCell(Rand(table->Rows().GetRowCount()), Rand(table->Rows().GetColCount()));
    if (!cell) return std::nullopt;
    return Shown(*editor, table->GetPosition().X + cell->Left + 2 + Rand(std::max(cell->Width - 4, 1)),
                 table->GetPosition().Y + cell->Top + 2 + Rand(std::max(cell->Height - 4, 1)));
  }

  // One random event; what it was.
  std::string RandomEvent() {
    static const struct {
      int Key;
      Qt::KeyboardModifiers Modifiers;
    } keys[] = {
        {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier},     {Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_Tab, Qt::NoModifier},       {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Left, Qt::NoModifier},
        {Qt::Key_Right, Qt::NoModifier},     {Qt::Key_Up, Qt::NoModifier},         {Qt::Key_Down, Qt::NoModifier},
        {Qt::Key_Left, Qt::ShiftModifier},   {Qt::Key_Right, Qt::ShiftModifier},   {Qt::Key_Home, Qt::NoModifier},
        {Qt::Key_End, Qt::NoModifier},       {Qt::Key_End, Qt::ShiftModifier},     {Qt::Key_Z, Qt::ControlModifier},
        {Qt::Key_Y, Qt::ControlModifier},    {Qt::Key_A, Qt::ControlModifier},     {Qt::Key_C, Qt::ControlModifier},
        {Qt::Key_V, Qt::ControlModifier},    {Qt::Key_X, Qt::ControlModifier},
    };
    const auto keyName = [](int key, Qt::KeyboardModifiers modifiers) {
      return "key " + std::to_string(key) + "/" + std::to_string(modifiers);
    };
    const auto name = [](const char* what, QPoint at) {
      return std::string(what) + " " + std::to_string(at.x()) + "," + std::to_string(at.y());
    };
    switch (Rand(21)) {
      case 15: {
        // A column border of a table the innermost editor shows dragged (with Shift at times:
        // the next column keeps its width), across cells and out of the table at times.
        const std::optional<QPoint> border = OnColumnBorder();
        if (!border) return "no border to drag";
        const QPoint to = *border + QPoint(Rand(161) - 80, Rand(41) - 20);
        Mouse().Press(*border, Rand(3) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
        Mouse().Move((*border + to) / 2);
        Mouse().Move(to);
        Mouse().Release(to);
        return name("drag the border at", *border) + name(" to", to);
      }
      case 16: {
        // The selection dragged out of the window and dropped there.
        const std::optional<QPoint> from = OnSelection();
        if (!from) return "no selection to drag out";
        const QPoint to(Rand(2) ? -40 : Editor.ClientWidth() + 40, Rand(Editor.ClientHeight()));
        Mouse().DragAndDrop(*from, to);
        return name("drag out from", *from) + name(" to", to);
      }
      case 17:
      case 18: {
        // The mouse pressed (on the selection at times, with Ctrl at times: a copy), keys
        // pressed while it is held (after a small move at times), then moved on and
        // released: the keys may edit or leave a cell under the press.
        const std::optional<QPoint> onSelection = Rand(2) ? OnSelection() : std::nullopt;
        const QPoint from = onSelection ? *onSelection : RandomPoint();
        const QPoint to = RandomPoint();
        std::string what = name("press at", from);
        Mouse().Press(from, Rand(4) == 0 ? Qt::ControlModifier : Qt::NoModifier);
        if (Rand(2)) {
          Mouse().Move(from + QPoint(Rand(7) - 3, Rand(7) - 3));
          what += ", a small move";
        }
        for (int32_t k = Rand(3); k > 0; --k) {
          const auto& key = keys[Rand(static_cast<int32_t>(std::size(keys)))];
          Key(key.Key, key.Modifiers);
          what += ", " + keyName(key.Key, key.Modifiers);
        }
        Mouse().Move((from + to) / 2);
        Mouse().Move(to);
        Mouse().Release(to);
        return what + name(", release at", to);
      }
      case 14: {
        // Undo and redo in a burst, wherever the keys are.
        const int32_t undos = 1 + Rand(6), redos = 1 + Rand(8);
        for (int32_t k = 0; k < undos; ++k) Key(Qt::Key_Z, Qt::ControlModifier);
        for (int32_t k = 0; k < redos; ++k) Key(Qt::Key_Y, Qt::ControlModifier);
        return "undo x" + std::to_string(undos) + ", redo x" + std::to_string(redos);
      }
      case 13:
        return StructureEdit();
      case 12:
        // A program gives the document's window the focus, a cell's editor open or not:
        // the keys that follow reach the document itself.
        Editor.Window().SetFocus();
        QApplication::processEvents();
        return "focus the document's window";
      case 19:
      case 20: {
        // A click into a cell of a table the innermost editor shows: the way into nested
        // cells.
        const std::optional<QPoint> at = InTableCell();
        if (!at) return "no cell to click";
        Mouse().Click(*at);
        return name("click into a cell at", *at);
      }
      case 0:
      case 1: {
        const QPoint at = RandomPoint();
        Mouse().Click(at, Rand(6) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
        return name("click", at);
      }
      case 2: {
        const QPoint at = RandomPoint();
        Mouse().DoubleClick(at);
        return name("double click", at);
      }
      case 3: {
        const QPoint from = RandomPoint(), to = RandomPoint();
        Mouse().Press(from);
        Mouse().Move((from + to) / 2);
        Mouse().Move(to);
        Mouse().Release(to);
        return name("select from", from) + name(" to", to);
      }
      case 4:
      case 5: {
        // The selection dragged and dropped; without one a word is selected first.
        std::optional<QPoint> from = OnSelection();
        if (!from) {
          const std::optional<QPoint> word = OnText();
          Mouse().DoubleClick(word ? *word : RandomPoint());
          from = OnSelection();
        }
        if (!from) return "no selection to drag";
        const QPoint to = RandomPoint();
        if (!Mouse().DragAndDrop(*from, to)) return name("press on the selection at", *from) + name(", no drag to", to);
        return name("drag from", *from) + name(" to", to);
      }
      case 6: {
        // Everything of the focused editor copied (its tables too), pasted elsewhere.
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_C, Qt::ControlModifier);
        const QPoint at = RandomPoint();
        Mouse().Click(at);
        Key(Qt::Key_V, Qt::ControlModifier);
        return name("copy all, paste at", at);
      }
      case 7:
      case 8: {
        const char letter = static_cast<char>('a' + Rand(6));
        if (Rand(4) == 0) {
          Key(Qt::Key_Space);
          return "type space";
        }
        Key(Qt::Key_A + (letter - 'a'));
        return std::string("type ") + letter;
      }
      default: {
        const auto& key = keys[Rand(static_cast<int32_t>(std::size(keys)))];
        const int times = key.Key == Qt::Key_End || key.Key == Qt::Key_Home ? 1 + Rand(2) : 1;
        for (int k = 0; k < times; ++k) Key(key.Key, key.Modifiers);
        return keyName(key.Key, key.Modifiers) + " x" + std::to_string(times);
      }
    }
  }

  // A program's command on the table whose cell the innermost editor edits (a nested
  // table's when a nested cell is open), else on the document's table: rows and columns
  // inserted or deleted beside the edited cell, the cell merged with its neighbour, the
  // selected cells emptied, a text style applied to the selected cells.
  std::string StructureEdit() {
    TRPTableItemInfo* table = nullptr;
    int32_t row = 0, col = 0;
    if (auto* cell = dynamic_cast<TRPTableInplaceEdit*>(&Editor.InnermostEditor()); cell && cell->Table()) {
      table = cell->Table();
      row = cell->Row();
      col = cell->Col();
    } else {
      TRPEditRPData& data = Editor.EditData();
      for (int32_t i = 0; i < data.GetItemCount() && !table; ++i)
        table = dynamic_cast<TRPTableItemInfo*>(data.GetItem(i));
      if (!table) return "no table to edit";
      row = Rand(table->Rows().GetRowCount());
      col = Rand(table->Rows().GetColCount());
    }
    const int32_t rows = table->Rows().GetRowCount(), cols = table->Rows().GetColCount();
    const std::string at = " at " + std::to_string(row) + "," + std::to_string(col);
    switch (Rand(7)) {
      case 0:
        table->InsertRows(row + Rand(2), 1, row);
        return "insert a row" + at;
      case 1:
        table->InsertCols(col + Rand(2), 1, col);
        return "insert a column" + at;
      case 2:
        if (rows < 2) return "no row to delete";
        table->DeleteRows(row, 1, false);
        return "delete the row" + at;
      case 3:
        if (cols < 2) return "no column to delete";
        table->DeleteCols(col, 1, false);
        return "delete the column" + at;
      case 4:
        if (col + 1 >= cols) return "no cell to merge with";
        table->MergeCells(row, col, 2, 1, false);
        return "merge with the next cell" + at;
      case 5:
        if (!table->CanClearSelectedCells()) return "no cells to empty";
        table->ClearSelectedCells();
        return "empty the selected cells" + at;
      default: {
        // Without selected cells, the block from the cell to another is selected first.
        if (!table->HasCellSelection()) table->Select(row, col, Rand(cols) - col, Rand(rows) - row);
        const int32_t styleNo = Rand(Style.TextStyles().Count());
        table->ApplyToCells(1, styleNo, true);
        return "text style " + std::to_string(styleNo) + " to the selected cells" + at;
      }
    }
  }

  // The editor whose document holds the mouse (the document's or an open cell's, at any
  // depth), empty for none: once every button is up none may, or its edits are refused.
  std::string MouseHolder() {
    for (TCustomRichPaneEdit* editor = &Editor; editor;
         editor = dynamic_cast<TCustomRichPaneEdit*>(editor->GetInplaceEditor()))
      if (editor->EditData().GetMouseCaptureItem() || editor->EditData().GetPressHolder())
        return editor == &Editor ? "the document" : "a cell's editor";
    return "";
  }

  // What runs beside the user's events.
  enum class TBeside { Nothing, ListsPicturesAndSpelling, HandlersThatWaitOrOpenTheStart };

  // The program's handlers wait, running the event loop, and every fifth change opens the
  // start document again in place of the one edited.
  void ProgramWaitsAndOpensTheStart() {
    const auto wait = [] { Application->ProcessMessages(); };
    Editor.OnChanging = [wait](TCustomRichPaneEdit*, bool&) { wait(); };
    Editor.OnPaste = [wait](TCustomRichPaneEdit*, bool&) { wait(); };
    Editor.OnOleDrop = [wait](TCustomRichPaneEdit*, const IDataObject&, TShiftState, int32_t, int32_t,
                              TRPOleDropEffects, int32_t&, bool&) { wait(); };
    Editor.OnChange = [this, changes = 0](TObject*) mutable {
      if (++changes % 5 != 0) return;
      FStart.SetPosition(0);
      EXPECT_TRUE(Editor.LoadRPFFromStream(FStart));
      Editor.Format();
    };
  }

  // Storms from the seeds to replay (CI's: 1 to ciSeeds), over the table with a nested
  // table, with what runs beside them.
  void Storm(TBeside beside, uint32_t ciSeeds) {
    const bool listsPicturesAndSpelling = beside == TBeside::ListsPicturesAndSpelling;
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
      GTEST_FAIL() << "the storm drags through the platform's drag loop: run the Screenshots test entry, which starts "
                      "an X display";
    ASSERT_NO_FATAL_FAILURE(ShowActive());
    if (listsPicturesAndSpelling) {
      ASSERT_NO_FATAL_FAILURE(AddListsAndPictures());
      // A word is misspelled when its length is a multiple of three: marks come and go as
      // the storm types, in the document and in cells.
      Editor.OnSpellingCheck = [](TCustomRichPane*, const AnsiString& word, int32_t, bool& misspelled) {
        misspelled = word.size() % 3 == 0;
      };
      Editor.LiveSpellingMode = rplspOnChange;
    }
    ASSERT_NO_FATAL_FAILURE(SaveStart());
    if (beside == TBeside::HandlersThatWaitOrOpenTheStart) ProgramWaitsAndOpensTheStart();
    // An error raised by an event would stop the storm in a message box: it is the storm's
    // failure instead.
    std::string raised;
    Application->OnException = [&raised](const std::exception& e) { raised += std::string(e.what()) + "; "; };
    const TScopeExit restore([] { Application->OnException = nullptr; });
    // Every event ends: none holds the input in a loop of its own (a drag loop waiting for a
    // release that has come already, a modal window). The deadline looks after 10 s.
    TEventDeadline deadline(*Form.Widget(), 10000);
    TKeyAnswer answer(*Form.Widget());
    const auto [first, last] = StormSeeds(ciSeeds);
    const int32_t events = StormEvents();
    int32_t inCells = 0, inNestedCells = 0, drags = 0, mouseDrags = 0;
    for (uint32_t seed = first; seed <= last; ++seed) {
      SCOPED_TRACE("seed " + std::to_string(seed));
      ASSERT_NO_FATAL_FAILURE(LoadStart());
      Seed(seed);
      if (listsPicturesAndSpelling) Editor.StartLiveSpelling();
      std::string script;
      for (int32_t n = 0; n < events; ++n) {
        std::string event;
        const std::string held = deadline.Run([&] {
          event = RandomEvent();
          QApplication::processEvents();
        });
        script += event + "; ";
        if (std::getenv("QF_EDIT_STORM_LOG")) std::fprintf(stderr, "seed %u event %d: %s\n", seed, n, event.c_str());
        ASSERT_EQ(held, "") << script;
        ASSERT_EQ(raised, "") << script;
        if (event.rfind("drag from", 0) == 0) ++drags;
        // After every drag of the mouse (a drag and drop, a border, a selection, a press held
        // over keys) no document holds the mouse, and the window answers the next key.
        if (event.rfind("drag", 0) == 0 || event.rfind("select", 0) == 0 || event.rfind("press", 0) == 0) {
          ++mouseDrags;
          ASSERT_EQ(MouseHolder(), "") << "holds the mouse after the release; " << script;
          bool answered = false;
          ASSERT_EQ(deadline.Run([&] { answered = answer.Answers([this] { Key(Qt::Key_Q); }); }), "") << script;
          ASSERT_TRUE(answered) << "the letter typed after the drag; " << script;
          script += "type q; ";
        }
        ASSERT_EQ(DocumentFault(Editor.EditData()), "") << script;
        std::vector<std::string> numbers;
        std::vector<const TCustomRPItemInfo*> markers;
        CollectMarkers(Editor.EditData(), numbers, &markers);
        ASSERT_TRUE(ListedMarkers(Editor.EditData()) == markers) << "the marker list in document order; " << script;
        TCustomRichPaneEdit& inner = Editor.InnermostEditor();
        if (&inner != &Editor) {
          ++inCells;
          ASSERT_EQ(DocumentFault(inner.EditData()), "") << script;
          if (auto* cell = dynamic_cast<TRPTableInplaceEdit*>(&inner); cell && cell->HostEditor() != &Editor)
            ++inNestedCells;
        }
      }
      const std::string shown = Texts(Editor.EditData());
      TMemoryStream saved;
      ASSERT_TRUE(Editor.SaveRPFToStream(saved, rpfsmDocument)) << script;
      saved.SetPosition(0);
      // Read with the same style sheet, which holds the lists read in.
      TRichPaneEdit reader(nullptr);
      reader.SetStyle(&Style);
      ASSERT_TRUE(reader.LoadRPFFromStream(saved)) << script;
      EXPECT_EQ(Texts(reader.EditData()), shown) << script;
    }
    // The seeds CI replays reach every kind of place (others are for searching; a program
    // that opens the start document again keeps the storm nearer the start).
    if (std::getenv("QF_EDIT_STORM_SEEDS") || beside == TBeside::HandlersThatWaitOrOpenTheStart) return;
    const int32_t total = static_cast<int32_t>(last - first + 1) * events;
    EXPECT_GT(inCells, total / 4) << "events with a cell's editor open";
    EXPECT_GT(inNestedCells, total / 60) << "events with a nested cell's editor open";
    EXPECT_GT(drags, total / 50) << "drags and drops";
    EXPECT_GT(mouseDrags, total / 6) << "drags of the mouse";
  }

  // Lists and a picture at the start of the document, in the cell (0, 0) and in the nested
  // cell (1, 0) where clicks put the caret, inserted as a user inserts them, the editors
  // closed after.
  void AddListsAndPictures() {
    Key(Qt::Key_Home, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(
        InsertListsAndPicture("\\pard\\ls1\\ilvl0 one\\par\\pard\\ls1\\ilvl1 one a\\par\\pard\\ls2\\ilvl0 dot\\par"));
    Click(0, 0);
    ASSERT_TRUE(EditsCell(0, 0));
    ASSERT_NO_FATAL_FAILURE(InsertListsAndPicture("\\pard\\ls1\\ilvl0 two\\par"));
    ASSERT_NO_FATAL_FAILURE(OpenNested(1, 0));
    ASSERT_NO_FATAL_FAILURE(InsertListsAndPicture("\\pard\\ls1\\ilvl1 two a\\par\\pard\\ls2\\ilvl0 dot\\par"));
    ASSERT_TRUE(EditsNestedCell(1, 0));
    Editor.EditData().ReleaseSubItems(nullptr);
    QApplication::processEvents();
    ASSERT_EQ(CellEditor(), nullptr);
    std::vector<std::string> numbers;
    CollectMarkers(Editor.EditData(), numbers);
    ASSERT_EQ(numbers.size(), 6u);
  }
  // Paragraphs of the lists of RtfWithLists and a small picture inserted at the caret of
  // the innermost editor. The first paragraph inserted joins the one the caret is in: an
  // empty one goes first, so that every list paragraph keeps its marker.
  void InsertListsAndPicture(const std::string& paragraphs) {
    const std::string rtf = RtfWithLists("\\pard\\par" + paragraphs);
    TMemoryStream stream;
    stream.WriteBuffer(rtf.data(), static_cast<int32_t>(rtf.size()));
    stream.SetPosition(0);
    ASSERT_TRUE(Editor.InsertRTFFromStream(stream));
    auto picture = std::make_unique<TBitmap>();
    picture->SetPixelFormat(pf24bit);
    picture->SetSize(12, 10);
    ASSERT_TRUE(Editor.InsertPicture("picture", std::move(picture), rpvaBaseline));
  }

  TMemoryStream FStart;
  std::mt19937 FRng;
};

// Each storm ends with the document saved in the native format and read back: the texts
// of every cell as they are on screen.
TEST_F(TEditStorm, ReplayedSeedsOfEventsKeepTheEditorAliveUnderX) { Storm(TBeside::Nothing, 12); }

TEST_F(TEditStorm, ReplayedSeedsOverListsPicturesAndLiveSpellingKeepTheEditorAliveUnderX) {
  Storm(TBeside::ListsPicturesAndSpelling, 12);
}

TEST_F(TEditStorm, ReplayedSeedsBesideHandlersThatWaitOrOpenTheStartKeepTheEditorAliveUnderX) {
  Storm(TBeside::HandlersThatWaitOrOpenTheStart, 2);
}

}  // namespace
