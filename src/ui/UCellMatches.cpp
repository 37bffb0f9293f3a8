/*
 * Fills a match's box in the colour for current or other matches.
 */
#include "ui/UCellMatches.h"

#include <QPainter>

QColor MatchColor(bool current)
{
    return current ? QColor(0xFF, 0x9A, 0x3C) : QColor(0xFF, 0xEB, 0x70);
}

void MarkMatchBox(QPainter* painter, const QRectF& box, bool current)
{
    painter->fillRect(box, MatchColor(current));
}
