/*
 * Implements the UTF-16 ini files. TUniCustomIniFile builds typed reads and writes on the string
 * reads and writes of its subclasses. TUniMemIniFile holds the whole file in memory: FSections
 * lists the section names, each with a pointer to a TUniHashedStringList of "key=value" lines
 * owned by FSectionLines. Those lists answer IndexOf and IndexOfName through TUniStringHash tables
 * that are rebuilt on demand and patched on appends. TUniIniFile forwards to the wide
 * private-profile calls, or on an 8-bit platform to an 8-bit TIniFile.
 */
#include "unicode/ini/UniIniFiles.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "platform/base/Exception.h"
#include "platform/base/FloatText.h"
#include "platform/base/Format.h"
#include "platform/base/LastError.h"
#include "platform/base/PrivateProfile.h"
#include "platform/base/StringLists.h"
#include "platform/base/TextUtils.h"
#include "platform/base/UnicodeCase.h"
#include "unicode/UniClasses.h"
#include "unicode/UniSysUtils.h"
#include "unicode/UniSystem.h"

namespace {

// Replaces the contents of `strings` by `lines`.
void FillStrings(TWideStrings& strings, const std::vector<WideString>& lines) {
  strings.WithinUpdate([&] {
    strings.Clear();
    for (const WideString& line : lines) strings.Add(line);
  });
}

// Widened 8-bit lines of the 8-bit ini file.
std::vector<WideString> Widened(const TStrings& strings) {
  std::vector<WideString> lines;
  for (int32_t i = 0; i < strings.Count(); ++i) lines.push_back(DefaultAnsiToWide(strings.Strings(i)));
  return lines;
}

// Accepts both cases of hexadecimal letters; -1 for any other character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Decodes pairs of hexadecimal digits into `bytes` (room for `count`), stopping at the
// first pair that is not hexadecimal.
void HexToBin(const AnsiString& text, uint8_t* bytes, size_t count) {
  // Reads text[2*i] and text[2*i+1]; the caller passes half the text length, so an odd last digit
  // is ignored. "4A1G" gives 0x4A, then stops, leaving later bytes untouched.
  for (size_t i = 0; i < count; ++i) {
    const int high = HexDigit(text[2 * i]);
    const int low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return;
    bytes[i] = static_cast<uint8_t>(high << 4 | low);
  }
}

// Upper-case digits, high nibble first: the byte 0xA5 gives "A5".
WideString BinToHex(const uint8_t* bytes, size_t count) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  WideString text;
  text.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

// `s` without the blanks and control characters at either end, as Trim cuts them.
WideStringView TrimmedView(WideStringView s) {
  // Units up to U+0020 go at both ends; an all-blank text gives an empty view. The view points
  // into `s`, which must outlive it.
  size_t first = 0;
  size_t last = s.size();
  while (first < last && s[first] <= u' ') ++first;
  while (last > first && s[last - 1] <= u' ') --last;
  return s.substr(first, last - first);
}

}  // namespace

// ---- TUniCustomIniFile ----

// Numbers are ASCII, which every ANSI code page keeps as it is: an ASCII text is narrowed
// and widened unit by unit, without the code-page conversion (a scheme reads and writes
// hundreds of them).
int32_t TUniCustomIniFile::ReadInteger(const WideString& section, const WideString& ident, int32_t defaultValue) {
  // A "0x" prefix is rewritten as "$" before conversion, so "0x1F" becomes "$1F". "0x" alone, at
  // size 2, is left as it stands.
  WideString s = ReadString(section, ident, WideString());
  if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) s.replace(0, 2, u"$");
  // Only text with a non-ASCII unit takes the code-page conversion.
  if (std::any_of(s.begin(), s.end(), [](WideChar c) { return c > 0x7F; }))
    return StrToIntDef(DefaultWideToAnsi(s), defaultValue);
  AnsiString ascii(s.size(), '\0');
  std::transform(s.begin(), s.end(), ascii.begin(), [](WideChar c) { return static_cast<char>(c); });
  return StrToIntDef(ascii, defaultValue);
}

void TUniCustomIniFile::WriteInteger(const WideString& section, const WideString& ident, int32_t value) {
  // IntToStr gives ASCII digits and "-", so each char widens as it is: -42 becomes u"-42".
  const AnsiString digits = IntToStr(value);
  WriteString(section, ident, WideString(digits.begin(), digits.end()));
}

bool TUniCustomIniFile::ReadBool(const WideString& section, const WideString& ident, bool defaultValue) {
  // Any nonzero number is true; text that is not a number, such as "yes", gives the default.
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TUniCustomIniFile::WriteBool(const WideString& section, const WideString& ident, bool value) {
  // "1" and "0" are what ReadBool reads back as true and false.
  WriteString(section, ident, value ? u"1" : u"0");
}

int32_t TUniCustomIniFile::ReadBinaryStream(const WideString& section, const WideString& ident, TStream& value) {
  // The value is narrowed, and each two hexadecimal digits make one byte.
  const AnsiString text = DefaultWideToAnsi(ReadString(section, ident, WideString()));
  // An empty value reads nothing and leaves the stream alone.
  if (text.empty()) return 0;
  const auto count = static_cast<int64_t>(text.size() / 2);
  TUniMemoryStream temporary;
  // A TMemoryStream gets the bytes decoded straight into its memory at its position; any other
  // stream gets them through the temporary, which starts at position 0.
  auto* memory = dynamic_cast<TMemoryStream*>(&value);
  TMemoryStream& stream = memory != nullptr ? *memory : temporary;
  const int64_t start = stream.Position();
  // The stream grows by the byte count and keeps what stands after the decoded bytes.
  stream.SetSize(stream.Size() + count);
  HexToBin(text, static_cast<uint8_t*>(stream.Memory()) + start, static_cast<size_t>(count));
  stream.SetPosition(start);
  // Only the temporary path copies: `count` bytes from the temporary's start into `value`.
  if (memory == nullptr) value.CopyFrom(stream, count);
  return static_cast<int32_t>(stream.Size() - start);
}

void TUniCustomIniFile::WriteBinaryStream(const WideString& section, const WideString& ident, TStream& value) {
  WideString text;
  if (auto* memory = dynamic_cast<TMemoryStream*>(&value)) {
    // A memory stream is encoded in place from its position to its end; a negative position counts
    // as 0, and a position at or past the end gives an empty value.
    const int64_t position = std::max<int64_t>(memory->Position(), 0);
    if (position < memory->Size())
      text = BinToHex(static_cast<const uint8_t*>(memory->Memory()) + position,
                      static_cast<size_t>(memory->Size() - position));
  } else {
    // Other streams are copied from their position to their end before encoding.
    TUniMemoryStream copy;
    const int64_t left = value.Size() - value.Position();
    if (left > 0) copy.CopyFrom(value, left);
    text = BinToHex(static_cast<const uint8_t*>(copy.Memory()), static_cast<size_t>(copy.Size()));
  }
  // An empty text is still written, so the key exists with no value.
  WriteString(section, ident, text);
}

namespace {

// A value converted by `convert`; the default when it is empty or does not convert.
template <typename Value, typename Convert>
Value ReadConverted(const WideString& text, Value defaultValue, Convert convert) {
  // An empty value returns the default without calling `convert`; only EConvertError is turned
  // into the default, and other exceptions propagate.
  if (text.empty()) return defaultValue;
  try {
    return convert(text);
  } catch (const EConvertError&) {
    return defaultValue;
  }
}

}  // namespace

TDateTime TUniCustomIniFile::ReadDate(const WideString& section, const WideString& ident, TDateTime defaultValue) {
  // The date is parsed in the thread locale's forms by WideStrToDate.
  return ReadConverted(ReadString(section, ident, WideString()), defaultValue, WideStrToDate);
}

TDateTime TUniCustomIniFile::ReadDateTime(const WideString& section, const WideString& ident, TDateTime defaultValue) {
  return ReadConverted(ReadString(section, ident, WideString()), defaultValue, WideStrToDateTime);
}

double TUniCustomIniFile::ReadFloat(const WideString& section, const WideString& ident, double defaultValue) {
  return ReadConverted(ReadString(section, ident, WideString()), defaultValue,
                       [](const WideString& text) { return StrToFloat(DefaultWideToAnsi(text)); });
}

TDateTime TUniCustomIniFile::ReadTime(const WideString& section, const WideString& ident, TDateTime defaultValue) {
  return ReadConverted(ReadString(section, ident, WideString()), defaultValue, WideStrToTime);
}

void TUniCustomIniFile::WriteDate(const WideString& section, const WideString& ident, TDateTime value) {
  // Writes use the 8-bit formatters, widened; reads parse with the wide parsers.
  WriteString(section, ident, DefaultAnsiToWide(DateToStr(value)));
}

void TUniCustomIniFile::WriteDateTime(const WideString& section, const WideString& ident, TDateTime value) {
  WriteString(section, ident, DefaultAnsiToWide(DateTimeToStr(value)));
}

void TUniCustomIniFile::WriteFloat(const WideString& section, const WideString& ident, double value) {
  WriteString(section, ident, DefaultAnsiToWide(FloatToStr(value)));
}

void TUniCustomIniFile::WriteTime(const WideString& section, const WideString& ident, TDateTime value) {
  WriteString(section, ident, DefaultAnsiToWide(TimeToStr(value)));
}

bool TUniCustomIniFile::SectionExists(const WideString& section) {
  // The section counts as present only when ReadSection lists at least one line, so a header with
  // no lines below it gives false.
  TUniStringList keys;
  ReadSection(section, keys);
  return keys.Count() > 0;
}

// ---- TUniStringHash ----

uint32_t TUniStringHash::HashOf(const WideString& key) const {
  uint32_t hash = 0;
  // Each unit rotates the hash left by 2 and is xored in: "ab" gives 0x61, then 0x184 ^ 0x62 =
  // 0x1E6.
  for (const WideChar c : key) hash = std::rotl(hash, 2) ^ c;
  return hash;
}

// FHeads must not be empty; Grow only doubles its size.
size_t TUniStringHash::BucketOf(const WideString& key) const { return HashOf(key) % FHeads.size(); }

void TUniStringHash::Add(WideString key, int32_t value) {
  // Buckets double once items reach twice the head count: with 8 heads, the Add that finds 16
  // items grows to 16 heads first.
  if (FItems.size() >= 2 * FHeads.size()) Grow();
  if (FItems.capacity() == 0) FItems.reserve(16);  // an ini section's keys, mostly
  int32_t& head = FHeads[BucketOf(key)];
  // The new item links to the old head, so each chain runs newest first and a repeated key hides
  // the older entries from ValueOf.
  FItems.push_back({std::move(key), value, head});
  head = static_cast<int32_t>(FItems.size() - 1);
}

void TUniStringHash::Grow() {
  // Items are relinked in index order, each pushed to the front, so every chain stays newest first
  // after growing.
  FHeads.assign(2 * FHeads.size(), -1);
  for (size_t i = 0; i < FItems.size(); ++i) {
    int32_t& head = FHeads[BucketOf(FItems[i].Key)];
    FItems[i].Next = head;
    head = static_cast<int32_t>(i);
  }
}

int32_t TUniStringHash::ValueOf(const WideString& key) const {
  // Chains run from the newest entry to the oldest.
  for (int32_t i = FHeads[BucketOf(key)]; i >= 0; i = FItems[static_cast<size_t>(i)].Next)
    if (FItems[static_cast<size_t>(i)].Key == key) return FItems[static_cast<size_t>(i)].Value;
  // -1 when no item has the key.
  return -1;
}

void TUniStringHash::Clear() {
  // The bucket count is kept; only the chains are emptied.
  FItems.clear();
  std::fill(FHeads.begin(), FHeads.end(), -1);
}

// ---- TUniHashedStringList ----

void TUniHashedStringList::FoldKey(WideString& key) const {
  // Case-sensitive lists hash keys as written; otherwise "Key" and "KEY" both fold to "key".
  if (CaseSensitive()) return;
  // ASCII folds to itself but for A-Z: ini keys are mostly ASCII.
  for (WideChar& c : key)
    c = c < 0x80 ? (c >= u'A' && c <= u'Z' ? static_cast<WideChar>(c + 32) : c) : SimpleCaseFold(c);
}

// Returns a new string; LookupKey below reuses one member buffer, whose reference holds only until
// its next call.
WideString TUniHashedStringList::HashKey(WideStringView s) const {
  WideString key(s);
  FoldKey(key);
  return key;
}

const WideString& TUniHashedStringList::LookupKey(WideStringView s) const {
  FLookupKey.assign(s);
  FoldKey(FLookupKey);
  return FLookupKey;
}

template <typename TChange>
void TUniHashedStringList::ChangeWith(THashUpdate update, TChange change) {
  // If the base class calls Changed during `change`, Changed takes this mode and resets it.
  // Setting Drop afterwards keeps an unused mode from applying to a later, unrelated change.
  FHashUpdate = update;
  try {
    change();
  } catch (...) {
    // Refused before anything changed (a bad index, a sorted list).
    FHashUpdate = THashUpdate::Drop;
    throw;
  }
  FHashUpdate = THashUpdate::Drop;
}

void TUniHashedStringList::InsertItem(int32_t index, const WideString& s, TObject* object) {
  // The newest item found among equal keys is the last one: an item at the end can join
  // the hashes, one inserted before others would shift their indexes.
  FAppended = &s;
  // Only an insert at the end is patched into the hashes; any other position drops both.
  ChangeWith(index == GetCount() ? THashUpdate::Append : THashUpdate::Drop,
             [&] { TUniStringList::InsertItem(index, s, object); });
  FAppended = nullptr;
}

void TUniHashedStringList::SetString(int32_t index, const WideString& s) {
  // An out-of-range index drops both hashes; the base call is then expected to refuse the change.
  THashUpdate update = THashUpdate::Drop;
  if (index >= 0 && index < GetCount()) {
    const WideChar separator = NameValueSeparator();
    const WideString old = GetString(index);
    const size_t oldAt = old.find(separator);
    const size_t newAt = s.find(separator);
    // Same name means both lines lack the separator, or both have it with equal folded names.
    // "k=1" to "K=2" in a case-insensitive list keeps the name hash; "k=1" to "j=1" drops it. One
    // side uses HashKey because two LookupKey calls would share one buffer.
    const bool sameName = oldAt == WideString::npos
                              ? newAt == WideString::npos
                              : newAt != WideString::npos && HashKey(WideStringView(old).substr(0, oldAt)) ==
                                                                 LookupKey(WideStringView(s).substr(0, newAt));
    if (sameName) update = THashUpdate::KeepNames;
  }
  ChangeWith(update, [&] { TUniStringList::SetString(index, s); });
}

void TUniHashedStringList::Changed() {
  // The mode applies to one change only; exchange leaves Drop for the next.
  switch (std::exchange(FHashUpdate, THashUpdate::Drop)) {
    case THashUpdate::Append: {
      const int32_t last = GetCount() - 1;
      // Each hash is patched only while current; a stale one is rebuilt in full on its next lookup
      // anyway. The appended item is the last, at GetCount() - 1.
      if (ValueHashCurrent()) FValueHash->Add(HashKey(*FAppended), last);
      if (NameHashCurrent()) AddName(*FAppended, last);
      break;
    }
    case THashUpdate::KeepNames:
      // Names and their indexes are unchanged, so only the whole-line hash goes stale.
      FValueHashValid = false;
      break;
    case THashUpdate::Drop:
      FValueHashValid = false;
      FNameHashValid = false;
      break;
  }
  // The base class is told only after the hashes agree with the list.
  TUniStringList::Changed();
}

void TUniHashedStringList::AddName(WideStringView s, int32_t index) const {
  // Lines without the separator have no name and stay out of the name hash.
  const size_t at = s.find(NameValueSeparator());
  if (at != WideStringView::npos) FNameHash->Add(HashKey(s.substr(0, at)), index);
}

bool TUniHashedStringList::ValueHashCurrent() const {
  // Toggling CaseSensitive makes the hash stale without any Changed call.
  return FValueHashValid && FValueHashCaseSensitive == CaseSensitive();
}

bool TUniHashedStringList::NameHashCurrent() const {
  // A new separator also makes every name stale.
  return FNameHashValid && FNameHashCaseSensitive == CaseSensitive() && FNameHashSeparator == NameValueSeparator();
}

int32_t TUniHashedStringList::IndexOf(const WideString& s) const {
  // A stale hash is rebuilt from every line, which is counted in FHashBuilds.
  if (!ValueHashCurrent()) {
    if (!FValueHash) FValueHash = std::make_unique<TUniStringHash>();
    FValueHash->Clear();
    for (int32_t i = 0; i < GetCount(); ++i) {
      WideString key = StringRef(i);
      FoldKey(key);
      FValueHash->Add(std::move(key), i);
    }
    FValueHashValid = true;
    FValueHashCaseSensitive = CaseSensitive();
    ++FHashBuilds;
  }
  // -1 when absent; among equal lines the highest index is found, since chains run newest first.
  return FValueHash->ValueOf(LookupKey(s));
}

int32_t TUniHashedStringList::IndexOfName(const WideString& name) const {
  if (!NameHashCurrent()) {
    if (!FNameHash) FNameHash = std::make_unique<TUniStringHash>();
    FNameHash->Clear();
    FNameHashCaseSensitive = CaseSensitive();
    FNameHashSeparator = NameValueSeparator();
    // The name hash records the separator and case rule it was built with, so NameHashCurrent can
    // tell when they change.
    for (int32_t i = 0; i < GetCount(); ++i) AddName(StringRef(i), i);
    FNameHashValid = true;
    ++FHashBuilds;
  }
  return FNameHash->ValueOf(LookupKey(name));
}

// ---- TUniMemIniFile ----

TUniMemIniFile::TUniMemIniFile(const WideString& fileName) : TUniCustomIniFile(fileName) {
  // The separator is set before LoadValues fills the section list.
  FSections.SetNameValueSeparator(u'=');
  LoadValues(FFileName);
}

TUniMemIniFile::~TUniMemIniFile() = default;

void TUniMemIniFile::LoadValues(const WideString& fileName) {
  // An empty name or a missing file gives empty contents, not an error.
  if (fileName.empty() || !WideFileExists(fileName)) {
    Clear();
    return;
  }
  // The file is read whole before anything is replaced, so a failure keeps the contents.
  TUniStringList lines;
  lines.LoadFromFile(fileName);
  SetStrings(lines);
}

int64_t TUniMemIniFile::HashBuilds() const {
  // The sum of hash rebuilds of the section list and of every section's line list.
  int64_t builds = FSections.HashBuilds();
  for (const auto& lines : FSectionLines) builds += lines->HashBuilds();
  return builds;
}

void TUniMemIniFile::Clear() {
  // The cached section points into lists about to be freed, so it is forgotten first.
  ForgetLastSection();
  FSections.Clear();
  FSectionLines.clear();
}

TUniHashedStringList& TUniMemIniFile::AddSection(const WideString& section) {
  // A new section of a name already there is the one that name reaches from now on.
  ForgetLastSection();
  // FSectionLines owns the list; FSections keeps only a pointer to it as the entry's object. The
  // entry is appended, so IndexOf, finding the last of equal names, reaches this one.
  auto& lines = FSectionLines.emplace_back(std::make_unique<TUniHashedStringList>());
  FSections.AddObject(section, lines.get());
  return *lines;
}

TUniHashedStringList* TUniMemIniFile::FindSection(const WideString& section) const {
  // The cache compares names exactly and also keeps a miss (null), so every method that adds or
  // removes sections must forget it.
  if (FLastSectionKnown && FLastSectionName == section) return FLastSection;
  const int32_t index = FSections.IndexOf(section);
  FLastSection = index >= 0 ? static_cast<TUniHashedStringList*>(FSections.Objects(index)) : nullptr;
  FLastSectionName = section;
  FLastSectionKnown = true;
  return FLastSection;
}

void TUniMemIniFile::SetStrings(const TWideStrings& list) {
  Clear();
  TUniHashedStringList* section = nullptr;
  // A file's lines are read in place.
  const auto* lines = dynamic_cast<const TUniStringList*>(&list);
  WideString copy;
  for (int32_t i = 0; i < list.Count(); ++i) {
    // Other lists copy each line into `copy`, which the view below points into until the next
    // line.
    if (lines == nullptr) copy = list.Strings(i);
    const WideStringView line = TrimmedView(lines != nullptr ? lines->StringRef(i) : copy);
    // Blank lines and lines starting with ";" are skipped.
    if (line.empty() || line[0] == u';') continue;
    // "[ Main ]" opens a section named "Main"; "[]" opens one with an empty name, and "[" alone is
    // not a header.
    if (line[0] == u'[' && line.back() == u']') {
      section = &AddSection(Trim(line.substr(1, line.size() - 2)));
      continue;
    }
    if (section == nullptr) continue;  // lines before the first section are dropped
    const size_t equals = line.find(u'=');
    if (equals == WideStringView::npos) {
      // A line without "=" is kept whole, trimmed.
      section->Add(WideString(line));
      continue;
    }
    // The key trimmed, then "=" and the value as it stands.
    const WideStringView key = TrimmedView(line.substr(0, equals));
    // "  Key  = v " is trimmed to "Key  = v" and stored as "Key= v", so the value keeps its
    // leading blank.
    WideString entry;
    entry.reserve(key.size() + line.size() - equals);
    entry.append(key).append(line.substr(equals));
    section->Add(entry);
  }
}

void TUniMemIniFile::GetStrings(TWideStrings& list) {
  list.WithinUpdate([&] {
    for (int32_t i = 0; i < FSections.Count(); ++i) {
      // Each section is written as "[name]", then its lines, then an empty line, which also
      // follows the last section.
      list.Add(WideString(u"[").append(FSections.Strings(i)).append(u"]"));
      const auto& lines = *static_cast<TUniHashedStringList*>(FSections.Objects(i));
      for (int32_t j = 0; j < lines.Count(); ++j) list.Add(lines.StringRef(j));
      list.Add(WideString());
    }
  });
}

WideString TUniMemIniFile::ReadString(const WideString& section, const WideString& ident,
                                      const WideString& defaultValue) {
  const TUniHashedStringList* lines = FindSection(section);
  const int32_t index = lines != nullptr ? lines->IndexOfName(ident) : -1;
  if (index < 0) return defaultValue;
  // The stored name matches `ident` unit for unit, since folding maps one unit to one, so skipping
  // its length plus "=" lands on the value: "Key= v" read as "key" gives " v".
  return WideString(WideStringView(lines->StringRef(index)).substr(ident.size() + 1));
}

void TUniMemIniFile::WriteString(const WideString& section, const WideString& ident, const WideString& value) {
  TUniHashedStringList* lines = FindSection(section);
  // A write to an unknown section appends that section.
  if (lines == nullptr) lines = &AddSection(section);
  WideString line;
  line.reserve(ident.size() + 1 + value.size());
  line.append(ident).append(1, u'=').append(value);
  // An existing key is replaced in place, which keeps the name hash; the line takes `ident` as
  // passed, so "KEY" replaces "Key".
  const int32_t index = lines->IndexOfName(ident);
  if (index >= 0)
    lines->SetString(index, line);
  else
    lines->Add(line);
}

void TUniMemIniFile::ReadSection(const WideString& section, TWideStrings& strings) {
  std::vector<WideString> names;
  // An unknown section gives an empty list.
  if (const TUniHashedStringList* lines = FindSection(section))
    for (int32_t i = 0; i < lines->Count(); ++i) names.push_back(lines->Names(i));
  FillStrings(strings, names);
}

void TUniMemIniFile::ReadSections(TWideStrings& strings) { strings.Assign(FSections); }

void TUniMemIniFile::ReadSectionValues(const WideString& section, TWideStrings& strings) {
  strings.WithinUpdate([&] {
    strings.Clear();
    // The whole lines are copied; an unknown section leaves `strings` empty.
    if (const TUniHashedStringList* lines = FindSection(section)) strings.Assign(*lines);
  });
}

void TUniMemIniFile::EraseSection(const WideString& section) {
  // IndexOf finds the last section of that name, the one reads reach; earlier sections of the same
  // name remain.
  const int32_t index = FSections.IndexOf(section);
  if (index < 0) return;
  const TObject* lines = FSections.Objects(index);
  // The cache may point at this section's lines, so it is forgotten before they are freed.
  ForgetLastSection();
  FSections.Delete(index);
  // The owned list is found by its pointer and freed only after FSections no longer holds it.
  std::erase_if(FSectionLines, [&](const auto& owned) { return owned.get() == lines; });
}

void TUniMemIniFile::DeleteKey(const WideString& section, const WideString& ident) {
  TUniHashedStringList* lines = FindSection(section);
  const int32_t index = lines != nullptr ? lines->IndexOfName(ident) : -1;
  // A missing section or key changes nothing.
  if (index >= 0) lines->Delete(index);
}

// The new text goes to a complete copy that replaces the file only once written, so a
// failure never leaves a settings or scheme file cut short.
void TUniMemIniFile::UpdateFile() {
  TUniStringList lines;
  // Writes change only memory; the file changes only when this method saves the GetStrings layout.
  GetStrings(lines);
  lines.SaveToFile(FFileName);
}

void TUniMemIniFile::Rename(const WideString& fileName, bool reload) {
  // Without reload the contents are kept and go to the new name at the next UpdateFile; with
  // reload a missing file empties them.
  if (reload) LoadValues(fileName);
  FFileName = fileName;
}

// ---- TUniIniFile ----

TUniIniFile::TUniIniFile(const WideString& fileName) : TUniCustomIniFile(fileName) {
  AnsiString ansiName;
  // A Unicode platform uses the wide private-profile calls and needs neither the 8-bit file nor
  // the flag.
  if (PlatformIsUnicode()) return;
  // On an 8-bit platform the name must convert to the code page; otherwise every call fails by way
  // of FNameNotAnsi.
  if (TryDefaultWideToAnsi(fileName, ansiName))
    FAnsiIniFile = std::make_unique<TIniFile>(ansiName);
  else
    FNameNotAnsi = true;
}

// Destruction flushes; a destructor must not raise, so a failure goes to the
// application's exception display instead.
TUniIniFile::~TUniIniFile() {
  try {
    UpdateFile();
  } catch (const std::exception& e) {
    ShowException(e);
  }
}

bool TUniIniFile::NameFails() const {
  // Sets ERROR_INVALID_NAME as the reason. Reads then answer defaults or empty lists, DeleteKey
  // does nothing, and the other writes raise.
  if (FNameNotAnsi) SetLastError(ERROR_INVALID_NAME);
  return FNameNotAnsi;
}

// The error carries the name both narrowed and in UTF-16.
void TUniIniFile::RaiseWriteError() const { throw IniFileWriteError(DefaultWideToAnsi(FFileName), FFileName); }

WideString TUniIniFile::ReadString(const WideString& section, const WideString& ident, const WideString& defaultValue) {
  if (NameFails()) return defaultValue;
  if (FAnsiIniFile)
    return DefaultAnsiToWide(FAnsiIniFile->ReadString(DefaultWideToAnsi(section), DefaultWideToAnsi(ident),
                                                      DefaultWideToAnsi(defaultValue)));
  return GetPrivateProfileValueW(section.c_str(), ident.c_str(), defaultValue.c_str(), FFileName.c_str());
}

void TUniIniFile::WriteString(const WideString& section, const WideString& ident, const WideString& value) {
  // RaiseWriteError throws, so nothing below runs for such a name.
  if (NameFails()) RaiseWriteError();
  if (FAnsiIniFile) {
    FAnsiIniFile->WriteString(DefaultWideToAnsi(section), DefaultWideToAnsi(ident), DefaultWideToAnsi(value));
    return;
  }
  if (!WritePrivateProfileStringW(section.c_str(), ident.c_str(), value.c_str(), FFileName.c_str())) RaiseWriteError();
}

void TUniIniFile::ReadSection(const WideString& section, TWideStrings& strings) {
  if (NameFails()) return FillStrings(strings, {});
  if (FAnsiIniFile) {
    TStringList keys;
    FAnsiIniFile->ReadSection(DefaultWideToAnsi(section), keys);
    FillStrings(strings, Widened(keys));
    return;
  }
  // With a section, the names are its keys; ReadSections below passes a null section to get the
  // section names.
  FillStrings(strings, GetPrivateProfileNamesW(section.c_str(), FFileName.c_str()));
}

void TUniIniFile::ReadSections(TWideStrings& strings) {
  if (NameFails()) return FillStrings(strings, {});
  if (FAnsiIniFile) {
    TStringList sections;
    FAnsiIniFile->ReadSections(sections);
    FillStrings(strings, Widened(sections));
    return;
  }
  FillStrings(strings, GetPrivateProfileNamesW(nullptr, FFileName.c_str()));
}

void TUniIniFile::ReadSectionValues(const WideString& section, TWideStrings& strings) {
  if (NameFails()) return FillStrings(strings, {});
  if (FAnsiIniFile) {
    TStringList lines;
    FAnsiIniFile->ReadSectionValues(DefaultWideToAnsi(section), lines);
    FillStrings(strings, Widened(lines));
    return;
  }
  FillStrings(strings, GetPrivateProfileLinesW(section.c_str(), FFileName.c_str()));
}

void TUniIniFile::EraseSection(const WideString& section) {
  if (NameFails()) RaiseWriteError();
  if (FAnsiIniFile) {
    FAnsiIniFile->EraseSection(DefaultWideToAnsi(section));
    return;
  }
  // A null key removes the whole section, as the private-profile calls do.
  if (!WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, FFileName.c_str())) RaiseWriteError();
}

void TUniIniFile::DeleteKey(const WideString& section, const WideString& ident) {
  if (NameFails()) return;
  if (FAnsiIniFile) {
    FAnsiIniFile->DeleteKey(DefaultWideToAnsi(section), DefaultWideToAnsi(ident));
    return;
  }
  // A null value removes the key; a failure here is not reported.
  WritePrivateProfileStringW(section.c_str(), ident.c_str(), nullptr, FFileName.c_str());
}

void TUniIniFile::UpdateFile() {
  if (NameFails()) RaiseWriteError();
  if (FAnsiIniFile) {
    FAnsiIniFile->UpdateFile();
    return;
  }
  // An all-null call asks the system to flush its cached copy of the file.
  if (!WritePrivateProfileStringW(nullptr, nullptr, nullptr, FFileName.c_str())) RaiseWriteError();
}
