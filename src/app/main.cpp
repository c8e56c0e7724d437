// The program `quirefold-batch`: starts as uProgramStart.h says (translations, the
// application with its controls and the message boxes that spanned archives ask through),
// creates the main window (which loads the settings and registers the language files) and
// then the language dialog, and runs until the main window closes. A failure before the
// windows run is shown in a message box, and the program ends with status 1.
#include <exception>
#include <memory>

#include "app/fMain.h"
#include "app/fSelectLanguage.h"
#include "app/uFB2WolBookConvertor.h"
#include "app/uMainDialogs.h"
#include "app/uProgramStart.h"

int main(int argc, char** argv) {
  const std::unique_ptr<TUniApplication> application = StartProgram(argc, argv);
  try {
    auto* frmMain = CreateOwned<TfrmMain>(*application, std::make_unique<TFB2WolBookConvertor>(),
                                          std::make_unique<TSystemDialogs>());
    application->SetMainForm(frmMain);
    frmMain->SetLanguageDialog(CreateOwned<TfrmSelectLanguage>(*application));
  } catch (const std::exception& e) {
    application->ShowWideException(e);
    return 1;
  }
  application->Run();
  return 0;
}
