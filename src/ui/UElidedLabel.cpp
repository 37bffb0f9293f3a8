/*
 * Stores the full text and elides the shown text again whenever the text is set or the label is
 * resized.
 */
#include "ui/UElidedLabel.h"

TElidedLabel::TElidedLabel(QWidget* parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TElidedLabel::SetFullText(const QString& text)
{
    FFullText = text;
    setToolTip(text);
    Elide();
}

void TElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Elide();
}

void TElidedLabel::Elide()
{
    // QLabel's own indent: half an "x" inside a frame unless one is set.
    const int textIndent = indent() >= 0 ? indent() : frameWidth() > 0 ? fontMetrics().horizontalAdvance(u'x') / 2 : 0;
    // For example, contents 200 pixels wide, a margin of 3 and a frame with an 8-pixel "x" leave
    // 200 - 6 - 4 = 190 pixels for the text.
    const int width = contentsRect().width() - 2 * margin() - textIndent;
    setText(fontMetrics().elidedText(FFullText, Qt::ElideRight, width));
}
