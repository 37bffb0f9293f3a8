#pragma once

#include <QList>
#include <QRectF>

class QPainter;
class QStyleOptionViewItem;

// A stretch of a text: the characters from Start on, Length of them.
struct TTextStretch {
    int Start = 0;
    int Length = 0;
};

// A stretch on one line of a cell's text, where the item style drew it: from
// the line's top to its bottom, with the line's baseline.
struct TStretchBox {
    QRectF Box;
    qreal Baseline = 0;
};

// Where the item style drew stretches of an item view cell's text: the option
// as the delegate filled it in (initStyleOption), the text laid out as the
// style lays it out, wrapped lines and alignment included. Only the lines
// that show count.
QList<TStretchBox> StretchBoxes(const QStyleOptionViewItem& item, const QList<TTextStretch>& stretches);

// A red wave from x1 to x2 just below the baseline at y, the usual mark of a
// misspelt word.
void DrawWave(QPainter* painter, qreal x1, qreal x2, qreal y);

// Red waves under stretches of an item view cell's text (see StretchBoxes).
void DrawWavyUnderlines(QPainter* painter, const QStyleOptionViewItem& item, const QList<TTextStretch>& stretches);
