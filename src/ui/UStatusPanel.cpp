#include "ui/UStatusPanel.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

TStatusPanel::TStatusPanel(const QString& text, int designedWidth, QWidget* parent) : QLabel(text, parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMargin(1);
    FWidth = std::max(designedWidth, QLabel::sizeHint().width() + 6);
    // Never wider than its width; narrower as the bar needs.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

QSize TStatusPanel::sizeHint() const
{
    return {FWidth, QLabel::sizeHint().height()};
}

QSize TStatusPanel::minimumSizeHint() const
{
    return {2 * (frameWidth() + margin()), QLabel::minimumSizeHint().height()};
}

void TStatusPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}
