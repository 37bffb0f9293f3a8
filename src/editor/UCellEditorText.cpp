#include "editor/UCellEditorText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

constexpr int BreakProperty = QTextFormat::UserProperty;

// The length of the line break at index, 0 when there is none. The document
// also breaks at its two frame marks (U+FDD0, U+FDD1), so they are kept the
// same way.
qsizetype BreakLength(const QString& text, qsizetype index)
{
    const QChar c = text[index];
    if (c == u'\r')
        return index + 1 < text.size() && text[index + 1] == u'\n' ? 2 : 1;
    return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1) ? 1 : 0;
}

QString BreakBefore(const QTextBlock& block)
{
    const QVariant lineBreak = block.blockFormat().property(BreakProperty);
    return lineBreak.isValid() ? lineBreak.toString() : QStringLiteral("\n");
}

}

void InsertStoredText(QTextCursor& cursor, const QString& text)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = BreakLength(text, i);
        if (length == 0)
            continue;
        cursor.insertText(text.mid(lineStart, i - lineStart));
        QTextBlockFormat format = cursor.blockFormat();
        format.setProperty(BreakProperty, text.mid(i, length));
        cursor.insertBlock(format);
        i += length - 1;
        lineStart = i + 1;
    }
    cursor.insertText(text.mid(lineStart));
    cursor.endEditBlock();
}

QString StoredText(const QTextDocument& document, int from, int to)
{
    QString text;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const int start = block.position();
        // The break before a block is the character before its first one.
        if (start > from)
            text += BreakBefore(block);
        const int first = std::max(from, start) - start;
        const int last = std::min(to, start + block.length() - 1) - start;
        text += block.text().mid(first, last - first);
    }
    return text;
}
