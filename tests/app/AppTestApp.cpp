// One Unicode application for the whole test program, on Qt's offscreen platform, started
// by the program's own start-up (uProgramStart.h), as main() starts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/uProgramStart.h"
#include "l10n/uLangRes.h"

namespace {

class AppEnvironment : public testing::Environment {
public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    FApp = StartProgram(FArgc, FArgv);
  }
  void TearDown() override {
    FApp.reset();
    UninstallResStringTranslation();
  }

private:
  int FArgc = 1;
  char FName[16] = "test_app";
  char* FArgv[2] = {FName, nullptr};
  std::unique_ptr<TUniApplication> FApp;
};

[[maybe_unused]] testing::Environment* const Environment = testing::AddGlobalTestEnvironment(new AppEnvironment);

}  // namespace
