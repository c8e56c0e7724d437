/*
 * Wires the UTF-16 exception display into the application and picks the default control font.
 * TUniApplication sends ShowException to ShowWideException and installs the runtime's message-box
 * hook. SetupUnicodeControls prepares the environment, then sets the font and the popup list.
 */
#include "unicode/controls/UniForms.h"

#include "platform/graphics/FontResolver.h"
#include "unicode/UniRuntimeSetup.h"
#include "unicode/UniSysUtils.h"
#include "unicode/UniSystem.h"
#include "unicode/controls/UniMenus.h"

namespace {

// The runtime's exception display shows its text through the application.
void ShowTextInMessageBox(const WideString& text) {
  if (Application) Application->MessageBox(text, Application->Title(), MB_OK | MB_ICONSTOP);
}

}  // namespace

TUniApplication::TUniApplication(int& argc, char** argv) : TApplication(argc, argv) {
  ShowException = [this](const std::exception& e) { ShowWideException(e); };
  ExceptionMessageHook = &ShowTextInMessageBox;
}

TUniApplication::~TUniApplication() {
  // The hook is cleared only while it is still this one, so a hook installed since stays in place.
  if (ExceptionMessageHook == &ShowTextInMessageBox) ExceptionMessageHook = nullptr;
}

void TUniApplication::ShowWideException(const std::exception& e) {
  WideString text = WideExceptionMessage(e);
  // A final period is added when missing ("Disk full" shows as "Disk full."); an empty text stays
  // empty.
  if (!text.empty() && text.back() != u'.') text += u'.';
  WideMessageBox(text, Title(), MB_OK | MB_ICONSTOP);
}

WideString SetupFontSubstitutes() {
  const TResolvedFontFace& tahoma = ResolveFontFace(u"Tahoma", false, false);
  // Tahoma is used only when the resolver returns that very family; otherwise the family that MS
  // Sans Serif resolves to.
  if (tahoma.FamilyName == "Tahoma") return u"Tahoma";
  return Utf8ToWide(ResolveFontFace(u"MS Sans Serif", false, false).FamilyName);
}

void SetupUnicodeControls() {
  SetupUnicodeEnvironment();
  SetDefaultFontName(SetupFontSubstitutes().substr(0, 31));
  SetPopupList(&UniPopupList());
}
