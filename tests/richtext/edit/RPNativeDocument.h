// A document in the native format, as a viewer of a style sheet writes it; one whose end is
// broken; a document as the clipboard and drops carry it.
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

// The bytes of a native document whose items are good and whose end is broken.
inline AnsiString DamagedNativeDocument(TRPStyle& style) {
  const auto native = NativeDocument(style, [](TCustomRPData& data) { data.AddRawText("damaged", 0, 0); });
  AnsiString bytes(static_cast<size_t>(native->Size()), '\0');
  native->ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes + "not a record header\r\n";
}

// A native document as the clipboard and drops carry it: its length (32 bits, little
// endian), then its bytes.
inline AnsiString NativeBlock(const AnsiString& document) {
  AnsiString block;
  for (int shift = 0; shift < 32; shift += 8) block += static_cast<char>((document.size() >> shift) & 0xFF);
  return block + document;
}
