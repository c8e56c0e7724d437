// The start-up of the table library, as every program that links it gets it: the model's
// (RPModelStartup.h), then the table item's class for its style number, so that a program
// that only reads documents (a native file, a table cell's stream) gets their tables.
//
// It runs by itself before main(): the library's CMake target makes every program that
// links it ask the linker for this unit (QfRichTextTableStartup), so a static link never
// leaves it out, as it would leave out a registration that no code refers to. Nothing needs
// to call it; calling it again does nothing. A start-up of a later library that relies on
// it calls it first, since the order in which the static objects of two libraries start is
// not defined.
#pragma once

void StartRichTextTable();
