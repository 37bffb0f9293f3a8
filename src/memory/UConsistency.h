#pragma once

#include <QFuture>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class TStrStrings;

// A row of the grid: an entry of the globalized table.
struct TGridRow {
    int Section = -1; // in the globalized table
    int Entry = -1;   // in that section
    bool operator==(const TGridRow&) const = default;
};

// Which rows share a reference text, so that a row can tell where the same
// text was translated differently in the same translation. Built once for a
// globalized table and a reference; translations are read as they are at
// each query, so typing needs no rebuild.
class TConsistencyIndex {
public:
    void Build(const TStrStrings& globalized, const TStrStrings& reference);
    void Clear()
    {
        FGroups.clear();
        FGroupOf.clear();
    }

    struct TDifferent {
        TGridRow Row;
        QString Translation;
    };
    // The other rows with row's reference text whose translation is neither
    // empty nor the same as row's, in tree order. None when row's own
    // translation is empty.
    std::vector<TDifferent> Differing(const TStrStrings& globalized, const TStrStrings& translation,
                                      TGridRow row) const;

private:
    static qint64 Key(TGridRow row) { return (qint64(row.Section) << 32) | quint32(row.Entry); }

    std::vector<std::vector<TGridRow>> FGroups; // the rows of each text that more than one row holds
    QHash<qint64, int> FGroupOf;                // row -> its group, for rows in one
};

// The index built on the global thread pool, so that opening a large
// reference does not wait for it; the tables must not change meanwhile.
QFuture<TConsistencyIndex> BuildConsistencyLater(std::shared_ptr<const TStrStrings> globalized,
                                                 std::shared_ptr<const TStrStrings> reference);

// The translation of row as the grid shows it (empty when there is none).
QStringView TextAt(const TStrStrings& globalized, const TStrStrings& table, TGridRow row);
