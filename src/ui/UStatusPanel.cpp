#include "ui/UStatusPanel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

TStatusPanel::TStatusPanel(QWidget* parent) : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMargin(1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

TStatusPanel::TStatusPanel(const QString& text, int designedWidth, QWidget* parent) : TStatusPanel(parent)
{
    setText(text);
    FWidth = std::max(designedWidth, QLabel::sizeHint().width() + 6);
    // Never wider than its width; narrower as the bar needs.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

QString TStatusPanel::ShownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, TextArea().width());
}

QSize TStatusPanel::sizeHint() const
{
    return FWidth > 0 ? QSize(FWidth, QLabel::sizeHint().height()) : QLabel::sizeHint();
}

QSize TStatusPanel::minimumSizeHint() const
{
    return {2 * (frameWidth() + margin()), QLabel::minimumSizeHint().height()};
}

bool TStatusPanel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (const QString shown = ShownText(); shown != text())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void TStatusPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, TextArea(), int(alignment()), palette(), isEnabled(), ShownText(),
                          foregroundRole());
}

QRect TStatusPanel::TextArea() const
{
    return contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
}
