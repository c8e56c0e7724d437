// The steps that asked the program and may not go on end there: each through the editor as
// a program shows it and the user drives it (keys and clicks through the window's events),
// in the root document, in a cell and in a nested cell. A style sheet's handler that
// changes the table ends the layout that called it; the RTF reading that asks whether a
// style may be used ends when the program changed the document; a key whose typing the
// program answered by changing the document is not typed; a style conversion ends; an
// export or a copy whose request the program answered so fails and writes nothing, and a
// copy whose OnCopy changed the document leaves the clipboard empty; the program's own RTF
// reading ends at a progress handler's answer; a destructor asks nothing; the print
// helper's painting ends at a handler that changed its document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "RPEventBench.h"
#include "platform/base/ClipboardFormats.h"
#include "platform/gui/Clipbrd.h"
#include "platform/gui/StdCtrls.h"
#include "richtext/interchange/RPHTMLExport.h"
#include "richtext/interchange/RPRTFProps.h"
#include "richtext/layout/print/RPReportHelper.h"
#include "richtext/model/RPClipboardFormats.h"
#include "richtext/model/RPControlItems.h"
#include "richtext/screen/RPControlWidgets.h"

namespace {

class AnAnswerThatEndsTheStep : public TEventBench, public testing::WithParamInterface<TEventPlace> {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ShowTheWindow(false));
    ASSERT_NO_FATAL_FAILURE(EnterPlace(GetParam()));
  }
  // The document replaced by one of the same shape as the start (its texts in capitals):
  // a step that went on would meet items where it expects them.
  void ReplaceBySameShape() {
    StartDocument.SetPosition(0);
    Editor.LoadRPFFromStream(StartDocument);
    Editor.EditData().SetItemTextRaw(0, "THE SAME SHAPE");
    Editor.Format();
  }
  // Ctrl+C of the word after the caret, over a clipboard that holds before.
  void CopyTheWordOver(const char16_t* before) {
    SetClipboardText(before);
    TypeKey(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    TypeKey(Qt::Key_C, Qt::ControlModifier);
    Settle();
  }
};

// The steps held here in the root document.
using AnAnswerThatEndsTheStepAtTheRoot = AnAnswerThatEndsTheStep;

std::string PlaceName(const testing::TestParamInfo<TEventPlace>& place) {
  static const char* const names[] = {"InTheRoot", "InACell", "InANestedCell"};
  return names[static_cast<int>(place.param)];
}

// OnApplyStyle, asked as the caret's places are measured for a typed key, merges the cell
// being edited or deletes its row: the step ends, nothing freed is met.
TEST_P(AnAnswerThatEndsTheStep, ApplyStyleThatChangesTheTableEndsTheMeasuring) {
  for (const TEventAct act : {TEventAct::MergeRight, TEventAct::DeleteTheRow, TEventAct::LoadAnother}) {
    SCOPED_TRACE(EventActName(act));
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterPlace(GetParam()));
    Arm(act);
    Style.OnApplyStyle = [this](TRPStyle*, TCanvas&, int32_t, bool&) { Act(); };
    TypeKey(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    Settle();
    Style.OnApplyStyle = nullptr;
    ExpectSound(act);
  }
}

// OnAllowUseStyle, asked while RTF pasted with Ctrl+V chooses its styles, loads another
// document or replaces it: the paste ends, and nothing of it goes into the new document; a
// handler that raises is heard once and the paste puts nothing in.
TEST_P(AnAnswerThatEndsTheStepAtTheRoot, AllowUseStyleThatChangesTheDocumentEndsThePaste) {
  TRPRTFReaderProperties& rtf = RichPaneRTFReadProperties(Editor);
  rtf.TextStyleMode = rtf.ParaStyleMode = rprsAddIfNeeded;
  for (const TEventAct act : {TEventAct::LoadAnother, TEventAct::ReplaceTheDocument, TEventAct::Raise}) {
    SCOPED_TRACE(EventActName(act));
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterPlace(GetParam()));
    Arm(act);
    rtf.OnAllowUseStyle = [this](int32_t, bool) {
      Act();
      return true;
    };
    Clipboard().SetBuffer(RPClipboardFormats().RTF, "{\\rtf1{\\stylesheet{\\s1\\b Strong;}}\\s1\\b +pasted\\par}");
    TypeKey(Qt::Key_V, Qt::ControlModifier);
    Settle();
    rtf.OnAllowUseStyle = nullptr;
    EXPECT_EQ(DocumentTexts(Editor.EditData()).find("+pasted"), std::string::npos);
    ExpectSound(act);
  }
}

// OnItemAction, asked as a key is typed into an item, loads another document: the key is not
// typed, into neither document, and is no step to undo.
TEST_P(AnAnswerThatEndsTheStepAtTheRoot, ItemActionThatLoadsAnotherDocumentLeavesTheKeyUntyped) {
  Arm(TEventAct::LoadAnother);
  Editor.OnItemAction = [this](TCustomRichPane*, TRPItemAction action, TCustomRPItemInfo*, AnsiString&,
                               TCustomRPData*) {
    if (action == rpiaTextModifying) Act();
  };
  TypeKey(Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
  Settle();
  Editor.OnItemAction = nullptr;
  EXPECT_TRUE(Acted);
  EXPECT_EQ(DocumentTexts(Editor.EditData()), "loaded");
  EXPECT_FALSE(Editor.CanUndo());
}

// The same with a document of the same shape put in place: the letter does not land in it.
TEST_P(AnAnswerThatEndsTheStepAtTheRoot, ItemActionThatPutsADocumentOfTheSameShapeLeavesTheKeyUntyped) {
  bool replaced = false;
  Editor.OnItemAction = [&](TCustomRichPane*, TRPItemAction action, TCustomRPItemInfo*, AnsiString&, TCustomRPData*) {
    if (action != rpiaTextModifying || replaced) return;
    replaced = true;
    ReplaceBySameShape();
  };
  TypeKey(Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
  Settle();
  Editor.OnItemAction = nullptr;
  EXPECT_TRUE(replaced);
  const std::string texts = DocumentTexts(Editor.EditData());
  EXPECT_EQ(texts.find('q'), std::string::npos) << texts;
  EXPECT_EQ(texts.find("THE SAME SHAPE"), 0U) << texts;
}

// A style conversion whose handler replaces the document ends: the document is the new one,
// whole.
TEST_P(AnAnswerThatEndsTheStep, StyleConversionThatReplacesTheDocumentEnds) {
  for (const bool paragraphs : {false, true}) {
    SCOPED_TRACE(paragraphs ? "paragraph styles" : "text styles");
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterPlace(GetParam()));
    Arm(TEventAct::ReplaceTheDocument);
    const auto act = [this](TCustomRichPaneEdit*, int32_t, int32_t, bool, int32_t&) { Act(); };
    TypeKey(Qt::Key_Right, Qt::ShiftModifier);
    if (paragraphs) {
      Editor.OnParaStyleConversion = act;
      Editor.ApplyParaStyleConversion(1);
      Editor.OnParaStyleConversion = nullptr;
    } else {
      Editor.OnStyleConversion = act;
      Editor.ApplyStyleConversion(1);
      Editor.OnStyleConversion = nullptr;
    }
    Settle();
    EXPECT_TRUE(Acted);
    EXPECT_EQ(DocumentTexts(Editor.EditData()), "replaced");
    EXPECT_EQ(DocumentFault(Editor.EditData()), "");
  }
}

// An HTML export whose handler of a paragraph replaces the document fails and writes
// nothing; Ctrl+C with such a handler leaves the clipboard as it was.
TEST_P(AnAnswerThatEndsTheStep, ExportOrCopyThatTheProgramEndsWritesNothing) {
  Editor.OnSaveParaToHTML = [this](TCustomRichPane*, TCustomRPData&, int32_t, bool, bool, AnsiString&) { Act(); };
  Arm(TEventAct::ReplaceTheDocument);
  TMemoryStream html;
  EXPECT_FALSE(Editor.SaveHTMLToStream(html, TRPHTMLExportParams()));
  EXPECT_EQ(html.Size(), 0);
  EXPECT_TRUE(Acted);

  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NO_FATAL_FAILURE(EnterPlace(GetParam()));
  Arm(TEventAct::ReplaceTheDocument);
  CopyTheWordOver(u"as it was");
  Editor.OnSaveParaToHTML = nullptr;
  // A copy in a cell is the cell's own export, whose requests the root hears not.
  if (GetParam() == TEventPlace::Root) {
    EXPECT_TRUE(Acted);
    EXPECT_EQ(GetClipboardText(), u"as it was");
    EXPECT_EQ(DocumentTexts(Editor.EditData()), "replaced");
  }
}

// A handler of the painting that takes back (as the program's Undo command) the deletion of
// a row, or brings it again: the grid changed under the paint, which ends there and meets
// none of the draw lines the table's new layout freed; the window paints the document as
// it stands afterwards.
TEST_P(AnAnswerThatEndsTheStepAtTheRoot, PaintHandlerThatTakesBackARowsDeletionEndsThePaint) {
  Table->DeleteRows(0, 1, false);
  Editor.Format();
  const std::string deleted = DocumentTexts(Editor.EditData());
  for (const bool redo : {false, true}) {
    SCOPED_TRACE(redo ? "redo" : "undo");
    bool stepped = false;
    Style.OnApplyStyleColor = [&](TRPStyle*, TCanvas&, int32_t, TRPTextDrawStates, bool&) {
      if (std::exchange(stepped, true)) return;
      if (redo)
        Editor.Redo();
      else
        Editor.Undo();
    };
    Editor.Window().Invalidate();
    Settle();
    Style.OnApplyStyleColor = nullptr;
    EXPECT_TRUE(stepped);
    EXPECT_EQ(DocumentTexts(Editor.EditData()), redo ? deleted : StartTexts);
  }
}

// Ctrl+C asks OnCopy while the clipboard is open, in a cell too: a handler that adds its own
// format finds it there with the copy; one that replaces the document ends the copy, which
// leaves the clipboard empty, neither the copy nor the handler's format on it.
TEST_P(AnAnswerThatEndsTheStep, CopyWhoseOnCopyChangesTheDocumentLeavesTheClipboardEmpty) {
  const uint32_t own = RegisterClipboardFormatA("Quirefold Program Format");
  Editor.OnCopy = [own](TObject*) { Clipboard().SetBuffer(own, "own bytes"); };
  CopyTheWordOver(u"as it was");
  EXPECT_NE(GetClipboardText(), u"as it was");
  EXPECT_EQ(Clipboard().GetBuffer(own), "own bytes");
  Editor.OnCopy = [this, own](TObject*) {
    Clipboard().SetBuffer(own, "own bytes");
    Act();
  };

  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NO_FATAL_FAILURE(EnterPlace(GetParam()));
  Arm(TEventAct::ReplaceTheDocument);
  CopyTheWordOver(u"as it was");
  Editor.OnCopy = nullptr;
  EXPECT_TRUE(Acted);
  EXPECT_EQ(GetClipboardText(), u"");
  EXPECT_FALSE(Clipboard().HasFormat(own));
  EXPECT_EQ(DocumentTexts(Editor.EditData()), "replaced");
}

// The program's own reading of RTF into the document (as it opens a file) whose OnProgress
// handler replaces the document ends, and the program hears of it by the result, not by an
// exception of the controls' own; what a handler raises reaches the program once the
// reading is done.
TEST_P(AnAnswerThatEndsTheStepAtTheRoot, TheProgramsOwnReadingEndsAtAProgressThatChangesTheDocument) {
  const std::string rtf = "{\\rtf1 {\\*\\skipped " + std::string(24 * 1024, 'x') + "}read text\\par}";
  const auto read = [&] {
    TMemoryStream stream;
    stream.WriteBuffer(rtf.data(), static_cast<int32_t>(rtf.size()));
    stream.SetPosition(0);
    int32_t position = 0;
    return RichPaneRTFReadProperties(Editor).ReadRTFFromStream(stream, Editor.EditData(), position);
  };
  Editor.OnProgress = [this](TCustomRichPane*, TRPLongOperation, TRPProgressStage, int32_t) { Act(); };
  Arm(TEventAct::ReplaceTheDocument);
  EXPECT_EQ(read(), rtf_ec_Aborted);
  EXPECT_TRUE(Acted);
  EXPECT_EQ(DocumentTexts(Editor.EditData()), "replaced");

  ASSERT_NO_FATAL_FAILURE(Restart());
  Arm(TEventAct::Raise);
  EXPECT_THROW(read(), std::runtime_error);
  Editor.OnProgress = nullptr;
  EXPECT_TRUE(Acted);
  Editor.Format();
  EXPECT_EQ(DocumentFault(Editor.EditData()), "");
}

INSTANTIATE_TEST_SUITE_P(Places, AnAnswerThatEndsTheStep, testing::ValuesIn(EventPlaces), PlaceName);
INSTANTIATE_TEST_SUITE_P(Places, AnAnswerThatEndsTheStepAtTheRoot, testing::Values(TEventPlace::Root), PlaceName);

// An editor being destroyed asks its style sheet's handlers nothing (its last layout and
// paint use the defaults).
TEST(TheStyleSheetOfAnEditorBeingDestroyed, IsAskedNothing) {
  TRPStyle style(nullptr);
  TForm window(nullptr);
  window.SetBounds(0, 0, 300, 200);
  auto editor = std::make_unique<TRichPaneEdit>(nullptr);
  editor->SetStyle(&style);
  editor->Window().SetParent(&window);
  editor->Window().SetBounds(0, 0, 300, 200);
  editor->EditData().AddRawText("text", 0, 0);
  window.Show();
  editor->Format();
  QApplication::processEvents();
  int32_t asked = 0;
  const auto count = [&](TRPStyle*, TCanvas&, int32_t, bool&) { ++asked; };
  style.OnApplyStyle = count;
  editor->Format();
  EXPECT_GT(asked, 0);
  asked = 0;
  editor.reset();
  QApplication::processEvents();
  EXPECT_EQ(asked, 0);
}

// The print helper's handlers, asked as it paints a page (a control's picture, a hyperlink,
// a checkpoint), that replace the document, load another or change it end the painting (it
// meets nothing freed); one that raises has the painting end too, and its exception reaches
// the caller of the painting once. A handler that runs the event loop or shows a message
// box lets the page be painted whole.
TEST(APrintHelpersHandler, EndsThePaintingOrLetsItGoOn) {
  const TEventAct acts[] = {TEventAct::PumpEvents, TEventAct::ReplaceTheDocument, TEventAct::LoadAnother,
                            TEventAct::ChangeInPlace, TEventAct::Raise};
  const char* const events[] = {"OnPrintComponent", "OnDrawHyperlink", "OnDrawCheckpoint"};
  TRPStyle style(nullptr);
  TMemoryStream other;
  {
    TRPReportHelper source(nullptr);
    source.RichPane().SetStyle(&style);
    source.RichPane().RPData().AddRawText("loaded", 0, 0);
    ASSERT_TRUE(source.RichPane().SaveRPFToStream(other, rpfsmDocument));
  }
  for (const char* event : events)
    for (const TEventAct act : acts) {
      SCOPED_TRACE(std::string(event) + ": the handler " + EventActName(act));
      TRPReportHelper helper(nullptr);
      TCustomRichPane& pane = helper.RichPane();
      pane.SetStyle(&style);
      TCustomRPData& data = pane.RPData();
      data.AddRawText("the quick brown fox", 0, 0);
      data.AddCheckpoint("mark", false, TRPTag());
      data.AddRawText("link", 4, 0);
      auto button = std::make_unique<TButton>(nullptr);
      button->SetBounds(0, 0, 40, 16);
      data.AddItem("button", std::make_unique<TRPControlItemInfo>(
                                 &data, std::make_unique<TRPWidgetControl>(std::move(button)), rpvaBaseline));
      data.AddRawText("after", 0, 0);
      TBitmap page;
      page.SetPixelFormat(pf24bit);
      page.SetSize(300, 200);
      helper.BeginLayout(*page.Canvas(), 300);
      while (helper.LayoutNextPage(200)) {
      }
      int32_t calls = 0;
      const auto handler = [&] {
        if (calls++ > 0) return;
        switch (act) {
          case TEventAct::PumpEvents:
            QApplication::processEvents();
            break;
          case TEventAct::ReplaceTheDocument:
            pane.Clear();
            data.AddRawText("replaced", 0, 0);
            break;
          case TEventAct::LoadAnother:
            other.SetPosition(0);
            pane.LoadRPFFromStream(other);
            break;
          case TEventAct::ChangeInPlace:
            data.DeleteItems(0, 1);
            break;
          default:
            throw std::runtime_error(EventBenchRaised);
        }
      };
      if (std::string(event) == "OnPrintComponent")
        helper.OnPrintComponent = [&](TCustomRPPrint*, TComponent*, std::unique_ptr<TBitmap>&) { handler(); };
      else if (std::string(event) == "OnDrawHyperlink")
        helper.OnDrawHyperlink = [&](TRPReportHelper*, TCustomRPData*, int32_t, const TRect&) { handler(); };
      else
        helper.OnDrawCheckpoint = [&](TRPReportHelper*, TCustomRPData*, int32_t, int32_t, int32_t) { handler(); };
      int32_t raised = 0;
      try {
        helper.PaintPage(1, *page.Canvas(), false, 200);
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), EventBenchRaised);
        ++raised;
      }
      EXPECT_GE(calls, 1);
      if (act != TEventAct::PumpEvents) {
        EXPECT_EQ(calls, 1) << "the painting ended at the handler";
      }
      EXPECT_EQ(raised, act == TEventAct::Raise ? 1 : 0);
      EXPECT_EQ(DocumentFault(data), "");
    }
}

}  // namespace
