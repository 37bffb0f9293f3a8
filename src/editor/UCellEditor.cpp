#include "editor/UCellEditor.h"

#include "editor/UCellEditorText.h"
#include "editor/UStringGridEx.h"
#include "ui/UActionKeys.h"
#include "ui/UContextMenu.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <algorithm>

TCellEditor::TCellEditor(TStringGridEx* grid, QWidget* parent) : QPlainTextEdit(parent), FGrid(grid)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // One line sits in a one-line row as in a line edit; the editor's scroll
    // range counts one pixel more than the lines and margins.
    const int room = FGrid->CellHeight(1) - 2 * frameWidth() - fontMetrics().lineSpacing() - 1;
    document()->setUndoRedoEnabled(false);
    document()->setDocumentMargin(std::max(room / 2, 0));
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        FitHeight();
        ReportEdit();
    });
    connect(this, &TCellEditor::textEdited, FGrid, &TStringGridEx::EditorTextEdited);
}

QString TCellEditor::text() const
{
    return StoredText(*document(), 0, document()->characterCount() - 1);
}

void TCellEditor::setText(const QString& text)
{
    FText = text;
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    InsertStoredText(cursor, text);
    moveCursor(QTextCursor::End);
}

QString TCellEditor::selectedText() const
{
    const QTextCursor cursor = textCursor();
    return StoredText(*document(), cursor.selectionStart(), cursor.selectionEnd());
}

bool TCellEditor::hasSelectedText() const
{
    return textCursor().hasSelection();
}

void TCellEditor::setSelection(int start, int length)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void TCellEditor::deselect()
{
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
}

void TCellEditor::end(bool mark)
{
    moveCursor(QTextCursor::End, mark ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
}

void TCellEditor::ReportEdit()
{
    const QString now = text();
    if (now == FText)
        return;
    FText = now;
    emit textEdited(now);
}

bool TCellEditor::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && IsEnabledActionKey(window(), static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    // Tab moves the grid's cursor; it never leaves the grid.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && FGrid->HandleNavigationKey(key))
            return true;
    }
    return QPlainTextEdit::event(event);
}

void TCellEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
            InsertLineBreak();
        else
            ToggleSelectAll();
        event->accept();
        return;
    }
    // Up and Down move within a text of several lines, and between rows from its first and last line.
    const bool plainArrow = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (plainArrow && ((event->key() == Qt::Key_Up && CaretCanMove(QTextCursor::Up)) ||
                       (event->key() == Qt::Key_Down && CaretCanMove(QTextCursor::Down)))) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (FGrid->HandleNavigationKey(event))
        return;
    QPlainTextEdit::keyPressEvent(event);
}

// Leaving the editor drops its selection, as in a line edit; a menu or
// another window only passes by.
void TCellEditor::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        deselect();
    QPlainTextEdit::focusOutEvent(event);
}

// The one menu of the cell: the grid's entries for the click first (the
// spelling's), the standard entries with the window's Undo and Redo in place
// of the document's (a history the editor does not keep), the grid's
// context actions last.
QMenu* TCellEditor::CreateContextMenu(const QPoint& pos)
{
    QMenu* menu = createStandardContextMenu(pos);
    for (QAction* item : menu->actions()) {
        const bool undo = item->objectName() == QLatin1String("edit-undo");
        if (!undo && item->objectName() != QLatin1String("edit-redo"))
            continue;
        if (QAction* action = StandardKeyAction(window(), undo ? QKeySequence::Undo : QKeySequence::Redo))
            menu->insertAction(item, action);
        menu->removeAction(item);
    }
    if (FGrid->OnEditorMenu)
        menu->insertActions(menu->actions().value(0), FGrid->OnEditorMenu(this, pos, menu));
    FGrid->AddContextActions(menu);
    return menu;
}

// Mouse clicks come through the viewport in its coordinates; the menu key
// asks about the word at the caret.
void TCellEditor::contextMenuEvent(QContextMenuEvent* event)
{
    const bool atCaret = event->reason() == QContextMenuEvent::Keyboard;
    const QPoint pos = atCaret ? cursorRect().center() : event->pos();
    ShowContextMenu(CreateContextMenu(pos), atCaret ? viewport()->mapToGlobal(pos) : event->globalPos());
}

bool TCellEditor::CaretCanMove(QTextCursor::MoveOperation move) const
{
    QTextCursor probe = textCursor();
    return probe.movePosition(move);
}

void TCellEditor::InsertLineBreak()
{
    // Reported through textEdited, as a typed key is: stored and recorded like one.
    InsertAtCaret(QStringLiteral("\n"));
}

void TCellEditor::InsertAtCaret(const QString& text)
{
    QTextCursor cursor = textCursor();
    InsertStoredText(cursor, text);
    setTextCursor(cursor);
}

void TCellEditor::ToggleSelectAll()
{
    const QTextCursor cursor = textCursor();
    const int end = document()->characterCount() - 1;
    if (end > 0 && cursor.selectionStart() == 0 && cursor.selectionEnd() == end)
        deselect();
    else
        selectAll();
}

// The clipboard gets the text as stored, not as the document's plain text
// (which turns no-break spaces into spaces).
QMimeData* TCellEditor::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    data->setText(selectedText());
    return data;
}

// Pasted and dropped text keeps its line breaks.
void TCellEditor::insertFromMimeData(const QMimeData* source)
{
    if (source->hasText())
        InsertAtCaret(source->text());
}

void TCellEditor::PlaceInCell(const QRect& cell)
{
    FCell = cell;
    setGeometry(cell);
    FitHeight();
}

void TCellEditor::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    // The lines wrap anew at another width.
    if (event->size().width() != event->oldSize().width())
        FitHeight();
}

int TCellEditor::VisibleLines() const
{
    const QAbstractTextDocumentLayout* layout = document()->documentLayout();
    int lines = 0;
    for (QTextBlock block = document()->firstBlock(); block.isValid() && lines <= MaxLines; block = block.next()) {
        layout->blockBoundingRect(block); // lays the block out at the current width
        lines += block.layout()->lineCount();
    }
    return lines;
}

void TCellEditor::FitHeight()
{
    if (FCell.isEmpty() || !parentWidget())
        return;
    const int roomBelow = parentWidget()->height() - FCell.top();
    const int most = std::max(FCell.height(), std::min(FGrid->CellHeight(MaxLines), roomBelow));
    const int height = std::clamp(FGrid->CellHeight(VisibleLines()), FCell.height(), most);
    if (height != this->height())
        resize(width(), height);
}
