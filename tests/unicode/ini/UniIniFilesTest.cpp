/*
 * Tests two ini-file classes and the hashed lookups behind them. TUniMemIniFile parses the whole
 * file into sections at construction and writes only on UpdateFile, as UTF-16 with a byte-order
 * mark. TUniIniFile reaches the file on every write and keeps the lines it does not parse. Fixture
 * tests each work in their own temporary folder, copying the code page 1251 fixture or writing raw
 * bytes before opening an ini object on that path. Other tests compare TUniHashedStringList
 * answers against a backward scan after each kind of change, count hash builds, and check how
 * open, create and size-limit failures surface as exceptions.
 */
#include "unicode/ini/UniIniFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/CodePages.h"
#include "platform/base/Exception.h"
#include "platform/base/FileSizeLimit.h"
#include "platform/base/IsolatedNames.h"
#include "platform/base/LastError.h"
#include "unicode/Peers.h"
#include "unicode/PlatformFamily.h"
#include "unicode/StringListLines.h"
#include "unicode/TestFiles.h"
#include "unicode/UniClasses.h"
#include "unicode/UniSysUtils.h"

namespace {

// Expected on-disk form of a UTF-16 file: the little-endian mark FF FE, then the text's UTF-16LE
// bytes, so u"A" gives the four bytes FF FE 41 00.
std::string Utf16LeWithMark(WideStringView text) { return "\xFF\xFE" + Utf16LeBytes(text); }

// Each test object gets its own folder, and every path below is built inside it.
class IniFileTest : public testing::Test {
protected:
  // Path gives the 8-bit path used by the byte helpers and POSIX calls, while Name gives the same
  // path as the wide string the ini classes take.
  std::string Path(const std::string& name = "test.ini") const { return FFolder / name; }
  WideString Name(const std::string& name = "test.ini") const { return WideName(Path(name)); }
  // A copy of the hand-edited fixture (8-bit text in code page 1251).
  WideString HandEdited() const {
    // The copy is byte for byte, so the 8-bit encoding reaches the ini class unchanged.
    WriteBytes(Path(), ReadBytes(DataPath("ini/hand-edited.ini")));
    return Name();
  }

  TempFolder FFolder;
};

// ---- TUniMemIniFile ----

using TUniMemIniFileTest = IniFileTest;

TEST_F(TUniMemIniFileTest, ReadsAHandEditedFile) {
  // The file is parsed once here; later reads never go back to the disk.
  TUniMemIniFile ini(HandEdited());
  // Two sections of one name: reads reach the last, which hides the first one's keys.
  EXPECT_EQ(ini.ReadInteger(u"Scheme", u"PageWidth", 0), 800);
  // Name exists only in the first [Scheme]; the section name matches ignoring case and reaches the
  // last one, which has no Name, so the default comes back.
  EXPECT_EQ(ini.ReadString(u"SCHEME", u"name", u"hidden"), u"hidden");
  EXPECT_EQ(ini.ReadString(u"Style", u"Font", u""), u"Times New Roman");
  // The key appears only on a comment line, which loading does not turn into a key.
  EXPECT_EQ(ini.ReadString(u"Scheme", u"Hidden", u"none"), u"none");  // a comment
  EXPECT_EQ(ini.ReadString(u"Missing", u"Name", u"default"), u"default");

  TUniStringList list;
  ini.ReadSections(list);
  // Every header is listed in file order, including duplicates of one name, even though only the
  // last of them can be read.
  EXPECT_EQ(Lines(list), (std::vector<WideString>{u"Scheme", u"Style", u"scheme"}));
  ini.ReadSection(u"Style", list);
  EXPECT_EQ(Lines(list), (std::vector<WideString>{u"Font"}));
  EXPECT_TRUE(ini.SectionExists(u"style"));
  EXPECT_FALSE(ini.SectionExists(u"Orphan"));
}

TEST_F(TUniMemIniFileTest, TrimsKeysAndKeepsLeadingBlanksOfValues) {
  // Loading trims the line's ends, and the key is trimmed around =, but the value keeps the two
  // blanks that follow =.
  WriteBytes(Path(), "[S]\r\n  key =  value  \r\n");
  TUniMemIniFile ini(Name());
  EXPECT_EQ(ini.ReadString(u"s", u"KEY", u""), u"  value");
}

TEST_F(TUniMemIniFileTest, LineWithoutEqualsSignIsKeptAsALine) {
  WriteBytes(Path(), "[S]\r\njust a note\r\nk=v\r\n");
  TUniMemIniFile ini(Name());
  TUniStringList list;
  ini.ReadSection(u"S", list);
  EXPECT_EQ(Lines(list), (std::vector<WideString>{u"", u"k"}));  // its name is empty
  ini.ReadSectionValues(u"S", list);
  // ReadSectionValues returns the raw lines, so the note comes back unchanged beside k=v.
  EXPECT_EQ(Lines(list), (std::vector<WideString>{u"just a note", u"k=v"}));
  // A line without = yields no key named after its text, so a lookup by that text falls back to
  // the default.
  EXPECT_EQ(ini.ReadString(u"S", u"just a note", u"default"), u"default");
}

TEST_F(TUniMemIniFileTest, UpdateFileWritesUtf16WithMark) {
  // A file that does not exist gives an empty object without an error, and UpdateFile still
  // creates the file, holding only the mark.
  TUniMemIniFile empty(Name("empty.ini"));
  empty.UpdateFile();
  EXPECT_EQ(ReadBytes(Path("empty.ini")), "\xFF\xFE");

  TUniMemIniFile ini(Name());
  ini.WriteString(u"S", u"k", u"v");
  EXPECT_FALSE(WideFileExists(Name()));  // nothing reaches the disk before UpdateFile
  ini.UpdateFile();
  // Each section is written as its header, its lines and one blank line, each ended by CR LF.
  EXPECT_EQ(ReadBytes(Path()), Utf16LeWithMark(u"[S]\r\nk=v\r\n\r\n"));
}

// Kept on purpose: the lines before the first section, comments and blank lines are not
// parsed into sections, so UpdateFile does not write them back.
TEST_F(TUniMemIniFileTest, UpdatingDropsLinesOutsideSectionsAndComments) {
  TUniMemIniFile ini(HandEdited());
  ini.WriteInteger(u"Style", u"Size", 12);
  ini.UpdateFile();
  // Only headers and the lines inside sections are written back, now as UTF-16; the note stays
  // because it sits inside [Scheme], and Size is added at the end of [Style].
  EXPECT_EQ(ReadBytes(Path()),
            Utf16LeWithMark(u"[Scheme]\r\nName=  \x041D\x043E\x0447\x044C\r\nPageWidth=600\r\njust a note\r\n\r\n"
                            u"[Style]\r\nFont=Times New Roman\r\nSize=12\r\n\r\n"
                            u"[scheme]\r\nPageWidth=800\r\n\r\n"));
}

TEST_F(TUniMemIniFileTest, WritesEveryTextAndReloadsItWithoutLoss) {
  // Mixes a leading blank, a surrogate pair, an unpaired surrogate and the characters =, ; and [ ]
  // that the ini syntax itself uses.
  const WideString value = u" \x4E2D\xD83D\xDE00\xDC80 = ; [x]";  // outside code page 1251 too
  {
    TUniMemIniFile ini(Name());
    ini.WriteString(u"\x0421\x0445\x0435\x043C\x0430", u"\x041A\x043B\x044E\x0447", u"old");
    // These names differ from the ones above only in case, so the write replaces "old" in the same
    // section and key rather than adding new ones.
    ini.WriteString(u"\x0441\x0445\x0435\x043C\x0430", u"\x043A\x043B\x044E\x0447", value);  // same names, other case
    ini.WriteBool(u"Flags", u"On", true);
    ini.WriteString(u"Gone", u"k", u"v");
    // Erasing also matches ignoring case, so [Gone] and its key vanish.
    ini.EraseSection(u"GONE");
    ini.WriteString(u"Flags", u"Off", u"1");
    ini.DeleteKey(u"flags", u"OFF");
    // All the changes made above reach the disk in this one call.
    ini.UpdateFile();
  }
  // A separate object loads the file written above.
  TUniMemIniFile reloaded(Name());
  // The leading blank survives because only the key side of = is trimmed, and since the value ends
  // in a non-blank, the line trim at load cannot shorten it.
  EXPECT_EQ(reloaded.ReadString(u"\x0421\x0445\x0435\x043C\x0430", u"\x041A\x043B\x044E\x0447", u""), value);
  EXPECT_TRUE(reloaded.ReadBool(u"Flags", u"On", false));
  EXPECT_EQ(reloaded.ReadString(u"Flags", u"Off", u"deleted"), u"deleted");
  TUniStringList sections;
  reloaded.ReadSections(sections);
  // Only two sections remain, and the first keeps the spelling of its first write.
  EXPECT_EQ(Lines(sections), (std::vector<WideString>{u"\x0421\x0445\x0435\x043C\x0430", u"Flags"}));
}

// Kept on purpose: loading trims every line, so blanks at the end of a value do not
// survive a reload.
TEST_F(TUniMemIniFileTest, TrailingBlanksOfAValueAreLostOnReload) {
  {
    TUniMemIniFile ini(Name());
    ini.WriteString(u"S", u"k", u"v  ");
    // In memory the trailing blanks are still there; they are lost only through the file.
    EXPECT_EQ(ini.ReadString(u"S", u"k", u""), u"v  ");
    ini.UpdateFile();
  }
  TUniMemIniFile reloaded(Name());
  EXPECT_EQ(reloaded.ReadString(u"S", u"k", u""), u"v");
}

TEST_F(TUniMemIniFileTest, FileEditedByHandBetweenRuns) {
  {
    TUniMemIniFile ini(Name());
    ini.WriteString(u"Main", u"Width", u"640");
    ini.UpdateFile();
  }
  // Edited in a text editor that keeps the encoding: a changed value, a new key.
  WriteBytes(Path(), Utf16LeWithMark(u"[Main]\r\nWidth = 800\r\nHeight=480\r\n"));
  TUniMemIniFile ini(Name());
  EXPECT_EQ(ini.ReadInteger(u"Main", u"Width", 0), 800);
  EXPECT_EQ(ini.ReadInteger(u"Main", u"Height", 0), 480);
}

TEST_F(TUniMemIniFileTest, RenameReloadsOnRequest) {
  WriteBytes(Path("other.ini"), "[S]\r\nk=other\r\n");
  TUniMemIniFile ini(Name());
  ini.WriteString(u"S", u"k", u"mine");
  // With false only the name changes, and the unsaved value stays readable.
  ini.Rename(Name("other.ini"), false);
  EXPECT_EQ(ini.ReadString(u"S", u"k", u""), u"mine");
  // With true the object reloads from the new name, and the unsaved "mine" is discarded.
  ini.Rename(Name("other.ini"), true);
  EXPECT_EQ(ini.ReadString(u"S", u"k", u""), u"other");
  EXPECT_EQ(ini.FileName(), Name("other.ini"));
}

// A name that is seen to exist but is gone when it is opened (here a link whose target
// is missing): the open error of the file stream, as for any file that cannot be opened.
TEST_F(TUniMemIniFileTest, FileThatVanishesBeforeItIsReadRaisesOpenError) {
  // Makes test.ini a symbolic link to gone.ini, which does not exist.
  ASSERT_EQ(symlink(Path("gone.ini").c_str(), Path().c_str()), 0);
  // The existence check must see the link, since a missing file starts empty without raising, as
  // UpdateFileWritesUtf16WithMark shows.
  ASSERT_TRUE(WideFileExists(Name()));
  try {
    TUniMemIniFile ini(Name());
    ADD_FAILURE() << "no EWideFOpenError";
  } catch (const EWideFOpenError& e) {
    // The message quotes the Isolated form of the name, then appends the system text for
    // file-not-found.
    EXPECT_EQ(e.WideMessage(),
              u"Cannot open file \"" + Isolated(Name()) + u"\". " + WideSysErrorMessage(ERROR_FILE_NOT_FOUND));
  }
}

TEST_F(TUniMemIniFileTest, UpdatingIntoAMissingFolderRaisesCreateError) {
  const WideString name = Name("none/test.ini");
  // Construction succeeds although the folder is missing; the error comes only when UpdateFile
  // creates the file.
  TUniMemIniFile ini(name);
  try {
    ini.UpdateFile();
    ADD_FAILURE() << "no EWideFCreateError";
  } catch (const EWideFCreateError& e) {
    EXPECT_EQ(e.WideMessage(),
              u"Cannot create file \"" + Isolated(name) + u"\". " + WideSysErrorMessage(ERROR_PATH_NOT_FOUND));
  }
}

TEST_F(TUniMemIniFileTest, AFailedUpdateLeavesTheFileWhole) {
  const std::string before = Utf16LeWithMark(u"[Scheme]\r\nPageWidth=600\r\n");
  WriteBytes(Path(), before);
  // Reading a read-only file still works, but replacing it must fail.
  chmod(Path().c_str(), 0444);
  TUniMemIniFile ini(Name());
  ini.WriteString(u"Scheme", u"PageWidth", u"800");
  EXPECT_THROW(ini.UpdateFile(), EWideFCreateError);
  // The old bytes are all still there, so the failed update neither truncated nor partly rewrote
  // the file.
  EXPECT_EQ(ReadBytes(Path()), before);
}

TEST_F(TUniMemIniFileTest, AFifoNamedAsTheFileIsRefusedAndAFailedReloadChangesNothing) {
  // A plain open for reading blocks on a FIFO until a writer appears, so the class is expected to
  // refuse it with ERROR_BAD_FILE_TYPE instead.
  ASSERT_EQ(mkfifo(Path("fifo.ini").c_str(), 0600), 0);
  try {
    TUniMemIniFile ini(Name("fifo.ini"));
    ADD_FAILURE() << "no EWideFOpenError";
  } catch (const EWideFOpenError& e) {
    EXPECT_EQ(e.WideMessage(),
              u"Cannot open file \"" + Isolated(Name("fifo.ini")) + u"\". " + WideSysErrorMessage(ERROR_BAD_FILE_TYPE));
  }
  WriteBytes(Path(), "[S]\r\nk=kept\r\n");
  WriteBytes(Path("good.ini"), "[S]\r\nk=good\r\n");
  TUniMemIniFile ini(Name());
  // The failed reload raises, but the name and the sections loaded from test.ini stay as they
  // were.
  EXPECT_THROW(ini.Rename(Name("fifo.ini"), true), EWideFOpenError);
  EXPECT_EQ(ini.FileName(), Name());
  EXPECT_EQ(ini.ReadString(u"S", u"k", u""), u"kept");
  ini.Rename(Name("good.ini"), true);  // the same object loads a good file
  EXPECT_EQ(ini.ReadString(u"S", u"k", u""), u"good");
}

TEST_F(TUniMemIniFileTest, AnUpdateStoppedByTheFileSizeLimitLeavesTheFileWholeAndSaysWhy) {
  const std::string before = Utf16LeWithMark(u"[Scheme]\r\nPageWidth=600\r\n");
  WriteBytes(Path(), before);
  // The limit equals the current size, so any longer content exceeds it. The lambda hands back a
  // std::string, the type RunWithFileSizeLimit returns, so the message is carried as UTF-16LE
  // bytes.
  const std::string shown = RunWithFileSizeLimit(before.size(), [&] {
    TUniMemIniFile ini(Name());
    ini.WriteString(u"Scheme", u"Title", u"a title that makes the file longer");
    try {
      ini.UpdateFile();
      return std::string("updated");
    } catch (const EWideFCreateError& e) {
      return Utf16LeBytes(e.WideMessage());
    }
  });
  EXPECT_EQ(shown, Utf16LeBytes(u"Cannot create file \"" + Isolated(Name()) + u"\". " +
                                WideSysErrorMessage(ERROR_FILE_TOO_LARGE)));
  // The new content was over the limit, yet the original file is unchanged byte for byte.
  EXPECT_EQ(ReadBytes(Path()), before);
}

// ---- Typed values (shared by both ini files) ----

TEST_F(TUniMemIniFileTest, SectionsAndKeysMatchAsTheirListsCompare) {
  TUniMemIniFile ini(Name());
  ini.WriteString(u"\u212A", u"\u2126", u"value");  // KELVIN SIGN, OHM SIGN
  // The list compare folds case, so KELVIN SIGN matches k and OHM SIGN matches small omega.
  EXPECT_EQ(ini.ReadString(u"k", u"\u03C9", u""), u"value");
  // These folded forms reach the existing section and key, as the single section and its unchanged
  // spelling show below.
  ini.WriteString(u"K", u"\u03A9", u"changed");
  TUniStringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(Lines(sections), std::vector<WideString>{u"\u212A"});
  EXPECT_EQ(ini.ReadString(u"\u212A", u"\u2126", u""), u"changed");
}

TEST_F(TUniMemIniFileTest, IntegersAndBooleans) {
  TUniMemIniFile ini(Name());
  struct Case {
    const WideChar* Text;
    int32_t Expected;
  };
  // Hex is accepted with 0x, 0X or $. An empty digit part, trailing letters, empty text and
  // 2147483648 (one past the int32 maximum) all give the default -1.
  const Case cases[] = {{u"0x1F", 31}, {u"0X10", 16}, {u"0x", -1}, {u"12abc", -1},
                        {u"-5", -5},   {u"$ff", 255}, {u"", -1},   {u"2147483648", -1}};
  for (const Case& c : cases) {
    // Names the failing case by its index in the table.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    ini.WriteString(u"N", u"v", c.Text);
    EXPECT_EQ(ini.ReadInteger(u"N", u"v", -1), c.Expected);
  }
  // A missing key gives the default.
  EXPECT_TRUE(ini.ReadBool(u"N", u"missing", true));
  ini.WriteString(u"N", u"b", u"2");
  // A nonzero integer such as 2 reads as true.
  EXPECT_TRUE(ini.ReadBool(u"N", u"b", false));
  ini.WriteBool(u"N", u"b", false);
  // WriteBool stores false as the digit 0.
  EXPECT_EQ(ini.ReadString(u"N", u"b", u""), u"0");
  EXPECT_FALSE(ini.ReadBool(u"N", u"b", true));
  ini.WriteInteger(u"N", u"i", -42);
  EXPECT_EQ(ini.ReadString(u"N", u"i", u""), u"-42");
}

TEST_F(TUniMemIniFileTest, DatesTimesAndFloats) {
  TUniMemIniFile ini(Name());
  // The whole part 46000 counts days, and .75 is three quarters of a day, 18:00.
  const TDateTime moment = 46000.75;  // 2025-12-09 18:00
  ini.WriteDate(u"D", u"date", moment);
  ini.WriteTime(u"D", u"time", moment);
  ini.WriteDateTime(u"D", u"both", moment);
  ini.WriteFloat(u"D", u"float", 2.5);
  // Dates are written month/day/year and times on a 12-hour clock with AM/PM, and the reads below
  // parse those forms back.
  EXPECT_EQ(ini.ReadString(u"D", u"date", u""), u"12/9/2025");
  EXPECT_EQ(ini.ReadString(u"D", u"time", u""), u"6:00:00 PM");
  EXPECT_EQ(ini.ReadString(u"D", u"both", u""), u"12/9/2025 6:00:00 PM");
  // ReadDate gives only the whole day, 46000.0, with the time part dropped.
  EXPECT_EQ(ini.ReadDate(u"D", u"date", 0), 46000.0);
  // 0.75 of a day is 18 hours, matching 6:00:00 PM.
  EXPECT_DOUBLE_EQ(ini.ReadTime(u"D", u"time", 0), 0.75);
  EXPECT_DOUBLE_EQ(ini.ReadDateTime(u"D", u"both", 0), moment);
  EXPECT_EQ(ini.ReadFloat(u"D", u"float", 0), 2.5);
  ini.WriteString(u"D", u"bad", u"not a date");
  // Unparsable text yields the default rather than raising.
  EXPECT_EQ(ini.ReadDate(u"D", u"bad", 7), 7);
  EXPECT_EQ(ini.ReadFloat(u"D", u"bad", 1.5), 1.5);
  EXPECT_EQ(ini.ReadTime(u"D", u"missing", 0.5), 0.5);
}

TEST_F(TUniMemIniFileTest, BinaryStreamsAsHexadecimalPairs) {
  TUniMemIniFile ini(Name());
  TUniMemoryStream source;
  source.WriteBuffer("\x00\x01\xAB\xFF", 4);
  // From position 1 only the three bytes 01 AB FF remain to be written.
  source.SetPosition(1);
  ini.WriteBinaryStream(u"B", u"bytes", source);
  // Each byte becomes two uppercase hex digits.
  EXPECT_EQ(ini.ReadString(u"B", u"bytes", u""), u"01ABFF");
  EXPECT_EQ(source.Position(), 1);  // a memory stream is not moved

  TUniMemoryStream target;
  target.WriteBuffer("xyz", 3);
  target.SetPosition(1);
  // A memory stream grows by the byte count: 3 + 3 bytes, 5 of them from the position on.
  EXPECT_EQ(ini.ReadBinaryStream(u"B", u"bytes", target), 5);
  EXPECT_EQ(target.Position(), 1);
  EXPECT_EQ(target.Size(), 6);
  // The bytes at 1..3 are overwritten; y and z are gone, and bytes 4 and 5 are zero, so growth
  // adds the count at the end instead of inserting; 6 minus position 1 gives 5.
  EXPECT_EQ(std::string(static_cast<const char*>(target.Memory()), 6), std::string("x\x01\xAB\xFF\0\0", 6));

  TStringStream other;  // any other stream receives the bytes at its position
  // For this stream the return is the number of decoded bytes.
  EXPECT_EQ(ini.ReadBinaryStream(u"B", u"bytes", other), 3);
  EXPECT_EQ(other.DataString(), "\x01\xAB\xFF");
  TStringStream input("hi");
  ini.WriteBinaryStream(u"B", u"text", input);
  // 'h' and 'i' are the bytes 0x68 and 0x69.
  EXPECT_EQ(ini.ReadString(u"B", u"text", u""), u"6869");

  // A 10-byte stream at position 2 given 3 bytes: 13 bytes, the 5 after them kept.
  ini.WriteString(u"B", u"three", u"AB00FF");
  TUniMemoryStream ten;
  ten.WriteBuffer("0123456789", 10);
  ten.SetPosition(2);
  // '2', '3' and '4' are overwritten by AB 00 FF, and size 13 minus position 2 gives the returned
  // 11.
  EXPECT_EQ(ini.ReadBinaryStream(u"B", u"three", ten), 11);
  EXPECT_EQ(ten.Position(), 2);
  // Three zero bytes end the stream, added by the growth.
  EXPECT_EQ(std::string(static_cast<const char*>(ten.Memory()), static_cast<size_t>(ten.Size())),
            std::string("01\xAB\x00\xFF"
                        "56789\0\0\0",
                        13));

  ini.WriteString(u"B", u"broken", u"01zz02");  // decoding stops at the first bad pair
  TUniMemoryStream broken;
  // The stream grows by the text's 3 byte pairs, but only 01 is decoded, so 3 comes back with two
  // zero bytes after 01.
  EXPECT_EQ(ini.ReadBinaryStream(u"B", u"broken", broken), 3);
  EXPECT_EQ(std::string(static_cast<const char*>(broken.Memory()), 3), std::string("\x01\0\0", 3));
  // A missing key writes nothing and returns 0.
  EXPECT_EQ(ini.ReadBinaryStream(u"B", u"missing", broken), 0);
}

// ---- TUniHashedStringList ----

TEST(TUniHashedStringList, FindsTheLastOfEqualKeysAndFollowsChanges) {
  TUniHashedStringList list;
  // The lines are a=1, B=2, A=3 and plain.
  list.SetText(u"a=1\r\nB=2\r\nA=3\r\nplain");
  // Name lookup ignores case and gives the last match, index 2.
  EXPECT_EQ(list.IndexOfName(u"a"), 2);
  EXPECT_EQ(list.IndexOf(u"PLAIN"), 3);
  // IndexOf compares whole lines, so "b" does not match "B=2".
  EXPECT_EQ(list.IndexOf(u"b"), -1);
  list.Delete(2);
  // After the delete, a=1 at index 0 is the only a left.
  EXPECT_EQ(list.IndexOfName(u"a"), 0);
  list.SetString(0, u"c=1");
  // Replacing the line at 0 drops its old name from the lookup.
  EXPECT_EQ(list.IndexOfName(u"a"), -1);
  EXPECT_EQ(list.IndexOfName(u"C"), 0);
  list.SetCaseSensitive(true);
  list.Add(u"x");  // any change rebuilds the hashes
  // With case sensitivity on, C no longer matches c=1.
  EXPECT_EQ(list.IndexOfName(u"C"), -1);
  // The list is now c=1, B=2, plain, x, so plain sits at index 2.
  EXPECT_EQ(list.IndexOf(u"plain"), 2);
}

TEST(TUniHashedStringList, FindsWhatThePlainListFindsIgnoringCase) {
  const struct {
    const char16_t* Stored;
    const char16_t* Sought;
    bool Equal;  // by simple case folding
  } cases[] = {
      {u"\u212A", u"k", true},         // KELVIN SIGN folds to "k", though its upper case is itself
      {u"\u2126m", u"\u03C9M", true},  // OHM SIGN folds to omega
      {u"\u212B", u"\u00E5", true},    // ANGSTROM SIGN folds to a with ring
      {u"\u1E9E", u"\u00DF", true},    // capital sharp s folds to sharp s
      {u"\u017F", u"S", true},         // long s
      {u"\u0401\u0436", u"\u0451\u0416", true},
      {u"\u00DF", u"ss", false},  // no full folding
      {u"\u0130", u"i", false},   // dotted capital I has no simple folding
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    const WideString stored = c.Stored;
    TUniStringList plain;
    TUniHashedStringList hashed;
    // The same lines go into both lists, so the hashed lookup must agree with the plain list's
    // compare.
    for (TUniStringList* list : {&plain, static_cast<TUniStringList*>(&hashed)}) {
      list->Add(u"other");
      list->Add(stored);
      list->Add(stored + u"=value");
    }
    // IndexOf matches the bare line at 1; IndexOfName matches only the name=value line at 2,
    // because the bare line has no name.
    const int32_t expected = c.Equal ? 1 : -1;
    EXPECT_EQ(plain.IndexOf(c.Sought), expected);
    EXPECT_EQ(hashed.IndexOf(c.Sought), expected);
    EXPECT_EQ(plain.IndexOfName(c.Sought), c.Equal ? 2 : -1);
    EXPECT_EQ(hashed.IndexOfName(c.Sought), c.Equal ? 2 : -1);
  }
}

// The hashes answer as a scan from the end would, whatever changes the list between
// lookups: appends and same-name replacements update them, everything else rebuilds.
TEST(TUniHashedStringList, AnswersAsAScanFromTheEndAfterEveryChange) {
  TUniHashedStringList list;
  // Reference answer: scan down from the last index using the list's own compare.
  auto lastOf = [&](const WideString& s) {
    for (int32_t i = list.Count() - 1; i >= 0; --i)
      if (list.CompareStrings(list.Strings(i), s) == 0) return i;
    return -1;
  };
  // Lines without the separator have no name and are skipped.
  auto lastNamed = [&](const WideString& name) {
    for (int32_t i = list.Count() - 1; i >= 0; --i)
      if (list.Strings(i).find(list.NameValueSeparator()) != WideString::npos &&
          list.CompareStrings(list.Names(i), name) == 0)
        return i;
    return -1;
  };
  // The mix of case, whole lines and the : separator checks both lookups at every step.
  const std::vector<WideString> sought = {u"a", u"A", u"b", u"a=1", u"A=2", u"b:3", u"plain", u"c"};
  const struct {
    const char* What;
    std::function<void()> Change;
  } steps[] = {
      {"append", [&] { list.Add(u"a=1"); }},
      {"append another name", [&] { list.Add(u"b=2"); }},
      {"append an equal name", [&] { list.Add(u"A=2"); }},
      {"append a line without separator", [&] { list.Add(u"plain"); }},
      {"same name, new value", [&] { list.SetString(2, u"a=3"); }},
      {"same line without separator", [&] { list.SetString(3, u"PLAIN"); }},
      {"another name", [&] { list.SetString(2, u"c=4"); }},
      {"a separator taken away", [&] { list.SetString(0, u"a"); }},
      {"insert at the front", [&] { list.Insert(0, u"b=0"); }},
      {"append after an insert", [&] { list.Add(u"a=5"); }},
      {"delete", [&] { list.Delete(1); }},
      {"exchange", [&] { list.Exchange(0, 1); }},
      {"case sensitive", [&] { list.SetCaseSensitive(true); }},
      {"append case sensitive", [&] { list.Add(u"A=6"); }},
      {"another separator", [&] { list.SetNameValueSeparator(u':'); }},
      {"append with it", [&] { list.Add(u"b:3"); }},
      {"case insensitive again", [&] { list.SetCaseSensitive(false); }},
      {"clear", [&] { list.Clear(); }},
      {"append after clear", [&] { list.Add(u"c:1"); }},
  };
  // Each step changes the list once, then every sought string is checked against both scans.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.What);
    step.Change();
    for (const WideString& s : sought) {
      EXPECT_EQ(list.IndexOf(s), lastOf(s)) << WideToAnsi(s);
      EXPECT_EQ(list.IndexOfName(s), lastNamed(s)) << WideToAnsi(s);
    }
  }
  // A refused change leaves the hashes as they were.
  list.SetSorted(true);
  // With Sorted set, SetString raises.
  EXPECT_ANY_THROW(list.SetString(0, u"c:2"));
  list.SetSorted(false);
  // The list still holds c:1 with : as separator, so c is found at index 0.
  EXPECT_EQ(list.IndexOfName(u"c"), 0);
}

// A repeated section name reaches its last section; erasing that one uncovers the one
// before, and a reload replaces both, however the name was looked up just before.
TEST(TUniMemIniFile, ARepeatedSectionIsReachedThroughItsLastOneAfterEveryChange) {
  // With an empty name, content comes from SetStrings, not from a file.
  TUniMemIniFile ini(WideString{});
  TUniStringList text;
  text.SetText(u"[A]\nk=1\n[B]\nk=b\n[a]\nk=2");
  // [A] and [a] are one name; reads reach the later one.
  ini.SetStrings(text);
  EXPECT_EQ(ini.ReadString(u"A", u"k", u""), u"2");
  ini.WriteString(u"A", u"j", u"x");
  // Erasing removes only the last section of the name, the one that also got j.
  ini.EraseSection(u"A");
  // The first [A] is uncovered, still holding k=1.
  EXPECT_EQ(ini.ReadString(u"A", u"k", u""), u"1");
  EXPECT_EQ(ini.ReadString(u"A", u"j", u"none"), u"none");
  // A second erase removes that one as well.
  ini.EraseSection(u"A");
  EXPECT_EQ(ini.ReadString(u"A", u"k", u"none"), u"none");
  ini.WriteString(u"A", u"k", u"3");  // a new section
  text.SetText(u"[A]\nk=4");
  // SetStrings replaces every section, [B] and the one just added included.
  ini.SetStrings(text);
  EXPECT_EQ(ini.ReadString(u"A", u"k", u""), u"4");
  EXPECT_EQ(ini.ReadString(u"B", u"k", u"none"), u"none");
  // Clear empties the sections, and the name lookup follows.
  ini.Clear();
  EXPECT_EQ(ini.ReadString(u"A", u"k", u"none"), u"none");
}

// Writing keys one by one (each write looks its key up first) builds each hash once, so
// the work grows with the number of keys, not with its square.
TEST(TUniMemIniFile, WritingKeysBuildsEachHashOnce) {
  // With 2000 keys, a build on every write would show plainly in the count.
  for (const int32_t keys : {10, 2000}) {
    SCOPED_TRACE(keys);
    TUniMemIniFile ini(WideString{});
    const std::vector<WideString> sections = {u"One", u"Two", u"Three"};
    for (const WideString& section : sections)
      for (int32_t k = 0; k < keys; ++k) ini.WriteInteger(section, u"Key" + AnsiToWide(std::to_string(k)), k);
    // The section list once, then each section's names once.
    EXPECT_EQ(ini.HashBuilds(), 1 + static_cast<int64_t>(sections.size()));
    // Writing every key again replaces values under their names: no build at all.
    for (const WideString& section : sections)
      for (int32_t k = 0; k < keys; ++k) ini.WriteInteger(section, u"key" + AnsiToWide(std::to_string(k)), -k);
    EXPECT_EQ(ini.HashBuilds(), 1 + static_cast<int64_t>(sections.size()));
    // A mixed-case read sees the value of the second pass.
    EXPECT_EQ(ini.ReadInteger(u"two", u"KEY7", 0), -7);
    TUniStringList lines;
    ini.ReadSection(u"Three", lines);
    // Each section still has one line per key, so the second pass added no duplicates.
    EXPECT_EQ(lines.Count(), keys);
  }
}

TEST(TUniStringHash, KeepsEqualKeysAndFindsTheNewest) {
  // Unlike the string lists, this hash compares exactly and returns -1 for absent keys.
  TUniStringHash hash;
  hash.Add(u"key", 1);
  hash.Add(u"key", 2);
  hash.Add(u"other", 3);
  // Both equal keys are kept, and the one added last answers.
  EXPECT_EQ(hash.ValueOf(u"key"), 2);
  // Case matters here: KEY is not found.
  EXPECT_EQ(hash.ValueOf(u"KEY"), -1);
  hash.Clear();
  EXPECT_EQ(hash.ValueOf(u"other"), -1);
  // Far more keys than buckets: the table grows and still finds the newest of equal keys.
  TUniStringHash small(4);
  // Keys 0..999 are added three times with 4 initial buckets; the last pass stores 2000 + i.
  for (int32_t i = 0; i < 3000; ++i) small.Add(AnsiToWide(std::to_string(i % 1000)), i);
  for (int32_t i = 0; i < 1000; ++i) EXPECT_EQ(small.ValueOf(AnsiToWide(std::to_string(i))), 2000 + i);
  EXPECT_EQ(small.ValueOf(u"1000"), -1);
}

// ---- TUniIniFile ----

using TUniIniFileTest = IniFileTest;

TEST_F(TUniIniFileTest, EveryWriteReachesANewLosslessFileAtOnce) {
  // Each write reaches the disk at once, so the file is checked right after the first write.
  TUniIniFile ini(Name());
  ini.WriteString(u"QuirefoldBatch", u"DestinationDir", u"/home/\x4E2D\xD83D\xDE00");
  // A new file is written as UTF-16 with a mark, so the CJK character and the surrogate pair stay
  // intact.
  EXPECT_EQ(ReadBytes(Path()), Utf16LeWithMark(u"[QuirefoldBatch]\r\nDestinationDir=/home/\x4E2D\xD83D\xDE00\r\n"));
  ini.WriteInteger(u"QuirefoldBatch", u"FormXPos", 10);
  // A second object on the same path sees the first one's writes, with section and key names
  // matched ignoring case.
  TUniIniFile other(Name());
  EXPECT_EQ(other.ReadInteger(u"quirefoldbatch", u"formxpos", 0), 10);
  EXPECT_EQ(other.ReadString(u"QuirefoldBatch", u"DestinationDir", u""), u"/home/\x4E2D\xD83D\xDE00");
  EXPECT_EQ(other.ReadString(u"QuirefoldBatch", u"Missing", u"default"), u"default");
  EXPECT_EQ(other.ReadInteger(u"Missing", u"FormXPos", -1), -1);
}

TEST_F(TUniIniFileTest, ReadsAHandEditedFileAndKeepsItsOtherLines) {
  TUniIniFile ini(HandEdited());
  EXPECT_EQ(ini.ReadString(u"scheme", u"NAME", u""), u"\x041D\x043E\x0447\x044C");  // blanks trimmed
  // Unlike TUniMemIniFile, the first of two same-named sections answers, giving 600 rather than
  // 800.
  EXPECT_EQ(ini.ReadInteger(u"Scheme", u"PageWidth", 0), 600);                      // the first section of a name
  TUniStringList list;
  ini.ReadSections(list);
  EXPECT_EQ(Lines(list), (std::vector<WideString>{u"Scheme", u"Style", u"scheme"}));
  ini.ReadSection(u"Scheme", list);
  EXPECT_EQ(Lines(list), (std::vector<WideString>{u"Name", u"PageWidth"}));  // no note, no comment
  ini.ReadSectionValues(u"Scheme", list);
  EXPECT_EQ(Lines(list), (std::vector<WideString>{u"Name=\x041D\x043E\x0447\x044C", u"PageWidth=600"}));
  EXPECT_TRUE(ini.SectionExists(u"Style"));
  EXPECT_FALSE(ini.SectionExists(u"Nothing"));

  ini.WriteInteger(u"Style", u"Size", 12);
  std::string expected = ReadBytes(DataPath("ini/hand-edited.ini"));
  // The new line lands at the end of [Style], just before the [scheme] header, and every other
  // byte of the fixture stays.
  expected.insert(expected.find("[scheme]"), "Size=12\r\n");
  EXPECT_EQ(ReadBytes(Path()), expected);  // still 8-bit: the text fits code page 1251
}

TEST_F(TUniIniFileTest, FileEditedByHandBetweenRuns) {
  {
    TUniIniFile ini(Name());
    ini.WriteString(u"Main", u"Width", u"640");
  }
  // A comment line and blanks around = that this class keeps when it rewrites.
  WriteBytes(Path(), Utf16LeWithMark(u"; tuned by hand\r\n[Main]\r\nWidth = 800\r\n"));
  TUniIniFile ini(Name());
  EXPECT_EQ(ini.ReadInteger(u"Main", u"Width", 0), 800);
  ini.WriteString(u"Main", u"Height", u"480");
  // The hand-edited lines stay as written, blanks included, and the new key is appended to the
  // section.
  EXPECT_EQ(ReadBytes(Path()), Utf16LeWithMark(u"; tuned by hand\r\n[Main]\r\nWidth = 800\r\nHeight=480\r\n"));
}

TEST_F(TUniIniFileTest, ErasesSectionsAndDeletesKeys) {
  TUniIniFile ini(Name());
  ini.WriteString(u"A", u"k", u"1");
  ini.WriteString(u"A", u"m", u"2");
  ini.WriteString(u"B", u"k", u"3");
  ini.DeleteKey(u"a", u"K");
  ini.DeleteKey(u"None", u"k");  // nothing to delete: no error
  EXPECT_EQ(ini.ReadString(u"A", u"k", u"gone"), u"gone");
  ini.EraseSection(u"b");
  TUniStringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(Lines(sections), (std::vector<WideString>{u"A"}));
  ini.UpdateFile();
  // [B] is gone and only m remains in [A].
  EXPECT_EQ(ReadBytes(Path()), Utf16LeWithMark(u"[A]\r\nm=2\r\n"));
}

TEST_F(TUniIniFileTest, LongValuesAreReadWhole) {
  TUniIniFile ini(Name());
  // 5000 characters must come back whole.
  const WideString value(5000, u'\x0436');
  ini.WriteString(u"S", u"long", value);
  EXPECT_EQ(ini.ReadString(u"S", u"long", u""), value);
}

// A section's lines, read at once, say for each key what reading that key says (the
// first value of a repeated name, trimmed, whole), in both the wide and the 8-bit form.
TEST_F(TUniIniFileTest, ASectionsLinesGiveWhatEachKeyReads) {
  const WideString longValue(3000, u'\x0436');
  // The two headers are one name ignoring case; the key k repeats as K, and q's value is quoted
  // with blanks inside.
  WriteBytes(Path(), Utf16LeWithMark(u"[\x0421]\r\n k = 1 \r\nK=second\r\nlong=" + longValue +
                                     u"\r\nq=' quoted '\r\n[\x0441]\r\nlater=1\r\n"));
  for (const bool eightBit : {false, true}) {
    SCOPED_TRACE(eightBit);
    std::unique_ptr<TEightBitPlatformScope> scope;
    // For this pass only, the class takes its 8-bit route.
    if (eightBit) scope = std::make_unique<TEightBitPlatformScope>();
    TUniIniFile ini(Name());
    TUniStringList lines;
    // Asked with the second header's spelling, the read answers from the first section, and the
    // later section's key does not appear.
    ini.ReadSectionValues(u"\x0441", lines);
    // K shares k's name, so its line shows the first value 1; the quotes around q's value are
    // removed but the blanks inside stay.
    EXPECT_EQ(Lines(lines), (std::vector<WideString>{u"k=1", u"K=1", u"long=" + longValue, u"q= quoted "}));
    TUniStringList keys;
    ini.ReadSection(u"\x0421", keys);
    ASSERT_EQ(keys.Count(), lines.Count());
    // Each line must equal its key, =, and what ReadString gives for that key.
    for (int32_t i = 0; i < keys.Count(); ++i)
      EXPECT_EQ(lines.Strings(i), keys.Strings(i) + u"=" + ini.ReadString(u"\x0421", keys.Strings(i), u"default"));
  }
}

TEST_F(TUniIniFileTest, WriteFailuresRaise) {
  WriteBytes(Path(), "[S]\r\nk=v\r\n");
  // Reads still work on the read-only file, but writes must raise.
  ASSERT_EQ(chmod(Path().c_str(), 0444), 0);
  TUniIniFile ini(Name());
  // The message names the 8-bit path.
  const std::string message = "Unable to write to " + Path();
  for (int i = 0; i < 2; ++i) {
    try {
      if (i == 0)
        ini.WriteString(u"S", u"k", u"w");
      else
        ini.EraseSection(u"S");
      ADD_FAILURE() << "no EIniFileException";
    } catch (const EIniFileException& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
  ini.DeleteKey(u"S", u"k");  // ignored
  // The failed calls left the file unchanged.
  EXPECT_EQ(ini.ReadString(u"S", u"k", u""), u"v");
}

TEST_F(TUniIniFileTest, ValueWithALineBreakIsRefused) {
  TUniIniFile ini(Name());
  // A value holding CR LF is refused, and the refusal comes before any file is created.
  EXPECT_THROW(ini.WriteString(u"S", u"k", u"two\r\n[lines]"), EIniFileException);
  EXPECT_FALSE(WideFileExists(Name()));
}

TEST_F(TUniIniFileTest, EightBitPlatformsGoThroughTheAnsiIniFile) {
  // While this scope lives, the class behaves as on an 8-bit platform.
  const TEightBitPlatformScope eightBit;
  TUniIniFile ini(Name());
  ini.WriteString(u"\x0421", u"k", u"\x0416\x4E2D");  // 中 has no place in code page 1251
  // The character the code page cannot hold comes back as ?, and names still match ignoring case.
  EXPECT_EQ(ini.ReadString(u"\x0441", u"K", u""), u"\x0416?");
  TUniStringList list;
  ini.ReadSectionValues(u"\x0421", list);
  EXPECT_EQ(Lines(list), (std::vector<WideString>{u"k=\x0416?"}));
  ini.ReadSections(list);
  EXPECT_EQ(Lines(list), (std::vector<WideString>{u"\x0421"}));
  ini.ReadSection(u"\x0421", list);
  EXPECT_EQ(Lines(list), (std::vector<WideString>{u"k"}));
  // After the key delete and the section erase, no sections remain.
  ini.DeleteKey(u"\x0421", u"k");
  ini.EraseSection(u"\x0421");
  ini.ReadSections(list);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(TUniIniFileTest, AFifoNamedAsTheSettingsFileGivesDefaultsAtOnce) {
  // Reads from the FIFO give defaults without blocking, while writes raise.
  ASSERT_EQ(mkfifo(Path().c_str(), 0600), 0);
  TUniIniFile ini(Name());
  EXPECT_EQ(ini.ReadString(u"S", u"k", u"default"), u"default");
  EXPECT_THROW(ini.WriteString(u"S", u"k", u"v"), EIniFileException);
}

// "中文" has no place in code page 1251: every call fails with ERROR_INVALID_NAME rather
// than reaching a file named "??.ini".
TEST_F(TUniIniFileTest, OnEightBitPlatformsANameTheCodePageCannotHoldFails) {
  const TEightBitPlatformScope eightBit;
  const WideString name = WideName(FFolder.Path()) + u"/\u4E2D\u6587.ini";
  {
    // The name cannot be converted to code page 1251.
    TUniIniFile ini(name);
    EXPECT_EQ(ini.ReadString(u"S", u"k", u"default"), u"default");
    // The failed conversion is reported through the last error.
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
    EXPECT_THROW(ini.WriteString(u"S", u"k", u"v"), EIniFileException);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
    EXPECT_THROW(ini.EraseSection(u"S"), EIniFileException);
    TUniStringList list;
    list.Add(u"old");
    // ReadSections empties the list first, so "old" is gone.
    ini.ReadSections(list);
    EXPECT_EQ(list.Count(), 0);
    // Capture starts before the scope ends, so the destructor's message is caught.
    testing::internal::CaptureStderr();
  }
  // Destruction flushes; its failure reaches the exception display instead of ending the program.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to write to " + FFolder.Path() + "/??.ini\n");
  // No file was created under the lossy converted name.
  EXPECT_FALSE(WideFileExists(WideName(FFolder.Path()) + u"/??.ini"));
  EXPECT_FALSE(WideFileExists(name));
}

TEST_F(TUniIniFileTest, OnEightBitPlatformsANameTheCodePageHoldsWorks) {
  const TEightBitPlatformScope eightBit;
  // This name converts to code page 1251, so the file is created and read normally.
  const WideString name = WideName(FFolder.Path()) + u"/\u0424.ini";
  TUniIniFile ini(name);
  ini.WriteString(u"S", u"k", u"v");
  EXPECT_EQ(ini.ReadString(u"S", u"k", u""), u"v");
  EXPECT_TRUE(WideFileExists(name));
}

}  // namespace
