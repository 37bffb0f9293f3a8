/*
 * Works out where an item view's style drew chosen stretches of a cell's text, and draws red waves
 * under them. StretchBoxes lays the text out again with QTextLayout, using the option's font, wrap
 * mode, direction and alignment. It keeps the lines that fit the text rectangle and clips each
 * stretch to each shown line. DrawWavyUnderlines turns every resulting box into a wave a little
 * below its baseline, clipped to the cell.
 */
#include "editor/UWavyUnderline.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>

void DrawWave(QPainter* painter, qreal x1, qreal x2, qreal y)
{
    // Each half period of 2 pixels bends 1.5 pixels above or below y in turn. For x1 = 0 and x2 =
    // 5, the segments end at 2, 4 and 5, with control points at 1 (up), 3 (down) and 5 (up); the
    // last segment is cut short at x2.
    constexpr qreal HalfPeriod = 2, Amplitude = 1.5;
    QPainterPath wave;
    wave.moveTo(x1, y);
    bool up = true;
    for (qreal x = x1; x < x2; x += HalfPeriod, up = !up)
        wave.quadTo(x + HalfPeriod / 2, y + (up ? -Amplitude : Amplitude), std::min(x + HalfPeriod, x2), y);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Qt::red, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(wave);
    painter->restore();
}

// Empty stretches or empty text return no boxes, before any layout work.
QList<TStretchBox> StretchBoxes(const QStyleOptionViewItem& item, const QList<TTextStretch>& stretches)
{
    QList<TStretchBox> boxes;
    if (stretches.isEmpty() || item.text.isEmpty())
        return boxes;
    const QWidget* widget = item.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // As the common style draws an item's text: inside its text rectangle,
    // less the focus frame's margin at either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect =
        style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).adjusted(margin, 0, -margin, 0);
    QTextOption option;
    option.setWrapMode(item.features & QStyleOptionViewItem::WrapText ? QTextOption::WordWrap
                                                                      : QTextOption::ManualWrap);
    option.setTextDirection(item.direction);
    option.setAlignment(QStyle::visualAlignment(item.direction, item.displayAlignment));
    QTextLayout layout(item.text, item.font);
    layout.setTextOption(option);
    qreal height = 0, shownHeight = 0;
    int shownLines = 0;
    layout.beginLayout();
    // Lines are stacked from y 0 in layout coordinates, and their total height decides how many
    // show; the block is placed in the cell afterwards.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(textRect.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
        // The lines that fit are drawn, the first always.
        if (shownLines == 0 || height <= textRect.height()) {
            shownHeight = height;
            ++shownLines;
        }
    }
    layout.endLayout();
    // This places the block of shown lines inside the text rectangle by the vertical part of the
    // alignment. With AlignVCenter, one 16-pixel line in a 30-pixel rectangle starts 7 pixels
    // down.
    const QRect shown = QStyle::alignedRect(item.direction, item.displayAlignment & Qt::AlignVertical_Mask,
                                            QSize(textRect.width(), int(shownHeight)), textRect);
    for (int l = 0; l < shownLines; ++l) {
        const QTextLine line = layout.lineAt(l);
        const int lineStart = line.textStart(), lineEnd = line.textStart() + line.textLength();
        const qreal x = textRect.x() + line.x(), top = shown.top() + line.y();
        for (const TTextStretch& stretch : stretches) {
            // A stretch is cut to the line's characters, so a word split by wrapping gives one box
            // per line; a stretch that misses the line is skipped.
            const int start = std::max(stretch.Start, lineStart), end = std::min(stretch.Start + stretch.Length, lineEnd);
            if (start >= end)
                continue;
            const qreal x1 = x + line.cursorToX(start), x2 = x + line.cursorToX(end);
            // In right-to-left text cursorToX can give x2 left of x1, hence the min and abs.
            boxes.append({QRectF(std::min(x1, x2), top, std::abs(x2 - x1), line.height()), top + line.ascent()});
        }
    }
    return boxes;
}

void DrawWavyUnderlines(QPainter* painter, const QStyleOptionViewItem& item, const QList<TTextStretch>& stretches)
{
    const QList<TStretchBox> boxes = StretchBoxes(item, stretches);
    if (boxes.isEmpty())
        return;
    painter->save();
    painter->setClipRect(item.rect, Qt::IntersectClip);
    for (const TStretchBox& box : boxes)
        DrawWave(painter, box.Box.left(), box.Box.right(), box.Baseline + 2);
    painter->restore();
}
