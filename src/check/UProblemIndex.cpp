/*
 * Keeps the check problems of every row of every group in a map per group, holding only rows that
 * have problems. Error, warning and note counts are kept per group and in a total, and each change
 * goes through Count so the two stay in step. Build runs CheckGroup over all groups. CheckGroup
 * checks each row, with the vote of the other languages when there are any, and then adds
 * accelerator clashes. EntryChanged, RecheckRows and LanguagesChanged recheck only the rows a
 * change can touch. FRows is kept as a pointer, so the rows passed to Reset or Build must outlive
 * the index.
 */
#include "check/UProblemIndex.h"

#include "check/UAcceleratorClash.h"
#include "check/UCheckLanguages.h"
#include "data/UStrStrings.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace {

// Adds (sign 1) or takes away (sign -1) the problems of one row.
void Count(TCheckCounts& counts, const std::vector<TCheckProblem>& problems, int sign)
{
    // The row is tallied on its own with TCheckCounts::Add, then added or taken away as a whole.
    TCheckCounts row;
    row.Add(problems);
    counts.Errors += sign * row.Errors;
    counts.Warnings += sign * row.Warnings;
    counts.Notes += sign * row.Notes;
}

void Count(TCheckCounts& counts, const TCheckCounts& group, int sign)
{
    counts.Errors += sign * group.Errors;
    counts.Warnings += sign * group.Warnings;
    counts.Notes += sign * group.Notes;
}

bool IsClash(const TCheckProblem& problem)
{
    return problem.Rule == TCheckRule::AcceleratorClash;
}

} // namespace

void TProblemIndex::Reset(const TGroupRows& rows, TDisabledRules disabled, const TSpeller* spelling,
                          TRowContext context)
{
    FRows = &rows;
    FDisabled = disabled;
    FSpelling = spelling;
    FContext = std::move(context);
    // Each group starts with no problems and zero counts, and the total starts at zero.
    FGroups.assign(size_t(rows.GroupCount()), {});
    FCounts = {};
}

void TProblemIndex::Build(const TGroupRows& rows, const TStrStrings& from, const TStrStrings& to,
                          TDisabledRules disabled, const TSpeller* spelling, TRowContext context,
                          const std::atomic<bool>* stop)
{
    Reset(rows, disabled, spelling, std::move(context));
    // The stop flag is checked between groups. Groups not reached when it is set keep no problems.
    for (int g = 0; g < GroupCount() && !(stop && stop->load(std::memory_order_relaxed)); ++g)
        CheckGroup(g, from, to);
}

bool TProblemIndex::Votes() const
{
    return !FContext.Languages.empty() && VoteRulesOn(FDisabled);
}

void TProblemIndex::CheckGroup(int g, const TStrStrings& from, const TStrStrings& to)
{
    TGroup& group = FGroups[size_t(g)];
    // The group's old counts are taken out of the total before the group is cleared, and the new
    // counts go back in at the end. This keeps FCounts equal to the sum of the groups.
    Count(FCounts, group.Counts, -1);
    group = {};
    const QString& name = FRows->GroupName(g);
    const TEntryList* references = from.GetSection(name);
    const TEntryList* translations = to.GetSection(name);
    // The rows come in order, so each goes to the end of the group's map.
    const auto found = [&](int row, std::vector<TCheckProblem> problems) {
        Count(group.Counts, problems, 1);
        group.Problems.emplace_hint(group.Problems.end(), row, std::move(problems));
    };
    // Clashes come after, from CheckClashes, which EntryChanged calls as well.
    TDisabledRules disabled = FDisabled;
    // The per-row pass leaves clashes out. They depend on the whole section and are added by
    // CheckClashes alone.
    disabled.set(size_t(TCheckRule::AcceleratorClash));
    // Voting needs both sections. Without them, CheckRows gets the possibly null section pointers
    // instead.
    if (Votes() && references && translations) {
        std::vector<const TEntryList*> lists;
        lists.reserve(FContext.Languages.size() + 1);
        for (const auto& language : FContext.Languages)
            lists.push_back(language->GetSection(name));
        lists.push_back(translations);
        // The translation is the last list. It is the only index passed, so only its problems come
        // back.
        const int translation = int(lists.size()) - 1;
        CheckSectionLanguages(
            FRows->Names(g), *references, lists, std::span(&translation, 1), disabled, FContext.Vote,
            [&](int, int row, std::vector<TCheckProblem> problems) { found(row, std::move(problems)); }, FSpelling);
    } else {
        CheckRows(FRows->Names(g), references, translations, disabled, FSpelling, found);
    }
    Count(FCounts, group.Counts, 1);
    // CheckClashes changes rows through SetProblems, which keeps both counts right after the
    // totals above were added.
    CheckClashes(g, from, to);
}

void TProblemIndex::CheckClashes(int g, const TStrStrings& from, const TStrStrings& to)
{
    if (FDisabled.test(size_t(TCheckRule::AcceleratorClash)))
        return;
    TGroup& group = FGroups[size_t(g)];
    const QString& name = FRows->GroupName(g);
    const TEntryList* references = from.GetSection(name);
    const TEntryList* translations = to.GetSection(name);
    std::map<int, TCheckProblem> clashes;
    // As for every rule, a group without reference has no problem.
    if (references && translations)
        CheckAcceleratorClashes(FRows->Names(g), references, *translations,
                                [&](int row, TCheckProblem problem) { clashes.emplace(row, std::move(problem)); });
    // The rows to touch are those that had a clash and those that have one now. The second loop
    // adds only rows absent from the map, so no row appears twice.
    std::vector<int> rows;
    for (const auto& [row, problems] : group.Problems)
        if (std::any_of(problems.begin(), problems.end(), IsClash) || clashes.count(row))
            rows.push_back(row);
    for (const auto& [row, clash] : clashes)
        if (!group.Problems.count(row))
            rows.push_back(row);
    for (const int row : rows) {
        const std::vector<TCheckProblem>* before = ProblemsAt(g, row);
        // The row's old clash is removed and the new one, if any, is put in rule order.
        // SetProblems is skipped when the list comes out unchanged.
        std::vector<TCheckProblem> problems = before ? *before : std::vector<TCheckProblem>();
        std::erase_if(problems, IsClash);
        if (const auto clash = clashes.find(row); clash != clashes.end())
            InsertByRule(problems, std::move(clash->second));
        if (!before || problems != *before)
            SetProblems(group, row, std::move(problems));
    }
}

std::vector<TCheckProblem> TProblemIndex::CheckRow(const TStrStrings& from, const TStrStrings& to, int group,
                                                   const QString& name)
{
    const QString& section = FRows->GroupName(group);
    const TEntryList* references = from.GetSection(section);
    const TEntryList* translations = to.GetSection(section);
    // When either section is missing, the row has no problems.
    if (!references || !translations)
        return {};
    const QString reference = references->LookupValue(name);
    const QString translation = translations->LookupValue(name);
    if (!Votes())
        return CheckTranslation(reference, translation, FDisabled, FSpelling);
    // The other languages' texts come first and the translation last. The views point into texts,
    // which lives until the function returns.
    QStringList texts;
    texts.reserve(qsizetype(FContext.Languages.size()) + 1);
    for (const auto& language : FContext.Languages)
        texts << language->GetValue(section, name);
    texts << translation;
    const std::vector<QStringView> views(texts.cbegin(), texts.cend());
    TRowVote vote;
    vote.Build(reference, views, FDisabled, FContext.Vote);
    return RowProblems(vote, reference, views, int(views.size()) - 1, FDisabled, FSpelling);
}

void TProblemIndex::RecheckRow(const TStrStrings& from, const TStrStrings& to, int group, int row)
{
    std::vector<TCheckProblem> problems = CheckRow(from, to, group, FRows->Names(group).NameAt(row));
    // Clashes come from the section's other rows, so the row keeps its earlier clash problems
    // rather than losing them.
    if (const std::vector<TCheckProblem>* before = ProblemsAt(group, row))
        for (const TCheckProblem& problem : *before)
            if (IsClash(problem))
                InsertByRule(problems, problem);
    SetProblems(FGroups[size_t(group)], row, std::move(problems));
}

std::vector<int> TProblemIndex::RebuildGroup(const TStrStrings& from, const TStrStrings& to, const QString& group)
{
    const int first = FRows->GroupNamed(group);
    if (first < 0)
        return {};
    // Every group GroupsLike gives is checked anew and returned, so the caller knows which groups
    // changed.
    const std::vector<int>& groups = FRows->GroupsLike(first);
    for (const int g : groups)
        CheckGroup(g, from, to);
    return groups;
}

void TProblemIndex::SetProblems(TGroup& group, int row, std::vector<TCheckProblem> problems)
{
    // An existing entry has its counts taken out first. An empty new list then erases the entry,
    // so the map holds only rows with problems.
    const auto it = group.Problems.find(row);
    if (it != group.Problems.end()) {
        Count(group.Counts, it->second, -1);
        Count(FCounts, it->second, -1);
        if (problems.empty()) {
            group.Problems.erase(it);
            return;
        }
        it->second = std::move(problems);
    } else if (problems.empty()) {
        return;
    } else {
        group.Problems.emplace(row, std::move(problems));
    }
    // The entry was just set, so operator[] finds it rather than inserting.
    Count(group.Counts, group.Problems[row], 1);
    Count(FCounts, group.Problems[row], 1);
}

std::vector<int> TProblemIndex::EntryChanged(const TStrStrings& from, const TStrStrings& to, int group,
                                             const QString& name)
{
    // A group out of range changes nothing and returns no groups.
    if (group < 0 || group >= GroupCount())
        return {};
    const std::vector<int>& groups = FRows->GroupsLike(group);
    for (const int g : groups) {
        // Rows of one name show the same texts, so they share their problems.
        const std::vector<TCheckProblem> problems = CheckRow(from, to, g, name);
        // Every row carrying this name gets the same list, one CheckRow for all of them.
        for (int row = FRows->FirstRowNamed(g, name); row >= 0; row = FRows->NextRowOfSameName(g, row))
            SetProblems(FGroups[size_t(g)], row, problems);
        // The row's accelerator may clash with others now, or no longer.
        CheckClashes(g, from, to);
    }
    return groups;
}

std::vector<int> TProblemIndex::RecheckRows(const TStrStrings& from, const TStrStrings& to,
                                            const std::function<bool(const std::vector<TCheckProblem>&)>& concerns)
{
    std::vector<int> changed;
    for (int g = 0; g < GroupCount(); ++g) {
        // The rows are collected first because RecheckRow can erase map entries, which would break
        // iterating the map.
        std::vector<int> rows;
        for (const auto& [row, problems] : FGroups[size_t(g)].Problems)
            if (concerns(problems))
                rows.push_back(row);
        for (const int row : rows)
            RecheckRow(from, to, g, row);
        if (!rows.empty())
            changed.push_back(g);
    }
    return changed;
}

std::vector<int> TProblemIndex::LanguagesChanged(const TStrStrings& from, const TStrStrings& to,
                                                 TOtherLanguages languages)
{
    // exchange stores the new languages and hands back the old ones for comparison.
    const TOtherLanguages before = std::exchange(FContext.Languages, std::move(languages));
    const TOtherLanguages& after = FContext.Languages;
    // With no vote rules on, or no other languages before or after, no result can change.
    if (!VoteRulesOn(FDisabled) || (before.empty() && after.empty()))
        return {};
    std::vector<int> checked;
    if (before.size() != after.size()) {
        // Languages came or went: every row has other voters.
        for (int g = 0; g < GroupCount(); ++g) {
            CheckGroup(g, from, to);
            checked.push_back(g);
        }
        return checked;
    }
    // With the same number of languages, only the positions whose entry differs are looked at.
    std::vector<size_t> replaced;
    for (size_t l = 0; l < after.size(); ++l)
        if (before[l] != after[l])
            replaced.push_back(l);
    std::vector<std::pair<const TEntryList*, const TEntryList*>> lists(replaced.size()); // before, after
    for (int g = 0; g < GroupCount() && !replaced.empty(); ++g) {
        const QString& section = FRows->GroupName(g);
        for (size_t i = 0; i < replaced.size(); ++i)
            lists[i] = {before[replaced[i]]->GetSection(section), after[replaced[i]]->GetSection(section)};
        const TEntryList& names = FRows->Names(g);
        bool any = false;
        for (int row = 0; row < names.Count(); ++row) {
            // A missing section reads as an empty text.
            const auto text = [&](const TEntryList* list) {
                return list ? list->LookupValueOf(names, row) : QStringView();
            };
            // A row is rechecked only when some replaced language's text differs. A replacement
            // whose sections hold the same texts rechecks nothing.
            if (std::any_of(lists.begin(), lists.end(),
                            [&](const auto& list) { return text(list.first) != text(list.second); })) {
                RecheckRow(from, to, g, row);
                any = true;
            }
        }
        if (any)
            checked.push_back(g);
    }
    return checked;
}

const std::vector<TCheckProblem>* TProblemIndex::ProblemsAt(int group, int row) const
{
    if (group < 0 || group >= GroupCount())
        return nullptr;
    const auto& problems = FGroups[size_t(group)].Problems;
    const auto it = problems.find(row);
    // The pointer refers into the map and stays valid until that row's problems change.
    return it != problems.end() ? &it->second : nullptr;
}

std::optional<TRowPos> TProblemIndex::FindProblem(TRowPos from, TSearchDirection direction, bool stopAtNotes) const
{
    const bool forward = direction == TSearchDirection::Forward;
    // Rows with notes alone are passed over unless stopAtNotes is set.
    const auto stops = [&](const auto& entry) { return stopAtNotes || HasErrorOrWarning(entry.second); };
    const auto found = SearchStretches(GroupCount(), from, direction, false, [&](const TStretch& s) -> std::optional<int> {
        const auto& problems = FGroups[size_t(s.Group)].Problems;
        if (forward) {
            // Forward search looks from the first row at or after Low. When nothing stops, find_if
            // returns lower_bound(End), whose row is at or beyond End or is the map's end; both
            // cases are rejected below.
            const auto it = std::find_if(problems.lower_bound(s.Low), problems.lower_bound(s.End), stops);
            if (it != problems.end() && it->first < s.End)
                return it->first;
        } else {
            // Backward search walks down from the last row before End to Low, so the row nearest
            // End is found first.
            const auto end = std::make_reverse_iterator(problems.lower_bound(s.Low));
            const auto it = std::find_if(std::make_reverse_iterator(problems.lower_bound(s.End)), end, stops);
            if (it != end)
                return it->first;
        }
        return std::nullopt;
    });
    // Only the position is returned, without its problems.
    return found ? std::optional<TRowPos>(found->Row) : std::nullopt;
}
