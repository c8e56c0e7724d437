// A document in the native format, as a viewer of a style sheet writes it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/base/Streams.h"
#include "richtext/layout/view/RichPane.h"
#include "richtext/model/RPStyle.h"

// The document fill builds, written by a viewer of the style sheet; the stream at its start.
inline std::unique_ptr<TMemoryStream> NativeDocument(TRPStyle& style, const std::function<void(TCustomRPData&)>& fill) {
  TCustomRichPane source(nullptr);
  source.SetStyle(&style);
  fill(source.RPData());
  auto stream = std::make_unique<TMemoryStream>();
  EXPECT_TRUE(source.SaveRPFToStream(*stream, rpfsmDocument));
  stream->SetPosition(0);
  return stream;
}
