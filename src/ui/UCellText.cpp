#include "ui/UCellText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

QStringList CellTextLines(const QFont& font, int width, int maxLines, const QString& text)
{
    QString shown = text;
    shown.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    QList<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1));
        QString part = shown.mid(line.textStart(), line.textLength());
        if (part.endsWith(QChar::LineSeparator))
            part.chop(1);
        lines.append(part);
        starts.append(line.textStart());
    }
    layout.endLayout();
    if (lines.size() > maxLines) {
        // The rest of the text, elided into the last line that shows.
        QString rest = shown.mid(starts[maxLines - 1]);
        rest.replace(QChar::LineSeparator, u' ');
        lines = lines.mid(0, maxLines - 1);
        lines.append(QFontMetrics(font).elidedText(rest, Qt::ElideRight, width));
    }
    return lines;
}

void DrawCellText(QPainter* painter, const QRect& rect, const QString& text)
{
    const QFontMetrics metrics(painter->font());
    const int maxLines = std::max(1, rect.height() / metrics.lineSpacing());
    int y = rect.top();
    for (const QString& line : CellTextLines(painter->font(), rect.width(), maxLines, text)) {
        painter->drawText(QRect(rect.left(), y, rect.width(), metrics.lineSpacing()),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
        y += metrics.lineSpacing();
    }
}
