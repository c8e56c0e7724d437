// What the main window's benchmarks hand it: books on disk, and dialogs that hand them over
// as the open dialog would and answer every question OK.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/fMain.h"
#include "app/uMainDialogs.h"

class TBookDialogs : public TMainDialogs {
public:
  explicit TBookDialogs(std::vector<WideString> books) : FBooks(std::move(books)) {}
  bool OpenFiles(TUniOpenDialogEx&, std::vector<WideString>& files) override {
    files = FBooks;
    return true;
  }
  int32_t MessageDlg(const WideString&, TMsgDlgType, TMsgDlgButtons) override { return mrOk; }
  bool SelectDirectory(const WideString&, WideString&) override { return false; }

private:
  std::vector<WideString> FBooks;
};

// Books "book00000.fb2"... holding "<FictionBook/>", in the folder of that name under the
// temporary folder; made once, kept for the next run.
std::vector<WideString> BenchBooks(const std::string& folderName, int64_t count);

// The main window with this converter, shown, the books added through the open dialog.
std::unique_ptr<TfrmMain> WindowWithBooks(std::unique_ptr<TBookConvertor> convertor,
                                          const std::vector<WideString>& books);
