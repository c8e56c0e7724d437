#include "richtext/edit/RPStartup.h"

#include <mutex>
#include <span>

#include "platform/base/LibraryStartup.h"
#include "platform/base/Resources.h"
#include "richtext/interchange/RPInterchangeStartup.h"
#include "richtext/screen/RPScreenStartup.h"

// The style sheet's bitmap and cursors, compiled into this library (CMakeLists.txt).
std::span<const TResourceEntry> RichTextResources();

void StartRichTextLibraries() {
  static std::once_flag started;
  std::call_once(started, [] {
    StartRichTextInterchange();  // the graphic, item and table classes, the formats
    StartRichTextScreen();       // the control classes
    RegisterResourceTable(RichTextResources());
  });
}

QF_LIBRARY_STARTUP(QfRichTextStartup, StartRichTextLibraries)
