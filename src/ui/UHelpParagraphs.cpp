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

// Formats the cursor's block as one of a paragraph; only the paragraph's last
// block has its space after. Returns whether the block continues the paragraph.
bool FormatPiece(QTextCursor& cursor, QTextBlockFormat format, bool last)
{
    const QTextBlockFormat current = cursor.blockFormat();
    const bool continued = current.boolProperty(ContinuedProperty);
    if (continued)
        format = ContinuationFormat(format);
    if (!last)
        format.setBottomMargin(0);
    if (current != format)
        cursor.setBlockFormat(format);
    return continued;
}
}

bool ContinuesParagraph(const QTextBlock& block)
{
    return block.blockFormat().boolProperty(ContinuedProperty);
}

void TParagraphWriter::InsertText(const QString& whole, const QTextCharFormat& format,
                                  const QTextBlockFormat& paragraph)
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
        FormatPiece(FCursor, paragraph, false);
        FCursor.insertBlock(ContinuationFormat(paragraph), format);
        text = text.sliced(cut);
    }
}

void TParagraphWriter::FormatParagraph(const QTextBlockFormat& format)
{
    if (!FormatPiece(FCursor, format, true))
        return; // most paragraphs are one block
    for (QTextBlock block = FCursor.block().previous(); block.isValid(); block = block.previous()) {
        QTextCursor cursor(block);
        if (!FormatPiece(cursor, format, false))
            return;
    }
}

void TParagraphWriter::EndParagraph(const QTextBlockFormat& format, const QTextCharFormat& next)
{
    FormatParagraph(format);
    FCursor.insertBlock(QTextBlockFormat(), next);
}
