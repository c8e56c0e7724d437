#include "richtext/table/RPTableStartup.h"

#include <mutex>
#include <span>

#include "platform/base/LibraryStartup.h"
#include "platform/base/Resources.h"
#include "richtext/model/RPModelStartup.h"
#include "richtext/table/RPTableItem.h"

// The cursors of selecting columns and rows, compiled into this library (CMakeLists.txt).
std::span<const TResourceEntry> RichTextTableResources();

void StartRichTextTable() {
  static std::once_flag started;
  std::call_once(started, [] {
    StartRichTextModel();  // the item registry the table joins
    RegisterTableItemClass();
    RegisterResourceTable(RichTextTableResources());
  });
}

QF_LIBRARY_STARTUP(QfRichTextTableStartup, StartRichTextTable)
