// The start-up of the conversion library, as every program that links it gets it: the
// table library's (RPTableStartup.h), then the fitted picture's graphic class by name
// (cFittedPicture.h), so that native documents that hold a book's enlarged pictures
// under that name (as they were written before those pictures went as bitmaps) still
// read back.
//
// It runs by itself before main(): the library's CMake target makes every program that
// links it ask the linker for this unit (QfConvertStartup), so a static link never leaves
// it out. Nothing needs to call it; calling it again does nothing. A start-up of a later
// library that relies on it calls it first, since the order in which the static objects
// of two libraries start is not defined.
#pragma once

void StartConvert();
