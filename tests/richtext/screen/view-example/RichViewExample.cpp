// A program that shows documents without editing them, as a viewer would: it links the
// screen library's and the interchange library's CMake targets alone (no editor), registers
// nothing and embeds no resource of its own. It reads a native file (argument 1: a
// paragraph, a table of two rows and two columns, a paragraph) into a rich view in a
// window, selects it all and copies it to the system clipboard. Then it checks what it
// got: the table as a table item, and the text, RTF and HTML with the table's cells on the
// clipboard, which it also saves into a folder (argument 2) as copied.rtf and copied.html.
// The exit code tells.
#include <cstdio>
#include <iterator>
#include <string>

#include "platform/base/CodePages.h"
#include "platform/base/Streams.h"
#include "platform/gui/Clipbrd.h"
#include "platform/gui/Forms.h"
#include "richtext/model/RPClipboardFormats.h"
#include "richtext/model/RPStyle.h"
#include "richtext/screen/RichPane.h"
#include "richtext/table/RPTableTypes.h"

namespace {

bool Holds(const std::string& text, std::initializer_list<const char*> parts) {
  for (const char* part : parts)
    if (text.find(part) == std::string::npos) return false;
  return true;
}

bool HasTable(TRichPane& view) {
  for (int32_t i = 0; i < view.RPData().GetItemCount(); ++i)
    if (view.RPData().GetItem(i)->StyleNo == rpsnTable) return true;
  return false;
}

void Save(const std::string& bytes, const std::string& path) {
  TFileStream file(AnsiString(path), fmCreate);
  file.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <file.rpf> <output folder>\n", argv[0]);
    return 2;
  }
  const std::string output = argv[2];
  TApplication application(argc, argv);
  TRPStyle style(nullptr);
  TForm form(nullptr);
  form.SetBounds(100, 100, 640, 480);
  TRichPane view(nullptr);
  view.SetStyle(&style);
  view.Window().SetParent(&form);
  view.Window().SetBounds(0, 0, form.ClientWidth(), form.ClientHeight());
  TFileStream file(AnsiString(argv[1]), fmOpenRead);
  const bool loaded = view.LoadRPFFromStream(file);
  view.Format();
  form.Show();
  application.ProcessMessages();
  SetClipboardText(u"before");
  view.SelectAll();
  const bool copied = view.CopySelection();

  // What the system clipboard holds now, kept in the output folder for a reader.
  const std::string text = WideToAnsi(Clipboard().AsText(), CP_UTF8);
  const std::string rtf = Clipboard().GetBuffer(RPClipboardFormats().RTF);
  const std::string html = Clipboard().GetBuffer(RPClipboardFormats().HTML);
  Save(rtf, output + "/copied.rtf");
  Save(html, output + "/copied.html");
  const struct {
    const char* What;
    bool Passed;
  } checks[] = {
      {"the native file loads", loaded},
      {"the table is a table item", HasTable(view)},
      {"the selection is copied", copied},
      {"the copied text holds the paragraphs and the cells",
       Holds(text, {"Opening hours", "Monday", "nine to five", "Saturday", "closed", "Closed on holidays"})},
      {"RTF with the table's rows and cells is on the clipboard",
       rtf.starts_with("{\\rtf1") && Holds(rtf, {"\\trowd", "\\cell", "\\row", "Monday", "nine to five", "closed"})},
      {"HTML with the table is on the clipboard",
       Holds(html, {"<table", "<td", "Monday", "nine to five", "Saturday", "closed", "</table>"})},
  };
  int failures = 0;
  for (const auto& check : checks) {
    std::printf("%s: %s\n", check.Passed ? "ok" : "FAILED", check.What);
    failures += check.Passed ? 0 : 1;
  }
  std::printf("%d of %zu checks failed\n", failures, std::size(checks));
  return failures == 0 ? 0 : 1;
}
