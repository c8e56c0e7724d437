/*
 * Carries out the cursor's three reads over one buffer. A text line leaves its end in place until
 * the next read. The next text read then passes a CR and an LF, or one NUL. A block or Unicode
 * read instead demands exactly CR LF there. Each read refuses bytes that would run past the
 * buffer, so nothing partial is copied.
 */
#include "richtext/interchange/RPFLineCursor.h"

#include "platform/base/LittleEndian.h"

namespace {

constexpr uint16_t ParagraphSeparator = 0x2029;

}  // namespace

// A NUL end is passed alone, so in "\0\n" the LF ends an empty next line.
void TRPFLineCursor::PassLineEnd() {
  if (!FLineEndPending) return;
  FLineEndPending = false;
  if (FAt < FBuffer.size() && FBuffer[FAt] == '\0') {
    ++FAt;
    return;
  }
  if (FAt < FBuffer.size() && FBuffer[FAt] == '\r') ++FAt;
  if (FAt < FBuffer.size() && FBuffer[FAt] == '\n') ++FAt;
}

bool TRPFLineCursor::PassTransition() {
  if (!FLineEndPending) return true;
  FLineEndPending = false;
  // If only "\r" is left, the two-byte compare fails, so a cut transition is refused.
  if (FBuffer.compare(FAt, 2, "\r\n") != 0) return false;
  FAt += 2;
  return true;
}

bool TRPFLineCursor::AtEnd() {
  PassLineEnd();
  return FAt >= FBuffer.size();
}

bool TRPFLineCursor::ReadTextLine(AnsiString& line) {
  PassLineEnd();
  if (FAt >= FBuffer.size()) return false;
  size_t end = FAt;
  while (end < FBuffer.size() && FBuffer[end] != '\0' && FBuffer[end] != '\r' && FBuffer[end] != '\n') ++end;
  if (end == FBuffer.size()) return false;
  line.assign(FBuffer, FAt, end - FAt);
  FAt = end;
  FLineEndPending = true;
  return true;
}

bool TRPFLineCursor::ReadBlock(AnsiString& bytes) {
  if (!PassTransition() || Remaining() < 4) return false;
  const uint32_t length = LoadLE32(reinterpret_cast<const uint8_t*>(FBuffer.data() + FAt));
  // Remaining() is at least 4 here, so the subtraction cannot wrap. With 10 bytes left, a length
  // of 6 fits and 7 is refused.
  if (length > Remaining() - 4) return false;
  bytes.assign(FBuffer, FAt + 4, length);
  FAt += 4 + size_t{length};
  return true;
}

bool TRPFLineCursor::ReadUnicodeLine(AnsiString& line) {
  if (!PassTransition() || FAt >= FBuffer.size()) return false;
  size_t end = FAt;
  // Two bytes are needed per code unit, so a single trailing byte leaves the line without its end.
  while (end + 1 < FBuffer.size()) {
    const uint16_t unit = LoadLE16(reinterpret_cast<const uint8_t*>(FBuffer.data() + end));
    if (unit == ParagraphSeparator || unit == 0) break;
    end += 2;
  }
  if (end + 1 >= FBuffer.size()) return false;
  line.assign(FBuffer, FAt, end - FAt);
  FAt = end + 2;
  return true;
}
