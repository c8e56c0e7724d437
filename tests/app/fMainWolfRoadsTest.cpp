// Two books of one batch whose ".wol" files beside them come out as one file by another
// road to the folder, converted by the program's converter in the real window clicked
// with the mouse: the file system, not the spelling, says which ".wol" files are one.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "AppTestFiles.h"
#include "BooksDialogs.h"
#include "app/fMain.h"
#include "app/uFB2WolBookConvertor.h"
#include "app/uGlobals.h"
#include "convert/ConvertTestBooks.h"
#include "platform/base/IsolatedNames.h"
#include "platform/base/RoadsToOneFolder.h"
#include "unicode/UniSystem.h"
#include "wolf/WolfFileReader.h"

namespace {

// The program's converter, and something done to the disk while a book between the two
// is loaded (a folder renamed, a hard link made), as a user may do during a batch.
class TBetweenBooksConvertor : public TBookConvertor {
public:
  WideString BookBetween;
  std::function<void()> Between;
  // The first book's Wolf file, and its bytes as they were when the book between began.
  std::string FirstWolf;
  std::string FirstWolfBytes;

  void SetOnProgress(TBookProgressEvent event) override { FDriver.SetOnProgress(std::move(event)); }
  void SelectScheme(const WideString& name) override { FDriver.SelectScheme(name); }
  void LoadBook(const WideString& fileName) override {
    if (fileName == BookBetween) {
      FirstWolfBytes = ReadBytes(FirstWolf);
      if (Between) Between();
    }
    FDriver.LoadBook(fileName);
  }
  void ConvertBook() override { FDriver.ConvertBook(); }
  void SaveWolf(const WideString& fileName) override { FDriver.SaveWolf(fileName); }

private:
  TFB2WolBookConvertor FDriver;
};

using TLine = TfrmMain::TLogLine;

std::string WolfDescriptionOf(const std::string& path) {
  const std::string bytes = ReadBytes(path);
  return ReadWolfBook(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())).Description;
}

WideString Wide(const std::string& path) { return FileSystemNameToWide(path); }

}  // namespace

// Beside their sources, with Override, another book between them: the second book reaches
// the first one's ".wol" by a link to its folder, a bind mount of it, ".." after a link into
// a folder below it, the folder renamed during the batch, or the folder spelt in another
// case on a FAT or an exFAT card (which ignore case by tables of their own, and number each
// spelling apart), also with letters such a card folds as it alone knows (µ, ẞ, ſ, ı) in the
// folder's or the book's name, or the folder renamed to such a name (a FAT card taken out
// for it, as fusefat renames to no name beyond ASCII); it is refused naming
// both, and the first ".wol" stays byte for byte. Where the names are two files (a hard
// link made to the first ".wol", names in NFC and in NFD), each book gets a file of its own.
TEST(MainWindowWolfRoads, BooksReachingOneWolfFileNeverReplaceEachOther) {
  Settings = TSettings{};
  TProgramFolder folder;
  const std::string root = folder.Path();
  TRoadsToOneFolder ground(root);
  ASSERT_EQ(ground.Error(), "");
  TCaseFoldingDisk& fat = ground.Fat();
  const TCaseFoldingDisk& exfat = ground.ExFat();
  const std::string real = folder / "real";
  struct TCase {
    const char* Name;
    // The first book's file and the second's (a ".zip", where it lies and as listed).
    std::string First, SecondAt, Second;
    std::function<void()> Between;
    bool Refused;  // else each book gets a file of its own
  };
  const TCase cases[] = {
      {"a linked folder", real + "/link.fb2", real + "/link.zip", folder / "alias/link.zip", nullptr, true},
      {"a bind-mounted folder", real + "/bind.fb2", real + "/bind.zip", folder / "bound/bind.zip", nullptr, true},
      {"\"..\" after a link to a folder below", folder / "x/up.fb2", folder / "x/up.zip", folder / "link/../up.zip",
       nullptr, true},
      {"a folder renamed during the batch", folder / "d1/moved.fb2", folder / "d1/moved.zip", folder / "d2/moved.zip",
       [&] { std::filesystem::rename(folder / "d1", folder / "d2"); }, true},
      {"a folder spelt in another case on a FAT card", fat / "dir/x.fb2", fat / "dir/x.zip", fat / "DIR/x.zip", nullptr,
       true},
      {"a folder spelt in another case on an exFAT card", exfat / "dir/x.fb2", exfat / "dir/x.zip", exfat / "Dir/x.zip",
       nullptr, true},
      {"a folder of µ spelt in another case on a FAT card", fat / "µBooks/m.fb2", fat / "µBooks/m.zip",
       fat / "µBOOKS/m.zip", nullptr, true},
      {"a folder of ẞ spelt in another case on a FAT card", fat / "ẞdir/s.fb2", fat / "ẞdir/s.zip", fat / "ẞDIR/s.zip",
       nullptr, true},
      {"a folder of ſ spelt in another case on a FAT card", fat / "ſBooks/f.fb2", fat / "ſBooks/f.zip",
       fat / "ſBOOKS/f.zip", nullptr, true},
      {"a folder of ı spelt in another case on a FAT card", fat / "ıBooks/i.fb2", fat / "ıBooks/i.zip",
       fat / "ıBOOKS/i.zip", nullptr, true},
      {"a folder renamed to a name of µ, ẞ, ſ and ı on a FAT card taken out during the batch", fat / "plain/moved.fb2",
       fat / "plain/moved.zip", fat / "µẞſıPlain/moved.zip",
       [&] { EXPECT_EQ(fat.RenameWhileOut("plain", "µẞſıPlain"), ""); }, true},
      {"a folder of µ spelt in another case on an exFAT card", exfat / "µBooks/m.fb2", exfat / "µBooks/m.zip",
       exfat / "µbooks/m.zip", nullptr, true},
      {"a folder of ẞ spelt in another case on an exFAT card", exfat / "ẞdir/s.fb2", exfat / "ẞdir/s.zip",
       exfat / "ẞDIR/s.zip", nullptr, true},
      {"a folder of ſ spelt in another case on an exFAT card", exfat / "ſx/f.fb2", exfat / "ſx/f.zip",
       exfat / "ſX/f.zip", nullptr, true},
      {"a folder of ı spelt in another case on an exFAT card", exfat / "ıy/i.fb2", exfat / "ıy/i.zip",
       exfat / "ıY/i.zip", nullptr, true},
      {"book names of µ, ẞ, ſ and ı in two cases on an exFAT card", exfat / "dir/µẞſıAlpha.fb2",
       exfat / "dir/µẞſıalpha.zip", exfat / "dir/µẞſıalpha.zip", nullptr, true},
      {"a folder renamed to a name of µ, ẞ, ſ and ı during the batch on an exFAT card", exfat / "plain/moved.fb2",
       exfat / "plain/moved.zip", exfat / "µẞſıPlain/moved.zip",
       [&] { std::filesystem::rename(exfat / "plain", exfat / "µẞſıPlain"); }, true},
      {"a hard link to the first book's file", real + "/hard.fb2", folder / "other/hard.zip", folder / "other/hard.zip",
       [&] { std::filesystem::create_hard_link(real + "/hard.wol", folder / "other/hard.wol"); }, false},
      {"names in NFC and in NFD", real + "/\xC3\xA9.fb2", real + "/e\xCC\x81.zip", real + "/e\xCC\x81.zip", nullptr,
       false},
  };
  const std::string between = folder / "between.fb2";
  const auto converted = [](const std::string& book) {
    return TLine{u"File \"" + Isolated(Wide(book)) + u"\" converted.", lkSuccess};
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteBytes(c.First, TestFB2("Book one", "<section><p>One</p></section>"));
    WriteBytes(between, TestFB2("Book between", "<section><p>Between</p></section>"));
    // Python's zipfile seeks back over what it wrote, which fusefat refuses: the archive is
    // made elsewhere and copied.
    const TempFolder scratch;
    ASSERT_TRUE(
        WriteTestZip(scratch / "second.zip", {{"second.fb2", TestFB2("Book two", "<section><p>Two</p></section>")}}));
    WriteBytes(c.SecondAt, ReadBytes(scratch / "second.zip"));
    const auto wolOf = [](const std::string& book) { return book.substr(0, book.rfind('.')) + ".wol"; };
    auto convertor = std::make_unique<TBetweenBooksConvertor>();
    convertor->BookBetween = Wide(between);
    convertor->Between = c.Between;
    convertor->FirstWolf = wolOf(c.First);
    const TBetweenBooksConvertor& watched = *convertor;
    TfrmMain w(nullptr, std::move(convertor),
               std::make_unique<TBooksDialogs>(std::vector{Wide(c.First), Wide(between), Wide(c.Second)}));
    w.Show();
    w.cmbOverrideMode->SetItemIndex(omOverride);
    for (const TButton* button : {w.btnAddFiles, w.btnStartStop}) {
      Application->UpdateActions();
      QTest::mouseClick(button->Widget(), Qt::LeftButton);
    }
    std::vector<TLine> ends;
    const std::string firstWolf = watched.FirstWolfBytes;
    EXPECT_NE(firstWolf, "");
    for (const TLine& line : w.LogLines())
      if (line.Kind != lkInfo) ends.push_back(line);
    if (c.Refused) {
      EXPECT_EQ(ends, (std::vector<TLine>{
                          converted(c.First),
                          converted(between),
                          {u"Wol file \"" + Isolated(Wide(wolOf(c.Second))) + u"\" holds \"" + Isolated(Wide(c.First)) +
                               u"\", converted in this batch. \"" + Isolated(Wide(c.Second)) + u"\" skipped.",
                           lkError}}));
      EXPECT_EQ(ReadBytes(wolOf(c.Second)), firstWolf);
    } else {
      EXPECT_EQ(ends, (std::vector<TLine>{converted(c.First), converted(between), converted(c.Second)}));
      EXPECT_NE(WolfDescriptionOf(wolOf(c.First)).find("Book one"), std::string::npos);
      EXPECT_NE(WolfDescriptionOf(wolOf(c.Second)).find("Book two"), std::string::npos);
    }
  }
  Settings = TSettings{};
}
