#include "platform/base/FileReplace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/base/Exception.h"
#include "platform/base/LastError.h"

namespace {

mode_t Mode(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// Writes `bytes` over the name as a replacing write with `links` does, committed.
bool ReplaceWithLinks(const std::string& name, TLinkWrite links, const std::string& bytes) {
  TFileReplaceStream stream(name, links);
  stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return stream.Commit();
}

}  // namespace

TEST(FileReplace, CreatesANewFileWithTheUsualMode) {
  TempFolder folder;
  const mode_t mask = umask(022);
  ASSERT_TRUE(ReplaceFileContents(folder / "new.ini", "fresh"));
  umask(mask);
  EXPECT_EQ(ReadBytes(folder / "new.ini"), "fresh");
  EXPECT_EQ(Mode(folder / "new.ini"), 0644u);
  EXPECT_EQ(EntryCount(folder.Path()), 1u);
}

TEST(FileReplace, ReplacesAnExistingFileKeepingItsModeAndLinks) {
  TempFolder folder;
  WriteBytes(folder / "scheme.gws", "old text that is longer than the new");
  chmod((folder / "scheme.gws").c_str(), 0640);
  symlink((folder / "scheme.gws").c_str(), (folder / "link.gws").c_str());
  ASSERT_TRUE(ReplaceFileContents(folder / "link.gws", "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.gws"));
  EXPECT_EQ(ReadBytes(folder / "scheme.gws"), "new");
  EXPECT_EQ(Mode(folder / "scheme.gws"), 0640u);
  EXPECT_EQ(EntryCount(folder.Path()), 2u);
}

TEST(FileReplace, AnUncommittedStreamLeavesTheFileAsItWas) {
  TempFolder folder;
  WriteBytes(folder / "book.wol", "complete old book");
  {
    TFileReplaceStream stream(folder / "book.wol", TLinkWrite::ReplaceLink);
    stream.WriteBuffer("half", 4);
  }
  EXPECT_EQ(ReadBytes(folder / "book.wol"), "complete old book");
  EXPECT_EQ(EntryCount(folder.Path()), 1u);
}

TEST(FileReplace, RefusesWhatItMustNotReplace) {
  TempFolder folder;
  WriteBytes(folder / "readonly.ini", "keep");
  chmod((folder / "readonly.ini").c_str(), 0444);
  EXPECT_FALSE(ReplaceFileContents(folder / "readonly.ini", "lost"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(ReadBytes(folder / "readonly.ini"), "keep");

  EXPECT_FALSE(ReplaceFileContents(folder.Path(), "a folder"));
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY_NOT_SUPPORTED);

  EXPECT_FALSE(ReplaceFileContents(folder / "missing/x.ini", "nowhere"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_THROW(TFileReplaceStream(folder / "missing/x.ini", TLinkWrite::ThroughLink), EFCreateError);
  EXPECT_EQ(EntryCount(folder.Path()), 1u);
}

// A link standing where a file the program names goes gives way to the new file, with the
// usual mode; what it pointed to (another book beside it, a read-only file, a file in
// another folder, nothing) is left byte for byte and mode for mode as it was.
TEST(FileReplace, ALinkInTheWayOfANamedFileGivesWay) {
  TempFolder folder;
  TempFolder elsewhere;
  WriteBytes(folder / "a.fb2", "the other book");
  WriteBytes(folder / "locked.fb2", "a read-only book");
  chmod((folder / "locked.fb2").c_str(), 0444);
  WriteBytes(elsewhere / "notes.txt", "a file outside the folder");
  struct TCase {
    const char* Name;
    std::string Target;  // what the link points to
  };
  for (const TCase& c :
       {TCase{"another book", folder / "a.fb2"}, TCase{"a relative link", "a.fb2"},
        TCase{"a read-only file", folder / "locked.fb2"}, TCase{"a file outside the folder", elsewhere / "notes.txt"},
        TCase{"nothing", folder / "missing.fb2"}}) {
    SCOPED_TRACE(c.Name);
    ASSERT_EQ(symlink(c.Target.c_str(), (folder / "b.wol").c_str()), 0);
    const std::string pointed = c.Target.starts_with("/") ? c.Target : folder / c.Target;
    const bool dangling = !std::filesystem::exists(pointed);
    const std::string before = dangling ? "" : ReadBytes(pointed);
    const mode_t modeBefore = dangling ? 0 : Mode(pointed);
    const mode_t mask = umask(022);
    const bool written = ReplaceWithLinks(folder / "b.wol", TLinkWrite::ReplaceLink, "new wolf");
    umask(mask);
    ASSERT_TRUE(written);
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "b.wol"));
    EXPECT_EQ(ReadBytes(folder / "b.wol"), "new wolf");
    EXPECT_EQ(Mode(folder / "b.wol"), 0644u);
    EXPECT_EQ(std::filesystem::exists(pointed), !dangling);
    if (!dangling) {
      EXPECT_EQ(ReadBytes(pointed), before);
      EXPECT_EQ(Mode(pointed), modeBefore);
    }
    std::filesystem::remove(folder / "b.wol");
  }
  EXPECT_EQ(EntryCount(folder.Path()), 2u);
  EXPECT_EQ(EntryCount(elsewhere.Path()), 1u);
}

// A link to a folder stands for the folder, which no write replaces, whatever it does with
// links; the refusal says that a folder stands in the way, and so it does for a folder at
// the name itself. The link and the folders stay as they were.
TEST(FileReplace, ALinkToAFolderIsRefusedAsAFolder) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "sub");
  WriteBytes(folder / "sub/inside.txt", "kept");
  std::filesystem::create_directory(folder / "c.wol");
  ASSERT_EQ(symlink((folder / "sub").c_str(), (folder / "b.wol").c_str()), 0);
  for (const char* name : {"b.wol", "c.wol"})
    for (const TLinkWrite links : {TLinkWrite::ReplaceLink, TLinkWrite::ThroughLink}) {
      SCOPED_TRACE(name);
      try {
        ReplaceWithLinks(folder / name, links, "lost");
        ADD_FAILURE() << "written";
      } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(),
                  "Cannot create file \"" + folder / name + "\". An operation is not supported on a directory.");
      }
      EXPECT_EQ(GetLastError(), ERROR_DIRECTORY_NOT_SUPPORTED);
    }
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "b.wol"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "c.wol"));
  EXPECT_EQ(ReadBytes(folder / "sub/inside.txt"), "kept");
  EXPECT_EQ(EntryCount(folder.Path()), 3u);
}
