// Linked into the example program by its tests only, so that the program's code stays the
// README's: once the application's loop shows the program's main window, this meets the
// window as a user does and then closes it by its close box, and the program ends as it
// would. It checks that the editor fills the window, has the focus and follows a resize by
// the window system; that the document came in whole (text in three scripts, a list with
// its markers, a picture and a table: the item classes a program gets at start-up without
// a call) and is no step to undo; that keys select it all, copy it in every format and
// type into it; that it saves as RTF and in the native format, which reads back; and that
// a new style sheet has its standard styles. A failed check ends the program with code 1,
// and so does a program whose loop never showed the window.
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "platform/base/Streams.h"
#include "platform/gui/Clipbrd.h"
#include "platform/gui/Forms.h"
#include "richtext/edit/RichPaneEdit.h"
#include "richtext/model/RPClipboardFormats.h"
#include "richtext/model/RPStyle.h"
#include "richtext/screen/RPWindow.h"
#include "richtext/table/RPTableTypes.h"

namespace {

int Failures = 0;
bool ClosedByTheDriver = false;

void Check(bool condition, const char* what) {
  std::printf("%s: %s\n", condition ? "ok" : "FAILED", what);
  if (!condition) ++Failures;
}

// The editor among the form's controls.
TRichPaneEdit* EditorOf(const TCustomForm& form) {
  for (int32_t i = 0; i < form.ControlCount(); ++i)
    if (auto* window = dynamic_cast<TRPWindow*>(form.Controls(i))) return dynamic_cast<TRichPaneEdit*>(&window->Pane());
  return nullptr;
}

bool HasItemOfKind(TCustomRPData& data, int32_t kind) {
  for (int32_t i = 0; i < data.GetItemCount(); ++i)
    if (data.GetItem(i)->StyleNo == kind) return true;
  return false;
}

bool HoldsTheDocumentsKinds(TCustomRPData& data) {
  return HasItemOfKind(data, rpkindPicture) && HasItemOfKind(data, rpkindListMarker) && HasItemOfKind(data, rpsnTable);
}

// A key pressed and released on the widget that has the focus.
void PressKey(int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
  QWidget* target = QApplication::focusWidget();
  if (!target) return;
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
  QApplication::processEvents();
}

bool FillsTheWindow(const TCustomForm& form, TRichPaneEdit& editor, int32_t width) {
  return editor.Window().Left() == 0 && editor.Window().Top() == 0 && editor.Window().Width() == form.ClientWidth() &&
         editor.Window().Height() == form.ClientHeight() && form.ClientWidth() == width;
}

void CheckTheWindow(TCustomForm& form, QWidget& window, TRichPaneEdit& editor) {
  TRPEditRPData& data = editor.EditData();
  Check(FillsTheWindow(form, editor, 640), "the editor fills the window");
  Check(editor.Window().Focused(), "the editor has the focus");
  window.resize(800, 600);  // as the user resizes the window
  QApplication::processEvents();
  Check(FillsTheWindow(form, editor, 800), "the editor fills the resized window");
  Check(HoldsTheDocumentsKinds(data), "the document holds its picture, its list's markers and its table");
  Check(!editor.CanUndo(), "loading the document is no step to undo");

  PressKey(Qt::Key_Home, Qt::ControlModifier);
  PressKey(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
  PressKey(Qt::Key_C, Qt::ControlModifier);
  const WideString text = Clipboard().AsText();
  Check(text.find(u"\u03b1\u03b2\u03b3") != WideString::npos &&
            text.find(u"\u043a\u043d\u0438\u0433\u0430") != WideString::npos &&
            text.find(u"\u00e9\u00fc\u0142") != WideString::npos,
        "Ctrl+C copies the text in Greek, Cyrillic and accented Latin");
  Check(Clipboard().HasFormat(RPClipboardFormats().RTF) && Clipboard().HasFormat(RPClipboardFormats().HTML) &&
            Clipboard().HasFormat(RPClipboardFormats().RichPane),
        "Ctrl+C copies RTF, HTML and the native format");
  const int32_t items = data.GetItemCount();
  PressKey(Qt::Key_End, Qt::ControlModifier);
  PressKey(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  const int32_t last = data.GetItemCount() - 1;
  const WideString typed = data.GetItemTextW(last);
  Check(editor.CanUndo() && !typed.empty() && typed.back() == u'x', "a key types into the document, a step to undo");

  TMemoryStream rtf;
  Check(editor.SaveRTFToStream(rtf, false) && rtf.Size() > 5, "the document saves as RTF");
  editor.RPFOptions |= rpfoSaveTextStyles | rpfoSaveParaStyles;
  TMemoryStream native;
  Check(editor.SaveRPFToStream(native, rpfsmDocument), "the document saves in the native format with its styles");
  native.SetPosition(0);
  TRPStyle freshStyle(nullptr);
  TRichPaneEdit reader(nullptr);
  reader.SetStyle(&freshStyle);
  Check(reader.LoadRPFFromStream(native) && reader.EditData().GetItemCount() >= items &&
            HoldsTheDocumentsKinds(reader.EditData()),
        "the native copy reads back whole");
  int32_t hyperlinkStyles = 0, centredStyles = 0;
  const TRPStyle standard(nullptr);
  for (int32_t i = 0; i < standard.TextStyles().Count(); ++i) hyperlinkStyles += standard.TextStyles()[i]->Jump ? 1 : 0;
  for (int32_t i = 0; i < standard.ParaStyles().Count(); ++i)
    centredStyles += standard.ParaStyles()[i]->Alignment == rpaCenter ? 1 : 0;
  Check(hyperlinkStyles == 2 && centredStyles == 1, "a new style sheet has two hyperlink styles and a centred one");
}

// Waits for the application's loop to show the main window; then checks it and closes it.
void WatchForTheWindow() {
  TCustomForm* form = Application ? Application->MainForm() : nullptr;
  QWidget* window = form ? form->Widget() : nullptr;
  if (!window || !window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed()) {
    QTimer::singleShot(20, QCoreApplication::instance(), WatchForTheWindow);
    return;
  }
  TRichPaneEdit* editor = EditorOf(*form);
  Check(editor != nullptr, "the window holds the editor");
  if (editor) CheckTheWindow(*form, *window, *editor);
  std::printf("%d failed\n", Failures);
  std::fflush(stdout);
  if (Failures > 0) std::_Exit(1);
  ClosedByTheDriver = true;
  window->close();
}

// Run when the application goes: a program whose loop ended without showing the window
// (or before the driver closed it) fails.
void AtTheEnd() {
  if (ClosedByTheDriver) return;
  std::printf("FAILED: the application's loop ended without showing the main window until it was closed\n");
  std::fflush(stdout);
  std::_Exit(1);
}

void StartWatching() {
  qAddPostRoutine(AtTheEnd);
  QTimer::singleShot(0, QCoreApplication::instance(), WatchForTheWindow);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartWatching)
