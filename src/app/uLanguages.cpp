/*
 * Turns stored language ids into 16-bit language ids, switches the language manager and registers
 * the language files found in the program's folder. A switch that fails is raised again as a
 * WideException naming the language and the cause. RegisterLanguageFiles hands that message back
 * instead of raising it, and ChooseLanguage stores the id only once the switch has succeeded.
 */
#include "app/uLanguages.h"

#include "app/AppResStrings.h"
#include "app/fSelectLanguage.h"
#include "app/uGlobals.h"
#include "l10n/Localizer.h"
#include "platform/base/CodePages.h"
#include "unicode/UniSysUtils.h"
#include "unicode/UniSystem.h"
#include "unicode/WideException.h"

uint16_t LanguageIdToLangID(int32_t languageId) {
  // Ids outside 1..65535 become 0: 70000 gives 0, and 1033 stays 1033.
  return languageId > 0 && languageId <= 0xFFFF ? static_cast<uint16_t>(languageId) : 0;
}

void SwitchLanguage(uint16_t langID) {
  TLanguageManager& manager = LangManager();
  try {
    manager.SetLanguageID(langID);
  } catch (const std::exception& e) {
    throw WideException(LoadWideResString(&SMsgLanguageFailed),
                        {manager.GetLanguageNameAt(manager.IndexOfLanguageID(langID)), WideExceptionMessage(e)});
  }
}

int32_t RegisterLanguageFiles(WideString& failure) {
  failure.clear();
  const int32_t count =
      LangManager().ScanForLangFiles(WideExcludeTrailingBackslash(ProgramDir()), LanguageFileMask, false);
  // A stored id of 0 or less asks for no switch at all.
  if (Settings.LanguageId > 0) {
    try {
      SwitchLanguage(LanguageIdToLangID(Settings.LanguageId));
    } catch (const WideException& e) {
      failure = e.WideMessage();
    }
  }
  return count;
}

int32_t RegisterLanguageFiles() {
  WideString failure;
  return RegisterLanguageFiles(failure);
}

bool ChooseLanguage(TfrmSelectLanguage& dialog) {
  uint16_t langID = LanguageIdToLangID(Settings.LanguageId);
  if (!dialog.Execute(langID)) return false;
  SwitchLanguage(langID);
  // Reached only when SwitchLanguage did not raise, so a language that failed to load is never
  // stored.
  Settings.LanguageId = langID;
  return true;
}
