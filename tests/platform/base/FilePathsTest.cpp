/*
 * Tests the conversions from a name to a full path, the current and temporary folders, and
 * temporary file names, each checked against the real file system inside a fresh temporary folder.
 * Tests that pass relative names first make that folder current through InFolder, which is
 * declared after the TempFolder. It is therefore destroyed first, and the process leaves the
 * folder before the folder is removed.
 */
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/base/FileSystem.h"
#include "platform/base/FileSystemNames.h"
#include "platform/base/LastError.h"
#include "platform/base/TempFolder.h"

namespace {

// Runs the body in `folder` as the current folder, then goes back.
class InFolder {
public:
  // getcwd with a null buffer and size 0 allocates the saved path with malloc, which the
  // destructor frees. A failed chdir is recorded as a test failure but does not stop the test.
  explicit InFolder(const std::string& folder) : FSaved(getcwd(nullptr, 0)) { EXPECT_EQ(chdir(folder.c_str()), 0); }
  // Copying is deleted because two copies would each free the same FSaved.
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;
  ~InFolder() {
    if (chdir(FSaved) != 0) ADD_FAILURE() << "cannot go back";
    free(FSaved);
  }

private:
  // Owned malloc'd copy of the folder that was current on construction; it is restored and freed
  // in the destructor.
  char* FSaved;
};

}  // namespace

TEST(FilePaths, FullPathsCollapseDotsRelativeToTheCurrentFolder) {
  TempFolder folder;
  InFolder here(folder.Path());
  std::filesystem::create_directories(folder / "a/y");
  const WideString base = FileSystemNameToWide(folder.Path());
  const struct {
    WideString Name;
    WideString Full;
    WideString FilePart;  // empty: none
  } cases[] = {
      {u"book.fb2", base + u"/book.fb2", u"book.fb2"},
      {u"./a/../b//c.txt", base + u"/b/c.txt", u"c.txt"},
      {u"sub/", base + u"/sub/", u""},
      {u"./a/./y/..", base + u"/a", u"a"},
      {u"/../..", u"/", u""},
      {u"/a:b/c", u"/a:b/c", u"c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Name));
    WideChar buffer[512];
    WideChar* filePart = buffer;
    // filePart starts pointing at the buffer rather than at null, so an empty expected FilePart is
    // met only if the call sets it to null or to an empty tail.
    const uint32_t length = GetFullPathNameW(c.Name.c_str(), 512, buffer, &filePart);
    // The returned length leaves out the terminating null, so it equals the full path's size.
    EXPECT_EQ(length, c.Full.size());
    EXPECT_EQ(WideString(buffer), c.Full);
    EXPECT_EQ(filePart == nullptr ? WideString() : WideString(filePart), c.FilePart);
  }
}

// ".." after a symbolic link goes up from the folder the link points to, as the system goes
// when it opens the name: "link/../x.zip" with "link" pointing to "x/deep" is "x/x.zip",
// whatever lies at the text's "x.zip". After a folder it takes that part away; after a part
// that reaches no folder (nothing, a file, a link to nothing) the system finds nothing, and
// the ".." stays, so that the name reaches nothing either, whatever lies at the text's
// "x.zip".
TEST(FilePaths, AFullPathGoesUpFromTheFolderALinkPointsTo) {
  TempFolder folder;
  InFolder here(folder.Path());
  std::filesystem::create_directories(folder / "x/deep/sub");
  std::filesystem::create_directory_symlink("x/deep", folder / "link");
  std::filesystem::create_directory_symlink(folder / "x/deep", folder / "absolute");
  std::filesystem::create_directory_symlink(folder / "link", folder / "chain");
  std::filesystem::create_directory_symlink(folder / "missing", folder / "dangling");
  WriteBytes(folder / "x/file.fb2", "a book");
  WriteBytes(folder / "x.zip", "a book the text names");
  const WideString base = FileSystemNameToWide(folder.Path());
  const struct {
    WideString Name;
    WideString Full;
  } cases[] = {
      {u"link/../x.zip", base + u"/x/x.zip"},
      {base + u"/absolute/../x.zip", base + u"/x/x.zip"},
      {u"chain/../../x.zip", base + u"/x.zip"},
      {u"link/sub/../y.zip", base + u"/link/y.zip"},
      {u"link/./../../x.zip", base + u"/x.zip"},
      {u"x/deep/../x.zip", base + u"/x/x.zip"},
      {u"dangling/../x.zip", base + u"/dangling/../x.zip"},
      {u"nosuch/../x.zip", base + u"/nosuch/../x.zip"},
      {u"x/file.fb2/../../x.zip", base + u"/x/file.fb2/../../x.zip"},
      {u"nosuch/sub/../../x.zip", base + u"/nosuch/sub/../../x.zip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Name));
    WideChar buffer[512];
    EXPECT_EQ(GetFullPathNameW(c.Name.c_str(), 512, buffer, nullptr), c.Full.size());
    EXPECT_EQ(WideString(buffer), c.Full);
    // The system's own word on the name: what it opens, the full name opens too.
    std::string name, full;
    ASSERT_TRUE(WideToFileSystemName(c.Name, name) && WideToFileSystemName(c.Full, full));
    // The full path must reach something exactly when the original name does.
    EXPECT_EQ(std::filesystem::exists(name), std::filesystem::exists(full));
  }
}

TEST(FilePaths, ShortBuffersGetTheSizeNeeded) {
  WideChar buffer[4] = {u'x', u'x', u'x', u'x'};
  // "/abcd" is 5 units, so a 4-unit buffer gets the needed 6 (5 plus the null) and is left
  // unwritten, which buffer[0] still being 'x' shows.
  EXPECT_EQ(GetFullPathNameW(u"/abcd", 4, buffer, nullptr), 6u);
  EXPECT_EQ(buffer[0], u'x');
  EXPECT_EQ(GetFullPathNameW(u"/abcd", 0, nullptr, nullptr), 6u);
  // An empty name yields 0 and sets the last error rather than resolving to the current folder.
  EXPECT_EQ(GetFullPathNameW(u"", 4, buffer, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
  char bytes[16];
  char* filePart = nullptr;
  // "/Папка/файл" in 1251.
  EXPECT_EQ(GetFullPathNameA("/\xCF\xE0\xEF\xEA\xE0/\xF4\xE0\xE9\xEB", 16, bytes, &filePart), 11u);
  EXPECT_STREQ(filePart, "\xF4\xE0\xE9\xEB");
}

TEST(FilePaths, CurrentAndTemporaryFolders) {
  TempFolder folder;
  InFolder here(folder.Path());
  WideChar buffer[512];
  const uint32_t length = GetCurrentDirectoryW(512, buffer);
  EXPECT_EQ(WideString(buffer, length), FileSystemNameToWide(folder.Path()));
  // With too small a buffer the call returns the size needed including the null, that is length +
  // 1.
  EXPECT_EQ(GetCurrentDirectoryW(2, buffer), length + 1);
  // TMPDIR is saved and restored, or unset if it was absent, so later tests see the environment
  // unchanged.
  const char* saved = std::getenv("TMPDIR");
  const std::string savedValue = saved != nullptr ? saved : "";
  setenv("TMPDIR", folder.Path().c_str(), 1);
  char temp[512];
  EXPECT_EQ(std::string(temp, GetTempPathA(512, temp)), folder.Path() + "/");
  if (saved != nullptr)
    setenv("TMPDIR", savedValue.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

TEST(FilePaths, TemporaryFileNamesAreCreatedAndNeverReused) {
  TempFolder folder;
  const WideString path = FileSystemNameToWide(folder.Path());
  WideChar first[MAX_PATH], second[MAX_PATH];
  // A zero unique number makes the call choose a number and create the file. Only the prefix's
  // first three characters, "wol", are used.
  const uint32_t a = GetTempFileNameW(path.c_str(), u"wolfbook", 0, first);
  const uint32_t b = GetTempFileNameW(path.c_str(), u"wolfbook", 0, second);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(WideString(first), WideString(second));
  EXPECT_EQ(WideString(first).substr(0, path.size() + 4), path + u"/wol");
  // The offset path.size() + 8 skips "/", "wol" and four hex digits, leaving ".TMP".
  EXPECT_EQ(WideString(first).substr(path.size() + 8), u".TMP");
  EXPECT_NE(GetFileAttributesW(first), INVALID_FILE_ATTRIBUTES);
  // A given number is returned as is and spelled in upper-case hex, and no file is created for it.
  EXPECT_EQ(GetTempFileNameW(path.c_str(), u"x", 0x1A2B, first), 0x1A2Bu);
  EXPECT_EQ(WideString(first), path + u"/x1A2B.TMP");
  EXPECT_EQ(GetFileAttributesW(first), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetTempFileNameW((path + u"/missing").c_str(), u"x", 0, first), 0u);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(FilePaths, ATemporaryFileNameTooLongForTheBufferCreatesNoFile) {
  TempFolder folder;
  // The folder's path and the 10 characters of "/x1234.TMP" pass MAX_PATH.
  const std::string deep = folder / std::string(MAX_PATH - folder.Path().size() - 8, 'd');
  ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  WideChar name[MAX_PATH];
  EXPECT_EQ(GetTempFileNameW(FileSystemNameToWide(deep).c_str(), u"x", 0, name), 0u);
  EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
  char ansiName[MAX_PATH];
  EXPECT_EQ(GetTempFileNameA(deep.c_str(), "x", 0, ansiName), 0u);
  EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
  // Neither the wide nor the ANSI call left a file behind on overflow.
  EXPECT_TRUE(std::filesystem::is_empty(deep));
}
