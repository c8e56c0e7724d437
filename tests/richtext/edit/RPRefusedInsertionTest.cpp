// An insertion the editor refuses (a damaged native document, damaged RTF: the command
// answers false, the document stays as it was) is no edit: the document is as modified as
// it was, the program hears nothing and the step undone before stays to redo, so that a
// Ctrl+Y right after it redoes that step. Through the program's commands, Ctrl+V and a
// drop, at the root and in a cell's editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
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

enum class TRefused { NativeStream, NativeFile, RtfStream, RtfFile, NativePaste, NativeDrop };

struct TRefusedCase {
  const char* Name;
  TRefused Insertion;
};

// RTF whose group never closes: the reader fails.
constexpr char DamagedRtf[] = "{\\rtf1 text {\\b unbalanced";

// The bytes of a native document whose items are good and whose end is broken.
AnsiString DamagedNative(TRPStyle& style) {
  const auto native = NativeDocument(style, [](TCustomRPData& data) { data.AddRawText("damaged", 0, 0); });
  AnsiString bytes(static_cast<size_t>(native->Size()), '\0');
  native->ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes + "not a record header\r\n";
}

// A native document as the clipboard and drops carry it: its length (32 bits, little
// endian), then its bytes.
AnsiString NativeBlock(const AnsiString& document) {
  AnsiString block;
  for (int shift = 0; shift < 32; shift += 8) block += static_cast<char>((document.size() >> shift) & 0xFF);
  return block + document;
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

class ARefusedInsertion : public TNestedTableScreen,
                          public testing::WithParamInterface<std::tuple<TRefusedCase, bool>> {
protected:
  ARefusedInsertion() {
    Editor.OnChange = [this](TObject*) { ++Changes; };
  }

  // The insertion at the caret (of the cell's editor when one is open); whether it went in.
  bool Insert(TRefused insertion) {
    switch (insertion) {
      case TRefused::NativeStream: {
        const AnsiString bytes = DamagedNative(Style);
        TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        stream.SetPosition(0);
        return Editor.InsertRPFFromStream(stream);
      }
      case TRefused::NativeFile:
        return Editor.InsertRPFFromFile(TTempFile("refused.rpf", DamagedNative(Style)).Name());
      case TRefused::RtfStream: {
        TMemoryStream stream;
        stream.WriteBuffer(DamagedRtf, static_cast<int32_t>(sizeof DamagedRtf - 1));
        stream.SetPosition(0);
        return Editor.InsertRTFFromStream(stream);
      }
      case TRefused::RtfFile:
        return Editor.InsertRTFFromFile(TTempFile("refused.rtf", DamagedRtf).Name());
      case TRefused::NativePaste: {
        const std::string before = DocumentTexts(Editor.EditData());
        Clipboard().SetBuffer(RPClipboardFormats().RichPane, NativeBlock(DamagedNative(Style)));
        Key(Qt::Key_V, Qt::ControlModifier);
        return DocumentTexts(Editor.EditData()) != before;
      }
      case TRefused::NativeDrop: {
        TDataObject dropped;
        dropped.SetBuffer(RPClipboardFormats().RichPane, NativeBlock(DamagedNative(Style)));
        const std::unique_ptr<QMimeData> mime(ToMimeData(dropped));
        // Onto the window under the point: the cell's editor while it is open.
        if (CellEditor()) return DropOnHost(CellEditorWidget(), CellPointAt(2) - EditorAt(), *mime) != Qt::IgnoreAction;
        return DropOnHost(Host(), OnCharacterOf(Editor, 0, 2), *mime) != Qt::IgnoreAction;
      }
    }
    return true;
  }

  int32_t Changes = 0;
};

TEST_P(ARefusedInsertion, IsNoEditAndKeepsTheStepToRedo) {
  const auto& [refused, inCell] = GetParam();
  ASSERT_NO_FATAL_FAILURE(Show());
  ASSERT_NO_FATAL_FAILURE(LeaveAStepToRedo(inCell));
  const std::string texts = DocumentTexts(Editor.EditData());
  for (const bool modified : {false, true}) {
    SCOPED_TRACE(modified ? "modified before" : "unmodified before");
    Editor.Modified = modified;
    Changes = 0;
    EXPECT_FALSE(Insert(refused.Insertion));
    QApplication::processEvents();
    EXPECT_EQ(DocumentTexts(Editor.EditData()), texts);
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

INSTANTIATE_TEST_SUITE_P(Insertions, ARefusedInsertion,
                         testing::Combine(testing::Values(TRefusedCase{"NativeStream", TRefused::NativeStream},
                                                          TRefusedCase{"NativeFile", TRefused::NativeFile},
                                                          TRefusedCase{"RtfStream", TRefused::RtfStream},
                                                          TRefusedCase{"RtfFile", TRefused::RtfFile},
                                                          TRefusedCase{"NativePaste", TRefused::NativePaste},
                                                          TRefusedCase{"NativeDrop", TRefused::NativeDrop}),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<TRefusedCase, bool>>& c) {
                           return std::string(std::get<0>(c.param).Name) +
                                  (std::get<1>(c.param) ? "InACell" : "AtTheRoot");
                         });

}  // namespace
