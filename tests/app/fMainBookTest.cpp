// The main window with the program's own converter: books added through the open
// dialog become ".wol" files that the tests' independent Wolf reader accepts. On a
// virtual X display the window is also photographed after its batch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAbstractItemView>
#include <QImage>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "AppTestFiles.h"
#include "AppTestLayout.h"
#include "DrawnText.h"
#include "app/fMain.h"
#include "app/fSelectLanguage.h"
#include "app/uFB2WolBookConvertor.h"
#include "app/uGlobals.h"
#include "archive/ArLimits.h"
#include "convert/ConvertTestBooks.h"
#include "l10n/LangTestIds.h"
#include "l10n/Localizer.h"
#include "platform/base/CodePages.h"
#include "platform/base/IsolatedNames.h"
#include "platform/gui/QtText.h"
#include "unicode/UniSysUtils.h"
#include "unicode/UniSystem.h"
#include "unicode/controls/ScreenGrab.h"
#include "unicode/controls/UniDialogs.h"
#include "wolf/WolfFileReader.h"

namespace {

// Adds the given files whenever asked; every question gets the answer (Cancel unless
// given) and is counted.
class TAddFiles : public TMainDialogs {
public:
  explicit TAddFiles(std::vector<WideString> files, int32_t answer = mrCancel, int32_t* asked = nullptr)
      : FFiles(std::move(files)), FAnswer(answer), FAsked(asked) {}
  bool OpenFiles(TUniOpenDialogEx&, std::vector<WideString>& files) override {
    files = FFiles;
    return true;
  }
  int32_t MessageDlg(const WideString&, TMsgDlgType, TMsgDlgButtons) override {
    if (FAsked) ++*FAsked;
    return FAnswer;
  }
  bool SelectDirectory(const WideString&, WideString&) override { return false; }

private:
  std::vector<WideString> FFiles;
  int32_t FAnswer;
  int32_t* FAsked;
};

class MainWindowBooks : public testing::Test {
protected:
  MainWindowBooks() {
    Settings = TSettings{};
    const std::string body =
        "<section><title><p>Chapter one</p></title><p>It was a quiet morning when the first book reached "
        "the reader.</p><p>The second paragraph follows the first.</p></section>";
    WriteBytes(Books / "story.fb2", TestFB2("A Small Book", body));
    Zipped = WriteTestZip(Books / "packed.zip", {{"inside.fb2", TestFB2("Packed", body), true}});
  }
  ~MainWindowBooks() override { Settings = TSettings{}; }

  // Creates the window with the program's converter, adds the books, runs beforeStart
  // and starts.
  TfrmMain& Convert(const std::vector<const char*>& names, const std::function<void()>& beforeStart = nullptr) {
    std::vector<WideString> files;
    for (const char* name : names) files.push_back(BooksDir() + AnsiToWideWithCodePage(name, CP_UTF8));
    Window = std::make_unique<TfrmMain>(nullptr, std::make_unique<TFB2WolBookConvertor>(),
                                        std::make_unique<TAddFiles>(files, Answer, &Asked));
    Window->Show();
    Window->btnAddFiles->Click();
    if (beforeStart) beforeStart();
    Application->UpdateActions();
    Window->btnStartStop->Click();
    return *Window;
  }

  TReadWolfBook Read(const char* name) const {
    const std::string bytes = ReadBytes(Books / name);
    return ReadWolfBook(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  }

  // Converts an archive of three entries, then a book, while limits are the archive
  // reader's defaults: the archive fails with refusal, the book is converted.
  void ExpectRefusedWithTheLimit(const TArLimits& limits, const WideString& refusal) {
    ASSERT_TRUE(WriteTestZip(Books / "crowded.zip",
                             {{"a.txt", "a"}, {"b.txt", "b"}, {"inside.fb2", TestFB2("Crowded", "<section/>")}}));
    const TArLimitsOverride narrowed(limits);
    TfrmMain& w = Convert({"crowded.zip", "story.fb2"});
    const std::vector<TfrmMain::TLogLine> lines = w.LogLines();
    const TfrmMain::TLogLine refused{
        u"File \"" + Isolated(BooksDir() + u"crowded.zip") + u"\" not converted: " + refusal, lkError};
    EXPECT_NE(std::find(lines.begin(), lines.end(), refused), lines.end());
    EXPECT_EQ(lines.at(lines.size() - 2),
              (TfrmMain::TLogLine{u"File \"" + Isolated(BooksDir() + u"story.fb2") + u"\" converted.", lkSuccess}));
  }
  WideString BooksDir() const { return AnsiToWideWithCodePage(Books.Path(), CP_UTF8) + u"/"; }

  // The program's folder has a name in several scripts; the books lie in a folder with
  // an ASCII name, since the driver opens archives by 8-bit names.
  TProgramFolder Folder;
  TempFolder Books;
  bool Zipped = false;
  // What every question of the window gets, and how many were asked.
  int32_t Answer = mrCancel;
  int32_t Asked = 0;
  std::unique_ptr<TfrmMain> Window;
};

// Each book's stages end at 100 %: a stage line that ends lower says so.
TEST_F(MainWindowBooks, BooksBecomeWolfFilesTheReaderAccepts) {
  ASSERT_TRUE(Zipped);
  TfrmMain& w = Convert({"story.fb2", "packed.zip"});
  int32_t converted = 0;
  int32_t stages = 0;
  for (const TfrmMain::TLogLine& line : w.LogLines()) {
    EXPECT_NE(line.Kind, lkError) << WideToUtf8(line.Text);
    if (line.Kind == lkSuccess) ++converted;
    if (line.Kind != lkInfo || line.Text.starts_with(u"Start converting") || line.Text.starts_with(u"Books converted"))
      continue;
    ++stages;
    EXPECT_TRUE(line.Text.ends_with(u"... 100%")) << WideToUtf8(line.Text);
  }
  EXPECT_EQ(converted, 2);
  EXPECT_EQ(stages, 8);
  EXPECT_EQ(w.LogLines().at(w.LogLines().size() - 2),
            (TfrmMain::TLogLine{u"File \"" + Isolated(BooksDir() + u"packed.zip") + u"\" converted.", lkSuccess}));
  for (const char* name : {"story.wol", "packed.wol"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Read(name).Images.empty());
  }
}

// Damaged archives are named as damaged, each failing alone in the stage it failed in
// (loading, which never reads as complete); an archive gone since it was added is named
// with the reason. The books around them are converted.
TEST_F(MainWindowBooks, DamagedArchivesAreNamedAsDamaged) {
  ASSERT_TRUE(Zipped);
  const std::string packed = ReadBytes(Books / "packed.zip");
  WriteBytes(Books / "cut.zip", packed.substr(0, packed.size() / 2));
  // Stored, one byte of the text changed: the XML stays well formed, only the CRC tells.
  ASSERT_TRUE(WriteTestZip(Books / "crc.zip", {{"inside.fb2", TestFB2("Checked", "<section><p>Text</p></section>")}}));
  std::string crc = ReadBytes(Books / "crc.zip");
  crc[crc.find("Text")] = 'N';
  WriteBytes(Books / "crc.zip", crc);
  WriteBytes(Books / "notzip.zip", "This is a letter, not an archive.");
  WriteBytes(Books / "empty.zip", "");
  WriteBytes(Books / "gone.zip", "");
  // Each red line names its book.
  const auto failed = [this](const char16_t* name, const WideString& message) {
    return u"File \"" + Isolated(BooksDir() + name) + u"\" not converted: " + message;
  };
  const std::pair<const char*, WideString> cases[] = {
      {"cut.zip", failed(u"cut.zip", u"The ZIP archive is damaged: it is cut short.")},
      {"crc.zip",
       failed(u"crc.zip", u"The ZIP archive is damaged: \"\u2068inside.fb2\u2069\" fails its checksum (CRC).")},
      {"notzip.zip", failed(u"notzip.zip", u"This file is not a ZIP archive.")},
      {"empty.zip", failed(u"empty.zip", u"The ZIP file is empty.")},
      {"gone.zip", failed(u"gone.zip", u"File not found")},
  };
  std::vector<const char*> names{"story.fb2"};
  for (const auto& [name, message] : cases) names.push_back(name);
  names.push_back("packed.zip");
  TfrmMain& w = Convert(names, [this] { std::filesystem::remove(Books / "gone.zip"); });

  const std::vector<TfrmMain::TLogLine> lines = w.LogLines();
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(name);
    const WideString begins =
        u"Start converting \"" + Isolated(BooksDir() + AnsiToWideWithCodePage(name, CP_UTF8)) + u"\"...";
    const auto at = std::find(lines.begin(), lines.end(), TfrmMain::TLogLine{begins, lkInfo});
    ASSERT_GE(std::distance(at, lines.end()), 3);
    EXPECT_EQ(std::vector(at + 1, at + 3),
              (std::vector<TfrmMain::TLogLine>{{u"Loading...", lkInfo}, {message, lkError}}));
  }
  EXPECT_EQ(lines.at(lines.size() - 2),
            (TfrmMain::TLogLine{u"File \"" + Isolated(BooksDir() + u"packed.zip") + u"\" converted.", lkSuccess}));
  EXPECT_FALSE(Read("story.wol").Images.empty());
  EXPECT_FALSE(Read("packed.wol").Images.empty());
}

// A sound archive that a reading limit refuses fails alone, named with the limit and its
// value; the book after it is converted.
TEST_F(MainWindowBooks, AnArchiveBeyondAReadingLimitIsNamedWithTheLimit) {
  TArLimits twoEntries;
  twoEntries.MaxEntries = 2;
  ExpectRefusedWithTheLimit(
      twoEntries, u"The archive reader's entry count limit refuses the archive: it holds more than 2 entries");
}

// So does an archive whose book a reading limit refuses to extract.
TEST_F(MainWindowBooks, ABookBeyondAnExtractionLimitIsNamedWithTheLimit) {
  TArLimits hundredBytes;
  hundredBytes.MaxExpandedBytes = 100;
  ExpectRefusedWithTheLimit(hundredBytes,
                            u"The archive reader's size limit refuses the entry: it expands to more than 100 bytes");
}

// A symbolic link where a book's Wolf file goes (to another book of the batch, to a file
// outside the folder, to nothing) is replaced by the Wolf file, whether the override mode
// replaces it or the question is answered Yes: both books end green, and what the link
// pointed to stays byte for byte as it was.
TEST_F(MainWindowBooks, ALinkWhereAWolfFileGoesIsReplaced) {
  const TempFolder elsewhere;
  WriteBytes(elsewhere / "notes.txt", "a file outside the folder");
  const std::string body = "<section><p>A book of the batch.</p></section>";
  WriteBytes(Books / "a.fb2", TestFB2("Book A", body));
  WriteBytes(Books / "b.fb2", TestFB2("Book B", body));
  struct TCase {
    const char* Name;
    std::string Target;
    TOverrideMode Mode;  // Ask asks for every name taken, by a link to nothing too
  };
  for (const TCase& c : {TCase{"another book, override", Books / "a.fb2", omOverride},
                         TCase{"another book, asked", Books / "a.fb2", omAsk},
                         TCase{"a file outside, override", elsewhere / "notes.txt", omOverride},
                         TCase{"a file outside, asked", elsewhere / "notes.txt", omAsk},
                         TCase{"nothing, override", Books / "gone.fb2", omOverride},
                         TCase{"nothing, asked", Books / "gone.fb2", omAsk}}) {
    SCOPED_TRACE(c.Name);
    for (const char* name : {"a.wol", "b.wol"}) std::filesystem::remove(Books / name);
    ASSERT_EQ(symlink(c.Target.c_str(), (Books / "b.wol").c_str()), 0);
    const bool dangling = !std::filesystem::exists(c.Target);
    const std::string before = dangling ? "" : ReadBytes(c.Target);
    Answer = mrYes;
    Asked = 0;
    TfrmMain& w = Convert({"a.fb2", "b.fb2"}, [&] { Window->cmbOverrideMode->SetItemIndex(c.Mode); });
    EXPECT_EQ(Asked, c.Mode == omAsk ? 1 : 0);
    std::vector<TfrmMain::TLogLine> ends;
    for (const TfrmMain::TLogLine& line : w.LogLines()) {
      EXPECT_NE(line.Kind, lkError) << WideToUtf8(line.Text);
      if (line.Kind == lkSuccess) ends.push_back(line);
    }
    EXPECT_EQ(ends, (std::vector<TfrmMain::TLogLine>{
                        {u"File \"" + Isolated(BooksDir() + u"a.fb2") + u"\" converted.", lkSuccess},
                        {u"File \"" + Isolated(BooksDir() + u"b.fb2") + u"\" converted.", lkSuccess}}));
    EXPECT_FALSE(std::filesystem::is_symlink(Books / "b.wol"));
    EXPECT_NE(Read("b.wol").Description.find("Book B"), std::string::npos);
    EXPECT_NE(Read("a.wol").Description.find("Book A"), std::string::npos);
    EXPECT_EQ(std::filesystem::exists(c.Target), !dangling);
    if (!dangling) {
      EXPECT_EQ(ReadBytes(c.Target), before);
    }
  }
  EXPECT_EQ(ReadBytes(elsewhere / "notes.txt"), "a file outside the folder");
}

// A folder where a book's Wolf file goes, or a link to one there, is no file to replace:
// the book ends red with the message that a folder is in the way, whatever the override
// mode, and the next book is converted. The link, the folder and what it holds stay.
TEST_F(MainWindowBooks, AFolderWhereAWolfFileGoesIsNamedAsTheCause) {
  const std::string body = "<section><p>A book of the batch.</p></section>";
  WriteBytes(Books / "a.fb2", TestFB2("Book A", body));
  WriteBytes(Books / "b.fb2", TestFB2("Book B", body));
  std::filesystem::create_directory(Books / "sub");
  WriteBytes(Books / "sub/inside.txt", "kept");
  for (const bool link : {true, false})
    for (const TOverrideMode mode : {omOverride, omAsk}) {
      SCOPED_TRACE(std::string(link ? "a link to a folder" : "a folder") + (mode == omAsk ? ", asked" : ", override"));
      std::filesystem::remove(Books / "a.wol");
      if (link)
        std::filesystem::create_directory_symlink(Books / "sub", Books / "b.wol");
      else
        std::filesystem::create_directory(Books / "b.wol");
      Asked = 0;
      TfrmMain& w = Convert({"b.fb2", "a.fb2"}, [&] { Window->cmbOverrideMode->SetItemIndex(mode); });
      const std::vector<TfrmMain::TLogLine> lines = w.LogLines();
      const TfrmMain::TLogLine refused{u"Cannot create file \"" + Isolated(BooksDir() + u"b.wol") +
                                           u"\". An operation is not supported on a directory.",
                                       lkError};
      EXPECT_NE(std::find(lines.begin(), lines.end(), refused), lines.end());
      EXPECT_EQ(lines.at(lines.size() - 2),
                (TfrmMain::TLogLine{u"File \"" + Isolated(BooksDir() + u"a.fb2") + u"\" converted.", lkSuccess}));
      EXPECT_EQ(Asked, 0);
      EXPECT_EQ(std::filesystem::is_symlink(Books / "b.wol"), link);
      EXPECT_TRUE(std::filesystem::is_directory(Books / "b.wol"));
      std::filesystem::remove(Books / "b.wol");
    }
  EXPECT_EQ(ReadBytes(Books / "sub/inside.txt"), "kept");
}

// A damaged entry's name reaches the log with every character in its place and the
// sentence's words in theirs: its controls (an override, isolates, a NUL, a tab, an
// escape) written as their codes, so that the list draws the whole line left to right in
// its order; a Hebrew name draws its letters right to left between the sentence's words.
TEST_F(MainWindowBooks, ADamagedEntryIsNamedWithEveryCharacterInItsPlace) {
  struct TCase {
    const char* Name;
    std::string Entry;  // the name's bytes, flagged UTF-8
    WideString Shown;
    WideString Letters;  // right-to-left letters of the name, drawn right to left
  };
  const TCase cases[] = {
      {"controls", "book\u202Etxt.exe\u202C \u2067open" + std::string(1, '\0') + "a\tb\x1B.fb2",
       u"\u2068book<U+202E>txt.exe<U+202C> <U+2067>open<U+0000>a<U+0009>b<U+001B>.fb2\u2069", u""},
      {"Hebrew and an override", "\u05E1\u05E4\u05E8\u202E.fb2", u"\u2068\u05E1\u05E4\u05E8<U+202E>.fb2\u2069",
       u"\u05E1\u05E4\u05E8"},
  };
  const WideString before =
      u"File \"" + Isolated(BooksDir() + u"damaged.zip") + u"\" not converted: The ZIP archive is damaged: \"";
  const WideString after = u"\" fails its checksum (CRC).";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(WritePythonZipNamed(Books / "damaged.zip", c.Entry, TPythonZipName::FlaggedBytes,
                                    TestFB2("Damaged", "<section><p>Text</p></section>")));
    DamageFirstEntryChecksum(Books / "damaged.zip");
    TfrmMain& w = Convert({"damaged.zip"});
    const std::vector<TfrmMain::TLogLine> lines = w.LogLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], (TfrmMain::TLogLine{before + c.Shown + after, lkError}));

    // The line as the list holds and draws it.
    const auto& list = *static_cast<QAbstractItemView*>(w.lbxLog->Widget());
    const QString shown = list.model()->index(2, 0).data().toString();
    const WideString line = FromQString(shown);
    ASSERT_TRUE(line.starts_with(before) && line.ends_with(after));
    const std::vector<std::optional<qreal>> drawn = DrawnCharacters(list, shown);
    const size_t nameEnd = line.size() - after.size();
    std::optional<qreal> sentenceBefore, nameLeft, nameRight, sentenceAfter, previous, letter;
    for (size_t i = 0; i < drawn.size(); ++i) {
      SCOPED_TRACE(i);
      if (!drawn[i]) continue;
      const qreal x = *drawn[i];
      if (c.Letters.empty()) {
        // Left to right, in the line's order.
        if (previous) {
          EXPECT_GT(x, *previous);
        }
        previous = x;
      }
      if (i < before.size()) {
        sentenceBefore = std::max(sentenceBefore.value_or(x), x);
      } else if (i < nameEnd) {
        nameLeft = std::min(nameLeft.value_or(x), x);
        nameRight = std::max(nameRight.value_or(x), x);
      } else {
        sentenceAfter = std::min(sentenceAfter.value_or(x), x);
      }
      if (c.Letters.find(line[i]) != WideString::npos) {
        if (letter) {
          EXPECT_LT(x, *letter);
        }
        letter = x;
      }
    }
    ASSERT_TRUE(sentenceBefore && nameLeft && nameRight && sentenceAfter);
    EXPECT_LT(*sentenceBefore, *nameLeft);
    EXPECT_LT(*nameRight, *sentenceAfter);
  }
}

// Archives whose entries' names differ only in what a name on disk does not keep, and
// archives of one name in two folders, converted into one folder whatever the override
// choice: each book is written under its archive's name, and a book whose Wolf file
// another book of the batch has just written is refused, naming both, without a
// question. No book is written over.
TEST_F(MainWindowBooks, NoBookOfTheBatchIsWrittenOverByAnother) {
  const std::string body = "<section><p>A book of the batch.</p></section>";
  for (const char* folder : {"a", "b"}) std::filesystem::create_directory(Books / folder);
  ASSERT_TRUE(
      WritePythonZipNamed(Books / "one.zip", "x\x01.fb2", TPythonZipName::FlaggedBytes, TestFB2("Book One", body)));
  ASSERT_TRUE(
      WritePythonZipNamed(Books / "two.zip", "x\x02.fb2", TPythonZipName::FlaggedBytes, TestFB2("Book Two", body)));
  ASSERT_TRUE(WriteTestZip(Books / "a/same.zip", {{"inside.fb2", TestFB2("Book A", body), true}}));
  ASSERT_TRUE(WriteTestZip(Books / "b/same.zip", {{"inside.fb2", TestFB2("Book B", body), true}}));
  for (const TOverrideMode mode : {omAsk, omOverride, omDontConvert}) {
    SCOPED_TRACE(mode);
    const TempFolder out;
    const WideString outDir = AnsiToWideWithCodePage(out.Path(), CP_UTF8);
    Answer = mrYesToAll;
    Asked = 0;
    TfrmMain& w = Convert({"one.zip", "two.zip", "a/same.zip", "b/same.zip"}, [&] {
      Window->cmbOverrideMode->SetItemIndex(mode);
      Window->rdoUseSpecialDir->SetChecked(true);
      Window->rdoUseSpecialDir->Click();
      Window->edtDestinationDir->SetText(outDir);
    });
    EXPECT_EQ(Asked, 0);
    std::vector<TfrmMain::TLogLine> ends;
    for (const TfrmMain::TLogLine& line : w.LogLines())
      if (line.Kind != lkInfo) ends.push_back(line);
    EXPECT_EQ(
        ends,
        (std::vector<TfrmMain::TLogLine>{
            {u"File \"" + Isolated(BooksDir() + u"one.zip") + u"\" converted.", lkSuccess},
            {u"File \"" + Isolated(BooksDir() + u"two.zip") + u"\" converted.", lkSuccess},
            {u"File \"" + Isolated(BooksDir() + u"a/same.zip") + u"\" converted.", lkSuccess},
            {u"Wol file \"" + Isolated(outDir + u"/same.wol") + u"\" holds \"" + Isolated(BooksDir() + u"a/same.zip") +
                 u"\", converted in this batch. \"" + Isolated(BooksDir() + u"b/same.zip") + u"\" skipped.",
             lkError},
        }));
    const auto title = [&](const char* name) {
      const std::string bytes = ReadBytes(out / name);
      return ReadWolfBook(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())).Description;
    };
    EXPECT_NE(title("one.wol").find("Book One"), std::string::npos);
    EXPECT_NE(title("two.wol").find("Book Two"), std::string::npos);
    EXPECT_NE(title("same.wol").find("Book A"), std::string::npos);
  }
}

// The buttons that a window's frame offers: a frame whose flags name no buttons of their
// own gets every one from the window manager.
WideString FrameButtons(const QWidget& window) {
  const Qt::WindowFlags flags = window.windowFlags();
  if (!flags.testFlag(Qt::CustomizeWindowHint)) return u"minimize maximize close";
  WideString buttons;
  for (const auto& [flag, name] :
       {std::pair{Qt::WindowMinimizeButtonHint, u"minimize "}, std::pair{Qt::WindowMaximizeButtonHint, u"maximize "},
        std::pair{Qt::WindowCloseButtonHint, u"close"}})
    if (flags.testFlag(flag)) buttons += name;
  return buttons;
}

// The log from its line first on, a line each, with its kind.
WideString LogFrom(const TfrmMain& window, size_t first) {
  const char16_t* kinds[] = {u" [info]", u" [error]", u" [success]"};
  WideString text;
  const std::vector<TfrmMain::TLogLine> lines = window.LogLines();
  for (size_t i = first; i < lines.size(); ++i)
    text += (i > first ? u"\n" : u"") + lines[i].Text + kinds[lines[i].Kind];
  return text;
}

// What the window says and how its windows look, as a user meets them: the read error
// without a stray letter, a failed load that never reads as complete, a batch refused
// before its first book drawn as a failure, dialogs that cannot be minimized or
// maximized, and a translated file filter that must keep its masks.
TEST_F(MainWindowBooks, MessagesAndLooks) {
  if (RerunUnprivileged()) return;
  namespace fs = std::filesystem;
  WriteBytes(Books / "unreadable.fb2", "<FictionBook><body>");
  fs::create_directory(Books / "locked");
  fs::permissions(Books / "locked", fs::perms::owner_write, fs::perm_options::remove);
  const WideString locked = BooksDir() + u"locked";

  // The open dialog's filter after a switch to a language that translates it.
  const auto translatedFilter = [this](const WideString& filter) {
    Window.reset();
    TfrmMain& english = Convert({});
    const uint32_t id = LangIdOf(english.dlcMain->Root(), english.OpenDlg, "Filter");
    WriteBytes(Folder / "QuirefoldB_de.lng",
               Utf16LEWithBom(u"LANGID=1031\r\n[MainWindow]\r\n" + WideFormat(u"%d=", {static_cast<int32_t>(id)}) +
                              filter + u"\r\n"));
    Convert({});
    LangManager().SetLanguageID(1031);
    const WideString shown = LangManager().GetLanguageID() == 1031 ? Window->OpenDlg->Filter() : u"(not switched)";
    LangManager().SetLanguageID(TLanguageManager::DefaultLangID);
    return shown;
  };
  struct TLook {
    const char* What;
    std::function<WideString()> Shown;
    WideString Expected;
  };
  const TLook looks[] = {
      {"read error", [&] { return LogFrom(Convert({"unreadable.fb2"}), 1); },
       u"Loading... [info]\nFile \"" + Isolated(BooksDir() + u"unreadable.fb2") +
           u"\" not converted: Can't read FB2 file! Make sure that file is correct. [error]\n"
           u"Books converted: 0, not converted: 1. [info]"},
      {"refused destination",
       [&] {
         return LogFrom(Convert({"story.fb2"},
                                [&] {
                                  Window->rdoUseSpecialDir->SetChecked(true);
                                  Window->rdoUseSpecialDir->Click();
                                  Window->edtDestinationDir->SetText(locked);
                                }),
                        0);
       },
       u"Can't write to directory \"" + Isolated(locked) +
           u"\". Access is denied. [error]\nConversion stopped. [error]"},
      {"language dialog",
       [] {
         TfrmSelectLanguage dialog(nullptr);
         dialog.HandleNeeded();
         return FrameButtons(*dialog.Widget());
       },
       u"close"},
      {"message dialog",
       [] {
         const std::unique_ptr<TUniMessageForm> dialog =
             WideCreateMessageDialog(u"Remove?", mtConfirmation, MsgDlgButton(mbOK) | MsgDlgButton(mbCancel));
         dialog->HandleNeeded();
         return FrameButtons(*dialog->Widget());
       },
       u"close"},
      {"translated filter without masks", [&] { return translatedFilter(u"FictionBook-Dateien"); },
       u"FictionBook Files (*.fb2;*.fbz;*.zip)|*.fb2;*.fbz;*.zip"},
      {"translated filter", [&] { return translatedFilter(u"FictionBook-Dateien|*.fb2;*.zip"); },
       u"FictionBook-Dateien|*.fb2;*.zip"},
  };
  for (const TLook& look : looks) {
    SCOPED_TRACE(look.What);
    EXPECT_EQ(WideToUtf8(look.Shown()), WideToUtf8(look.Expected));
  }
  fs::permissions(Books / "locked", fs::perms::owner_write, fs::perm_options::add);
}

// Under xvfb-run: the window after converting a small book, saved to QF_SCREENSHOT_DIR.
TEST_F(MainWindowBooks, Screenshot) {
  if (QGuiApplication::platformName() != "xcb")
    GTEST_FAIL() << "screenshots need an X display: run the Screenshots test entry, which starts one";
  TfrmMain& w = Convert({"story.fb2"});
  const QImage image = GrabScreenshot(*w.Widget(), "main-window");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), w.Width());
  // The log's last line, "File ... converted.", is drawn in dark green (its edges
  // blended with the white background).
  int green = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qGreen(pixel) > qRed(pixel) + 40 && qGreen(pixel) > qBlue(pixel) + 40) ++green;
    }
  EXPECT_GT(green, 100);
  ExpectControlsFit(w);
}

// Under xvfb-run: the same in Russian, whose texts are longer than the English ones; every
// caption is whole. Saved as main-window-ru.png.
TEST_F(MainWindowBooks, ScreenshotInRussian) {
  if (QGuiApplication::platformName() != "xcb")
    GTEST_FAIL() << "screenshots need an X display: run the Screenshots test entry, which starts one";
  {
    TfrmMain english(nullptr, std::make_unique<TFB2WolBookConvertor>(),
                     std::make_unique<TAddFiles>(std::vector<WideString>{}));
    WriteBytes(Folder / "QuirefoldB_ru.lng", RussianMainWindowFile(*english.dlcMain));
  }
  Settings = DefaultSettings();
  Settings.LanguageId = RussianLangID;
  SaveSettings();
  TfrmMain& w = Convert({"story.fb2"});
  ASSERT_EQ(LangManager().GetLanguageID(), RussianLangID);
  EXPECT_EQ(w.LogLines().at(w.LogLines().size() - 2).Kind, lkSuccess);
  const QImage image = GrabScreenshot(*w.Widget(), "main-window-ru");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), w.Width());
  ExpectControlsFit(w);
  LangManager().SetLanguageID(TLanguageManager::DefaultLangID);
}

}  // namespace
