#include "convert/ConvertStartup.h"

#include <mutex>

#include "convert/cFittedPicture.h"
#include "platform/base/LibraryStartup.h"
#include "richtext/table/RPTableStartup.h"

void StartConvert() {
  static std::once_flag started;
  std::call_once(started, [] {
    StartRichTextTable();  // the item, table and graphic classes of the documents it builds
    RegisterGraphicClass(&TFittedPicture::ClassInfo);
  });
}

QF_LIBRARY_STARTUP(QfConvertStartup, StartConvert)
