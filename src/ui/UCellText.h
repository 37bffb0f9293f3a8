#pragma once

#include <QFont>
#include <QStringList>

class QPainter;
class QRect;
struct TCellMatches;

// The lines a cell shows of text: wrapped at width, each line break a line of
// its own, at most maxLines with the last one elided ("…") when more remain.
QStringList CellTextLines(const QFont& font, int width, int maxLines, const QString& text);

// Draws the cell text into rect, top-left aligned, as many lines as fit,
// with the matches of a search marked.
void DrawCellText(QPainter* painter, const QRect& rect, const QString& text, const TCellMatches& matches);
