#pragma once

#include "rows/UGroupRows.h"
#include "rows/URowPos.h"

#include <QString>
#include <optional>
#include <vector>

class TStrStrings;

// Whole percent of `total` that `translated` is, rounded down so that 100
// means done; 100 when there is nothing to translate.
int TranslatedPercent(qint64 translated, qint64 total);

// Which rows of each group still lack a translation. A row is empty when the
// to-table's value for the group and the row's name is empty, so rows that
// share a name all follow the to-table's first match.
//
// The index holds no reference to the to-table: every change is reported
// with the table as it is after it. Build over the group rows after either
// table was replaced (the rows first, when the globalized table was),
// RebuildGroup after a bulk change of one section of the to-table, and
// EntryChanged after one value changed.
class TProgressIndex {
public:
    void Build(const TGroupRows& rows, const TStrStrings& to);
    // Recounts every group whose name matches `group`; gives those groups.
    std::vector<int> RebuildGroup(const TStrStrings& to, const QString& group);
    // The to-table's value of `name` in the section of group `group` changed:
    // every row of that name in that group (and in groups of the same name)
    // follows. Gives the groups whose rows were looked at.
    std::vector<int> EntryChanged(const TStrStrings& to, int group, const QString& name);

    const TGroupRows& Rows() const { return *FRows; }
    int GroupCount() const { return int(FGroups.size()); }
    const QString& GroupName(int group) const { return FRows->GroupName(group); }
    int GroupTotal(int group) const { return FRows->RowCount(group); }
    int GroupEmpty(int group) const { return FGroups[size_t(group)].EmptyCount; }
    bool IsEmptyAt(int group, int row) const;
    qint64 Total() const { return FTotal; }
    qint64 Empty() const { return FEmpty; }

    // The nearest empty row from `from` in `direction`: first through the
    // rest of its group, then group by group. The row `from` itself is never
    // examined and the search never wraps around.
    std::optional<TRowPos> FindEmpty(TRowPos from, TSearchDirection direction) const;

private:
    struct TGroup {
        int EmptyCount = 0;
        std::vector<quint64> Empty; // one bit per row, set while the row is empty
    };

    void FillGroup(int group, const TStrStrings& to);
    void SetEmpty(TGroup& group, int row, bool empty);
    int NextEmpty(int group, int from) const;
    int PreviousEmpty(int group, int from) const;

    const TGroupRows* FRows = nullptr;
    std::vector<TGroup> FGroups;
    qint64 FTotal = 0;
    qint64 FEmpty = 0;
};
