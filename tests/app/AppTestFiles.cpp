/*
 * Helpers for the app tests. TProgramFolder makes a folder whose path mixes scripts no single ANSI
 * code page holds, and makes it the program's directory for as long as the object lives.
 * Utf16LEWithBom and FromUtf16LEWithBom turn wide text into UTF-16LE bytes with a byte order mark,
 * and back. RussianMainWindowFile uses the first of these to write a language file from the
 * controller's own language source. RerunUnprivileged runs the current test again as user and
 * group 65534 when the program runs as root.
 */
#include "AppTestFiles.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "app/uGlobals.h"
#include "l10n/LangController.h"
#include "platform/base/CodePages.h"
#include "unicode/UniSysUtils.h"
#include "unicode/UniSystem.h"
#include "unicode/UniWideStrings.h"

// Makes the folder under FTemp and sets its path, as wide text with a trailing slash, as the
// program's directory; the destructor sets it back to empty.
TProgramFolder::TProgramFolder() {
  // Cyrillic, CJK and a character beyond the BMP: no ANSI code page holds them all.
  FPath = FTemp /
          "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD0\xB0 \xE4\xB8\xAD\xE6\x96\x87 "
          "\xF0\x9F\x93\x9A";
  // Without an error_code, create_directory throws when it fails; when the folder already exists
  // it returns false and goes on.
  std::filesystem::create_directory(FPath);
  // FPath holds UTF-8 bytes, so it is converted with CP_UTF8 and not the system code page; the "/"
  // lets callers append a relative name directly.
  FDir = AnsiToWideWithCodePage(FPath, CP_UTF8) + u"/";
  SetProgramDir(FDir);
}

TProgramFolder::~TProgramFolder() { SetProgramDir(u""); }

// Writes each UTF-16 unit low byte first after FF FE, so u"A" (0x0041) gives FF FE 41 00;
// surrogate pairs pass through as their two units.
std::string Utf16LEWithBom(const WideString& text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// Gives empty text when the bytes lack the FF FE mark; otherwise it joins byte pairs from offset
// 2, so FF FE 41 00 gives u"A" and a last odd byte is dropped.
WideString FromUtf16LEWithBom(const std::string& bytes) {
  WideString text;
  if (!bytes.starts_with("\xFF\xFE")) return text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
  return text;
}

// Builds the file from a LANGID line, the source's first line unchanged, one "id=Russian text"
// line for each later source line, and a [$Constants] section, joined with CRLF and returned as
// UTF-16LE with a BOM.
std::string RussianMainWindowFile(const TLanguageController& controller) {
  // By the English text as the language source lists it (escaped); each with its Alt key
  // ("&" before a letter of its own).
  const std::map<WideString, WideString> texts{
      {u" FictionBook2 &files to convert ",
       u" &\u041a\u043d\u0438\u0433\u0438 FictionBook2 \u0434\u043b\u044f "
       u"\u043f\u0440\u0435\u043e\u0431\u0440\u0430\u0437\u043e\u0432\u0430\u043d\u0438\u044f "},
      {u" Save WOL files to ",
       u" \u041a\u0443\u0434\u0430 \u0441\u043e\u0445\u0440\u0430\u043d\u044f\u0442\u044c "
       u"\u0444\u0430\u0439\u043b\u044b WOL "},
      {u"Source &directory",
       u"\u0412 \u043f\u0430\u043f\u043a\u0443 &\u0438\u0441\u0445\u043e\u0434\u043d\u043e\u0433\u043e "
       u"\u0444\u0430\u0439\u043b\u0430"},
      {u"&This directory:", u"&\u0412 \u044d\u0442\u0443 \u043f\u0430\u043f\u043a\u0443:"},
      {u" Conversion settings ",
       u" \u041f\u0430\u0440\u0430\u043c\u0435\u0442\u0440\u044b "
       u"\u043f\u0440\u0435\u043e\u0431\u0440\u0430\u0437\u043e\u0432\u0430\u043d\u0438\u044f "},
      {u"S&cheme name:",
       u"&\u0421\u0445\u0435\u043c\u0430 \u043e\u0444\u043e\u0440\u043c\u043b\u0435\u043d\u0438\u044f:"},
      {u"&Override existing files:",
       u"\u041f\u0435\u0440\u0435\u0437\u0430\u043f\u0438\u0441\u044c "
       u"\u0441\u0443\u0449\u0435\u0441\u0442\u0432\u0443\u044e\u0449\u0438\u0445 "
       u"&\u0444\u0430\u0439\u043b\u043e\u0432:"},
      {u"Ask\\nOverride\\nDon't convert\\n",
       u"\u0421\u043f\u0440\u0430\u0448\u0438\u0432\u0430\u0442\u044c\\n\u041f\u0435\u0440\u0435\u0437\u0430\u043f"
       u"\u0438\u0441\u044b\u0432\u0430\u0442\u044c\\n\u041d\u0435 "
       u"\u043f\u0440\u0435\u043e\u0431\u0440\u0430\u0437\u043e\u0432\u044b\u0432\u0430\u0442\u044c\\n"},
      {u"Lo&g", u"&\u0416\u0443\u0440\u043d\u0430\u043b"},
      {u"&Add File(s)", u"&\u0414\u043e\u0431\u0430\u0432\u0438\u0442\u044c \u0444\u0430\u0439\u043b(\u044b)"},
      {u"&Remove", u"&\u0423\u0434\u0430\u043b\u0438\u0442\u044c \u0438\u0437 \u0441\u043f\u0438\u0441\u043a\u0430"},
      {u"&Language", u"&\u042f\u0437\u044b\u043a \u0438\u043d\u0442\u0435\u0440\u0444\u0435\u0439\u0441\u0430"},
      {u"Bro&wse", u"\u041e&\u0431\u0437\u043e\u0440 \u043f\u0430\u043f\u043e\u043a..."},
      // A translation made before ".fbz" was offered.
      {u"FictionBook Files (*.fb2;*.fbz;*.zip)|*.fb2;*.fbz;*.zip",
       u"\u041a\u043d\u0438\u0433\u0438 FictionBook (*.fb2;*.zip)|*.fb2;*.zip"},
      {u"Select FB2 file(s) to add",
       u"\u0412\u044b\u0431\u0435\u0440\u0438\u0442\u0435 "
       u"\u0434\u043e\u0431\u0430\u0432\u043b\u044f\u0435\u043c\u044b\u0435 \u043a\u043d\u0438\u0433\u0438 FB2"},
      {u"&Open", u"&\u041e\u0442\u043a\u0440\u044b\u0442\u044c"},
      {u"Cancel", u"\u041e\u0442\u043c\u0435\u043d\u0430"},
      {u"Open as &read-only",
       u"\u041e\u0442\u043a\u0440\u044b\u0442\u044c \u0442\u043e\u043b\u044c\u043a\u043e \u0434\u043b\u044f "
       u"&\u0447\u0442\u0435\u043d\u0438\u044f"},
      {u"File&type", u"&\u0422\u0438\u043f \u0444\u0430\u0439\u043b\u043e\u0432"},
      {u"File&name", u"&\u0418\u043c\u044f \u0444\u0430\u0439\u043b\u0430"},
      {u"Look &in", u"&\u041f\u0430\u043f\u043a\u0430"},
      {u"&Help", u"&\u0421\u043f\u0440\u0430\u0432\u043a\u0430"},
  };
  // Resource string names with their Russian texts, written under [$Constants] in this order.
  const std::pair<const char16_t*, const char16_t*> constants[] = {
      {u"SBtnStart", u"&\u041f\u0440\u0435\u043e\u0431\u0440\u0430\u0437\u043e\u0432\u0430\u0442\u044c"},
      {u"SBtnBreak", u"\u041f&\u0440\u0435\u0440\u0432\u0430\u0442\u044c"},
      {u"SMsgBegConvert",
       u"\u041d\u0430\u0447\u0430\u0442\u043e "
       u"\u043f\u0440\u0435\u043e\u0431\u0440\u0430\u0437\u043e\u0432\u0430\u043d\u0438\u0435 \"%s\"..."},
      {u"SMsgEndConvert",
       u"\u0424\u0430\u0439\u043b \"%s\" \u043f\u0440\u0435\u043e\u0431\u0440\u0430\u0437\u043e\u0432\u0430\u043d."},
      {u"SMsgLoading", u"\u0417\u0430\u0433\u0440\u0443\u0437\u043a\u0430 \u043a\u043d\u0438\u0433\u0438..."},
      {u"SMsgConverting",
       u"\u041f\u0440\u0435\u043e\u0431\u0440\u0430\u0437\u043e\u0432\u0430\u043d\u0438\u0435 "
       u"\u0442\u0435\u043a\u0441\u0442\u0430..."},
      {u"SMsgFormatting",
       u"\u0420\u0430\u0437\u0431\u0438\u0432\u043a\u0430 \u043d\u0430 "
       u"\u0441\u0442\u0440\u0430\u043d\u0438\u0446\u044b..."},
      {u"SMsgSaveWolf",
       u"\u0421\u043e\u0445\u0440\u0430\u043d\u0435\u043d\u0438\u0435 \u0444\u0430\u0439\u043b\u0430 WOL..."},
  };
  TUniStringList source;
  controller.GetLangSource(source);
  // The number is written in decimal through WideFormat's %d.
  WideString file = u"LANGID=" + WideFormat(u"%d", {int32_t{RussianLangID}}) + u"\r\n";
  file += source.Strings(0) + u"\r\n";
  for (int32_t i = 1; i < source.Count(); ++i) {
    // "component.path=00000001,default"
    const WideString& line = source.Strings(i);
    const size_t equals = line.find(u'=');
    const size_t comma = line.find(u',', equals);
    // The key is everything after the first comma that follows '=', so a comma inside the English
    // text stays part of the key.
    const auto found = texts.find(line.substr(comma + 1));
    // A nonfatal failure that skips the line, so one run reports every text that has no
    // translation.
    if (found == texts.end()) {
      ADD_FAILURE() << "no Russian text for " << WideToUtf8(line);
      continue;
    }
    // Keeps only the part between '=' and the comma, so "component.path=00000001,default" becomes
    // "00000001=" followed by the Russian text for "default".
    file += line.substr(equals + 1, comma - equals - 1) + u"=" + found->second + u"\r\n";
  }
  file += u"[$Constants]\r\n";
  for (const auto& [name, text] : constants) file += WideString(name) + u"=" + text + u"\r\n";
  return Utf16LEWithBom(file);
}

// Returns false when not running as root, so the caller runs the test itself. Otherwise it runs
// only this test in a copy of the program as user 65534 and returns true, with any failure
// recorded here.
bool RerunUnprivileged() {
  if (geteuid() != 0) return false;
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test->test_suite_name()) + "." + test->name();
  // A copy of this program in a folder that everyone may enter: the build folder may lie
  // where "nobody" cannot reach (below /root).
  namespace fs = std::filesystem;
  TempFolder place;
  const std::string copy = place / "test_app";
  std::error_code failed;
  // /proc/self/exe is Linux's link to the running executable; the error goes to failed so that it
  // is reported below instead of thrown.
  fs::copy_file("/proc/self/exe", copy, failed);
  // Owner rwx, group and others r-x on both the folder and the copy, so user 65534 can enter one
  // and run the other.
  fs::permissions(place.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  if (failed) {
    ADD_FAILURE() << "cannot copy the test program: " << failed.message();
    return true;
  }
  // setpriv (util-linux) drops every group and takes the ids of "nobody".
  const std::string command =
      "cd / && /usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups " + copy + " --gtest_filter=" + name;
  std::string output;
  // Stderr is merged into the captured output, and stdin comes from /dev/null so the child never
  // waits for input.
  FILE* pipe = popen((command + " 2>&1 </dev/null").c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return true;
  }
  char chunk[4096];
  // Reads in 4096-byte chunks until fread returns 0 at end of output.
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  // A zero exit alone does not prove the test ran, because a filter that matches nothing also
  // exits with 0; the OK line for this name does.
  EXPECT_NE(output.find("[       OK ] " + name), std::string::npos) << output;
  return true;
}
