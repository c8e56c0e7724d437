// The program's start-up before its windows, in one place for main() and for the tests
// of the windows: the translation of resource strings with the program's own tables, the
// Unicode application and its controls, the message boxes through which spanned zip sets
// ask for their disks, and the application's title. (The document's graphic and item
// classes come before main(), with the rich-text libraries' own start-ups.)
#pragma once

#include <memory>

#include "unicode/controls/UniForms.h"

// The started application, which the caller keeps for as long as the program runs;
// argc and argv are the application's from now on and must outlive it.
std::unique_ptr<TUniApplication> StartProgram(int& argc, char** argv);
