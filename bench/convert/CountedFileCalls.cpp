/*
 * Counts file calls by defining stat, lstat, open, opendir and readdir in the program itself. Each
 * one looks up the library's own function, adds to its counter in the shared Counted only while
 * Counting is set, and then forwards the call. A TCountedFileCalls resets Counted and sets
 * Counting when it is made, and clears Counting when it ends, leaving the counts as they were.
 */
#include "CountedFileCalls.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

TFileCallCounts Counted;
bool Counting = false;

// The C library's own function of the name, found past this program's definition.
template <typename TFunction>
TFunction LibraryFunction(const char* name) {
  // RTLD_NEXT searches the objects loaded after this one, so the lookup passes over these
  // definitions and finds the library's; otherwise each wrapper would call itself.
  void* found = dlsym(RTLD_NEXT, name);
  if (!found) {
    std::fprintf(stderr, "the C library has no %s\n", name);
    std::abort();
  }
  return reinterpret_cast<TFunction>(found);
}

void Count(int64_t TFileCallCounts::*counter) {
  if (Counting) ++(Counted.*counter);
}

}  // namespace

TCountedFileCalls::TCountedFileCalls() {
  Counted = {};
  Counting = true;
}

TCountedFileCalls::~TCountedFileCalls() { Counting = false; }

const TFileCallCounts& TCountedFileCalls::Counts() const { return Counted; }

// The C library's functions as this program's code calls them, so that every call made
// from the program's own code comes through here.
extern "C" {

int stat(const char* __restrict name, struct stat* __restrict info) noexcept {
  // Looked up on the first call only.
  static const auto library = LibraryFunction<int (*)(const char*, struct stat*)>("stat");
  Count(&TFileCallCounts::Stats);
  return library(name, info);
}

int lstat(const char* __restrict name, struct stat* __restrict info) noexcept {
  static const auto library = LibraryFunction<int (*)(const char*, struct stat*)>("lstat");
  Count(&TFileCallCounts::Stats);
  return library(name, info);
}

int open(const char* name, int flags, ...) {
  static const auto library = LibraryFunction<int (*)(const char*, int, ...)>("open");
  Count(&TFileCallCounts::Opens);
  mode_t mode = 0;
  // The mode argument is passed only with O_CREAT or O_TMPFILE, so it is read only then, and 0 is
  // forwarded otherwise.
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list arguments;
    va_start(arguments, flags);
    mode = static_cast<mode_t>(va_arg(arguments, unsigned));
    va_end(arguments);
  }
  return library(name, flags, mode);
}

DIR* opendir(const char* name) {
  static const auto library = LibraryFunction<DIR* (*)(const char*)>("opendir");
  Count(&TFileCallCounts::FolderListings);
  return library(name);
}

struct dirent* readdir(DIR* folder) {
  static const auto library = LibraryFunction<struct dirent* (*)(DIR*)>("readdir");
  // Each call counts, including the last one, which finds no entry.
  Count(&TFileCallCounts::FolderEntriesRead);
  return library(folder);
}
}
