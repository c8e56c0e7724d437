// The size of a document's native format in the text form, found before it is written.
//
// The text form holds each table's body as one hexadecimal line, and a body holds its
// cells' documents in the text form again, with the tables nested in them already as
// hexadecimal lines: each level of nesting doubles the bytes of the levels inside it,
// so a few kilobytes of nested tables would take gigabytes. The size is found by a write
// of the document into a scratch stream while a measure is active on the thread: a table
// then writes its body as usual, but of the body's hexadecimal line only the line's end,
// and hands the measure the body's bytes (EndBody); the line's digits are counted for
// the level around it, twice the body's bytes and twice what the tables inside it left
// out. Every fixed-width length of the format (the cells' data, binary properties) is
// written all the same, so the count is the exact size, and the work is that of writing
// each level once.
//
// State: one count per table body being written, innermost last (what the tables inside
// it left out of its stream), below them the document's own.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Types.h"

// Raised when the text form would pass the bound: with the bound in bytes.
inline constexpr char errRPTextFormTooLarge[] =
    "Document too large for the text form of the RichPane format (more than %d bytes); save it in the binary form";

class TRPFTextFormMeasure {
public:
  // Measures the writes made on this thread while it lives; measures do not nest.
  explicit TRPFTextFormMeasure(int64_t maxBytes);
  ~TRPFTextFormMeasure();
  TRPFTextFormMeasure(const TRPFTextFormMeasure&) = delete;
  TRPFTextFormMeasure& operator=(const TRPFTextFormMeasure&) = delete;

  // The measure active on this thread, or null.
  static TRPFTextFormMeasure* Active() noexcept;

  // A table starts writing its body.
  void BeginBody();
  // The body was written in bodyBytes, and in place of its line only the line's end:
  // the digits go to the level around it. Raises ERichPaneError errRPTextFormTooLarge as
  // soon as a level passes the bound.
  void EndBody(int64_t bodyBytes);
  // The document was written in writtenBytes: its size in the text form. Raises as
  // EndBody does.
  int64_t Finish(int64_t writtenBytes);

private:
  // Adds bytes left out to the innermost level open; raises past the bound.
  void LeaveOut(int64_t bytes);
  [[noreturn]] void TooLarge() const;

  int64_t FMaxBytes;
  std::vector<int64_t> FLeftOut;
  TRPFTextFormMeasure* FPrevious;
};
