#pragma once

#include "data/UStrStrings.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

// The cells of the entry grid: one row per entry of a group, with its name,
// its value in the reference table and its value in the translation, and the
// header texts. The model shows copies: the entry lists it is given are copied
// when it is filled (in constant time, the lists share their texts until one
// side changes), so a table that changes behind the grid shows only after the
// next fill. Values are looked up when a cell is drawn.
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

    // One row per entry of `names`: the name, and the values of that name in
    // `from` and `to` (empty where a list is missing or lacks the name).
    // With `shown`, only the entries at those indexes (ascending), one row each.
    void Fill(const TEntryList* names, const TEntryList* from, const TEntryList* to,
              const std::vector<int>* shown = nullptr);
    // The entry index a model row shows, and the model row of an entry index
    // (-1 when the entry is not shown).
    int EntryOfRow(int row) const;
    int RowOfEntry(int entry) const;
    // Replaces all rows by `rows` empty rows.
    void ResetRows(int rows);
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    // Stores what the cell editor holds; the editor needs no update.
    void StoreEdited(int col, int row, const QString& text);
    QString Header(int col) const { return FHeaders[col]; }
    void SetHeader(int col, const QString& text);

    // The decoration and tooltip of the Translate To cell of an entry index
    // (the checks' marks); none while unset.
    std::function<QVariant(int entry, int role)> TranslationMarks;

private:
    static void Keep(std::optional<TEntryList>& copy, const TEntryList* list);

    int FRows = 0;
    std::optional<TEntryList> FNames;
    std::optional<TEntryList> FFrom;
    std::optional<TEntryList> FTo;
    std::optional<std::vector<int>> FShown;
    QHash<qsizetype, QString> FSetCells;
    std::array<QString, ColumnCount> FHeaders;
};
