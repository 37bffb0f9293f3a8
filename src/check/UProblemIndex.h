#pragma once

#include "check/UCheckFile.h"
#include "rows/UGroupRows.h"
#include "rows/URowPos.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// Which rows of each group have problems, kept as the to-table and the
// from-table change, so that the editor marks rows, counts and moves to the
// next problem without checking the file again. Row r of a group is checked
// as CheckFile checks the entry r of its section.
//
// Like TProgressIndex it holds no reference to the tables: Build over the
// group rows after any table was replaced or the rules changed, RebuildGroup
// after a bulk change of one section, EntryChanged after one value of either
// the to-table or the from-table changed.
class TProblemIndex {
public:
    void Build(const TGroupRows& rows, const TStrStrings& from, const TStrStrings& to, TDisabledRules disabled,
               const TSpeller* spelling = nullptr);
    // Checks every group whose name matches `group` again; gives those groups.
    std::vector<int> RebuildGroup(const TStrStrings& from, const TStrStrings& to, const QString& group);
    // The value of `name` in the section of group `group` changed in either
    // table: every row of that name in that group (and in groups of the same
    // name) is checked again. Gives those groups.
    std::vector<int> EntryChanged(const TStrStrings& from, const TStrStrings& to, int group, const QString& name);
    // The rows whose problems `concerns` picks are checked again, the speller
    // having learnt a word, say: far cheaper than Build. Gives the groups
    // whose problems changed.
    std::vector<int> RecheckRows(const TStrStrings& from, const TStrStrings& to,
                                 const std::function<bool(const std::vector<TCheckProblem>&)>& concerns);

    TDisabledRules Disabled() const { return FDisabled; }
    const TSpeller* Spelling() const { return FSpelling; }
    int GroupCount() const { return int(FGroups.size()); }
    const TCheckCounts& GroupCounts(int group) const { return FGroups[size_t(group)].Counts; }
    const TCheckCounts& Counts() const { return FCounts; }
    // The problems of a row; nullptr when it has none.
    const std::vector<TCheckProblem>* ProblemsAt(int group, int row) const;

    // The nearest row with a problem from `from` in `direction`, as
    // TProgressIndex::FindEmpty searches for empty rows. Without stopAtNotes
    // a row with notes alone is passed over.
    std::optional<TRowPos> FindProblem(TRowPos from, TSearchDirection direction, bool stopAtNotes = true) const;

private:
    struct TGroup {
        std::map<int, std::vector<TCheckProblem>> Problems; // rows with problems only
        TCheckCounts Counts;
    };

    void SetProblems(TGroup& group, int row, std::vector<TCheckProblem> problems);
    void CheckGroup(int group, const TStrStrings& from, const TStrStrings& to);

    const TGroupRows* FRows = nullptr;
    std::vector<TGroup> FGroups;
    TCheckCounts FCounts;
    TDisabledRules FDisabled;
    const TSpeller* FSpelling = nullptr;
};
