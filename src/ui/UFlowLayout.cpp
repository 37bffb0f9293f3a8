/*
 * Implements QLayout over a plain list of items it owns, deleting them when it is destroyed unless
 * takeAt has handed them back. setGeometry and heightForWidth both go through Arrange, the first
 * placing the items and the second only measuring, so the height reported for a width is the one
 * the rows then take. sizeHint asks for a single row; minimumSize asks only for the largest item.
 */
#include "ui/UFlowLayout.h"

#include <QWidget>
#include <algorithm>

TFlowLayout::TFlowLayout(QWidget* parent) : QLayout(parent) {}

TFlowLayout::~TFlowLayout()
{
    qDeleteAll(FItems);
}

void TFlowLayout::addItem(QLayoutItem* item)
{
    FItems.append(item);
}

int TFlowLayout::count() const
{
    return int(FItems.size());
}

QLayoutItem* TFlowLayout::itemAt(int index) const
{
    // value gives nullptr past the end, which ends QLayout's walks over the items.
    return FItems.value(index);
}

QLayoutItem* TFlowLayout::takeAt(int index)
{
    return index >= 0 && index < FItems.size() ? FItems.takeAt(index) : nullptr;
}

Qt::Orientations TFlowLayout::expandingDirections() const
{
    // Height is never asked for directly: it follows the width through heightForWidth.
    return Qt::Horizontal;
}

bool TFlowLayout::hasHeightForWidth() const
{
    return true;
}

int TFlowLayout::heightForWidth(int width) const
{
    // A rect at top 0 makes the returned bottom the height itself.
    return Arrange(QRect(0, 0, width, 0), false);
}

QSize TFlowLayout::minimumSize() const
{
    QSize size;
    // Hidden items are skipped; width and height come from the widest and the tallest item.
    for (const QLayoutItem* item : FItems)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize TFlowLayout::sizeHint() const
{
    // Everything in one row.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : FItems) {
        if (item->isEmpty())
            continue;
        // The gap goes between items only, none before the first.
        width += (width ? std::max(0, spacing()) : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

void TFlowLayout::setGeometry(const QRect& rect)
{
    // The base class records the rect before the items are placed in it.
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int TFlowLayout::Arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = std::max(0, spacing());
    int top = area.top();
    qsizetype first = 0;
    while (first < FItems.size()) {
        // One row: the items that fit, each as wide as it likes, none wider than the row.
        QList<QLayoutItem*> row;
        QList<int> widths;
        int used = 0;
        int height = 0;
        int growing = 0;
        qsizetype next = first;
        for (; next < FItems.size(); ++next) {
            QLayoutItem* item = FItems[next];
            if (item->isEmpty())
                continue;
            // With a 300-pixel row, an item hinting 400 is given 300 and fills a row alone.
            const int width = std::min(std::max(item->sizeHint().width(), item->minimumSize().width()), area.width());
            // The first item of a row is always taken, so each pass moves on and the loop ends.
            if (!row.isEmpty() && used + gap + width > area.width())
                break;
            used += (row.isEmpty() ? 0 : gap) + width;
            row.append(item);
            widths.append(width);
            height = std::max(height, item->sizeHint().height());
            if (item->expandingDirections() & Qt::Horizontal)
                ++growing;
        }
        if (apply) {
            // The spare width goes to the growing items in turn: room 10 among 3 gives 3, then 7
            // among 2 gives 3, then the last 4; nothing is lost to rounding.
            int room = std::max(0, area.width() - used);
            int x = area.left();
            for (qsizetype i = 0; i < row.size(); ++i) {
                int width = widths[i];
                if (growing > 0 && (row[i]->expandingDirections() & Qt::Horizontal)) {
                    const int share = room / growing--;
                    width += share;
                    room -= share;
                }
                // Shorter items are centred in their row.
                const int itemHeight = std::min(row[i]->sizeHint().height(), height);
                row[i]->setGeometry(QRect(x, top + (height - itemHeight) / 2, width, itemHeight));
                x += width + gap;
            }
        }
        // A row is empty only when the remaining items are all hidden; next then reaches the end.
        if (!row.isEmpty())
            top += height + gap;
        first = next;
    }
    // The last row's trailing gap is dropped. With margins of 2, one row 20 high and gap 4: top
    // ends at 26, bottom is 22, and 24 is returned.
    const int bottom = top > area.top() ? top - gap : top;
    return bottom - rect.top() + contentsMargins().bottom();
}
