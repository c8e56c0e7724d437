// The program's dialogs for tests that drive the window with the program's converter: the
// system's, but for the open dialog, which gives the books a test lists.
#pragma once

#include <utility>
#include <vector>

#include "app/uMainDialogs.h"
#include "platform/base/Types.h"

class TBooksDialogs : public TSystemDialogs {
public:
  explicit TBooksDialogs(std::vector<WideString> books) : FBooks(std::move(books)) {}
  bool OpenFiles(TUniOpenDialogEx&, std::vector<WideString>& files) override {
    files = FBooks;
    return true;
  }

private:
  std::vector<WideString> FBooks;
};
