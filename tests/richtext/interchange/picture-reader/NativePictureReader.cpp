// native-picture-reader <file.rpf> <output folder>: a program that reads documents as any
// program built on the rich-text libraries alone does. It links the interchange library's
// CMake target and nothing of the book conversion, registers nothing and embeds no
// resource of its own. It loads the native file into a document and, for each picture
// item of it, prints a line "<item index> <class of the picture read>" and saves the
// picture, in its own format, into the folder as picture-<item index>. Exit code 0 when
// the file loads, 1 when the document refuses it, 2 for a wrong call.
#include <cstdio>
#include <string>

#include "platform/base/Streams.h"
#include "richtext/layout/view/RichPane.h"
#include "richtext/model/RPPictureItems.h"
#include "richtext/model/RPStyle.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <file.rpf> <output folder>\n", argv[0]);
    return 2;
  }
  TRPStyle style(nullptr);
  TCustomRichPane pane(nullptr);
  pane.SetStyle(&style);
  TCustomRPData& document = pane.RPData();
  try {
    TFileStream file(AnsiString(argv[1]), fmOpenRead);
    TColor color = clNone;
    if (!document.LoadRPFFromStream(file, nullptr, color, nullptr)) {
      std::fprintf(stderr, "%s: %s does not load\n", argv[0], argv[1]);
      return 1;
    }
    for (int32_t i = 0; i < document.GetItemCount(); ++i) {
      const auto* picture = dynamic_cast<const TRPGraphicItemInfo*>(document.GetItem(i));
      if (!picture || !picture->Image) continue;
      std::printf("%d %s\n", i, picture->Image->ClassName().c_str());
      TFileStream saved(AnsiString(argv[2]) + "/picture-" + std::to_string(i), fmCreate);
      picture->Image->SaveToStream(saved);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
  return 0;
}
