// The reader's life cycle and its scanner: the buffered input, the parse loop, control
// words and the special words (\bin, \', \*).
//
// Scanner state: bytes come from FBuffer (one 4096-byte block of the stream at a time,
// refilled when used up) or from the one pushed-back byte. The current group state says
// how the next byte is read: normal (characters, "\", "{", "}"), hex (the two digits
// after \') or binary (\bin: FBinBytesLeft raw bytes for the destination).
#include "richtext/interchange/RPRTFReader.h"

#include <algorithm>
#include <new>

#include "richtext/model/RPScaling.h"

namespace {

// The size of FBuffer; GetChar refills it with one Read of this many bytes.
constexpr size_t kReadBlockBytes = 4096;
// Progress is only worth reporting for streams above this size.
constexpr int64_t kProgressMinBytes = 20480;

// ASCII-only tests that do not depend on the locale: control words are made of these letters, and
// their parameters of these digits.
bool IsAsciiLetter(uint8_t ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
bool IsDigit(uint8_t ch) { return ch >= '0' && ch <= '9'; }

// The bytes the saved group states of an input of inputBytes may take; -1 for an input
// whose size is unknown, which has the ceiling.
int64_t GroupStateBudget(const TRPRTFLimits& limits, int64_t inputBytes) {
  const int64_t perByte = limits.GroupStateBytesPerInputByte;
  if (inputBytes < 0 || perByte <= 0 || inputBytes > limits.MaxGroupStateBytes / perByte)
    return limits.MaxGroupStateBytes;
  return inputBytes * perByte;
}

}  // namespace

// FState is created once here; Reset clears its contents rather than replacing it.
TRPRTFReader::TRPRTFReader(TComponent* owner) : TComponent(owner), FState(std::make_unique<TRPRTFReaderState>()) {}

TRPRTFReader::~TRPRTFReader() = default;

// ParseStream calls this first, so one reader can parse several streams. A non-zero PixelsPerInch
// set by the caller is kept; only zero takes the screen value. FCodePage starts again from
// DefCodePage.
void TRPRTFReader::Reset() {
  SortRPRTFSymbols();
  FFontTable.Clear();
  FStyleSheet.Clear();
  FColorTable.Clear();
  FListTable.Clear();
  FListOverrideTable.Clear();
  FStack.clear();
  FState->Reset();
  FText.clear();
  FTextW.clear();
  FForceFlush = false;
  FPosition = rtf_ts_NewPara;
  FPositionBeforeHF = rtf_ts_NewPara;
  FPicture.reset();
  FObject.reset();
  FPNMarker.reset();
  FPNSecLevel = 1;
  FCodePage = DefCodePage;
  FSkipLeft = 0;
  FDepth = 0;
  FGroupStateBytes = 0;
  FTableLevel = 0;
  FFoldedTableLevel = 0;
  FFolds = TRPRTFFolds();
  // The folds record the nesting limit in force, so whoever reads them can report it.
  FFolds.TableNestingLimit = TableNestingLimit();
  if (PixelsPerInch == 0) PixelsPerInch = GetScreenPixelsPerInch();
  FShpPictInserted = false;
  FOwedPicture.reset();
  FOwedImage = TRPRTFShapeImage();
  FOwedShapeDepth = -1;
  FPictureOfProperty = false;
  FPictureBehindAlternative.reset();
  FAlternativeDepth = 0;
  FShapePropName.clear();
  FShapePropValue.clear();
  FShapePictures.Clear();
  FObjectInserted = false;
  FHexHalf = false;
  FHexNibble = 0;
  FEscapeValue = 0;
  FEscapeDigits = 0;
  FBinBytesLeft = 0;
  FSkipDestIfUnknown = false;
  FTableAlign = 0;
  FTableAlignDefined = false;
  FPendingCode = rtf_ec_OK;
  FPictureHex.clear();
  FHasPushedBack = false;
}

// Order: reset, measure the input from the stream's current position, start both budgets, allocate
// the buffer, report the start, then loop. ERPStepEnded passes on once the buffer is freed; any
// other exception becomes rtf_ec_Exception.
TRPRTFErrorCode TRPRTFReader::ParseStream(TStream& stream) {
  Code code = rtf_ec_OK;
  FStream = &stream;
  try {
    Reset();
    const int64_t start = stream.Position();
    const int64_t size = stream.Size();
    // A negative position counts as the start of the stream.
    FStreamStart = start < 0 ? 0 : start;
    FStreamSize = size;
    FBudget.Start(Limits, size < 0 ? -1 : size - FStreamStart);
    FBytesRead = 0;
    // size - start is clamped at zero, so a position past the end gives an empty input rather than
    // a negative size.
    FGroupStateBudget = GroupStateBudget(Limits, size < 0 ? -1 : std::max<int64_t>(size - FStreamStart, 0));
    FBuffer.assign(kReadBlockBytes, 0);
    FBufferFill = 0;
    FBufferPos = 0;
    FStreamEnded = false;
    // Needs a handler and more than 20480 bytes after the start. A 30000-byte stream read from
    // position 0 qualifies; read from 15000, it does not. An unknown size (-1) never qualifies.
    FProgress = OnProgress && size - FStreamStart > kProgressMinBytes;
    if (FProgress) code = CallEvent({OnProgress, this, rpprtfprStarting, 0});
    if (code == rtf_ec_OK) code = ParseLoop();
  } catch (const ERPStepEnded&) {
    FBuffer.clear();
    // The buffer is freed before the step's exception moves on; no Ending stage is reported in
    // that case.
    throw;
  } catch (...) {
    code = rtf_ec_Exception;
  }
  FBuffer.clear();
  FBuffer.shrink_to_fit();
  // The Ending stage is reported even after a failed parse, but its answer replaces only a
  // successful code.
  if (FProgress) {
    const Code ending = CallEvent({OnProgress, this, rpprtfprEnding, 0});
    if (code == rtf_ec_OK) code = ending;
  }
  FStream = nullptr;
  return code;
}

// Gives an empty string outside a field.
AnsiString TRPRTFReader::FieldInstruction() const { return FState->Field ? FState->Field->Instruction : AnsiString(); }

// An override name wins. Otherwise the font-table entry is used, and an index outside the table
// gives an empty name.
AnsiString TRPRTFReader::FontNameOf(const TRPRTFCharProperties& charProps) const {
  if (!charProps.FontNameOverride.empty()) return charProps.FontNameOverride;
  if (charProps.FontIndex >= 0 && charProps.FontIndex < FFontTable.Count())
    return FFontTable.Items(charProps.FontIndex)->Name;
  return AnsiString();
}

// --- Input ----------------------------------------------------------------------------

bool TRPRTFReader::GetChar(uint8_t& ch) {
  // The pushed-back byte is returned before anything is taken from the buffer.
  if (FHasPushedBack) {
    FHasPushedBack = false;
    ch = FPushedBack;
    return true;
  }
  // The buffer is used up. Once the stream ended or a progress answer stopped the reading, no
  // further Read is made.
  if (FBufferPos >= FBufferFill) {
    if (FStreamEnded || FPendingCode != rtf_ec_OK) return false;
    const int32_t got = FStream->Read(FBuffer.data(), static_cast<int32_t>(FBuffer.size()));
    // A read of zero or fewer bytes marks the end of the stream for good.
    if (got <= 0) {
      FStreamEnded = true;
      return false;
    }
    FBufferFill = static_cast<size_t>(got);
    FBufferPos = 0;
    FBytesRead += got;
    if (FProgress) {
      // Percent is bytes read over the bytes after the start. For example, 12288 of 40000 gives
      // 30. A total of zero or less reports 100, and the clamp caps the value at 100.
      const int64_t total = FStreamSize - FStreamStart;
      const auto percent =
          static_cast<uint8_t>(std::clamp<int64_t>(total > 0 ? FBytesRead * 100 / total : 100, 0, 100));
      const Code code = CallEvent({OnProgress, this, rpprtfprRunning, percent});
      // A non-OK answer is kept in FPendingCode and the byte is reported as missing. ParseLoop and
      // ParseKeyword then return that code instead of end-of-file.
      if (code != rtf_ec_OK) {
        FPendingCode = code;
        return false;
      }
    }
  }
  ch = FBuffer[FBufferPos++];
  return true;
}

// Holds a single byte: a second call before GetChar overwrites the first.
void TRPRTFReader::UnGetChar(uint8_t ch) {
  FPushedBack = ch;
  FHasPushedBack = true;
}

// Stream remainder, plus unread buffered bytes, plus the pushed-back byte; -1 when the size is
// unknown. The \bin check uses this.
int64_t TRPRTFReader::BytesLeft() const {
  if (FStreamSize < 0) return -1;
  const int64_t unread = FStreamSize - FStreamStart - FBytesRead;
  return std::max<int64_t>(unread, 0) + static_cast<int64_t>(FBufferFill - FBufferPos) + (FHasPushedBack ? 1 : 0);
}

// --- Parse loop -----------------------------------------------------------------------

TRPRTFErrorCode TRPRTFReader::ParseLoop() {
  // Binary mode hands each byte to ParseChar, braces and backslashes included. Otherwise CR and LF
  // are dropped, braces open and close groups and reset the fallback count FSkipLeft, and other
  // bytes depend on the parse mode.
  uint8_t ch = 0;
  while (GetChar(ch)) {
    if (FDepth < 0) return rtf_ec_StackUnderflow;
    Code code = rtf_ec_OK;
    if (FState->ParseMode == rtf_rds_Binary) {
      code = ParseChar(ch);
      if (code != rtf_ec_OK) return code;
      continue;
    }
    switch (ch) {
      case '\r':
      case '\n':
        break;
      case '\\':
        code = ParseKeyword();
        break;
      case '{':
        FSkipLeft = 0;
        code = PushState();
        break;
      case '}':
        FSkipLeft = 0;
        code = PopState();
        // Closing the outermost group ends the parse; any bytes after it are never read.
        if (code == rtf_ec_OK && FDepth == 0) return FinishParse();
        break;
      default:
        if (FState->ParseMode == rtf_rds_Normal) {
          // A byte dropped here stands for the fallback text of a Unicode character that was
          // already taken.
          if (FSkipLeft > 0)
            --FSkipLeft;
          else
            code = ParseChar(ch);
        } else if (FState->ParseMode == rtf_rds_Hex) {
          code = ParseHexDigit(ch);
        } else {
          // A parse mode other than normal, hex or binary stops the parse with rtf_ec_Assertion.
          code = rtf_ec_Assertion;
        }
    }
    if (code != rtf_ec_OK) return code;
  }
  // GetChar failing because of a progress answer returns that answer instead of finishing the
  // parse.
  if (FPendingCode != rtf_ec_OK) return FPendingCode;
  return FinishParse();
}

// Order: a pending progress answer, the marker, closing each open table with TableEnd, dropping
// the final colour entry, the brace balance, and last the flush of pending text.
TRPRTFErrorCode TRPRTFReader::FinishParse() {
  if (FPendingCode != rtf_ec_OK) return FPendingCode;
  Code code = UpdateMarker();
  while (code == rtf_ec_OK && FTableLevel > 0) {
    --FTableLevel;
    code = FireTable(rpf_tbl_TableEnd);
  }
  if (code != rtf_ec_OK) return code;
  // The automatic entry after the last ";" names no colour.
  if (FColorTable.Count() > 0) FColorTable.Delete(FColorTable.Count() - 1);
  if (FDepth < 0) return rtf_ec_StackUnderflow;
  if (FDepth > 0) return rtf_ec_UnmatchedBrace;
  if (!FText.empty() || !FTextW.empty()) return FlushOutput(0);
  return rtf_ec_OK;
}

TRPRTFErrorCode TRPRTFReader::ParseHexDigit(uint8_t ch) {
  uint8_t value = 0;
  if (!HexDigitValue(ch, value)) return rtf_ec_InvalidHex;
  // Two digits build one byte. For "\'e9", e gives 14, then (14 << 4) | 9 = 233. After the second
  // digit the mode returns to normal, and the byte may still count as a fallback character.
  FEscapeValue = static_cast<uint8_t>((FEscapeValue << 4) | value);
  if (++FEscapeDigits < 2) return rtf_ec_OK;
  const uint8_t byte = FEscapeValue;
  FEscapeValue = 0;
  FEscapeDigits = 0;
  FState->ParseMode = rtf_rds_Normal;
  if (FSkipLeft > 0) {
    --FSkipLeft;
    return rtf_ec_OK;
  }
  return ParseChar(byte);
}

// Accepts both upper-case and lower-case hex digits; any other byte returns false and leaves value
// unchanged.
bool TRPRTFReader::HexDigitValue(uint8_t ch, uint8_t& value) {
  if (ch >= '0' && ch <= '9')
    value = static_cast<uint8_t>(ch - '0');
  else if (ch >= 'a' && ch <= 'f')
    value = static_cast<uint8_t>(ch - 'a' + 10);
  else if (ch >= 'A' && ch <= 'F')
    value = static_cast<uint8_t>(ch - 'A' + 10);
  else
    return false;
  return true;
}

// --- Control words --------------------------------------------------------------------

TRPRTFErrorCode TRPRTFReader::ParseKeyword() {
  // A byte after the backslash that is not a letter forms a one-character control symbol with no
  // parameter, as in \' or \*.
  uint8_t ch = 0;
  if (!GetChar(ch)) return FPendingCode != rtf_ec_OK ? FPendingCode : rtf_ec_EndOfFile;
  AnsiString keyword;
  int32_t param = 0;
  bool fParam = false;
  bool paramInRange = true;
  if (!IsAsciiLetter(ch)) {
    keyword.assign(1, static_cast<char>(ch));
  } else {
    bool more = true;
    // Letters accumulate until a non-letter arrives or the stream ends; the end leaves more false.
    while (more && IsAsciiLetter(ch)) {
      keyword.push_back(static_cast<char>(ch));
      more = GetChar(ch);
    }
    bool negative = false;
    if (more && ch == '-') {
      negative = true;
      more = GetChar(ch);
    }
    // Digits beyond the 32-bit range saturate, so \binN stays a checked size.
    int64_t value = 0;
    while (more && IsDigit(ch)) {
      fParam = true;
      // Saturates at 2^32. "\bin99999999999" gives 4294967296, so paramInRange is false and param
      // is clamped to INT32_MAX; "-5000000000" clamps to INT32_MIN.
      value = std::min<int64_t>(value * 10 + (ch - '0'), int64_t{1} << 32);
      more = GetChar(ch);
    }
    if (negative) value = -value;
    paramInRange = value >= INT32_MIN && value <= INT32_MAX;
    param = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    // One space after the word is its delimiter and is consumed; any other byte is pushed back for
    // the loop.
    if (more && ch != ' ') UnGetChar(ch);
    if (FPendingCode != rtf_ec_OK) return FPendingCode;
  }

  // The translator sees every control word before the symbol lookup; a false doDefault skips the
  // reader's handling.
  if (OnTranslateKeyword) {
    bool doDefault = true;
    const Code code = TranslateKeyword(keyword, param, fParam, doDefault);
    if (code != rtf_ec_OK || !doDefault) return code;
  }

  // The \* flag covers only the very next control word, so it is cleared before the lookup. An
  // unknown word after \* skips its destination; any other unknown word is ignored.
  const bool skipIfUnknown = FSkipDestIfUnknown;
  FSkipDestIfUnknown = false;
  const TRPRTFsymbol* symbol = FindRPRTFSymbol(keyword);
  if (!symbol) {
    if (skipIfUnknown) return ChangeDest(rdsSkip);
    return rtf_ec_OK;
  }
  switch (symbol->Action) {
    case rtf_kwd_Char:
      // A character keyword counts as one fallback character while skipping.
      if (FSkipLeft > 0) {
        --FSkipLeft;
        return rtf_ec_OK;
      }
      return ParseChar(static_cast<uint8_t>(symbol->Index));
    case rtf_kwd_WideChar:
      if (FSkipLeft > 0) {
        --FSkipLeft;
        return rtf_ec_OK;
      }
      // A Unicode character goes out as Unicode only in the normal destination with a handler
      // attached. Otherwise the 8-bit form in Index is used, or nothing when Index is 0.
      if (FState->Destination == rdsNorm && OnNewUnicodeText)
        return AddUnicodeChar(static_cast<WideChar>(symbol->DefValue));
      if (symbol->Index == 0) return rtf_ec_OK;  // no 8-bit form
      return ParseChar(static_cast<uint8_t>(symbol->Index));
    case rtf_kwd_Dest:
      return ChangeDest(static_cast<TRPRTFDestination>(symbol->Index));
    case rtf_kwd_Prop: {
      // A value beyond the 32-bit range is none a property can take: the word takes its
      // default, as readers of RTF pass such a value over (a goal of 2^31 twips is none).
      const int32_t value = (symbol->ForceDefValue || !fParam || !paramInRange) ? symbol->DefValue : param;
      // Text gathered before a character-property change is flushed first, so it keeps the earlier
      // formatting.
      if (symbol->Group == rtf_grp_Char && FState->Destination == rdsNorm) {
        const Code code = FlushOutput(0);
        if (code != rtf_ec_OK) return code;
      }
      return ApplyProperty(*symbol, value);
    }
    case rtf_kwd_Spec:
      return ParseSpecial(static_cast<TRPRTFSpecial>(symbol->Index), param, fParam);
  }
  // A symbol with any action outside the handled ones stops the parse with rtf_ec_BadTable.
  return rtf_ec_BadTable;
}

// Text from the handler is parsed as if it stood in the input, byte by byte, stopping at the first
// error.
TRPRTFErrorCode TRPRTFReader::TranslateKeyword(const AnsiString& keyword, int32_t param, bool fParam, bool& doDefault) {
  AnsiString text;
  Code code = CallEvent({OnTranslateKeyword, this, keyword, param, fParam, text, doDefault});
  for (size_t i = 0; code == rtf_ec_OK && i < text.size(); ++i) code = ParseChar(static_cast<uint8_t>(text[i]));
  return code;
}

TRPRTFErrorCode TRPRTFReader::ParseSpecial(TRPRTFSpecial special, int32_t param, bool fParam) {
  switch (special) {
    case ripfBin: {
      // \bin without a parameter means zero bytes and leaves the mode as it is. "\bin10" with 6
      // bytes left is refused; an unknown size (-1) skips that check.
      const int64_t count = fParam ? param : 0;
      // A count that is negative, beyond the limit or beyond the data is refused before a
      // byte is read as binary.
      const int64_t left = BytesLeft();
      if (count < 0 || count > Limits.MaxBinBytes || (left >= 0 && count > left)) return rtf_ec_InvalidPicture;
      if (count > 0) {
        FState->ParseMode = rtf_rds_Binary;
        FBinBytesLeft = count;
      }
      return rtf_ec_OK;
    }
    case ripfHex:
      // In a skipped destination \' does not switch to hex, so its two digits take the normal path
      // of that destination.
      if (FState->Destination == rdsSkip) return rtf_ec_OK;
      FState->ParseMode = rtf_rds_Hex;
      FEscapeValue = 0;
      FEscapeDigits = 0;
      return rtf_ec_OK;
    case ripfSkipDest:
      // \* only sets the flag outside a skipped destination, where the next word is skipped
      // anyway.
      if (FState->Destination != rdsSkip) FSkipDestIfUnknown = true;
      return rtf_ec_OK;
  }
  // A special code outside the three handled ones stops the parse with rtf_ec_BadTable.
  return rtf_ec_BadTable;
}
