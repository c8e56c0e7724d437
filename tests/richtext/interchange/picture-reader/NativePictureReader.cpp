// native-picture-reader <file.rpf> <output folder>: a program that reads documents as any
// program built on the rich-text libraries alone does. It links the interchange library's
// CMake target and nothing of the book conversion, registers nothing and embeds no
// resource of its own. It loads the native file into a document and, for each picture
// of it at any depth, prints a line "<path> <class of the picture read>" and saves the
// picture, in its own format, into the folder as picture-<path> (RPPicturePaths.h).
// Exit code 0 when the file loads, 1 when the document refuses it, 2 for a wrong call.
#include <cstdio>
#include <string>

#include "../RPPicturePaths.h"
#include "platform/base/Streams.h"
#include "richtext/layout/view/RichPane.h"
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
    ForEachPicture(document, [&](const std::string& path, const TGraphic& picture) {
      std::printf("%s %s\n", path.c_str(), picture.ClassName().c_str());
      TFileStream saved(AnsiString(argv[2]) + "/picture-" + path, fmCreate);
      picture.SaveToStream(saved);
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
  return 0;
}
