#pragma once

#include "editor/UCellEditor.h"
#include "editor/UWavyUnderline.h"
#include "ui/UCellMatches.h"

#include <QList>
#include <QPointer>
#include <QTableView>
#include <array>
#include <functional>

class QAction;
class QMenu;
class TGridModel;
class TStringGridEx;

// A string grid over TGridModel with an always-open editor on the current
// cell. Rows are counted as the window counts them: row 0 is the header row
// (the horizontal header), data row r is model row r - 1.
class TStringGridEx : public QTableView {
    Q_OBJECT
public:
    explicit TStringGridEx(QWidget* parent = nullptr);

    TGridModel* Model() const { return FModel; }

    // Rows including the header row; setting it empties every data cell.
    int RowCount() const;
    void SetRowCount(int rows);
    int ColCount() const;
    // Row 0 addresses the header texts.
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);
    // The cursor; Row() is 0 while no data cell is current.
    int Col() const;
    int Row() const;
    // The entry index a data row shows, and the one under the cursor (-1
    // while there is none).
    int EntryOfRow(int row) const;
    int CurrentEntry() const;
    // The height of a row that shows lines lines of text, and of its cell
    // (the row less its grid line).
    int LinesHeight(int lines) const;
    int CellHeight(int lines) const;
    // The last column's width is its least: it stretches to the grid's right edge.
    void SetColWidth(int col, int width);
    void SetTabStop(int col, bool stop);

    // Makes the cell current as a cursor move would (asking OnSelectCell
    // first), scrolls it into view and opens the editor on it.
    // Throws "Grid index out of range" for a cell outside the data rows.
    void FocusCell(int col, int row);
    // FocusCell on the row that shows the entry; nothing while no row shows it.
    void FocusEntry(int col, int entry);

    // The open cell editor, or nullptr.
    TCellEditor* InplaceEditor() const { return FEditor; }
    // Fits the open editor to its cell again if the cell's icon came or went.
    void PlaceEditor();
    // Whether the grid or its cell editor has the keyboard focus.
    bool HasFocusWithin() const;

    // A read-only cell clicked is picked: it shows a frame, and Ctrl+C copies
    // its text until the next click, key or cursor move. Invalid for none.
    QModelIndex PickedCell() const { return FPicked; }
    // Added last to the context menus: the cells' (after Copy) and the cell editor's.
    QList<QAction*> ContextActions;
    void AddContextActions(QMenu* menu) const;

    // Events, assigned by the window.
    std::function<bool(int col, int row)> OnSelectCell;
    std::function<void(int col, int row, const QString& text)> OnSetEditText;
    std::function<void(QPainter* painter, int col, int row, const QRect& rect)> OnDrawCell;
    // Stretches of a cell's text to underline with a red wave.
    std::function<QList<TTextStretch>(int col, int row)> OnWavyStretches;
    // Entries that open the cell editor's context menu for a click at pos
    // (its viewport's coordinates), owned by menu.
    std::function<QList<QAction*>(TCellEditor* editor, const QPoint& pos, QMenu* menu)> OnEditorMenu;
    // Matches of a search to mark in a cell whose text the item style draws
    // (OnDrawCell marks those it draws itself).
    std::function<TCellMatches(int col, int row)> OnMatches;

    // Called by the cell editor.
    bool HandleNavigationKey(QKeyEvent* event);
    void EditorTextEdited(const QString& text);
    bool CanSelect(const QModelIndex& index) const;

    void reset() override;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void StretchLastColumn();
    // Rows in view grow to show up to MaxRowLines lines of their longest cell.
    void FitVisibleRowHeights();
    bool FFittingRows = false;
    int FLastColumnMinimum = 0;
    void MoveByTab(bool forward);
    void MoveTo(const QModelIndex& index);
    void Pick(const QModelIndex& index);

    TGridModel* FModel;
    std::array<bool, 3> FTabStops{true, true, true};
    QPointer<TCellEditor> FEditor;
    QPersistentModelIndex FPicked;
    bool FHoldFocus = false;
};
