#pragma once

#include "find/UTextSpan.h"

#include <vector>

class QColor;
class QPainter;
class QRectF;

// The matches of a search in a cell's text, marked while the find bar is
// open; those of the row under the cursor are the current ones and stand out.
struct TCellMatches {
    std::vector<TTextSpan> Spans;
    bool Current = false;
};

// The colour of a match's mark.
QColor MatchColor(bool current);

// Marks the part of a cell's text that box covers as a match, drawn before
// the text (or multiplied into it).
void MarkMatchBox(QPainter* painter, const QRectF& box, bool current);
