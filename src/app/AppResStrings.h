// The translatable messages of the main window, and their table for the resource-string
// registry.
#pragma once

#include <array>

#include "platform/base/ResString.h"

// "&" marks the button's Alt key.
inline constexpr TResStringRec SBtnStart{"SBtnStart", "&Start"};
inline constexpr TResStringRec SBtnBreak{"SBtnBreak", "&Break"};
inline constexpr TResStringRec SLblDestinationDir{"SLblDestinationDir", "Destination directory"};
inline constexpr TResStringRec SMsgOverrideAsk{"SMsgOverrideAsk", "Wol file \"%s\" already exists. Override?"};
inline constexpr TResStringRec SMsgWolfExists{"SMsgWolfExists", "Wol file \"%s\" already exists. Skipped."};
inline constexpr TResStringRec SMsgBegConvert{"SMsgBegConvert", "Start converting \"%s\"..."};
inline constexpr TResStringRec SMsgEndConvert{"SMsgEndConvert", "File \"%s\" converted."};
inline constexpr TResStringRec SMsgStopConvert{"SMsgStopConvert", "Conversion stopped."};
inline constexpr TResStringRec SMsgConfirmRemove{"SMsgConfirmRemove", "Remove selected %d files from list?"};
// The folder of "This directory:" that is not there, in full.
inline constexpr TResStringRec SMsgConfirmCreateDir{"SMsgConfirmCreateDir",
                                                    "Destination directory \"%s\" doesn't exist.\r\nCreate?"};

// A book that failed for a reason that names no file of its own (an archive that cannot
// be opened: "File not found"), with the book's name and that reason.
inline constexpr TResStringRec SMsgFileFailed{"SMsgFileFailed", "File \"%s\" not converted: %s"};
// A folder where no ".wol" file can be created, with the system's reason.
inline constexpr TResStringRec SMsgDirNotWritable{"SMsgDirNotWritable", "Can't write to directory \"%s\". %s"};
// Where the books of "This directory:" go: the folder in full, also when typed relative.
inline constexpr TResStringRec SMsgSaveToDir{"SMsgSaveToDir", "Saving WOL files to \"%s\"."};
// A language whose file cannot be loaded, by the language's name, with the reason.
inline constexpr TResStringRec SMsgLanguageFailed{"SMsgLanguageFailed", "Language \"%s\" can't be loaded: %s"};
// A book whose ".wol" file would be the book itself (a book named ".wol" converted into
// its own folder): it is not converted, whatever the override choice.
inline constexpr TResStringRec SMsgWolfIsBook{"SMsgWolfIsBook", "Wol file \"%s\" would be the book itself. Skipped."};
// A book whose ".wol" file another book of the batch has just written (two books of one
// name converted into one folder): by the file, the book it holds and this book, which
// is not converted, whatever the override choice.
inline constexpr TResStringRec SMsgWolfOfOtherBook{
    "SMsgWolfOfOtherBook", "Wol file \"%s\" holds \"%s\", converted in this batch. \"%s\" skipped."};

// A book listed again whose ".wol" this batch wrote for it: by the book, which is not
// converted again.
inline constexpr TResStringRec SMsgConvertedAlready{"SMsgConvertedAlready",
                                                    "File \"%s\" was converted in this batch already. Skipped."};
// The batch's end: how many of its books were converted and how many were not.
inline constexpr TResStringRec SMsgBatchCount{"SMsgBatchCount", "Books converted: %d, not converted: %d."};

inline constexpr std::array<PResStringRec, 18> AppResStrings{&SBtnStart,
                                                             &SBtnBreak,
                                                             &SLblDestinationDir,
                                                             &SMsgOverrideAsk,
                                                             &SMsgWolfExists,
                                                             &SMsgBegConvert,
                                                             &SMsgEndConvert,
                                                             &SMsgStopConvert,
                                                             &SMsgConfirmRemove,
                                                             &SMsgConfirmCreateDir,
                                                             &SMsgFileFailed,
                                                             &SMsgDirNotWritable,
                                                             &SMsgSaveToDir,
                                                             &SMsgLanguageFailed,
                                                             &SMsgWolfIsBook,
                                                             &SMsgWolfOfOtherBook,
                                                             &SMsgConvertedAlready,
                                                             &SMsgBatchCount};
