#pragma once

#include "check/UCheckFile.h"
#include "rows/UProgressIndex.h"

#include <QHash>
#include <QString>
#include <map>
#include <optional>
#include <vector>

// A row of a group: the group's index and the entry's index (from 0).
struct TProblemPosition {
    int Group = -1;
    int Index = -1;

    bool operator==(const TProblemPosition&) const = default;
};

// Which rows of each group have problems, kept as the to-table and the
// from-table change, so that the editor marks rows, counts and moves to the
// next problem without checking the file again. The groups are the globalized
// table's sections in table order; row r of a group is its entry r, checked as
// CheckFile checks it.
//
// Like TProgressIndex it holds no reference to the tables: Build after any
// table was replaced or the rules changed, EntryChanged after one value of
// either the to-table or the from-table changed.
class TProblemIndex {
public:
    void Build(const TStrStrings& globalized, const TStrStrings& from, const TStrStrings& to,
               TDisabledRules disabled);
    // The value of `name` in the section of group `group` changed in either
    // table: every row of that name in that group (and in groups of the same
    // name) is checked again. Gives those groups.
    std::vector<int> EntryChanged(const TStrStrings& globalized, const TStrStrings& from, const TStrStrings& to,
                                  int group, const QString& name);

    TDisabledRules Disabled() const { return FDisabled; }
    int GroupCount() const { return int(FGroups.size()); }
    const TCheckCounts& GroupCounts(int group) const { return FGroups[size_t(group)].Counts; }
    const TCheckCounts& Counts() const { return FCounts; }
    // The problems of a row; nullptr when it has none.
    const std::vector<TCheckProblem>* ProblemsAt(int group, int row) const;

    // The nearest row with a problem, searching from grid row `row` (row r
    // shows entry r - 1) of group `group` in `direction`, as
    // TProgressIndex::FindEmpty searches for empty rows. Without stopAtNotes
    // a row with notes only is passed over.
    std::optional<TProblemPosition> FindProblem(int group, int row, TSearchDirection direction,
                                                bool stopAtNotes = true) const;

private:
    struct TGroup {
        QString Name;
        int Rows = 0;
        std::map<int, std::vector<TCheckProblem>> Problems; // rows with problems only
        TCheckCounts Counts;
        // Row -> the next row of a matching name, for rows that have one;
        // filled on the group's first change, as typing reaches few groups.
        std::optional<QHash<int, int>> NextSameName;
    };

    void SetProblems(TGroup& group, int row, std::vector<TCheckProblem> problems);
    void RecheckGroup(TGroup& group, const TEntryList& names, const TStrStrings& from, const TStrStrings& to);
    static const QHash<int, int>& SameNames(TGroup& group, const TEntryList& names);

    std::vector<TGroup> FGroups;
    QHash<QString, std::vector<int>> FGroupsByName; // NameKey of a group name -> its groups
    TCheckCounts FCounts;
    TDisabledRules FDisabled;
};
