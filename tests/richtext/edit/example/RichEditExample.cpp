// rich-edit-example <document.rtf>: edits an RTF document in a window of its own, the
// editor filling the window as it is resized; the program ends when the window is closed.
#include <cstdio>

#include "platform/base/FileSystemNames.h"
#include "platform/gui/Forms.h"
#include "richtext/edit/RichPaneEdit.h"
#include "richtext/interchange/RPRTFProps.h"
#include "richtext/model/RPStyle.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <document.rtf>\n", argv[0]);
    return 2;
  }
  const WideString document = FileSystemNameToWide(argv[1]);
  TApplication application(argc, argv);
  TRPStyle style(nullptr);  // the standard styles: two hyperlink styles, a centred paragraph
  TForm form(nullptr);
  form.SetCaption(document);
  form.SetBounds(100, 100, 640, 480);
  TRichPaneEdit editor(nullptr);
  editor.SetStyle(&style);
  editor.Window().SetParent(&form);  // the editor fills the window's client area
  editor.Window().SetBounds(0, 0, form.ClientWidth(), form.ClientHeight());
  form.OnResize = [&](TObject*) { editor.Window().SetBounds(0, 0, form.ClientWidth(), form.ClientHeight()); };
  form.SetActiveControl(&editor.Window());  // typing goes to the editor
  TRPRTFReaderProperties& rtf = RichPaneRTFReadProperties(editor);
  rtf.TextStyleMode = rtf.ParaStyleMode = rprsAddIfNeeded;  // RTF's styles join the sheet
  rtf.UnicodeMode = rpruOnlyUnicode;                        // text of any script stays whole
  if (!editor.InsertRTFFromFile(document)) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  editor.ClearUndo();  // the loaded document is where editing starts: Ctrl+Z does not empty it
  application.SetMainForm(&form);
  application.Run();  // shows the window and returns when it is closed
  return 0;
}
