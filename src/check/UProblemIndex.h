#pragma once

#include "check/UCheckFile.h"
#include "check/URowContext.h"
#include "rows/UGroupRows.h"
#include "rows/URowPos.h"

#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// Which rows of each group have problems, kept as the to-table and the
// from-table change, so that the editor marks rows, counts and moves to the
// next problem without checking the file again. Row r of a group is checked
// as CheckLanguages checks the entry r of its section in the translation,
// the context's languages voting (as CheckFile checks it without them), and
// the rows of each group for accelerator clashes.
//
// Like TProgressIndex it holds no reference to the tables: Build over the
// group rows after any table was replaced or the rules changed, RebuildGroup
// after a bulk change of one section, EntryChanged after one value of either
// the to-table or the from-table changed, LanguagesChanged after the other
// languages did. It keeps the context's tables alive while it uses them.
class TProblemIndex {
public:
    // No problem in any group yet, under these rules: where Build starts.
    void Reset(const TGroupRows& rows, TDisabledRules disabled, const TSpeller* spelling = nullptr,
               TRowContext context = {});
    // Checks every group; when stop is set (from another thread) it leaves
    // the groups not reached yet as they are.
    void Build(const TGroupRows& rows, const TStrStrings& from, const TStrStrings& to, TDisabledRules disabled,
               const TSpeller* spelling = nullptr, TRowContext context = {},
               const std::atomic<bool>* stop = nullptr);
    // The speller and context further checks use in place of those the index
    // was built with, which must check alike: the originals of the copies a
    // build on another thread used, say.
    void UseCheckers(const TSpeller* spelling, TRowContext context)
    {
        FSpelling = spelling;
        FContext = std::move(context);
    }
    // Checks every group whose name matches `group` again; gives those groups.
    std::vector<int> RebuildGroup(const TStrStrings& from, const TStrStrings& to, const QString& group);
    // The value of `name` in the section of group `group` changed in either
    // table: every row of that name in that group (and in groups of the same
    // name) is checked again, with the accelerators of those groups. Gives
    // those groups.
    std::vector<int> EntryChanged(const TStrStrings& from, const TStrStrings& to, int group, const QString& name);
    // The rows whose problems `concerns` picks are checked again, the speller
    // having learnt a word, say: far cheaper than Build. Gives the groups
    // whose problems changed.
    std::vector<int> RecheckRows(const TStrStrings& from, const TStrStrings& to,
                                 const std::function<bool(const std::vector<TCheckProblem>&)>& concerns);
    // The other languages were read, or some of them again: the rows whose
    // texts differ in them are checked again (every row when languages came
    // or went). Gives the groups checked.
    std::vector<int> LanguagesChanged(const TStrStrings& from, const TStrStrings& to, TOtherLanguages languages);

    TDisabledRules Disabled() const { return FDisabled; }
    const TSpeller* Spelling() const { return FSpelling; }
    const TRowContext& Context() const { return FContext; }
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
    // Checks the group's rows afresh.
    void CheckGroup(int group, const TStrStrings& from, const TStrStrings& to);
    // The row's problems under every rule but accelerator-clash.
    std::vector<TCheckProblem> CheckRow(const TStrStrings& from, const TStrStrings& to, int group,
                                        const QString& name);
    // The row's problems checked again, its accelerator clash kept.
    void RecheckRow(const TStrStrings& from, const TStrStrings& to, int group, int row);
    // The group's accelerator clashes found again, in place of those it had.
    void CheckClashes(int group, const TStrStrings& from, const TStrStrings& to);
    // Whether the other languages vote under the rules switched on.
    bool Votes() const;

    const TGroupRows* FRows = nullptr;
    std::vector<TGroup> FGroups;
    TCheckCounts FCounts;
    TDisabledRules FDisabled;
    const TSpeller* FSpelling = nullptr;
    TRowContext FContext;
};
