// The start-up of the interchange library, as every program that links it gets it: the
// table library's (and with it the model's: RPTableStartup.h), then the native format for
// every document of the process (RegisterRPFDocumentFormat) and the RTF and HTML writers
// of the copy formats (RegisterExportCopyFormats), so that documents, table cells and
// copying read and write them from the first line of main(): a view that shows documents
// and copies from them, without the editor, copies RTF and HTML beside the text.
//
// It runs by itself before main(): the library's CMake target makes every program that
// links it ask the linker for this unit (QfRichTextInterchangeStartup), so a static link
// never leaves it out. Nothing needs to call it; calling it again does nothing. A start-up
// of a later library that relies on it calls it first, since the order in which the static
// objects of two libraries start is not defined.
#pragma once

void StartRichTextInterchange();
