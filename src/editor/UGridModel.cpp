#include "editor/UGridModel.h"

int TGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FColumns[0].size());
}

int TGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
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

void TGridModel::ResetRows(int rows)
{
    beginResetModel();
    for (auto& column : FColumns) {
        column.clear();
        column.resize(std::size_t(rows));
    }
    endResetModel();
}

void TGridModel::Assign(std::array<std::vector<QString>, ColumnCount>&& columns)
{
    beginResetModel();
    FColumns = std::move(columns);
    endResetModel();
}

const QString& TGridModel::Cell(int col, int row) const
{
    return FColumns[col][std::size_t(row)];
}

void TGridModel::SetCell(int col, int row, const QString& text)
{
    FColumns[col][std::size_t(row)] = text;
    const QModelIndex cell = index(row, col);
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
}

void TGridModel::StoreEdited(int col, int row, const QString& text)
{
    FColumns[col][std::size_t(row)] = text;
}

void TGridModel::SetHeader(int col, const QString& text)
{
    FHeaders[col] = text;
    emit headerDataChanged(Qt::Horizontal, col, col);
}
