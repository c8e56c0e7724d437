/*
 * TIniFile turns each call straight into a private-profile call on FFileName, so each read sees
 * the file as it is now and each write goes to it at once. TCustomIniFile builds its integer reads
 * and writes on whichever ReadString and WriteString a subclass supplies. Failed writes and erases
 * become EIniFileException through IniFileWriteError.
 */
#include "platform/base/IniFiles.h"

#include <vector>

#include "platform/base/CodePages.h"
#include "platform/base/Exception.h"
#include "platform/base/Format.h"
#include "platform/base/PrivateProfile.h"
#include "platform/base/ShownNames.h"
#include "platform/base/StringLists.h"
#include "platform/base/TextUtils.h"
#include "platform/base/UpdateBracket.h"

EIniFileException IniFileWriteError(const AnsiString& fileName, const WideString& wideFileName) {
  // The 8-bit message formats the format string with the 8-bit name; the wide one converts the
  // same format string and shows the wide name through ShownName.
  return EIniFileException(Format(SIniFileWriteError, {fileName}),
                           Format(AnsiToWide(SIniFileWriteError), {ShownName(wideFileName)}));
}

namespace {

// Replaces the contents of `strings` by `names`.
void FillStrings(TStrings& strings, const std::vector<AnsiString>& names) {
  // The clear and every add run inside one WithinUpdate bracket on the strings.
  WithinUpdate(strings, [&] {
    strings.Clear();
    for (const AnsiString& name : names) strings.Add(name);
  });
}

}  // namespace

int32_t TCustomIniFile::ReadInteger(const AnsiString& section, const AnsiString& ident, int32_t defaultValue) {
  AnsiString s = ReadString(section, ident, AnsiString());
  // "0x" or "0X" becomes "$" so StrToIntDef reads hexadecimal: "0x1F" turns into "$1F", giving 31.
  // A bare "0x" (size 2) is passed on unchanged.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.replace(0, 2, "$");
  return StrToIntDef(s, defaultValue);
}

void TCustomIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, int32_t value) {
  WriteString(section, ident, IntToStr(value));
}

TIniFile::~TIniFile() { UpdateFile(); }

AnsiString TIniFile::ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& defaultValue) {
  return GetPrivateProfileValueA(section.c_str(), ident.c_str(), defaultValue.c_str(), FFileName.c_str());
}

void TIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
  if (!WritePrivateProfileStringA(section.c_str(), ident.c_str(), value.c_str(), FFileName.c_str()))
    throw IniFileWriteError(FFileName, AnsiToWide(FFileName));
}

void TIniFile::ReadSection(const AnsiString& section, TStrings& strings) {
  FillStrings(strings, GetPrivateProfileNamesA(section.c_str(), FFileName.c_str()));
}

bool TIniFile::SectionExists(const AnsiString& section) {
  return !GetPrivateProfileNamesA(section.c_str(), FFileName.c_str()).empty();
}

void TIniFile::ReadSections(TStrings& strings) {
  // A null section asks for the section names instead of a section's keys.
  FillStrings(strings, GetPrivateProfileNamesA(nullptr, FFileName.c_str()));
}

void TIniFile::ReadSectionValues(const AnsiString& section, TStrings& strings) {
  FillStrings(strings, GetPrivateProfileLinesA(section.c_str(), FFileName.c_str()));
}

void TIniFile::EraseSection(const AnsiString& section) {
  // A null key erases the whole section.
  if (!WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, FFileName.c_str()))
    throw IniFileWriteError(FFileName, AnsiToWide(FFileName));
}

void TIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident) {
  // A null value removes the key; the call's result is dropped.
  WritePrivateProfileStringA(section.c_str(), ident.c_str(), nullptr, FFileName.c_str());
}

// Section, key and value all null is the flushing call, which the destructor also makes.
void TIniFile::UpdateFile() { WritePrivateProfileStringA(nullptr, nullptr, nullptr, FFileName.c_str()); }
