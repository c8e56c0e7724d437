/*
 * Turns a limit fault into a thrown EArLimitExceeded. The fault's place in TArLimitFault picks a
 * pair of message texts, and the limit's decimal value goes between them. The exception also
 * carries the caller's error code, the fault and the limit.
 */
#include "archive/ArLimitFault.h"

#include <array>
#include <string>

namespace {

// Each limit's message, in the order of TArLimitFault: the text before the limit's value
// and the text after it.
struct TLimitMessage {
  const char* Before;
  const char* After;
};
constexpr std::array<TLimitMessage, 5> LimitMessages{{
    {"The archive reader's entry count limit refuses the archive: it holds more than ", " entries"},
    {"The archive reader's name length limit refuses the archive: an entry's name is longer than ", " bytes"},
    {"The archive reader's size limit refuses the entry: it expands to more than ", " bytes"},
    {"The archive reader's expansion ratio limit refuses the entry: it expands to more than ",
     " times its compressed size"},
    {"The archive reader's comment length limit refuses the archive: an entry's comment is longer than ", " bytes"},
}};
// Ties the table's length to CommentLength's value plus one, so indexing by any fault up to
// CommentLength stays inside the table.
static_assert(LimitMessages.size() == static_cast<size_t>(TArLimitFault::CommentLength) + 1);

}  // namespace

void LimitFault(TArLimitFault fault, int64_t limit, int32_t errorCode) {
  const TLimitMessage& message = LimitMessages[static_cast<size_t>(fault)];
  throw EArLimitExceeded(message.Before + std::to_string(limit) + message.After, errorCode, fault, limit);
}
