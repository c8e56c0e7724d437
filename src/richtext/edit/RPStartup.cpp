#include "richtext/edit/RPStartup.h"

#include <mutex>

#include "platform/base/LibraryStartup.h"
#include "richtext/interchange/RPInterchangeStartup.h"
#include "richtext/screen/RPScreenStartup.h"

void StartRichTextLibraries() {
  static std::once_flag started;
  std::call_once(started, [] {
    StartRichTextInterchange();  // the graphic, item and table classes, the formats
    StartRichTextScreen();       // the control classes
  });
}

QF_LIBRARY_STARTUP(QfRichTextStartup, StartRichTextLibraries)
