// How the lines of a laid-out document read as their draw items draw them, against the
// order in which the Unicode bidirectional algorithm (FriBidi, given the code points of
// the lines' paragraphs) shows their characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "platform/graphics/Canvas.h"
#include "richtext/layout/RPFormattedData.h"

// A UTF-16 unit of a line as its draw item draws it: its left and right edge on the page
// (equal for a unit that advances by nothing: a pair's second unit, a shaped cluster's
// later ones), and where it stands in its paragraph's text.
struct TDrawnUnit {
  WideChar Char = 0;
  int32_t Left = 0;
  int32_t Right = 0;
  size_t InParagraph = 0;
};
// A text draw item of a line: the width the line gives it (justification's extra left
// out), and the advances of its text as drawn, added up.
struct TDrawnPiece {
  int32_t Width = 0;
  int32_t DrawnWidth = 0;
};
// A line of a paragraph: the paragraph's text (its items' characters, a tab as a tab,
// any other item as an object character, and a hyphen for the soft hyphen that ends the
// line, which shows as one) and direction, the rows its text draw items take (from Top
// to before Bottom, in the document), the line's text units in logical order, and its
// text draw items in their order.
struct TDrawnLine {
  WideString Paragraph;
  bool RightToLeft = false;
  int32_t Top = 0;
  int32_t Bottom = 0;
  std::vector<TDrawnUnit> Units;
  std::vector<TDrawnPiece> Pieces;
};

// The text lines of the document, each text draw item's units placed as page painting
// draws them: its text in its own reading order (its style applied in the draw item's
// direction, stylePixelsPerInch as the painting control says) from its TextLeft. Lines
// without text are left out.
std::vector<TDrawnLine> DrawnLines(TCustomRPFormattedData& data, TCanvas& canvas, bool stylePixelsPerInch);

// The logical indexes of a line's code points' first units from left to right, as the
// Unicode bidirectional algorithm lays out the line in a left-to-right paragraph.
std::vector<size_t> UnicodeVisualOrder(WideStringView text);

// The words of the line from left to right as the Unicode order shows them (runs between
// spaces), each written in logical order, joined by single spaces: "English עולם שלום
// text." for "English שלום עולם text.".
std::string UnicodeVisualWords(WideStringView text);

// Expects every text draw item of the line drawn whole at the width the line measured
// it at, within loosePx pixels (shaped text drawn in pieces may stand a pixel off): a
// piece cut from the line neither leaves a gap before the next one nor runs into it.
void ExpectPiecesDrawnAtTheirWidths(const TDrawnLine& line, int32_t loosePx);

// Expects the line to read as the Unicode order shows it in its paragraph (the levels
// of the whole paragraph, the line reordered from them): its units with ink, taken from
// left to right as drawn, are that order's, and the blank between two of them is as
// wide as the spaces the order puts between them (justified: at least that wide),
// within loosePx pixels (shaped text drawn in pieces may stand a pixel off).
void ExpectUnicodeReading(const TDrawnLine& line, bool justified, int32_t loosePx);
