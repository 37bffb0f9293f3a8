#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

class TEntryList;
class TStrStrings;

// Direction of a search; the numbers are those of ReportNoEmpty.
enum class TSearchDirection { Forward = 0, Backward = 1 };

// An entry of a group: the group's name and the entry's index (from 0).
struct TEntryPosition {
    QString Group;
    int Index = -1;

    bool operator==(const TEntryPosition&) const = default;
};

// Whole percent of `total` that `translated` is, rounded down so that 100
// means done; 100 when there is nothing to translate.
int TranslatedPercent(qint64 translated, qint64 total);

// Which entries of each group still lack a translation. The groups are the
// globalized table's sections in table order (the order of the group tree);
// the rows of a group are the entries of the globalized section of its name
// (the first of that name, as the grid shows it). A row is empty when the
// to-table's value for the group and the row's name is empty, so rows that
// share a name all follow the to-table's first match.
//
// The index holds no reference to the tables: every change is reported with
// the tables as they are after it. Build after either table was replaced,
// RebuildGroup after a bulk change of one section of the to-table, and
// EntryChanged after one value changed.
class TProgressIndex {
public:
    void Build(const TStrStrings& globalized, const TStrStrings& to);
    // Rebuilds every group whose name matches `group`; gives those groups.
    std::vector<int> RebuildGroup(const TStrStrings& globalized, const TStrStrings& to, const QString& group);
    // The to-table's value of `name` in the section of group `group` changed:
    // every row of that name in that group (and in groups of the same name)
    // follows. Gives the groups whose rows were looked at.
    std::vector<int> EntryChanged(const TStrStrings& globalized, const TStrStrings& to, int group,
                                  const QString& name);

    int GroupCount() const { return int(FGroups.size()); }
    QString GroupName(int group) const { return FGroups[size_t(group)].Name; }
    int GroupTotal(int group) const { return FGroups[size_t(group)].Rows; }
    int GroupEmpty(int group) const { return FGroups[size_t(group)].EmptyCount; }
    bool IsEmptyAt(int group, int row) const;
    // The next row after `row` whose name matches its name; -1 for none. Rows
    // without a name are not chained.
    int NextRowOfSameName(int group, int row) const { return FGroups[size_t(group)].NextSameName.value(row, -1); }
    qint64 Total() const { return FTotal; }
    qint64 Empty() const { return FEmpty; }

    // The nearest empty row, searching from grid row `row` (row r shows entry
    // r - 1) of group `group` in `direction`: first through the rest of that
    // group, then group by group. The entry under the cursor is never examined
    // and the search never wraps around. None when nothing is found.
    std::optional<TEntryPosition> FindEmpty(int group, int row, TSearchDirection direction) const;

private:
    struct TGroup {
        QString Name;
        int Rows = 0;
        int EmptyCount = 0;
        std::vector<quint64> Empty;    // one bit per row, set while the row is empty
        QHash<int, int> NextSameName;  // row -> the next row of a matching name; only rows that have one
        int NextSameGroup = -1;        // the next group of a matching name
    };

    std::vector<int> GroupsNamed(const QString& group) const;
    void FillGroup(TGroup& group, const TStrStrings& globalized, const TStrStrings& to);
    void SetEmpty(TGroup& group, int row, bool empty);
    static int NextEmpty(const TGroup& group, int from);
    static int PreviousEmpty(const TGroup& group, int from);

    std::vector<TGroup> FGroups;
    QHash<QString, int> FFirstGroup; // NameKey of a group name -> its first group
    qint64 FTotal = 0;
    qint64 FEmpty = 0;
};
