#include "richtext/table/RPTableStartup.h"

#include <mutex>

#include "platform/base/LibraryStartup.h"
#include "richtext/model/RPModelStartup.h"
#include "richtext/table/RPTableItem.h"

void StartRichTextTable() {
  static std::once_flag started;
  std::call_once(started, [] {
    StartRichTextModel();  // the item registry the table joins
    RegisterTableItemClass();
  });
}

QF_LIBRARY_STARTUP(QfRichTextTableStartup, StartRichTextTable)
