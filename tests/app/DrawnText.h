// Where a list of the main window draws the characters of one of its lines.
#pragma once

#include <QAbstractItemView>
#include <QString>
#include <optional>
#include <vector>

// Where the list draws each character of its line: the left edge of the first glyph that
// its layout gives the character, laid out as the list's style lays out an item's text (in
// the list's font and direction). The isolates around a name and its parts draw nothing
// (an empty glyph where the next character stands) and have no place; a surrogate pair is
// one character, placed at its first unit.
std::vector<std::optional<qreal>> DrawnCharacters(const QAbstractItemView& list, const QString& text);
