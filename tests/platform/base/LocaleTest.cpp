/*
 * Checks the locale functions against a built-in language table: the default user, system and
 * thread language, single items read through `GetLocaleInfoW` and `GetLocaleInfoA`, the error
 * codes for bad locales, items and buffers, and finding languages by English name. The ANSI form
 * converts through a code page, so the tests also ask whether each language's code pages can be
 * converted. Every test reads shared tables, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/base/CodePages.h"
#include "platform/base/LastError.h"
#include "platform/base/Locale.h"

namespace {

// `GetLocaleInfoW` counts the terminating NUL in the length it returns, so "0409" comes back as 5
// and is cut to 4 characters. A return of 0 means failure and becomes "<failed>", which no real
// item equals, so a failed lookup shows up as a mismatch rather than an empty string.
WideString Item(LCID locale, uint32_t item) {
  WideChar buffer[64];
  const int32_t length = GetLocaleInfoW(locale, item, buffer, 64);
  return length > 0 ? WideString(buffer, static_cast<size_t>(length - 1)) : u"<failed>";
}

}  // namespace

// The language and locale IDs all compare to 0x0409. Both `LOCALE_USER_DEFAULT` and a locale of 0
// must resolve to that same table entry.
TEST(Locale, TheUserAndSystemLanguageIsEnglish) {
  EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
  EXPECT_EQ(GetSystemDefaultLangID(), 0x0409);
  EXPECT_EQ(GetThreadLocale(), 0x0409u);
  EXPECT_EQ(Item(LOCALE_USER_DEFAULT, LOCALE_SLANGUAGE), u"English (United States)");
  EXPECT_EQ(Item(0, LOCALE_ILANGUAGE), u"0409");
}

TEST(Locale, ItemsComeFromTheLanguageTable) {
  const struct {
    LCID Locale;
    uint32_t Item;
    WideString Text;
  } cases[] = {
      {0x0419, LOCALE_SLANGUAGE, u"Russian (Russia)"},
      {0x0419, LOCALE_SENGLANGUAGE, u"Russian"},
      {0x0419, LOCALE_SNATIVELANGNAME, u"русский"},
      {0x0419, LOCALE_IDEFAULTANSICODEPAGE, u"1251"},
      {0x0419, LOCALE_IDEFAULTCODEPAGE, u"866"},
      {0x0422, LOCALE_SNATIVELANGNAME, u"українська"},
      {0x0423, LOCALE_IDEFAULTANSICODEPAGE, u"1251"},
      {0x0415, LOCALE_IDEFAULTANSICODEPAGE, u"1250"},
      {0x0408, LOCALE_IDEFAULTANSICODEPAGE, u"1253"},
      {0x0411, LOCALE_IDEFAULTANSICODEPAGE, u"932"},
      {0x042B, LOCALE_IDEFAULTANSICODEPAGE, u"0"},  // Unicode only
      {0x040C, LOCALE_ILANGUAGE, u"040c"},
      {0x0409, LOCALE_IDATE, u"0"},
      {0x0419, LOCALE_IDATE, u"1"},
      {0x0809, LOCALE_IDATE, u"1"},
      {0x0411, LOCALE_IDATE, u"2"},
      {0x040C, LOCALE_SENGCOUNTRY | LOCALE_NOUSEROVERRIDE, u"France"},
      {0x0019, LOCALE_SENGLANGUAGE, u"Russian"},  // neutral sublanguage
      {0x0009, LOCALE_SENGCOUNTRY, u"United States"},
      {0x10407, LOCALE_SENGLANGUAGE, u"German"},  // another sort order
      {0x0429, LOCALE_SLANGUAGE, u"Persian (Iran)"},
      {0x0429, LOCALE_SNATIVELANGNAME, u"فارسی"},
      {0x0429, LOCALE_IDEFAULTANSICODEPAGE, u"1256"},
      {0x0420, LOCALE_SLANGUAGE, u"Urdu (Islamic Republic of Pakistan)"},
      {0x0420, LOCALE_SNATIVELANGNAME, u"اردو"},
      {0x0420, LOCALE_IDEFAULTANSICODEPAGE, u"1256"},
      // The languages read right to left: Arabic, Hebrew, Urdu, Persian.
      {0x0401, LOCALE_IREADINGLAYOUT, u"1"},
      {0x040D, LOCALE_IREADINGLAYOUT, u"1"},
      {0x0420, LOCALE_IREADINGLAYOUT, u"1"},
      {0x0429, LOCALE_IREADINGLAYOUT, u"1"},
      {0x0419, LOCALE_IREADINGLAYOUT, u"0"},
  };
  // The trace prints the locale in hex, for example 10407 for the sort-order case, so a failing
  // row can be found in the table.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.Locale << " item " << c.Item);
    EXPECT_EQ(Item(c.Locale, c.Item), c.Text);
  }
}

// IDs run from 1 to 0xFFF. `FindLanguage` may hand back an entry whose `LangId` differs from the
// ID asked for, so only exact matches are checked, and each language is checked once.
TEST(Locale, EveryLanguageHasCodePagesIconvConverts) {
  for (LANGID id = 1; id < 0x1000; ++id) {
    const TLanguageInfo* language = FindLanguage(id);
    if (language == nullptr || language->LangId != id) continue;
    SCOPED_TRACE(id);
    if (language->AnsiCodePage != 0) {
      EXPECT_TRUE(IsValidCodePage(language->AnsiCodePage));
    }
    // Arabic's DOS code page 720 is the one glibc lacks.
    if (language->OemCodePage != 1) {
      // Code page 720 is expected to be invalid rather than valid, so this check fails if it ever
      // becomes convertible.
      EXPECT_EQ(IsValidCodePage(language->OemCodePage), language->OemCodePage != 720);
    }
  }
}

// The three failures are told apart only by `GetLastError`. The unknown locale 0x0479 gives
// `ERROR_INVALID_PARAMETER`, the unknown item 0x7777 gives `ERROR_INVALID_FLAGS`, and a
// 4-character buffer too short for "Russian" gives `ERROR_INSUFFICIENT_BUFFER`.
TEST(Locale, UnknownLocalesItemsAndShortBuffersFail) {
  WideChar buffer[4];
  EXPECT_EQ(GetLocaleInfoW(0x0479, LOCALE_SLANGUAGE, buffer, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(GetLocaleInfoW(0x0419, 0x7777, buffer, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
  EXPECT_EQ(GetLocaleInfoW(0x0419, LOCALE_SENGLANGUAGE, buffer, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // With a null buffer and size 0, the call only reports the size it needs: 7 letters plus the NUL
  // gives 8.
  EXPECT_EQ(GetLocaleInfoW(0x0419, LOCALE_SENGLANGUAGE, nullptr, 0), 8);
}

TEST(Locale, TheAnsiFormUsesTheLanguagesCodePage) {
  char buffer[32];
  // The returned 8 counts 7 bytes plus the NUL, one byte per letter in the language's own code
  // page.
  ASSERT_EQ(GetLocaleInfoA(0x0419, LOCALE_SNATIVELANGNAME, buffer, 32), 8);
  EXPECT_STREQ(buffer, "\xF0\xF3\xF1\xF1\xEA\xE8\xE9");  // in 1251
  ASSERT_GT(GetLocaleInfoA(0x0408, LOCALE_SNATIVELANGNAME, buffer, 32), 0);
  EXPECT_STREQ(buffer, "\xC5\xEB\xEB\xE7\xED\xE9\xEA\xDC");  // in 1253
  // `LOCALE_USE_CP_ACP` converts through the process ANSI code page instead. Each of the eight
  // Greek letters it cannot hold becomes '?'.
  ASSERT_GT(GetLocaleInfoA(0x0408, LOCALE_SNATIVELANGNAME | LOCALE_USE_CP_ACP, buffer, 32), 0);
  EXPECT_STREQ(buffer, "????????");  // Greek is not in 1251
  // A buffer of 6 is enough for "1251" and its NUL. The return of 5 counts that NUL.
  ASSERT_EQ(GetLocaleInfoA(0x0419, LOCALE_IDEFAULTANSICODEPAGE, buffer, 6), 5);
  EXPECT_STREQ(buffer, "1251");
}

namespace {

TEST(Locale, LanguagesFoundByTheirEnglishNames) {
  const struct {
    const char16_t* Name;
    const char16_t* Country;
    LANGID Expected;
  } cases[] = {
      {u"Russian", u"Russia", 0x0419},
      {u"English", u"United Kingdom", 0x0809},
      {u"English", u"Nowhere", 0x0409},  // the language's first entry
      {u"Chinese", u"People's Republic of China", 0x0804},
      {u"C", u"", 0},
  };
  // An unknown country falls back to the language's first table entry. A name matching no language
  // returns 0.
  for (const auto& c : cases) EXPECT_EQ(FindLanguageByName(c.Name, c.Country), c.Expected) << int(c.Expected);
}

}  // namespace
