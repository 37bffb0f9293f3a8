/*
 * Draws a framed label whose text never paints past its own frame. Painting and the tool tip both
 * ask ShownText, which picks the full text, else the first form from SetShorterTexts that fits,
 * else the last form cut short. The size hints depend on the mode: a designed width, the label's
 * own hint, or, once shorter forms exist, just room for the shortest form. The full text shows as
 * a tool tip only while something shorter is drawn, and only when no tool tip has been set
 * explicitly.
 */
#include "ui/UStatusPanel.h"

#include <QHelpEvent>
#include <QLayout>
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
    // The larger of the designed width and the text's hint plus 6: a designed width of 80 and a
    // hint of 90 give 96.
    FWidth = std::max(designedWidth, QLabel::sizeHint().width() + 6);
    // Never wider than its width; narrower as the bar needs.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

void TStatusPanel::SetShorterTexts(const QStringList& texts)
{
    if (texts == FShorter)
        return;
    const int before = ShortestWidth();
    FShorter = texts;
    // Once shorter forms exist, the panel takes whatever width it is offered, and sizeHint asks
    // only for the shortest form.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (ShortestWidth() != before)
        updateGeometry();
    update();
}

void TStatusPanel::SetShown(bool shown)
{
    if (shown == !isHidden())
        return;
    setVisible(shown);
    if (QWidget* bar = parentWidget(); bar && bar->layout())
        bar->layout()->activate();
}

QString TStatusPanel::ShownText() const
{
    const int room = TextArea().width();
    const QFontMetrics metrics = fontMetrics();
    if (metrics.horizontalAdvance(text()) <= room)
        return text();
    for (const QString& shorter : FShorter)
        if (metrics.horizontalAdvance(shorter) <= room)
            return shorter;
    // When nothing fits, the last shorter form is elided at the right, or the full text is when
    // there are no forms.
    return metrics.elidedText(FShorter.isEmpty() ? text() : FShorter.last(), Qt::ElideRight, room);
}

QSize TStatusPanel::sizeHint() const
{
    if (!FShorter.isEmpty())
        return minimumSizeHint();
    return FWidth > 0 ? QSize(FWidth, QLabel::sizeHint().height()) : QLabel::sizeHint();
}

QSize TStatusPanel::minimumSizeHint() const
{
    return {ShortestWidth(), QLabel::minimumSizeHint().height()};
}

int TStatusPanel::ShortestWidth() const
{
    const int frame = 2 * (frameWidth() + margin());
    // With no shorter forms, the panel asks only for its frames and margins, so it claims no width
    // for its text.
    return FShorter.isEmpty() ? frame : frame + fontMetrics().horizontalAdvance(FShorter.last()) + 1;
}

bool TStatusPanel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (const QString shown = ShownText(); shown != text())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        // Handled here in both branches, so QLabel never shows a tool tip of its own for an empty
        // one.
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
