/*
 * Gives WideException its messages: each constructor ends in SetWideMessage, which stores the
 * UTF-16 text and its default 8-bit conversion in the base Exception. WideExceptionMessage reads
 * them back.
 */
#include "unicode/WideException.h"

#include "unicode/UniSysUtils.h"
#include "unicode/UniSystem.h"

// The 8-bit copy is made first: the arguments' order of evaluation is unspecified.
WideException::WideException(WideString message) : Exception(std::string(), WideString()) {
  SetWideMessage(std::move(message));
}

WideException::WideException(const WideString& format, std::span<const TVarRec> args)
    : WideException(WideFormat(format, args)) {}

WideException::WideException(PResStringRec message) : WideException(LoadWideResString(message)) {}

void WideException::SetWideMessage(WideString message) {
  AnsiString ansi = DefaultWideToAnsi(message);
  SetMessages(std::move(ansi), std::move(message));
}

WideString WideExceptionMessage(const std::exception& e) {
  const auto* exception = dynamic_cast<const Exception*>(&e);
  // An empty UTF-16 text falls through to the widened what().
  if (exception && !exception->WideText().empty()) return exception->WideText();
  return DefaultAnsiToWide(e.what());
}
