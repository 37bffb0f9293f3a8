/*
 * A QTableView over TGridModel whose row numbers count a header row 0, so grid row r is model row
 * r - 1 and every callback receives grid rows. The cursor is kept off cells that OnSelectCell
 * refuses, both in the selection model and in moveCursor. A click or right-click on a refused cell
 * instead "picks" it: the cell gets an outline and is what Copy copies. The current editable cell
 * always holds a persistent TCellEditor that stores each keystroke as it is typed. Only the rows
 * in view have their heights fitted to their wrapped text, and the last column fills whatever
 * width the others leave.
 */
#include "editor/UStringGridEx.h"

#include "data/ULingridError.h"
#include "editor/UGridModel.h"
#include "ui/UContextMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <limits>

namespace {

// How many lines a row grows to for a long or multi-line text; more is elided.
constexpr int MaxRowLines = 4;
// The room the item style leaves around a cell's text.
constexpr int CellTextMargin = 8;

// Lines the text takes when wrapped at width.
int WrappedLines(const QFontMetrics& metrics, const QString& text, int width)
{
    // Even an empty text takes one line.
    if (text.isEmpty())
        return 1;
    // The height is capped at half the int range so the rectangle's arithmetic cannot overflow;
    // the width is at least 1.
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, std::max(width, 1), std::numeric_limits<int>::max() / 2),
                             Qt::TextWordWrap, text);
    // Rounded to the nearest whole line: a height of 47 with a spacing of 16 gives (47 + 8) / 16 =
    // 3.
    return std::max(1, (needed.height() + metrics.lineSpacing() / 2) / metrics.lineSpacing());
}

// Marks matches where the item style drew the cell's text.
void MarkMatches(QPainter* painter, const QStyleOptionViewItem& item, const TCellMatches& matches)
{
    if (matches.Spans.empty())
        return;
    // StretchBoxes takes int stretches, so each span is converted.
    QList<TTextStretch> stretches;
    for (const TTextSpan& span : matches.Spans)
        stretches.append({int(span.Start), int(span.Length)});
    painter->save();
    // Clipped to the cell, so a box never spills into the neighbouring cells.
    painter->setClipRect(item.rect, Qt::IntersectClip);
    // Multiplied into the text drawn already: dark letters stay dark.
    painter->setCompositionMode(QPainter::CompositionMode_Multiply);
    for (const TStretchBox& box : StretchBoxes(item, stretches))
        MarkMatchBox(painter, box.Box, matches.Current);
    painter->restore();
}

// Keeps the cursor off the cells the grid refuses, whoever moves it.
class TGridSelectionModel : public QItemSelectionModel {
public:
    TGridSelectionModel(QAbstractItemModel* model, TStringGridEx* grid) : QItemSelectionModel(model, grid), FGrid(grid)
    {
    }

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override
    {
        // An invalid index passes, so the current cell can still be cleared; a refused index is
        // dropped silently and the cursor stays where it is.
        if (index.isValid() && !FGrid->CanSelect(index))
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    TStringGridEx* FGrid;
};

// Paints cells in the usual way and then lets the grid's draw-cell event paint
// over them; creates the cell editor. Every keystroke is stored as it happens,
// so there is nothing to commit when the editor closes.
class TGridDelegate : public QStyledItemDelegate {
public:
    explicit TGridDelegate(TStringGridEx* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // The grid opens this as a persistent editor on each current editable cell.
        return new TCellEditor(FGrid, parent);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* edit = static_cast<TCellEditor*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        // Every keystroke is stored and refreshes the cell, so resetting equal text would lose the
        // caret and selection in the middle of typing.
        if (edit->text() != text) {
            edit->setText(text);
            edit->selectAll();
        }
    }

    // Left empty because EditorTextEdited has already stored each keystroke.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

    // The editor leaves the cell's icon in view, so that its problems stay in sight.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override
    {
        QRect room = option.rect;
        if (const QRect icon = IconRect(option, index); !icon.isEmpty())
            room.setLeft(icon.right() + 1);
        static_cast<TCellEditor*>(editor)->PlaceInCell(room);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // Grid rows count the header as row 0, hence row + 1.
        if (FGrid->OnDrawCell)
            FGrid->OnDrawCell(painter, index.column(), index.row() + 1, option.rect);
        // The style option is filled only when a callback needs the text layout.
        if (FGrid->OnMatches || FGrid->OnWavyStretches) {
            QStyleOptionViewItem item = option;
            initStyleOption(&item, index);
            if (FGrid->OnMatches)
                MarkMatches(painter, item, FGrid->OnMatches(index.column(), index.row() + 1));
            if (FGrid->OnWavyStretches)
                DrawWavyUnderlines(painter, item, FGrid->OnWavyStretches(index.column(), index.row() + 1));
        }
        // A picked (refused) cell gets a 2 px highlight frame, set 1 px inward so that it stays
        // inside the cell.
        if (index == FGrid->PickedCell()) {
            painter->save();
            painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
            painter->restore();
        }
    }

    // Over the icon, the cell's own tooltip (its problems); elsewhere the full
    // text of a cell that shows it only in part, else the cell's own tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString tip = index.data(Qt::ToolTipRole).toString();
        const QRect icon = IconRect(option, index);
        QString shown = tip;
        if (tip.isEmpty() || !icon.contains(event->pos())) {
            const QString text = index.data(Qt::DisplayRole).toString();
            const QFontMetrics metrics(option.font);
            // The width left for text is the cell minus the icon and the style's margin.
            const int width = option.rect.width() - icon.width() - CellTextMargin;
            // Lines that fit: a 72 px cell with a spacing of 16 holds (72 - 8) / 16 = 4.
            const int fitting = std::max(1, (option.rect.height() - CellTextMargin) / metrics.lineSpacing());
            // A single word wider than the cell does not wrap, so a one-line cell also shows a
            // one-line text that is too wide.
            if (WrappedLines(metrics, text, width) > fitting
                || (!text.contains(u'\n') && metrics.horizontalAdvance(text) > width && fitting == 1))
                shown = text;
        }
        if (!shown.isEmpty())
            QToolTip::showText(event->globalPos(), shown, view, option.rect);
        else
            QToolTip::hideText();
        // Handled even when the tip is hidden, so no default tooltip appears.
        return true;
    }

protected:
    // Where the cell shows its icon; empty without one.
    QRect IconRect(const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        if (!(item.features & QStyleOptionViewItem::HasDecoration))
            return {};
        const QWidget* widget = item.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        return style->subElementRect(QStyle::SE_ItemViewItemDecoration, &item, widget);
    }

    // The editor handles its own keys and focus.
    bool eventFilter(QObject*, QEvent*) override { return false; }

private:
    TStringGridEx* FGrid;
};

}

// ---- TStringGridEx

TStringGridEx::TStringGridEx(QWidget* parent) : QTableView(parent), FModel(new TGridModel(this))
{
    setModel(FModel);
    QItemSelectionModel* defaultSelection = selectionModel();
    // setSelectionModel does not delete the model it replaces, so the old one is freed by hand.
    setSelectionModel(new TGridSelectionModel(FModel, this));
    delete defaultSelection;
    setItemDelegate(new TGridDelegate(this));

    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Editing comes only from the persistent editor that currentChanged opens.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab is handled in event and HandleNavigationKey, which move between tab stops.
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    // Row heights are set only by FitVisibleRowHeights.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The height of a one-line row: the font's height plus 8 px of padding.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    setWordWrap(true);
    // Rows are fitted again whenever the content, the scroll position or a column width changes.
    connect(FModel, &QAbstractItemModel::modelReset, this, &TStringGridEx::FitVisibleRowHeights);
    connect(FModel, &QAbstractItemModel::dataChanged, this, &TStringGridEx::FitVisibleRowHeights);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TStringGridEx::FitVisibleRowHeights);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TStringGridEx::FitVisibleRowHeights);
    // The last column follows the others and the grid's width, never the mouse.
    horizontalHeader()->setSectionResizeMode(FModel->columnCount() - 1, QHeaderView::Fixed);
    // A resize of the last column itself is ignored, because StretchLastColumn resizes it and
    // would otherwise call itself again.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logicalIndex) {
        if (logicalIndex < FModel->columnCount() - 1)
            StretchLastColumn();
    });
}

int TStringGridEx::RowCount() const
{
    // Includes the header row, so a model of 10 rows gives 11.
    return FModel->rowCount() + 1;
}

void TStringGridEx::SetRowCount(int rows)
{
    // A count of 1 or less leaves no data rows; the header row always remains.
    FModel->ResetRows(std::max(rows - 1, 0));
}

int TStringGridEx::ColCount() const
{
    return TGridModel::ColumnCount;
}

QString TStringGridEx::Cells(int col, int row) const
{
    // Out of range gives an empty text, whereas SetCells throws.
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return {};
    return row == 0 ? FModel->Header(col) : FModel->Cell(col, row - 1);
}

void TStringGridEx::SetCells(int col, int row, const QString& text)
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        throw ELingridError(QStringLiteral("Grid index out of range"));
    if (row == 0)
        FModel->SetHeader(col, text);
    else
        FModel->SetCell(col, row - 1, text);
}

int TStringGridEx::Col() const
{
    // With no current cell, Col and Row report 0, which is the header row.
    return currentIndex().isValid() ? currentIndex().column() : 0;
}

int TStringGridEx::Row() const
{
    return currentIndex().isValid() ? currentIndex().row() + 1 : 0;
}

int TStringGridEx::EntryOfRow(int row) const
{
    return FModel->EntryOfRow(row - 1);
}

int TStringGridEx::CurrentEntry() const
{
    // Gives -1 when there is no current cell.
    return Row() > 0 ? EntryOfRow(Row()) : -1;
}

int TStringGridEx::LinesHeight(int lines) const
{
    // Each line past the first adds one line spacing: a default of 24 and a spacing of 16 give 24
    // + 2 × 16 = 56 for 3 lines; fewer than 1 line counts as 1.
    return verticalHeader()->defaultSectionSize() + (std::max(lines, 1) - 1) * fontMetrics().lineSpacing();
}

int TStringGridEx::CellHeight(int lines) const
{
    // One pixel less while grid lines are shown.
    return LinesHeight(lines) - (showGrid() ? 1 : 0);
}

void TStringGridEx::SetColWidth(int col, int width)
{
    // A width below zero hides the column, as a zero width does.
    if (col == FModel->columnCount() - 1) {
        // For the last column the width is only a minimum; the column still grows to fill the
        // viewport.
        FLastColumnMinimum = std::max(width, 0);
        StretchLastColumn();
    } else {
        setColumnWidth(col, std::max(width, 0));
    }
}

void TStringGridEx::PlaceEditor()
{
    // Only when the icon came or went: placed anew, a grown editor shrinks to
    // one line for a moment and keeps a stale scroll range.
    if (!FEditor)
        return;
    const bool hasIcon = currentIndex().data(Qt::DecorationRole).isValid();
    // An editor that starts to the right of the cell's left edge was placed beside an icon; a
    // mismatch means the icon has appeared or gone.
    if (hasIcon != (FEditor->x() > visualRect(currentIndex()).left()))
        updateEditorGeometries();
}

void TStringGridEx::StretchLastColumn()
{
    const int last = FModel->columnCount() - 1;
    int rest = viewport()->width();
    for (int col = 0; col < last; ++col)
        rest -= columnWidth(col);
    // The last column gets what the others leave of the viewport, but never less than its minimum:
    // 800 - 300 - 250 = 250, unless the minimum is larger.
    setColumnWidth(last, std::max(FLastColumnMinimum, rest));
}

// Only the rows in view are measured: a group may hold many thousand rows.
// One-line rows keep the default height.
void TStringGridEx::FitVisibleRowHeights()
{
    // FFittingRows stops the signals emitted while heights change from re-entering this method.
    if (FFittingRows || FModel->rowCount() == 0)
        return;
    FFittingRows = true;
    const QFontMetrics metrics(font());
    // rowAt(0) is the first row in view, or -1 when there is none.
    for (int row = std::max(rowAt(0), 0); row < FModel->rowCount(); ++row) {
        if (rowViewportPosition(row) > viewport()->height())
            break;
        int lines = 1;
        for (int col = 0; col < FModel->columnCount(); ++col)
            lines = std::max(lines, WrappedLines(metrics, FModel->index(row, col).data().toString(),
                                                 columnWidth(col) - CellTextMargin));
        // Capped, so a text that wraps to 7 lines gets a 4-line row.
        const int height = LinesHeight(std::min(lines, MaxRowLines));
        // Set only when the height differs, which avoids needless relayouts.
        if (rowHeight(row) != height)
            setRowHeight(row, height);
    }
    FFittingRows = false;
}

bool TStringGridEx::viewportEvent(QEvent* event)
{
    // A resize changes what the last column gets and which rows are in view.
    if (event->type() == QEvent::Resize) {
        StretchLastColumn();
        FitVisibleRowHeights();
    }
    return QTableView::viewportEvent(event);
}

void TStringGridEx::SetTabStop(int col, bool stop)
{
    // col must be a column index below ColCount.
    FTabStops[std::size_t(col)] = stop;
}

void TStringGridEx::FocusCell(int col, int row)
{
    // Row 0 is the header and cannot take the cursor.
    if (col < 0 || col >= ColCount() || row < 1 || row >= RowCount())
        throw ELingridError(QStringLiteral("Grid index out of range"));
    const QModelIndex index = FModel->index(row - 1, col);
    if (!CanSelect(index))
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void TStringGridEx::FocusEntry(int col, int entry)
{
    // An entry with no row, RowOfEntry giving -1, is skipped silently.
    if (const int row = FModel->RowOfEntry(entry); row >= 0)
        FocusCell(col, row + 1);
}

bool TStringGridEx::HasFocusWithin() const
{
    return hasFocus() || (FEditor && FEditor->hasFocus());
}

bool TStringGridEx::CanSelect(const QModelIndex& index) const
{
    // Without OnSelectCell every cell can be selected.
    return !OnSelectCell || OnSelectCell(index.column(), index.row() + 1);
}

bool TStringGridEx::HandleNavigationKey(QKeyEvent* event)
{
    // The keypad modifier is dropped so that keypad keys act like the plain ones.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    CursorAction action;
    switch (event->key()) {
    case Qt::Key_Tab:
        MoveByTab(!(mods & Qt::ShiftModifier));
        return true;
    case Qt::Key_Backtab:
        MoveByTab(false);
        return true;
    case Qt::Key_Up: action = MoveUp; break;
    case Qt::Key_Down: action = MoveDown; break;
    case Qt::Key_PageUp: action = MovePageUp; break;
    case Qt::Key_PageDown: action = MovePageDown; break;
    case Qt::Key_Home:
    case Qt::Key_End:
        // Plain Home and End are left to the editor's text; only Ctrl+Home and Ctrl+End move to
        // the first or last row.
        if (!(mods & Qt::ControlModifier))
            return false;
        action = event->key() == Qt::Key_Home ? MoveHome : MoveEnd;
        break;
    default:
        return false;
    }
    // moveCursor has already steered the target off refused cells.
    MoveTo(moveCursor(action, mods));
    return true;
}

void TStringGridEx::EditorTextEdited(const QString& text)
{
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return;
    // The model is addressed by model row, while OnSetEditText gets the grid row.
    FModel->StoreEdited(index.column(), index.row(), text);
    if (OnSetEditText)
        OnSetEditText(index.column(), index.row() + 1, text);
}

void TStringGridEx::reset()
{
    // The model drops its rows and with them the editor; the focus stays in the grid.
    const bool editorHadFocus = FEditor && FEditor->hasFocus();
    FEditor = nullptr;
    FPicked = QModelIndex();
    // FHoldFocus makes focusNextPrevChild keep the focus while the reset destroys the editor.
    FHoldFocus = true;
    QTableView::reset();
    FHoldFocus = false;
    if (editorHadFocus)
        setFocus();
}

bool TStringGridEx::event(QEvent* event)
{
    // Tab moves the cursor, also while the grid itself has the focus.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Tab and Alt+Tab are left to Qt, and Tab does nothing without a current cell.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && currentIndex().isValid()) {
            HandleNavigationKey(key);
            // Consumed even when no tab stop is found, so the focus never leaves the grid.
            return true;
        }
    }
    return QTableView::event(event);
}

void TStringGridEx::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A refused cell under the mouse becomes picked; a click anywhere else clears the pick.
    Pick(index.isValid() && !CanSelect(index) ? index : QModelIndex());
    // The grid takes the focus, but the default handling, which would move the cursor, is skipped.
    if (index.isValid() && !CanSelect(index)) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TStringGridEx::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && !CanSelect(index)) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void TStringGridEx::Pick(const QModelIndex& index)
{
    if (index == FPicked)
        return;
    const QModelIndex before = FPicked;
    FPicked = index;
    // Only the cells that were picked before and after are repainted.
    for (const QModelIndex& cell : {before, index})
        if (cell.isValid())
            viewport()->update(visualRect(cell));
}

// The editor's Ctrl+C copies a picked cell.
bool TStringGridEx::eventFilter(QObject* watched, QEvent* event)
{
    // Mouse events reach the editor's viewport, keys the editor.
    if (FEditor && (watched == FEditor || watched == FEditor->viewport())) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // With a picked cell, Copy copies that cell's text rather than the editor's selection,
            // and the editor never sees the key.
            if (key->matches(QKeySequence::Copy) && FPicked.isValid()) {
                QGuiApplication::clipboard()->setText(FPicked.data(Qt::DisplayRole).toString());
                return true;
            }
            // Ctrl on its way to Ctrl+C keeps the pick.
            const Qt::Key modifiers[] = {Qt::Key_Control, Qt::Key_Shift, Qt::Key_Alt, Qt::Key_Meta, Qt::Key_AltGr};
            // Any key other than a modifier clears the pick.
            if (std::find(std::begin(modifiers), std::end(modifiers), key->key()) == std::end(modifiers))
                Pick({});
            break;
        }
        case QEvent::MouseButtonPress:
            Pick({});
            break;
        default:
            break;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void TStringGridEx::contextMenuEvent(QContextMenuEvent* event)
{
    // indexAt takes viewport coordinates, so the global position is mapped to them.
    const QModelIndex index = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    if (!index.isValid())
        return;
    // Right-clicking a refused cell picks it, so its outline shows which cell Copy will copy.
    if (!CanSelect(index))
        Pick(index);
    auto* menu = new QMenu(this);
    const QString text = index.data(Qt::DisplayRole).toString();
    // The text is captured when the menu opens, so Copy copies the cell that was clicked.
    QAction* copy = menu->addAction(QStringLiteral("&Copy"), this, [text] { QGuiApplication::clipboard()->setText(text); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(!text.isEmpty());
    AddContextActions(menu);
    ShowContextMenu(menu, event->globalPos());
}

void TStringGridEx::AddContextActions(QMenu* menu) const
{
    if (ContextActions.isEmpty())
        return;
    menu->addSeparator();
    menu->addActions(ContextActions);
}

void TStringGridEx::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Any move of the cursor drops the pick.
    Pick({});
    TCellEditor* old = FEditor;
    FEditor = nullptr;
    // Taken before the old editor closes, because closing it moves the focus.
    const bool hadFocus = hasFocus() || (old && old->hasFocus());
    if (previous.isValid() && isPersistentEditorOpen(previous)) {
        FHoldFocus = true;
        closePersistentEditor(previous);
        FHoldFocus = false;
        // Typing stores no data change; the row left behind shows its lines now.
        FitVisibleRowHeights();
    }
    // Cells that are not editable get no editor; the grid keeps the focus if it or the editor had
    // it.
    if (!current.isValid() || !(FModel->flags(current) & Qt::ItemIsEditable)) {
        if (hadFocus)
            setFocus();
        return;
    }
    openPersistentEditor(current);
    // qobject_cast gives null when the index widget is not a TCellEditor, and then no filters are
    // installed.
    FEditor = qobject_cast<TCellEditor*>(indexWidget(current));
    if (!FEditor)
        return;
    FEditor->installEventFilter(this);
    // Filtering the editor and its viewport lets the grid handle Copy for a picked cell and clear
    // the pick on keys and clicks.
    FEditor->viewport()->installEventFilter(this);
    // Everything is selected, so typing replaces the text.
    FEditor->selectAll();
    // The focus moves only if the grid had it, so cursor moves made by code do not take the focus.
    if (hadFocus)
        FEditor->setFocus();
}

void TStringGridEx::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // Focus given to the grid passes on to the editor.
    if (FEditor)
        FEditor->setFocus(event->reason());
}

// Hiding the focused editor hands the focus on; while the grid replaces its
// editor, the focus stays where it is.
bool TStringGridEx::focusNextPrevChild(bool next)
{
    return FHoldFocus || QTableView::focusNextPrevChild(next);
}

QModelIndex TStringGridEx::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    QModelIndex target = QTableView::moveCursor(cursorAction, modifiers);
    // An invalid target, or one the grid accepts, is returned as Qt chose it.
    if (!target.isValid() || CanSelect(target))
        return target;
    // Moving between rows keeps the column; a move into a refused cell stays put.
    if (current.isValid()) {
        const QModelIndex sameColumn = FModel->index(target.row(), current.column());
        return CanSelect(sameColumn) ? sameColumn : current;
    }
    // With no current cell, the first selectable column in the target row is used, or none at all.
    for (int col = 0; col < ColCount(); ++col)
        if (const QModelIndex cell = FModel->index(target.row(), col); CanSelect(cell))
            return cell;
    return {};
}

void TStringGridEx::MoveByTab(bool forward)
{
    const int rows = FModel->rowCount();
    const QModelIndex current = currentIndex();
    if (rows == 0 || !current.isValid())
        return;
    // Walk the cells in reading order, wrapping around, to the next tab stop.
    const int cells = rows * ColCount();
    int at = current.row() * ColCount() + current.column();
    for (int step = 1; step < cells; ++step) {
        // Adding cells - 1 steps back without a negative remainder: with 3 rows × 4 columns, going
        // back from cell 0 gives (0 + 11) % 12 = 11.
        at = (at + (forward ? 1 : cells - 1)) % cells;
        const QModelIndex cell = FModel->index(at / ColCount(), at % ColCount());
        // Only columns marked as tab stops and cells the grid accepts can receive the cursor; when
        // none qualifies, the cursor stays where it is.
        if (FTabStops[std::size_t(cell.column())] && CanSelect(cell)) {
            MoveTo(cell);
            return;
        }
    }
}

void TStringGridEx::MoveTo(const QModelIndex& index)
{
    // A refused, invalid or unchanged target leaves the cursor as it is.
    if (!index.isValid() || index == currentIndex() || !CanSelect(index))
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}
