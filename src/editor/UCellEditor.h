#pragma once

#include <QPlainTextEdit>
#include <QRect>
#include <QTextCursor>

class QMenu;
class TStringGridEx;

// The editor that stays open on the grid's current cell. It hands navigation
// keys to the grid, toggles the selection on Enter, and leaves every key that
// an enabled action of the window uses to that action. A text with line
// breaks or too long for its cell shows wrapped: the editor grows over the
// rows below, up to MaxLines or the bottom of the grid, and scrolls beyond.
// Its text API is the small one of a line edit that the window uses.
//
// The editor keeps no undo history of its own: every change of its text is
// stored at once as the session's typing step of its row, so Ctrl+Z and
// Ctrl+Y in the cell are the window's Undo and Redo and walk the same steps
// as anywhere else. Its context menu's Undo and Redo are those of the window.
class TCellEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int MaxLines = 8;

    TCellEditor(TStringGridEx* grid, QWidget* parent);

    // The text with its line breaks as they were put in or typed.
    QString text() const;
    // Not reported as an edit.
    void setText(const QString& text);
    QString selectedText() const;
    bool hasSelectedText() const;
    void setSelection(int start, int length);
    void deselect();
    // Moves the caret to the end of the text, selecting up to it when mark is set.
    void end(bool mark);

    // Puts the editor on the cell: its width, and its height or more for a longer text.
    void PlaceInCell(const QRect& cell);

    // The context menu for a click at pos (viewport coordinates): the
    // grid's entries for it, the standard ones with the window's Undo and
    // Redo, the grid's context actions. The caller owns it.
    QMenu* CreateContextMenu(const QPoint& pos);

signals:
    // Every change of the text but setText: typing, deleting, cutting, pasting.
    void textEdited(const QString& text);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void ToggleSelectAll();
    // Shift+Enter and Ctrl+Enter put a line break into the text.
    void InsertLineBreak();
    void InsertAtCaret(const QString& text);
    bool CaretCanMove(QTextCursor::MoveOperation move) const;
    void ReportEdit();
    // Wrapped lines of the text, counted up to one more than fit.
    int VisibleLines() const;
    void FitHeight();

    TStringGridEx* FGrid;
    QRect FCell;
    QString FText;
};
