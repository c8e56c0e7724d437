// The zip road of the driver with archives that real tools make: sound archives beyond a
// reading limit (Debian's zip).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/ArLimitCases.h"
#include "convert/ConvertTestBooks.h"
#include "convert/cFB2WolConvertor.h"

namespace {

const std::string EntryBook = TestFB2("Zip Book", "<section><title><p>One</p></title><p>Text</p></section>");

bool IsBookName(const std::string& name) { return name.size() >= 4 && name.substr(name.size() - 4) == ".fb2"; }

// A zip of the named entries at path: the book under the names ending in ".fb2", a letter
// under the others (nothing under a folder's name). Python's zipfile stores the names as
// given; Debian's zip stores files made under those names in a scratch folder.
bool WriteZipOfNames(const std::string& path, const std::vector<std::string>& names, bool debianZip) {
  if (!debianZip) {
    std::vector<TZipEntry> entries;
    for (const std::string& name : names)
      entries.push_back({name, IsBookName(name) ? EntryBook : name.ends_with("/") ? "" : "a letter", true});
    return WriteTestZip(path, entries);
  }
  TempFolder scratch;
  std::string command = "cd '" + scratch.Path() + "' && zip -X -q '" + path + "'";
  for (const std::string& name : names) {
    std::filesystem::create_directories(std::filesystem::path(scratch / name).parent_path());
    WriteBytes(scratch / name, IsBookName(name) ? EntryBook : "a letter");
    command += " '" + name + "'";
  }
  std::string output;
  return RunPeer(command, "", output);
}

}  // namespace

// A sound archive at a reading limit loads; one past it is refused with the archive
// reader's exception, whose message names the limit and its value, and the driver is left
// empty.
TEST(FB2WolConvertorZip, AnArchiveBeyondAReadingLimitSaysWhichLimit) {
  TSchemeTestFolder folder;
  ASSERT_TRUE(WriteZipOfNames(folder / "book.zip", LimitCaseEntries, true));
  for (const TArLimitCase& c : LimitCases) {
    SCOPED_TRACE(c.Name);
    const TArLimitsOverride narrowed(c.Limits());
    TFB2WolConvertor driver;
    if (c.Refusal.empty()) {
      driver.LoadBook(folder.Wide("book.zip"));
      EXPECT_TRUE(driver.HasBook());
      continue;
    }
    try {
      driver.LoadBook(folder.Wide("book.zip"));
      ADD_FAILURE() << "loaded";
    } catch (const EArLimitExceeded& e) {
      EXPECT_EQ(e.Message(), c.Refusal);
    }
    EXPECT_FALSE(driver.HasBook());
    EXPECT_TRUE(driver.FileName.empty());
  }
}
