/*
 * Lays out one unwrapped line the way the list lays out an item's text, and takes from that layout
 * where each UTF-16 unit's first glyph is drawn.
 */
#include "DrawnText.h"

#include <QGlyphRun>
#include <QTextLayout>

std::vector<std::optional<qreal>> DrawnCharacters(const QAbstractItemView& list, const QString& text) {
  QTextLayout layout(text, list.font());
  QTextOption option;
  option.setTextDirection(list.layoutDirection());
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  // With NoWrap, this single line holds the whole text.
  layout.createLine();
  layout.endLayout();
  std::vector<std::optional<qreal>> drawn;
  for (int i = 0; i < text.size(); ++i) {
    // Asks for the glyphs of unit i alone.
    const QList<QGlyphRun> runs = layout.glyphRuns(i, 1);
    const bool pairEnd = i > 0 && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate();
    if (text[i] == QChar(0x2066) || text[i] == QChar(0x2068) || text[i] == QChar(0x2069) || pairEnd || runs.isEmpty() ||
        runs.front().positions().isEmpty())
      drawn.emplace_back();
    else
      drawn.emplace_back(runs.front().positions().front().x());
  }
  return drawn;
}
