#include "app/uProgramStart.h"

#include "app/ProgramResStrings.h"
#include "app/uArchivePrompts.h"
#include "l10n/uLangRes.h"

std::unique_ptr<TUniApplication> StartProgram(int& argc, char** argv) {
  // Translated from the first message on: the windows' texts and the errors of start-up.
  InstallResStringTranslation();
  for (const auto& table : ProgramResStringTables) RegisterResStrings(table);
  auto application = std::make_unique<TUniApplication>(argc, argv);
  SetupUnicodeControls();
  InstallArchiveMediaPrompts();
  application->SetTitle(u"Quirefold Batch");
  return application;
}
