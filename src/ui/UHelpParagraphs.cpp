#include "ui/UHelpParagraphs.h"

#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

namespace {
constexpr int ContinuedProperty = QTextFormat::UserProperty + 1;

QTextBlockFormat ContinuationFormat(QTextBlockFormat format)
{
    format.setTextIndent(0);
    format.setTopMargin(0);
    format.setProperty(ContinuedProperty, true);
    return format;
}

// One block of a paragraph; only the paragraph's last block has its space after.
void FormatPiece(const QTextBlock& block, QTextBlockFormat format, bool last)
{
    if (ContinuesParagraph(block))
        format = ContinuationFormat(format);
    if (!last)
        format.setBottomMargin(0);
    if (block.blockFormat() != format)
        QTextCursor(block).setBlockFormat(format);
}
}

bool ContinuesParagraph(const QTextBlock& block)
{
    return block.blockFormat().boolProperty(ContinuedProperty);
}

void TParagraphWriter::InsertText(const QString& whole, const QTextCharFormat& format, const QTextBlockFormat& paragraph)
{
    QStringView text = whole;
    while (!text.isEmpty()) {
        const qsizetype used = FCursor.block().length() - 1;
        const qsizetype room = std::max<qsizetype>(MaxParagraphChars - used, 0);
        if (text.size() <= room) {
            // Most text fits at once, and goes in without a copy.
            FCursor.insertText(text.size() == whole.size() ? whole : text.toString(), format);
            return;
        }
        qsizetype cut = text.first(room).lastIndexOf(u' ') + 1;
        // Without a space near, a block little filled is cut where it is full, never inside a surrogate pair.
        if (cut == 0 && used < MaxParagraphChars / 2)
            cut = text[room].isLowSurrogate() ? room - 1 : room;
        FCursor.insertText(text.first(cut).toString(), format);
        FormatPiece(FCursor.block(), paragraph, false);
        FCursor.insertBlock(ContinuationFormat(paragraph), format);
        text = text.sliced(cut);
    }
}

void TParagraphWriter::FormatParagraph(const QTextBlockFormat& format)
{
    bool last = true;
    for (QTextBlock block = FCursor.block(); block.isValid(); block = block.previous()) {
        FormatPiece(block, format, last);
        if (!ContinuesParagraph(block))
            return;
        last = false;
    }
}

void TParagraphWriter::EndParagraph(const QTextBlockFormat& format, const QTextCharFormat& next)
{
    FormatParagraph(format);
    FCursor.insertBlock(QTextBlockFormat(), next);
}
