#pragma once

#include "basis/UBasisHash.h"
#include "basis/UBasisTexts.h"
#include "rows/UGroupRows.h"
#include "rows/URowPos.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TRecordReader;
class TStrStrings;

// What each translated row was translated against: its basis, the reference
// text it showed when its translation was saved, edited or marked up to date.
// A row is changed when it is translated and its reference text is no longer
// its basis; rows without a basis are never changed. A row keeps the hash of
// its basis (see HashOfBasis); the texts are looked up only to be shown.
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

    // The row's basis; NoBasis when it has none.
    TBasisHash BasisAt(TRowPos row) const { return FGroups[size_t(row.Group)].Basis[size_t(row.Index)]; }
    // The text of the row's basis; null when it has none, or when its text is
    // lost (the record's texts missing or damaged). May read the record's texts.
    QString BasisText(TRowPos row) const;
    // Makes basis (a value BasisAt gave) the basis of the row and of those
    // showing the same texts; gives the row's basis before, for undo.
    TBasisHash SetBasis(const TStrStrings& from, const TStrStrings& to, TRowPos row, TBasisHash basis);
    // Mark as Up to Date: the row's reference text now becomes its basis.
    // Gives its basis before.
    TBasisHash MarkUpToDate(const TStrStrings& from, const TStrStrings& to, TRowPos row);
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

    // The record of the rows' bases, as the basis file holds it: an index of
    // the rows and their hashes, then the texts. from is the reference the
    // bases were settled against, which holds most of the texts.
    QByteArray Record(const TStrStrings& from) const;
    // Takes the bases of a record made by Record (or of its first version),
    // placing each on the row of its group's and its own name (their places
    // at the time speed this up); rows the groups no longer have are dropped.
    // The record may end after its index when texts gives its text part,
    // asked for only when a text is (by default the part after the index).
    // Throws ELingridError when the index is damaged, leaving no row a basis.
    void ReadRecord(const TGroupRows& rows, const QByteArray& record, TTextPartLoader texts = {});
    // After the record was written anew: texts gives its text part.
    void UseTextsOf(TTextPartLoader texts) { FTexts.UsePart(std::move(texts)); }

private:
    struct TGroup {
        std::vector<TBasisHash> Basis; // one per row
        std::vector<int> Changed;      // ascending
    };

    // The value of the row in the table's section (may be null).
    static QStringView ValueOf(const TEntryList* values, const TEntryList& names, int row);
    // Calls visit for the row and every row showing the same texts.
    void ForEachAlike(TRowPos row, const std::function<void(TRowPos)>& visit) const;
    bool FindsChanged(const TStrStrings& from, const TStrStrings& to, TRowPos row) const;
    void SetChanged(TRowPos row, bool changed);
    // The bases of a record's index, after its head.
    void ReadIndex(TRecordReader& in);
    void ReadFirstVersion(TRecordReader& in, const QByteArray& record);
    // Sets the basis of the row of the group's name and its name, and of those showing the same texts.
    void PlaceBasis(int group, int row, TBasisHash basis);

    const TGroupRows* FRows = nullptr;
    std::vector<TGroup> FGroups;
    qint64 FChanged = 0;
    // Kept through Reset, as an undo step may bring back a basis of before;
    // a record read starts afresh.
    TBasisTexts FTexts;
};
