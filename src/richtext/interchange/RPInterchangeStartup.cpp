/*
 * Runs the interchange library's start-up once per process, before main(): table classes first,
 * since the native format creates them, then the native document format, then the copy-format
 * writers.
 */
#include "richtext/interchange/RPInterchangeStartup.h"

#include <mutex>

#include "platform/base/LibraryStartup.h"
#include "richtext/interchange/RPExportClipboard.h"
#include "richtext/interchange/RPFDocumentFormat.h"
#include "richtext/table/RPTableStartup.h"

void StartRichTextInterchange() {
  static std::once_flag started;
  std::call_once(started, [] {
    StartRichTextTable();  // the item, table and graphic classes the native format makes
    RegisterRPFDocumentFormat();
    RegisterExportCopyFormats();
  });
}

QF_LIBRARY_STARTUP(QfRichTextInterchangeStartup, StartRichTextInterchange)
