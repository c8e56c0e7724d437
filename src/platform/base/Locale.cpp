/*
 * Answers Windows-style locale queries from a fixed table of languages, with every default locale
 * fixed to English (United States). A query runs from GetLocaleInfoW or GetLocaleInfoA into
 * LocaleItem, which resolves the LCID through LanguageOfLocale and FindLanguage and builds the
 * item's UTF-16 text in ItemText. DeliverItem then copies that text out under the size-query and
 * buffer rules, and the 8-bit form first converts the text to a code page. FindLanguageByName and
 * CodePageLanguage map a name pair or an ANSI code page back to a LANGID from the same table.
 */
#include "platform/base/Locale.h"

#include <algorithm>
#include <string>

#include "platform/base/CodePages.h"
#include "platform/base/LastError.h"

namespace {

// Code pages as Windows assigns them to each language (glibc's iconv lacks only the
// Arabic DOS code page 720). A language's first entry is the
// one its neutral sublanguage finds.
constexpr TLanguageInfo Languages[] = {
    {0x0401, u"Arabic", u"Saudi Arabia", u"العربية", 1256, 720},
    {0x0402, u"Bulgarian", u"Bulgaria", u"български", 1251, 866},
    {0x0404, u"Chinese", u"Taiwan", u"中文", 950, 950},
    {0x0804, u"Chinese", u"People's Republic of China", u"中文", 936, 936},
    {0x0405, u"Czech", u"Czech Republic", u"čeština", 1250, 852},
    {0x0406, u"Danish", u"Denmark", u"dansk", 1252, 850},
    {0x0407, u"German", u"Germany", u"Deutsch", 1252, 850},
    {0x0408, u"Greek", u"Greece", u"Ελληνικά", 1253, 737},
    {0x0409, u"English", u"United States", u"English", 1252, 437},
    {0x0809, u"English", u"United Kingdom", u"English", 1252, 850},
    {0x0C0A, u"Spanish", u"Spain", u"español", 1252, 850},
    {0x040B, u"Finnish", u"Finland", u"suomi", 1252, 850},
    {0x040C, u"French", u"France", u"français", 1252, 850},
    {0x040D, u"Hebrew", u"Israel", u"עברית", 1255, 862},
    {0x040E, u"Hungarian", u"Hungary", u"magyar", 1250, 852},
    {0x040F, u"Icelandic", u"Iceland", u"íslenska", 1252, 850},
    {0x0410, u"Italian", u"Italy", u"italiano", 1252, 850},
    {0x0411, u"Japanese", u"Japan", u"日本語", 932, 932},
    {0x0412, u"Korean", u"Korea", u"한국어", 949, 949},
    {0x0413, u"Dutch", u"Netherlands", u"Nederlands", 1252, 850},
    {0x0414, u"Norwegian", u"Norway", u"norsk", 1252, 850},
    {0x0415, u"Polish", u"Poland", u"polski", 1250, 852},
    {0x0416, u"Portuguese", u"Brazil", u"português", 1252, 850},
    {0x0816, u"Portuguese", u"Portugal", u"português", 1252, 850},
    {0x0418, u"Romanian", u"Romania", u"română", 1250, 852},
    {0x0419, u"Russian", u"Russia", u"русский", 1251, 866},
    {0x0420, u"Urdu", u"Islamic Republic of Pakistan", u"اردو", 1256, 720},
    {0x041A, u"Croatian", u"Croatia", u"hrvatski", 1250, 852},
    {0x081A, u"Serbian (Latin)", u"Serbia", u"srpski", 1250, 852},
    {0x0C1A, u"Serbian (Cyrillic)", u"Serbia", u"српски", 1251, 855},
    {0x041B, u"Slovak", u"Slovakia", u"slovenčina", 1250, 852},
    {0x041D, u"Swedish", u"Sweden", u"svenska", 1252, 850},
    {0x041F, u"Turkish", u"Turkey", u"Türkçe", 1254, 857},
    {0x0422, u"Ukrainian", u"Ukraine", u"українська", 1251, 866},
    {0x0423, u"Belarusian", u"Belarus", u"беларуская", 1251, 866},
    {0x0424, u"Slovenian", u"Slovenia", u"slovenščina", 1250, 852},
    {0x0425, u"Estonian", u"Estonia", u"eesti", 1257, 775},
    {0x0426, u"Latvian", u"Latvia", u"latviešu", 1257, 775},
    {0x0427, u"Lithuanian", u"Lithuania", u"lietuvių", 1257, 775},
    {0x0429, u"Persian", u"Iran", u"فارسی", 1256, 720},
    {0x042B, u"Armenian", u"Armenia", u"Հայերեն", 0, 1},
    {0x0437, u"Georgian", u"Georgia", u"ქართული", 0, 1},
    {0x043F, u"Kazakh", u"Kazakhstan", u"қазақ тілі", 1251, 866},
    {0x0444, u"Tatar", u"Russia", u"татар", 1251, 866},
};

// Sublanguage values as SUBLANGID extracts them from the top six bits of a LANGID: 0x0419 has
// sublanguage 1 and primary language 0x19.
constexpr LANGID SUBLANG_NEUTRAL = 0;
constexpr LANGID SUBLANG_DEFAULT = 1;
// Flags a caller may OR onto an item. LocaleItem strips them before matching, so LOCALE_SLANGUAGE
// | LOCALE_NOUSEROVERRIDE answers as LOCALE_SLANGUAGE.
constexpr uint32_t ItemFlags = LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP;

// The language a locale names; nullptr with ERROR_INVALID_PARAMETER when there is none.
const TLanguageInfo* LanguageOfLocale(LCID locale) {
  // The two default locales and 0 all become GetUserDefaultLCID, which is 0x0409.
  if (locale == 0 || locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT) locale = GetUserDefaultLCID();
  // Bits 16 to 19 choose a sort order, which changes no item here.
  const TLanguageInfo* language = (locale >> 20) == 0 ? FindLanguage(LANGIDFROMLCID(locale)) : nullptr;
  // Any bit above 19 rejects the locale, as does a LANGID the table lacks whose sublanguage is
  // neither neutral nor default. For example, 0x00010419 finds Russian, while 0x00100419 fails
  // here.
  if (language == nullptr) SetLastError(ERROR_INVALID_PARAMETER);
  return language;
}

// The order of a short date: month first in the United States, year first in the East
// Asian languages and in those whose dates run from the year (as in "2024.05.31."), day
// first elsewhere.
char16_t ShortDateOrder(LANGID langId) {
  // Only the exact LANGID 0x0409 is month first, so 0x0809 falls to day first. Callers pass the
  // table entry's LangId, so a neutral 0x0009 has already become 0x0409.
  if (langId == 0x0409) return u'0';
  switch (PRIMARYLANGID(langId)) {
    case 0x04:  // Chinese
    case 0x0E:  // Hungarian
    case 0x11:  // Japanese
    case 0x12:  // Korean
    case 0x1D:  // Swedish
    case 0x26:  // Latvian
    case 0x27:  // Lithuanian
      return u'2';
    default:
      return u'1';
  }
}

// The direction the language's script is read in: "1" right to left (the table's Arabic,
// Hebrew, Urdu and Persian), "0" left to right.
const char16_t* ReadingLayout(LANGID langId) {
  // Primary language numbers are compared after PRIMARYLANGID drops the sublanguage, so every
  // Arabic LANGID, not only 0x0401, reads right to left.
  constexpr LANGID Arabic = 0x01, Hebrew = 0x0D, Urdu = 0x20, Persian = 0x29;
  const LANGID primary = PRIMARYLANGID(langId);
  return primary == Arabic || primary == Hebrew || primary == Urdu || primary == Persian ? u"1" : u"0";
}

// The item's text; false with ERROR_INVALID_FLAGS for an unknown item.
bool ItemText(const TLanguageInfo& language, uint32_t item, WideString& text) {
  // Every item is built from the table entry, not from the LCID asked for, so a neutral request
  // reports the entry it resolved to: LOCALE_ILANGUAGE for 0x0019 is "0419".
  switch (item) {
    case LOCALE_ILANGUAGE: {
      static constexpr char16_t Hex[] = u"0123456789abcdef";
      text.clear();
      // Writes four lowercase hex digits, most significant first: 0x040C gives "040c".
      for (int shift = 12; shift >= 0; shift -= 4) text += Hex[(language.LangId >> shift) & 0xF];
      return true;
    }
    case LOCALE_SLANGUAGE:
      // Gives the English name, then the country in parentheses: for 0x0816 this is "Portuguese
      // (Portugal)".
      text = WideString(language.EnglishName) + u" (" + language.EnglishCountry + u")";
      return true;
    case LOCALE_SENGLANGUAGE:
      text = language.EnglishName;
      return true;
    case LOCALE_SENGCOUNTRY:
      text = language.EnglishCountry;
      return true;
    case LOCALE_SNATIVELANGNAME:
      text = language.NativeName;
      return true;
    case LOCALE_IDATE:
      text = ShortDateOrder(language.LangId);
      return true;
    case LOCALE_IREADINGLAYOUT:
      text = ReadingLayout(language.LangId);
      return true;
    case LOCALE_IDEFAULTANSICODEPAGE: {
      // The decimal digits are ASCII, so assigning the chars one by one widens them exactly. A
      // Unicode-only language reports "0" here and "1" for the OEM page.
      const std::string number = std::to_string(language.AnsiCodePage);
      text.assign(number.begin(), number.end());
      return true;
    }
    case LOCALE_IDEFAULTCODEPAGE: {
      const std::string number = std::to_string(language.OemCodePage);
      text.assign(number.begin(), number.end());
      return true;
    }
    default:
      SetLastError(ERROR_INVALID_FLAGS);
      return false;
  }
}

// Copies a text and its terminator by the rules of the locale calls.
template <typename TChar>
int32_t DeliverItem(const std::basic_string<TChar>& text, TChar* data, int32_t dataAvail) {
  // The count includes the terminator, so "Russian" needs 8.
  const auto needed = static_cast<int32_t>(text.size() + 1);
  // A zero size is a size query: data is not touched and may be null.
  if (dataAvail == 0) return needed;
  if (dataAvail < 0 || data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A short buffer receives nothing, not even a truncated prefix.
  if (needed > dataAvail) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(text.begin(), text.end(), data);
  data[text.size()] = 0;
  return needed;
}

// The item's text, or false with the last error set.
bool LocaleItem(LCID locale, uint32_t lcType, const TLanguageInfo*& language, WideString& text) {
  language = LanguageOfLocale(locale);
  // When the locale fails, language stays null and the && skips ItemText. Item bits other than
  // ItemFlags reach ItemText and fail there with ERROR_INVALID_FLAGS.
  return language != nullptr && ItemText(*language, lcType & ~ItemFlags, text);
}

}  // namespace

// Exact LANGIDs are tried first over the whole table, so 0x0804 finds its own entry rather than
// the first Chinese one.
const TLanguageInfo* FindLanguage(LANGID langId) noexcept {
  for (const TLanguageInfo& language : Languages)
    if (language.LangId == langId) return &language;
  const LANGID sub = SUBLANGID(langId);
  // Only a neutral or default sublanguage falls back to the primary language. So 0x0004 finds
  // 0x0404, the first Chinese entry, while 0x0C09 (sublanguage 3) finds nothing.
  if (sub != SUBLANG_NEUTRAL && sub != SUBLANG_DEFAULT) return nullptr;
  for (const TLanguageInfo& language : Languages)
    if (PRIMARYLANGID(language.LangId) == PRIMARYLANGID(langId)) return &language;
  return nullptr;
}

// Names compare exactly, code unit by code unit. A match on both name and country returns at once;
// otherwise the first entry with the name is kept, so ("Portuguese", "Angola") gives 0x0416.
// "Serbian" alone matches nothing, because the table holds only the suffixed forms.
LANGID FindLanguageByName(std::u16string_view englishName, std::u16string_view englishCountry) noexcept {
  const TLanguageInfo* first = nullptr;
  for (const TLanguageInfo& language : Languages) {
    if (englishName != language.EnglishName) continue;
    if (englishCountry == language.EnglishCountry) return language.LangId;
    if (!first) first = &language;
  }
  return first ? first->LangId : 0;
}

LANGID CodePageLanguage(uint32_t codePage) noexcept {
  // Both special values are replaced by the process's ANSI code page before any lookup.
  if (codePage == CP_ACP || codePage == CP_THREAD_ACP) codePage = GetACP();
  // Code pages that several languages of the table share go to their own language.
  switch (codePage) {
    case 1250:
      return 0x0415;
    case 1251:
      return 0x0419;
    case 1252:
      return LANG_ENGLISH_US;
    // 1257 goes to 0x0427 Lithuanian, although Estonian comes first in the table.
    case 1257:
      return 0x0427;
    default:
      break;
  }
  // Any other page takes the first entry carrying it, so 1256 gives 0x0401 Arabic rather than Urdu
  // or Persian.
  for (const TLanguageInfo& language : Languages)
    if (language.AnsiCodePage == codePage) return language.LangId;
  // A page no entry carries as its ANSI page, such as 437 (only an OEM page here), falls back to
  // English (United States).
  return LANG_ENGLISH_US;
}

// Every default-language and default-locale query returns 0x0409 without reading the environment.
LANGID GetUserDefaultLangID() noexcept { return LANG_ENGLISH_US; }
LANGID GetSystemDefaultLangID() noexcept { return LANG_ENGLISH_US; }
LCID GetUserDefaultLCID() noexcept { return LANG_ENGLISH_US; }
LCID GetSystemDefaultLCID() noexcept { return LANG_ENGLISH_US; }
LCID GetThreadLocale() noexcept { return LANG_ENGLISH_US; }

int32_t GetLocaleInfoW(LCID locale, uint32_t lcType, WideChar* data, int32_t dataChars) {
  const TLanguageInfo* language = nullptr;
  WideString text;
  return LocaleItem(locale, lcType, language, text) ? DeliverItem(text, data, dataChars) : 0;
}

int32_t GetLocaleInfoA(LCID locale, uint32_t lcType, char* data, int32_t dataBytes) {
  const TLanguageInfo* language = nullptr;
  WideString text;
  if (!LocaleItem(locale, lcType, language, text)) return 0;
  // The text goes to the language's own ANSI page unless the caller set LOCALE_USE_CP_ACP or the
  // language has none (Armenian, Georgian); in those cases CP_ACP is used. Russian's native name
  // is 7 bytes in 1251, so a size query returns 8.
  const bool ownPage = (lcType & LOCALE_USE_CP_ACP) == 0 && language->AnsiCodePage != 0;
  // The returned count is taken from the converted bytes, not from the UTF-16 text.
  return DeliverItem(WideToAnsi(text, ownPage ? language->AnsiCodePage : CP_ACP), data, dataBytes);
}
