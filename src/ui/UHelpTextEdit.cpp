/*
 * Builds the clipboard and drag data for the help window's text control.
 * createMimeDataFromSelection wraps the current cursor in THelpMimeData, which stores ShownText of
 * the selection as plain text at once and makes the HTML form only when retrieveData is asked for
 * it. ShownText walks the blocks the selection touches and joins their selected parts with what
 * Separator picks, and Separator uses CellPlace to tell cells of one table row from other
 * paragraphs.
 */
#include "ui/UHelpTextEdit.h"

#include "ui/UHelpParagraphs.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <algorithm>

namespace {

// The rich form is made only when a program asks for it: a whole help file is large.
class THelpMimeData : public QMimeData {
public:
    explicit THelpMimeData(const QTextCursor& selection) : FSelection(selection)
    {
        setText(ShownText(selection));
    }

    // The rich form goes with the document it is made from.
    QStringList formats() const override
    {
        // A cursor whose document has been destroyed is null, so from then on only the plain text,
        // taken when the data was made, is offered.
        if (FSelection.isNull())
            return {QStringLiteral("text/plain")};
        return {QStringLiteral("text/plain"), QStringLiteral("text/html")};
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        // The HTML is made from the kept cursor only at this point and handed over as UTF-8 bytes.
        if (mimeType == u"text/html" && !FSelection.isNull())
            return FSelection.selection().toHtml().toUtf8();
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    QTextCursor FSelection;
};

// The table cell the block is in, as (table, row, column); no table when outside one.
struct TCellPlace {
    QTextTable* Table = nullptr;
    int Row = -1;
    int Column = -1;
};

TCellPlace CellPlace(const QTextBlock& block)
{
    QTextTable* table = QTextCursor(block).currentTable();
    if (!table)
        return {};
    const QTextTableCell cell = table->cellAt(block.position());
    return {table, cell.row(), cell.column()};
}

QString Separator(const QTextBlock& previous, const QTextBlock& block)
{
    if (ContinuesParagraph(block))
        return {};
    const TCellPlace before = CellPlace(previous);
    const TCellPlace after = CellPlace(block);
    // A tab goes only between different columns of the same row of the same table; a new row,
    // another table or a paragraph outside any table gets a line break.
    if (after.Table && before.Table == after.Table && before.Row == after.Row && before.Column != after.Column)
        return QStringLiteral("\t");
    return QStringLiteral("\n");
}

}

QMimeData* THelpTextEdit::createMimeDataFromSelection() const
{
    return new THelpMimeData(textCursor());
}

QString ShownText(const QTextCursor& selection)
{
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    QString text;
    QTextBlock previous;
    for (QTextBlock block = selection.document()->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        if (previous.isValid())
            text += Separator(previous, block);
        // Example: start 10, end 30, a block at position 5 of length 20 (19 characters and its
        // separator): from = 5, to = min(25, 19) = 19, so 14 characters are taken; the length
        // minus one keeps the block separator out.
        const int from = std::max(start - block.position(), 0);
        const int to = std::min(end - block.position(), block.length() - 1);
        text += QStringView(block.text()).sliced(from, std::max(to - from, 0));
        previous = block;
    }
    // Line breaks inside a paragraph are held as the line separator character, so they become '\n'
    // like paragraph ends.
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}
