#pragma once

#include "rows/UGroupRows.h"
#include "rows/URowPos.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TStrStrings;

// What each translated row was translated against: its basis, the reference
// text it showed when its translation was saved, edited or marked up to date.
// A row is changed when it is translated and its reference text is no longer
// its basis; rows without a basis are never changed.
//
// Rows that share a name (and groups that share one) show the same texts and
// so share their basis. Like the other row indexes it holds no reference to
// the tables: Reset or ReadRecord over the group rows, then Refresh after the
// from- or the to-table was replaced, RefreshRow after one value changed.
class TReferenceBasis {
public:
    // No row has a basis.
    void Reset(const TGroupRows& rows);
    // Each translated row's basis is the older reference's text (empty where
    // that lacks the row): what Compare Reference With compares with.
    void TakeFrom(const TGroupRows& rows, const TStrStrings& older, const TStrStrings& to);

    // The row's basis; a null view when it has none. Valid until the basis changes.
    QStringView BasisAt(TRowPos row) const;
    // Makes text (null: none) the basis of the row and of those showing the
    // same texts; gives the row's basis before, for undo.
    QString SetBasis(const TStrStrings& from, const TStrStrings& to, TRowPos row, const QString& text);
    // Mark as Up to Date: the row's reference text now becomes its basis.
    // Gives its basis before.
    QString MarkUpToDate(const TStrStrings& from, const TStrStrings& to, TRowPos row);
    // Before a save: a translated row without a basis takes its reference
    // text now, an untranslated row loses its basis.
    void Settle(const TStrStrings& from, const TStrStrings& to);

    // Finds the changed rows again, after either table was replaced.
    void Refresh(const TStrStrings& from, const TStrStrings& to);
    // After the value of the row's name changed in either table: that row and
    // those showing the same texts.
    void RefreshRow(const TStrStrings& from, const TStrStrings& to, TRowPos row);

    bool IsChanged(TRowPos row) const;
    int GroupChanged(int group) const { return int(FGroups[size_t(group)].Changed.size()); }
    qint64 Changed() const { return FChanged; }
    // The changed rows of the group, ascending.
    const std::vector<int>& ChangedRows(int group) const { return FGroups[size_t(group)].Changed; }
    // The nearest changed row from `from` in `direction`, never `from` itself
    // and never wrapping around.
    std::optional<TRowPos> FindChanged(TRowPos from, TSearchDirection direction) const;

    // The record of the rows' bases, as the basis file holds it.
    QByteArray Record() const;
    // Takes the bases of a record made by Record, placing each on the row of
    // its group's and its own name (their places at the time speed this up);
    // rows the groups no longer have are dropped. Throws ELingridError when
    // the record is damaged, leaving no row a basis.
    void ReadRecord(const TGroupRows& rows, QByteArray record);

private:
    struct TGroup {
        std::vector<QString> Basis;  // one per row; null for none
        std::vector<int> Changed;    // ascending
    };

    // Calls visit for the row and every row showing the same texts.
    void ForEachAlike(TRowPos row, const std::function<void(TRowPos)>& visit) const;
    bool FindsChanged(const TStrStrings& from, const TStrStrings& to, TRowPos row) const;
    void SetChanged(TRowPos row, bool changed);

    const TGroupRows* FRows = nullptr;
    std::vector<TGroup> FGroups;
    qint64 FChanged = 0;
    // A record read, which the bases it gave point into rather than copy.
    QByteArray FRecord;
};
