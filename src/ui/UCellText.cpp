#include "ui/UCellText.h"

#include "ui/UCellMatches.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace {

// A line a cell shows and where it starts in the cell's text.
struct TShownLine {
    QString Text;
    qsizetype Start = 0;
    bool Elided = false; // ends in an ellipsis that stands for the rest
};

QList<TShownLine> ShownLines(const QFont& font, int width, int maxLines, const QString& text)
{
    // Line separators take the breaks' places one for one, so places in a
    // line are places in the text.
    QString shown = text;
    shown.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<TShownLine> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1));
        QString part = shown.mid(line.textStart(), line.textLength());
        if (part.endsWith(QChar::LineSeparator))
            part.chop(1);
        lines.append({part, line.textStart(), false});
    }
    layout.endLayout();
    if (lines.size() > maxLines) {
        // The rest of the text, elided into the last line that shows.
        const qsizetype start = lines[maxLines - 1].Start;
        QString rest = shown.mid(start);
        rest.replace(QChar::LineSeparator, u' ');
        lines.resize(maxLines - 1);
        const QString elided = QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
        lines.append({elided, start, elided != rest});
    }
    return lines;
}

// Marks the matches that lie on the line drawn at `at`; an elided line's
// ellipsis marks nothing.
void MarkLine(QPainter* painter, const QFontMetrics& metrics, QPoint at, const TShownLine& line,
              const TCellMatches& matches)
{
    const qsizetype length = line.Text.size() - (line.Elided ? 1 : 0);
    for (const TTextSpan& span : matches.Spans) {
        const qsizetype start = std::max(span.Start - line.Start, qsizetype(0));
        const qsizetype end = std::min(span.End() - line.Start, length);
        if (start >= end)
            continue;
        const int x1 = metrics.horizontalAdvance(line.Text.left(start));
        const int x2 = metrics.horizontalAdvance(line.Text.left(end));
        MarkMatchBox(painter, QRectF(at.x() + x1, at.y(), x2 - x1, metrics.lineSpacing()), matches.Current);
    }
}

} // namespace

QStringList CellTextLines(const QFont& font, int width, int maxLines, const QString& text)
{
    QStringList lines;
    for (const TShownLine& line : ShownLines(font, width, maxLines, text))
        lines.append(line.Text);
    return lines;
}

void DrawCellText(QPainter* painter, const QRect& rect, const QString& text, const TCellMatches& matches)
{
    const QFontMetrics metrics(painter->font());
    const int maxLines = std::max(1, rect.height() / metrics.lineSpacing());
    int y = rect.top();
    for (const TShownLine& line : ShownLines(painter->font(), rect.width(), maxLines, text)) {
        if (!matches.Spans.empty())
            MarkLine(painter, metrics, {rect.left(), y}, line, matches);
        painter->drawText(QRect(rect.left(), y, rect.width(), metrics.lineSpacing()),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line.Text);
        y += metrics.lineSpacing();
    }
}
