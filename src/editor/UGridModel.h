#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <vector>

// The cells of the entry grid: three text columns, one row per entry, and the
// header texts. The grid keeps its own copies of the texts, so a table that
// changes behind it shows only after the next fill.
class TGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 3;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Replaces all rows by `rows` empty rows.
    void ResetRows(int rows);
    const QString& Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    // Replaces all rows by the given columns, which must be of equal length.
    void Assign(std::array<std::vector<QString>, ColumnCount>&& columns);
    // Stores what the cell editor holds; the editor needs no update.
    void StoreEdited(int col, int row, const QString& text);
    QString Header(int col) const { return FHeaders[col]; }
    void SetHeader(int col, const QString& text);

private:
    std::array<std::vector<QString>, ColumnCount> FColumns;
    std::array<QString, ColumnCount> FHeaders;
};
