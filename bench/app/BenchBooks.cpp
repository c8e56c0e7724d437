/*
 * Makes the empty books that the main window's benchmarks add, and builds the window they go into.
 * The books' wide names go into TBookDialogs, whose OpenFiles hands them to the window when its
 * add button is clicked.
 */
#include "BenchBooks.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/base/FileSystemNames.h"

std::vector<WideString> BenchBooks(const std::string& folderName, int64_t count) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / folderName;
  std::filesystem::create_directories(folder);
  std::vector<WideString> books;
  for (int64_t i = 0; i < count; ++i) {
    char name[32];
    // The cast matches %lld whatever type int64_t is; i = 42 gives book00042.fb2.
    std::snprintf(name, sizeof name, "book%05lld.fb2", static_cast<long long>(i));
    const std::filesystem::path book = folder / name;
    if (!std::filesystem::exists(book)) std::ofstream(book) << "<FictionBook/>";
    books.push_back(FileSystemNameToWide(book.string()));
  }
  return books;
}

std::unique_ptr<TfrmMain> WindowWithBooks(std::unique_ptr<TBookConvertor> convertor,
                                          const std::vector<WideString>& books) {
  auto window = std::make_unique<TfrmMain>(nullptr, std::move(convertor), std::make_unique<TBookDialogs>(books));
  window->Show();
  window->btnAddFiles->Click();
  Application->ProcessMessages();
  return window;
}
