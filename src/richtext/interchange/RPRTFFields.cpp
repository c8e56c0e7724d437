// Field instructions: parsing, and the picture and symbol fields of the reader.
#include "richtext/interchange/RPRTFFields.h"

#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/base/FileContents.h"
#include "platform/base/FileSystemNames.h"
#include "platform/base/Numbers.h"
#include "platform/base/TextUtils.h"
#include "richtext/interchange/RPRTFPictureLoad.h"
#include "richtext/interchange/RPRTFReader.h"
#include "richtext/model/RPStringHelpers.h"
#include "richtext/model/RPUnicode.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

size_t SkipBlanks(AnsiStringView text, size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

// A quoted text without its quotes, else the word up to the next blank.
AnsiString ArgumentAt(AnsiStringView text, size_t at) {
  at = SkipBlanks(text, at);
  if (at >= text.size()) return AnsiString();
  if (text[at] == '"') {
    const size_t end = text.find('"', at + 1);
    // An unclosed quote takes the rest of the text, so "\"a b" gives "a b".
    return AnsiString(text.substr(at + 1, end == AnsiStringView::npos ? AnsiStringView::npos : end - at - 1));
  }
  size_t end = at;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  return AnsiString(text.substr(at, end - at));
}

bool IsPathDelimiter(char c) { return c == '/' || c == '\\'; }

}  // namespace

// Surrounding blanks are trimmed, then one leading backslash is removed, so keyword tests see the
// bare keyword.
AnsiString NormalizeRTFFieldInstruction(AnsiStringView instruction) {
  AnsiString text = Trim(instruction);
  if (!text.empty() && text[0] == '\\') text.erase(0, 1);
  return text;
}

// This is a case-insensitive prefix test, so any instruction that begins with the keyword matches.
bool RTFFieldIs(AnsiStringView instruction, AnsiStringView keyword) {
  return instruction.size() >= keyword.size() && SameText(instruction.substr(0, keyword.size()), keyword);
}

// Doubled backslashes collapse to one, so the characters C:\\pics become C:\pics.
AnsiString RTFFieldArgument(AnsiStringView text) { return ReplaceAllForward(ArgumentAt(text, 0), "\\\\", "\\"); }

// A switch counts only when its letter is followed by the end, a blank or a quote, so "\fs" is not
// taken for "\f". The first such switch wins.
AnsiString RTFFieldSwitchArgument(AnsiStringView instruction, char name) {
  for (size_t at = instruction.find('\\'); at != AnsiStringView::npos; at = instruction.find('\\', at + 1)) {
    if (at + 1 < instruction.size() && instruction[at + 1] == name &&
        (at + 2 == instruction.size() || IsBlank(instruction[at + 2]) || instruction[at + 2] == '"'))
      return ArgumentAt(instruction, at + 2);
  }
  return AnsiString();
}

// Leading blanks are skipped. Fixed notation only, with no exponent. Trailing text is ignored, so
// "12.5pt" gives 12.5. False when no digits were read.
bool ParseRTFFieldNumber(AnsiStringView text, double& value) {
  const size_t at = SkipBlanks(text, 0);
  const char* first = text.data() + at;
  const char* last = text.data() + text.size();
  const auto result = std::from_chars(first, last, value, std::chars_format::fixed);
  return result.ec == std::errc() && result.ptr != first;
}

// --- The reader's fields --------------------------------------------------------------

TRPRTFErrorCode TRPRTFReader::ProcessFieldInstruction() {
  TRPRTFFieldData* field = FState->Field.get();
  // Text outside a field has no instruction to act on.
  if (!field) return rtf_ec_OK;
  const AnsiString instruction = NormalizeRTFFieldInstruction(field->Instruction);
  if (RTFFieldIs(instruction, "INCLUDEPICTURE")) {
    // Pictures are only read when someone receives them. The number is the keyword's length, so
    // the argument starts right after it.
    if (OnNewPicture) return ProcessFieldPicture(instruction, 14);
  } else if (RTFFieldIs(instruction, "IMPORT")) {
    if (OnNewPicture) return ProcessFieldPicture(instruction, 6);
  } else if (RTFFieldIs(instruction, "SYMBOL")) {
    return ProcessSymbolField(instruction);
  }
  return rtf_ec_OK;
}

// The picture comes from OnImportPicture, else (when allowed) from a file inside the
// base folder; the name is tried as written, then with its %-escapes decoded.
TRPRTFErrorCode TRPRTFReader::ProcessFieldPicture(const AnsiString& instruction, size_t keywordChars) {
  TRPRTFFieldData& field = *FState->Field;
  AnsiString name = RTFFieldArgument(AnsiStringView(instruction).substr(keywordChars));
  if (name.empty()) return rtf_ec_OK;
  // Drops one of the two delimiters that would meet when the name is joined to the base.
  if (!BasePath.empty() && IsPathDelimiter(BasePath.back()) && IsPathDelimiter(name[0])) name.erase(0, 1);
  // A name without a colon is taken as relative. For example, base "C:\docs\" with "\a.png"
  // becomes "C:\docs\a.png".
  if (name.find(':') == AnsiString::npos) name = BasePath + name;

  std::unique_ptr<TGraphic> graphic;
  bool invalid = false;
  AnsiString location = name;
  // The second attempt runs only when decoding %-escapes changes the name.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (attempt == 1) {
      const AnsiString decoded = DecodePercentEscapes(name);
      if (decoded == name) break;
      location = decoded;
    }
    graphic.reset();
    invalid = false;
    if (OnImportPicture) {
      const Code code = CallEvent({OnImportPicture, this, location, graphic, invalid});
      // An error code from the handler ends the field and is passed up.
      if (code != rtf_ec_OK) return code;
    }
    // The file is tried only when the handler supplied no graphic.
    if (!graphic) graphic = LoadFieldPictureFile(location);
    if (graphic && !invalid) break;
    if (graphic && invalid) {
      // A graphic marked invalid is kept on the field with its name. A later rejected attempt
      // replaces it.
      field.RejectedPicture = std::move(graphic);
      field.RejectedPictureName = location;
    }
  }
  if (!graphic || invalid) return rtf_ec_OK;
  bool inserted = false;
  // The field records the picture only when ReportPicture actually inserted it.
  const Code code = ReportPicture(nullptr, std::move(graphic), location, inserted);
  if (inserted) field.PictureInserted = true;
  return code;
}

// Only a regular file whose real path lies inside the real base folder is read.
std::unique_ptr<TGraphic> TRPRTFReader::LoadFieldPictureFile(const AnsiString& location) {
  // Files are read only when allowed and there is a base folder to hold them to.
  if (!AllowFieldPictureFiles || BasePath.empty()) return nullptr;
  try {
    auto toPath = [this](const AnsiString& name) {
      AnsiString slashed = name;
      for (char& c : slashed)
        if (c == '\\') c = '/';
      std::string bytes;
      // A name that cannot become a file-system name gives an empty path, which canonical then
      // reports as an error.
      if (!WideToFileSystemName(CodePageToWide(slashed), bytes)) return std::filesystem::path();
      return std::filesystem::path(bytes);
    };
    std::error_code error;
    // canonical resolves "..", links and relative parts, so the prefix test below compares real
    // locations.
    const std::filesystem::path base = std::filesystem::canonical(toPath(BasePath), error);
    if (error || !std::filesystem::is_directory(base, error)) return nullptr;
    const std::filesystem::path file = std::filesystem::canonical(toPath(location), error);
    if (error) return nullptr;
    // The trailing slash keeps "/docs" from admitting "/docs2/a.png".
    const std::string baseText = base.string() + (base.string().ends_with('/') ? "" : "/");
    if (!file.string().starts_with(baseText)) return nullptr;
    std::string bytes;
    // Reading refuses anything that is not a regular file or is larger than the picture limit.
    if (!ReadRegularFile(file.string(), bytes, Limits.MaxPictureBytes)) return nullptr;
    // Admitted as an embedded picture is: its raster against the budget before it is decoded.
    return LoadPictureFileGraphic({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                  [this](int64_t declaredPx, int64_t fillablePx, int64_t chargedPx) {
                                    // Each raster is charged against the pixel budget before it is
                                    // decoded, as with embedded pictures.
                                    AdmitRaster(declaredPx, fillablePx, chargedPx);
                                  });
  } catch (...) {
    // A file that does not load leaves the field without its picture, and what its
    // raster took of the budget comes back.
    std::unique_ptr<TGraphic> none;
    DropPictureGraphic(none);
    return nullptr;
  }
}

// SYMBOL code \f "font" \s size: the character as a run of its own in that font and size.
TRPRTFErrorCode TRPRTFReader::ProcessSymbolField(const AnsiString& instruction) {
  // Skips the six letters of "SYMBOL". A space must follow them.
  const AnsiStringView rest = AnsiStringView(instruction).substr(6);
  if (rest.empty() || rest[0] != ' ') return rtf_ec_OK;
  size_t end = 1;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  int32_t charCode = 0;
  // Only character codes from 1 to 0xFFFF are accepted. Anything else leaves the field as plain
  // text.
  if (!TryStrToInt(rest.substr(1, end - 1), charCode) || charCode <= 0 || charCode > 0xFFFF) return rtf_ec_OK;
  const size_t fontAt = instruction.find("\\f");
  const size_t sizeAt = instruction.find("\\s");
  if (fontAt == AnsiString::npos || sizeAt == AnsiString::npos) return rtf_ec_OK;
  // The font name must be quoted.
  const size_t quote = SkipBlanks(instruction, fontAt + 2);
  if (quote >= instruction.size() || instruction[quote] != '"') return rtf_ec_OK;
  const AnsiString fontName = ArgumentAt(instruction, quote);
  double points = 0;
  // The point size must be above 0 and at most 4000.
  if (!ParseRTFFieldNumber(AnsiStringView(instruction).substr(sizeAt + 2), points) || points <= 0 || points > 4000)
    return rtf_ec_OK;

  // Flushes pending text first, so the symbol becomes a run of its own in the field's font and
  // size.
  Code code = FlushOutput(0);
  if (code != rtf_ec_OK) return code;
  TRPRTFCharProperties& ch = FState->CharProps;
  const int32_t savedSize = ch.Size;
  const AnsiString savedOverride = ch.FontNameOverride;
  ch.FontNameOverride = fontName;
  ch.Size = static_cast<int32_t>(Round(points));
  if (charCode < 256) {
    // Codes 9, 10 and 13 add nothing.
    code = charCode == 9 || charCode == 10 || charCode == 13 ? rtf_ec_OK : AddTextChar(static_cast<uint8_t>(charCode));
  } else if (OnNewUnicodeText) {
    code = AddUnicodeChar(static_cast<WideChar>(charCode));
  } else {
    // With no Unicode handler, the character goes in as the bytes of the current code page.
    const WideChar unit = static_cast<WideChar>(charCode);
    const AnsiString bytes = WideToCodePage(WideStringView(&unit, 1));
    for (size_t i = 0; code == rtf_ec_OK && i < bytes.size(); ++i) code = AddTextChar(static_cast<uint8_t>(bytes[i]));
  }
  if (code == rtf_ec_OK) code = FlushOutput(0);
  // The run's size and font override are restored even when adding the character failed.
  ch.Size = savedSize;
  ch.FontNameOverride = savedOverride;
  // The field is marked as having its symbol once the font and size have been parsed, whatever the
  // code.
  FState->Field->SymbolAdded = true;
  return code;
}
