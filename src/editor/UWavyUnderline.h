#pragma once

#include <QList>

class QPainter;
class QPointF;
class QStyleOptionViewItem;

// A stretch of a text: the characters from Start on, Length of them.
struct TTextStretch {
    int Start = 0;
    int Length = 0;
};

// A red wave from x1 to x2 just below the baseline at y, the usual mark of a
// misspelt word.
void DrawWave(QPainter* painter, qreal x1, qreal x2, qreal y);

// Red waves under stretches of an item view cell's text, where the item style
// drew it: the option as the delegate filled it in (initStyleOption), the
// text laid out as the style lays it out, wrapped lines and alignment included.
void DrawWavyUnderlines(QPainter* painter, const QStyleOptionViewItem& item, const QList<TTextStretch>& stretches);
