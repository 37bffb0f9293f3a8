/*
 * Serves the entry grid's cells from copies of up to three entry lists, plus an optional ascending
 * list of shown entry indexes that maps model rows to entries. A hash of texts set or edited by
 * hand overrides those lists cell by cell until the next Fill or ResetRows. Fill and ResetRows
 * wrap every change of the rows in a model reset, while SetCell signals a single cell. A cell's
 * text comes from the names list at the row's entry, then from the from- or to-list by that name.
 */
#include "editor/UGridModel.h"

#include <algorithm>

// A null list drops the copy, so Cell later returns empty text for that column instead of a stale
// value.
void TGridModel::Keep(std::optional<TEntryList>& copy, const TEntryList* list)
{
    // Assigning over the previous copy reuses its memory.
    if (!list)
        copy.reset();
    else if (copy)
        *copy = *list;
    else
        copy.emplace(*list);
}

int TGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FRows;
}

int TGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Marks go only on column 2 and only while the hook is set; the hook gets the entry index
    // rather than the model row, so it stays right under a filter.
    if (role == Qt::DecorationRole || role == Qt::ToolTipRole)
        return index.column() == 2 && TranslationMarks ? TranslationMarks(EntryOfRow(index.row()), role) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return Cell(index.column(), index.row());
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return FHeaders[section];
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Only the Translate To column takes the cursor and the editor.
    if (index.column() == 2)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    return Qt::ItemIsEnabled;
}

void TGridModel::Fill(const TEntryList* names, const TEntryList* from, const TEntryList* to,
                      const std::vector<int>* shown)
{
    beginResetModel();
    // Edited texts are keyed by row and column, so they would land on other entries once the rows
    // change; they are dropped before each fill.
    FSetCells.clear();
    Keep(FNames, names);
    Keep(FFrom, from);
    Keep(FTo, to);
    // A shown list without names is ignored. With names of 10 entries and shown {2, 5, 7}, the
    // model has 3 rows and row 1 shows entry 5; without shown, it has all 10.
    if (shown && names)
        FShown = *shown;
    else
        FShown.reset();
    FRows = !names ? 0 : FShown ? int(FShown->size()) : names->Count();
    endResetModel();
}

int TGridModel::EntryOfRow(int row) const
{
    // Without a filter, or for a row beyond it, the row number is taken as the entry index itself.
    return FShown && row >= 0 && row < int(FShown->size()) ? (*FShown)[size_t(row)] : row;
}

int TGridModel::RowOfEntry(int entry) const
{
    if (!FShown)
        return entry;
    // The binary search relies on FShown being ascending: with {2, 5, 7}, entry 5 gives row 1 and
    // entry 4 gives -1.
    const auto it = std::lower_bound(FShown->begin(), FShown->end(), entry);
    return it != FShown->end() && *it == entry ? int(it - FShown->begin()) : -1;
}

void TGridModel::ResetRows(int rows)
{
    beginResetModel();
    FSetCells.clear();
    FNames.reset();
    FFrom.reset();
    FTo.reset();
    FShown.reset();
    FRows = rows;
    endResetModel();
}

QString TGridModel::Cell(int col, int row) const
{
    // Key is row * 3 + column, e.g. row 4, column 2 gives 14; the qsizetype product keeps large
    // row numbers from overflowing int.
    if (const auto set = FSetCells.constFind(qsizetype(row) * ColumnCount + col); set != FSetCells.cend())
        return *set;
    if (!FNames)
        return {};
    const QString name = FNames->NameAt(EntryOfRow(row));
    // Column 0 is the name itself, column 1 reads the from-list and any other column the to-list;
    // a missing list gives an empty value.
    const std::optional<TEntryList>& values = col == 1 ? FFrom : FTo;
    return col == 0 ? name : values ? values->LookupValue(name) : QString();
}

void TGridModel::SetCell(int col, int row, const QString& text)
{
    // Unlike StoreEdited, this also emits dataChanged so that views redraw the cell.
    StoreEdited(col, row, text);
    const QModelIndex cell = index(row, col);
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
}

void TGridModel::StoreEdited(int col, int row, const QString& text)
{
    FSetCells.insert(qsizetype(row) * ColumnCount + col, text);
}

void TGridModel::SetHeader(int col, const QString& text)
{
    FHeaders[col] = text;
    emit headerDataChanged(Qt::Horizontal, col, col);
}
