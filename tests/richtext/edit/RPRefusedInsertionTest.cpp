// An insertion the editor refuses (a damaged native document, damaged RTF: the command
// answers false, the document stays as it was) or one that puts nothing in (RTF with no
// text, a font table alone, an empty stream: the command answers true) is no edit: the
// document is as modified as it was, the program hears nothing and the step undone before
// stays to redo, so that a Ctrl+Y right after it redoes that step. The caret stays where
// it was; over a selection the selected letters stay, selected. Through the program's commands, Ctrl+V and a drop, at
// the root and in a cell's editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>

#include "RPNativeDocument.h"
#include "RPNestedTableScreen.h"
#include "platform/base/CodePages.h"
#include "platform/gui/Clipbrd.h"
#include "richtext/model/RPClipboardFormats.h"

namespace {

enum class TInsertion {
  NativeStream,
  NativeFile,
  RtfStream,
  RtfFile,
  NativePaste,
  NativeDrop,
  RtfWithoutText,
  RtfFontTableAlone,
  EmptyRtfStream,
  EmptyNativeStream,
};

struct TInsertionCase {
  const char* Name;
  TInsertion Insertion;
  // What the command answers: false for a refusal.
  bool Answer;
};

// RTF whose group never closes: the reader fails.
constexpr char DamagedRtf[] = "{\\rtf1 text {\\b unbalanced";
// RTF that holds no text.
constexpr char RtfWithoutText[] = "{\\rtf1}";
constexpr char RtfFontTableAlone[] = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}}";

// A stream of the bytes, at its start.
std::unique_ptr<TMemoryStream> StreamOf(const AnsiString& bytes) {
  auto stream = std::make_unique<TMemoryStream>();
  if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream->SetPosition(0);
  return stream;
}

// A file of bytes in the test's folder; removed with the object.
class TTempFile {
public:
  TTempFile(const std::string& name, const AnsiString& bytes) : FPath(::testing::TempDir() + name) {
    TFileStream file(Name(), fmCreate);
    file.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  }
  ~TTempFile() { std::remove(FPath.c_str()); }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;
  WideString Name() const { return AnsiToWide(AnsiString(FPath), CP_UTF8); }

private:
  std::string FPath;
};

class AnInsertionThatIsNoEdit : public TNestedTableScreen,
                                public testing::WithParamInterface<std::tuple<TInsertionCase, bool, bool>> {
protected:
  AnInsertionThatIsNoEdit() {
    Editor.OnChange = [this](TObject*) { ++Changes; };
  }

  // The insertion at the caret (of the cell's editor when one is open); what the command
  // answered (for Ctrl+V and a drop: whether the text changed).
  bool Insert(TInsertion insertion) {
    switch (insertion) {
      case TInsertion::NativeStream:
        return Editor.InsertRPFFromStream(*StreamOf(DamagedNativeDocument(Style)));
      case TInsertion::NativeFile:
        return Editor.InsertRPFFromFile(TTempFile("refused.rpf", DamagedNativeDocument(Style)).Name());
      case TInsertion::RtfStream:
        return Editor.InsertRTFFromStream(*StreamOf(DamagedRtf));
      case TInsertion::RtfFile:
        return Editor.InsertRTFFromFile(TTempFile("refused.rtf", DamagedRtf).Name());
      case TInsertion::NativePaste: {
        const std::string before = DocumentTexts(Editor.EditData());
        Clipboard().SetBuffer(RPClipboardFormats().RichPane, NativeBlock(DamagedNativeDocument(Style)));
        Key(Qt::Key_V, Qt::ControlModifier);
        return DocumentTexts(Editor.EditData()) != before;
      }
      case TInsertion::NativeDrop: {
        TDataObject dropped;
        dropped.SetBuffer(RPClipboardFormats().RichPane, NativeBlock(DamagedNativeDocument(Style)));
        const std::unique_ptr<QMimeData> mime(ToMimeData(dropped));
        // Onto the window under the point: the cell's editor while it is open.
        if (CellEditor())
          return DropOnHost(CellEditorWidget(), OnCharacterOf(*CellEditor(), 0, 1) - EditorAt(), *mime) !=
                 Qt::IgnoreAction;
        return DropOnHost(Host(), OnCharacterOf(Editor, 0, 2), *mime) != Qt::IgnoreAction;
      }
      case TInsertion::RtfWithoutText:
        return Editor.InsertRTFFromStream(*StreamOf(RtfWithoutText));
      case TInsertion::RtfFontTableAlone:
        return Editor.InsertRTFFromStream(*StreamOf(RtfFontTableAlone));
      case TInsertion::EmptyRtfStream:
        return Editor.InsertRTFFromStream(*StreamOf(""));
      case TInsertion::EmptyNativeStream:
        return Editor.InsertRPFFromStream(*StreamOf(""));
    }
    return true;
  }
  // The last three letters of the innermost editor's first line selected.
  void SelectThreeLetters() {
    Key(Qt::Key_End);
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_TRUE(Editor.InnermostEditor().EditData().SelectionExists(false));
  }
  // The caret of the innermost editor: its item and offset.
  std::array<int32_t, 2> Caret() {
    TRPEditRPData& data = Editor.InnermostEditor().EditData();
    return {data.GetCaretItemNo(), data.GetCaretOffset()};
  }
  // The selection of the innermost editor: its items and offsets.
  std::array<int32_t, 4> Selection() {
    std::array<int32_t, 4> bounds{};
    Editor.InnermostEditor().EditData().GetSelectionBounds(bounds[0], bounds[2], bounds[1], bounds[3], true);
    return bounds;
  }

  int32_t Changes = 0;
};

TEST_P(AnInsertionThatIsNoEdit, KeepsTheTextTheSelectionAndTheStepToRedo) {
  const auto& [insertion, inCell, selected] = GetParam();
  ASSERT_NO_FATAL_FAILURE(Show());
  ASSERT_NO_FATAL_FAILURE(LeaveAStepToRedo(inCell));
  if (selected) {
    ASSERT_NO_FATAL_FAILURE(SelectThreeLetters());
  }
  const std::string texts = DocumentTexts(Editor.EditData());
  const std::array<int32_t, 4> selection = Selection();
  const std::array<int32_t, 2> caret = Caret();
  for (const bool modified : {false, true}) {
    SCOPED_TRACE(modified ? "modified before" : "unmodified before");
    Editor.Modified = modified;
    Changes = 0;
    EXPECT_EQ(Insert(insertion.Insertion), insertion.Answer);
    QApplication::processEvents();
    EXPECT_EQ(DocumentTexts(Editor.EditData()), texts);
    if (selected) {
      EXPECT_EQ(Selection(), selection) << "the selection stays";
    }
    EXPECT_EQ(Caret(), caret) << "the caret stays";
    EXPECT_EQ(Editor.Modified, modified);
    EXPECT_EQ(Changes, 0) << "the program hears nothing";
    EXPECT_EQ(RedoSteps(), 1);
  }
  Key(Qt::Key_Y, Qt::ControlModifier);
  QApplication::processEvents();
  const std::string redone = DocumentTexts(Editor.EditData());
  EXPECT_NE(redone.find('Q'), std::string::npos) << "Ctrl+Y redoes the letter: " << redone;
  EXPECT_EQ(redone.size(), texts.size() + 1) << redone;
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(DocumentFault(Editor.EditData()), "");
}

// A drop goes in where it is dropped, not over the selection: it is tried without one.
INSTANTIATE_TEST_SUITE_P(
    Insertions, AnInsertionThatIsNoEdit,
    testing::Combine(testing::Values(TInsertionCase{"DamagedNativeStream", TInsertion::NativeStream, false},
                                     TInsertionCase{"DamagedNativeFile", TInsertion::NativeFile, false},
                                     TInsertionCase{"DamagedRtfStream", TInsertion::RtfStream, false},
                                     TInsertionCase{"DamagedRtfFile", TInsertion::RtfFile, false},
                                     TInsertionCase{"DamagedNativePaste", TInsertion::NativePaste, false},
                                     TInsertionCase{"RtfWithoutText", TInsertion::RtfWithoutText, true},
                                     TInsertionCase{"RtfFontTableAlone", TInsertion::RtfFontTableAlone, true},
                                     TInsertionCase{"EmptyRtfStream", TInsertion::EmptyRtfStream, true},
                                     TInsertionCase{"EmptyNativeStream", TInsertion::EmptyNativeStream, true}),
                     testing::Bool(), testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<TInsertionCase, bool, bool>>& c) {
      return std::string(std::get<0>(c.param).Name) + (std::get<1>(c.param) ? "InACell" : "AtTheRoot") +
             (std::get<2>(c.param) ? "OverASelection" : "");
    });

INSTANTIATE_TEST_SUITE_P(
    Drops, AnInsertionThatIsNoEdit,
    testing::Combine(testing::Values(TInsertionCase{"DamagedNativeDrop", TInsertion::NativeDrop, false}),
                     testing::Bool(), testing::Values(false)),
    [](const testing::TestParamInfo<std::tuple<TInsertionCase, bool, bool>>& c) {
      return std::string(std::get<0>(c.param).Name) + (std::get<1>(c.param) ? "InACell" : "AtTheRoot");
    });

}  // namespace
