// A drop that puts nothing in changes nothing: a move of a selected word or a copy from
// another window that the program's OnOleDrop refuses (clearing doDefault, or leaving the
// effect none), and a drop from another window whose data holds nothing (RTF without
// text, an empty RTF, a font table alone, an empty native block) or is damaged (a native
// block whose end is broken). After each, the texts, the selection, the caret, whether
// the document is modified, the step to redo and the count of OnChange are as before;
// a drop the program lets go in after them all goes in. In the document, in a cell's
// editor, in a nested cell's editor, and onto a closed cell with the caret in the
// document. Under X through the platform's drag loop (the word dragged by the mouse, the
// other window's data dragged out of a window of its own); on the offscreen platform
// through the drag events the window gets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QTimer>
#include <array>
#include <memory>
#include <string>

#include "RPNativeDocument.h"
#include "RPNestedTableScreen.h"
#include "richtext/model/RPClipboardFormats.h"

namespace {

enum class TDropKind {
  MoveRefusedByDoDefault,
  MoveRefusedByEffectNone,
  CopyRefusedByDoDefault,
  CopyRefusedByEffectNone,
  RtfWithoutText,
  EmptyRtf,
  RtfFontTableAlone,
  EmptyNativeBlock,
  DamagedNativeBlock,
};

struct TDropThatPutsNothingIn {
  const char* Name;
  TDropKind Kind;
};

constexpr TDropThatPutsNothingIn DropsThatPutNothingIn[] = {
    {"MoveRefusedByDoDefault", TDropKind::MoveRefusedByDoDefault},
    {"MoveRefusedByEffectNone", TDropKind::MoveRefusedByEffectNone},
    {"CopyRefusedByDoDefault", TDropKind::CopyRefusedByDoDefault},
    {"CopyRefusedByEffectNone", TDropKind::CopyRefusedByEffectNone},
    {"RtfWithoutText", TDropKind::RtfWithoutText},
    {"EmptyRtf", TDropKind::EmptyRtf},
    {"RtfFontTableAlone", TDropKind::RtfFontTableAlone},
    {"EmptyNativeBlock", TDropKind::EmptyNativeBlock},
    {"DamagedNativeBlock", TDropKind::DamagedNativeBlock},
};

// Where the drop goes: the document's text, the text of the open cell's editor (0, 0), of
// the open nested cell's editor (0, 0), or the closed cell (2, 0) with the caret in the
// document (a move drags the document's word there).
enum class TDropPlace { Document, Cell, NestedCell, ClosedCell };

// What a drop that puts nothing in must leave as it was.
struct TEditorStateSeen {
  std::string Texts;
  const TCustomRichPaneEdit* Innermost = nullptr;
  std::array<int32_t, 4> Selection{};  // the innermost editor's: start item, offset, end item, offset
  int32_t CaretItemNo = -1, CaretOffset = 0;
  bool Modified = false;
  int32_t RedoSteps = 0, Changes = 0;

  bool operator==(const TEditorStateSeen&) const = default;
};

void PrintTo(const TEditorStateSeen& s, std::ostream* out) {
  *out << s.Texts << " selection " << s.Selection[0] << ":" << s.Selection[1] << "-" << s.Selection[2] << ":"
       << s.Selection[3] << " caret " << s.CaretItemNo << ":" << s.CaretOffset << " modified " << s.Modified << " redo "
       << s.RedoSteps << " changes " << s.Changes << " innermost " << s.Innermost;
}

class ADropThatPutsNothingIn : public TNestedTableScreen, public testing::WithParamInterface<TDropPlace> {
protected:
  ADropThatPutsNothingIn() {
    Editor.EditData().SetItemTextRaw(0, "the quick brown fox");
    Table->GetCell(0, 0)->Clear();
    Table->GetCell(0, 0)->AddRawText("gamma delta", 0, 0);
    Inner->GetCell(0, 0)->Clear();
    Inner->GetCell(0, 0)->AddRawText("alpha beta", 0, 0);
    Editor.OnChange = [this](TObject*) { ++Changes; };
    Editor.OnOleDrop = [this](TCustomRichPaneEdit*, const IDataObject&, TShiftState, int32_t, int32_t,
                              TRPOleDropEffects, int32_t& effect, bool& doDefault) {
      if (!FRefusing) return;
      if (FRefusal == TDropKind::MoveRefusedByDoDefault || FRefusal == TDropKind::CopyRefusedByDoDefault)
        doDefault = false;
      if (FRefusal == TDropKind::MoveRefusedByEffectNone || FRefusal == TDropKind::CopyRefusedByEffectNone)
        effect = DROPEFFECT_NONE;
    };
  }

  // The editor the drop goes into, its state prepared: a letter typed and taken back (a
  // step to redo), the second word selected by a double click.
  void Prepare(TDropPlace place) {
    ASSERT_NO_FATAL_FAILURE(ShowActive());
    if (place == TDropPlace::Cell || place == TDropPlace::NestedCell) {
      ASSERT_NO_FATAL_FAILURE(OpenCell(place == TDropPlace::NestedCell, 0, 0));
    }
    Key(Qt::Key_End);
    Key(Qt::Key_Q, Qt::ShiftModifier, "Q");
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(RedoSteps(), 1);
    Target = dynamic_cast<TRichPaneEdit*>(&Editor.InnermostEditor());
    ASSERT_NE(Target, nullptr);
    Mouse().DoubleClick(OnCharacterOf(*Target, 0, place == TDropPlace::Document ? 5 : 7));
    ASSERT_TRUE(Target->EditData().SelectionExists(false));
    Changes = 0;
  }
  // The point the drop goes to: before the first word of the editor, or into the closed
  // cell (2, 0).
  QPoint DropPoint(TDropPlace place) {
    return place == TDropPlace::ClosedCell ? InCell(2, 0, 8) : OnCharacterOf(*Target, 0, 0);
  }
  TEditorStateSeen State() {
    QApplication::processEvents();
    TEditorStateSeen seen;
    seen.Texts = DocumentTexts(Editor.EditData());
    TCustomRichPaneEdit& inner = Editor.InnermostEditor();
    seen.Innermost = &inner;
    inner.EditData().GetSelectionBounds(seen.Selection[0], seen.Selection[2], seen.Selection[1], seen.Selection[3],
                                        true);
    seen.CaretItemNo = inner.EditData().GetCaretItemNo();
    seen.CaretOffset = inner.EditData().GetCaretOffset();
    seen.Modified = Editor.Modified;
    seen.RedoSteps = RedoSteps();
    seen.Changes = Changes;
    return seen;
  }

  // The drop: the selected word dragged to the drop point, or data from another window.
  void Drop(TDropKind kind, TDropPlace place) {
    FRefusal = kind;
    FRefusing = true;
    if (kind == TDropKind::MoveRefusedByDoDefault || kind == TDropKind::MoveRefusedByEffectNone) {
      MoveTheSelection(DropPoint(place));
      return;
    }
    TDataObject data;
    const TRPClipboardFormats& named = RPClipboardFormats();
    switch (kind) {
      case TDropKind::RtfWithoutText:
        data.SetBuffer(named.RTF, "{\\rtf1}");
        break;
      case TDropKind::EmptyRtf:
        data.SetBuffer(named.RTF, "");
        break;
      case TDropKind::RtfFontTableAlone:
        data.SetBuffer(named.RTF, "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}}");
        break;
      case TDropKind::EmptyNativeBlock:
        data.SetBuffer(named.RichPane, NativeBlock(""));
        break;
      case TDropKind::DamagedNativeBlock:
        data.SetBuffer(named.RichPane, NativeBlock(DamagedNativeDocument(Style)));
        break;
      default:
        data.SetUnicodeText(u"copied");
        break;
    }
    DropFromAnotherWindow(data, DropPoint(place));
  }
  // Text from another window that the program lets go in.
  void DropTextLetGo(TDropPlace place) {
    FRefusing = false;
    TDataObject data;
    data.SetUnicodeText(u"copied");
    DropFromAnotherWindow(data, DropPoint(place));
  }

  // Each drop, from the prepared state; then a drop the program lets go.
  void CheckDropsThatPutNothingIn(TDropPlace place);

  TRichPaneEdit* Target = nullptr;
  int32_t Changes = 0;

private:
  bool UnderX() const { return QGuiApplication::platformName() != QLatin1String("offscreen"); }
  // The selected word dragged by the mouse (the platform's drag loop) or, offscreen, its
  // drag's data dropped through the window's drag events, as the drag ends.
  void MoveTheSelection(QPoint to) {
    const QPoint from = OnCharacterOf(*Target, 0, Target == &Editor ? 5 : 7);
    if (UnderX()) {
      ASSERT_TRUE(Mouse().DragAndDrop(from, to)) << "the platform ran no drag loop";
      return;
    }
    TRPEditRPData& data = Target->EditData();
    ASSERT_TRUE(data.InitDragging());
    TRPDragDataSink sink;
    data.PutDragFormats(sink, data.GetColor(), nullptr);
    const std::unique_ptr<QMimeData> dragged(ToMimeData(sink.Data));
    QWidget& window = Mouse().Under(to);
    if (DropOnHost(window, Mouse().Local(window, to), *dragged) == Qt::MoveAction) data.DeleteDraggedSelection();
    data.DoneDragging();
  }
  // Data copied from another window of the program: under X dragged out of a window of its
  // own through the platform's drag loop, released over the point inside it.
  void DropFromAnotherWindow(const TDataObject& data, QPoint at) {
    if (!UnderX()) {
      const std::unique_ptr<QMimeData> mime(ToMimeData(data));
      QWidget& window = Mouse().Under(at);
      DropOnHost(window, Mouse().Local(window, at), *mime);
      return;
    }
    QWidget source;
    source.setGeometry(500, 400, 80, 60);
    source.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&source));
    auto* drag = new QDrag(&source);
    drag->setMimeData(ToMimeData(data));
    bool released = false;
    QTimer::singleShot(0, [&] {
      QWidget& window = Mouse().Under(at);
      QTest::mouseMove(&window, Mouse().Local(window, at));
      QTest::mouseRelease(&window, Qt::LeftButton, {}, Mouse().Local(window, at));
      released = true;
    });
    drag->exec(Qt::CopyAction);
    ASSERT_TRUE(released) << "the platform ran no drag loop";
  }

  TDropKind FRefusal = TDropKind::RtfWithoutText;
  bool FRefusing = false;
};

void ADropThatPutsNothingIn::CheckDropsThatPutNothingIn(TDropPlace place) {
  ASSERT_NO_FATAL_FAILURE(Prepare(place));
  const TEditorStateSeen before = State();
  for (const TDropThatPutsNothingIn& drop : DropsThatPutNothingIn) {
    SCOPED_TRACE(drop.Name);
    ASSERT_NO_FATAL_FAILURE(Drop(drop.Kind, place));
    EXPECT_EQ(State(), before);
  }
  // The same way a drop the program lets go goes in, one change.
  ASSERT_NO_FATAL_FAILURE(DropTextLetGo(place));
  const TEditorStateSeen after = State();
  EXPECT_NE(after.Texts.find("copied"), std::string::npos) << after.Texts;
  EXPECT_TRUE(after.Modified);
  EXPECT_EQ(after.Changes, 1);
}

TEST_P(ADropThatPutsNothingIn, ChangesNothing) { CheckDropsThatPutNothingIn(GetParam()); }

TEST_P(ADropThatPutsNothingIn, ChangesNothingUnderX) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    GTEST_FAIL() << "a drag needs the platform's drag loop: run the Screenshots test entry, which starts an X display";
  CheckDropsThatPutNothingIn(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Places, ADropThatPutsNothingIn,
                         testing::Values(TDropPlace::Document, TDropPlace::Cell, TDropPlace::NestedCell,
                                         TDropPlace::ClosedCell),
                         [](const testing::TestParamInfo<TDropPlace>& c) {
                           switch (c.param) {
                             case TDropPlace::Document:
                               return "IntoTheDocument";
                             case TDropPlace::Cell:
                               return "IntoACell";
                             case TDropPlace::NestedCell:
                               return "IntoANestedCell";
                             default:
                               return "OntoAClosedCell";
                           }
                         });

}  // namespace
