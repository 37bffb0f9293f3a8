#include "check/UProblemIndex.h"

#include "data/UStrStrings.h"

#include <algorithm>
#include <iterator>

namespace {

// Adds (sign 1) or takes away (sign -1) the problems of one row.
void Count(TCheckCounts& counts, const std::vector<TCheckProblem>& problems, int sign)
{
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

std::vector<TCheckProblem> CheckRow(const TStrStrings& from, const TStrStrings& to, const QString& section,
                                    const QString& name, TDisabledRules disabled, const TSpeller* spelling)
{
    const TEntryList* references = from.GetSection(section);
    const TEntryList* translations = to.GetSection(section);
    if (!references || !translations)
        return {};
    return CheckTranslation(references->LookupValue(name), translations->LookupValue(name), disabled,
                            spelling);
}

} // namespace

void TProblemIndex::Build(const TGroupRows& rows, const TStrStrings& from, const TStrStrings& to,
                          TDisabledRules disabled, const TSpeller* spelling)
{
    FRows = &rows;
    FDisabled = disabled;
    FSpelling = spelling;
    FGroups.assign(size_t(rows.GroupCount()), {});
    FCounts = {};
    for (int g = 0; g < GroupCount(); ++g)
        CheckGroup(g, from, to);
}

// Checks the group's rows, which have no problems recorded yet.
void TProblemIndex::CheckGroup(int g, const TStrStrings& from, const TStrStrings& to)
{
    TGroup& group = FGroups[size_t(g)];
    const QString& name = FRows->GroupName(g);
    // The rows come in order, so each goes to the end of the group's map.
    CheckRows(FRows->Names(g), from.GetSection(name), to.GetSection(name), FDisabled, FSpelling,
              [&](int row, std::vector<TCheckProblem> problems) {
                  Count(group.Counts, problems, 1);
                  group.Problems.emplace_hint(group.Problems.end(), row, std::move(problems));
              });
    Count(FCounts, group.Counts, 1);
}

std::vector<int> TProblemIndex::RebuildGroup(const TStrStrings& from, const TStrStrings& to, const QString& group)
{
    const int first = FRows->GroupNamed(group);
    if (first < 0)
        return {};
    const std::vector<int>& groups = FRows->GroupsLike(first);
    for (const int g : groups) {
        Count(FCounts, FGroups[size_t(g)].Counts, -1);
        FGroups[size_t(g)] = {};
        CheckGroup(g, from, to);
    }
    return groups;
}

void TProblemIndex::SetProblems(TGroup& group, int row, std::vector<TCheckProblem> problems)
{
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
    Count(group.Counts, group.Problems[row], 1);
    Count(FCounts, group.Problems[row], 1);
}

std::vector<int> TProblemIndex::EntryChanged(const TStrStrings& from, const TStrStrings& to, int group,
                                             const QString& name)
{
    if (group < 0 || group >= GroupCount())
        return {};
    const std::vector<int>& groups = FRows->GroupsLike(group);
    for (const int g : groups) {
        // Rows of one name show the same texts, so they share their problems.
        const std::vector<TCheckProblem> problems = CheckRow(from, to, FRows->GroupName(g), name, FDisabled, FSpelling);
        for (int row = FRows->FirstRowNamed(g, name); row >= 0; row = FRows->NextRowOfSameName(g, row))
            SetProblems(FGroups[size_t(g)], row, problems);
    }
    return groups;
}

std::vector<int> TProblemIndex::RecheckRows(const TStrStrings& from, const TStrStrings& to,
                                            const std::function<bool(const std::vector<TCheckProblem>&)>& concerns)
{
    std::vector<int> changed;
    for (int g = 0; g < GroupCount(); ++g) {
        TGroup& group = FGroups[size_t(g)];
        std::vector<int> rows;
        for (const auto& [row, problems] : group.Problems)
            if (concerns(problems))
                rows.push_back(row);
        for (const int row : rows)
            SetProblems(group, row,
                        CheckRow(from, to, FRows->GroupName(g), FRows->Names(g).NameAt(row), FDisabled, FSpelling));
        if (!rows.empty())
            changed.push_back(g);
    }
    return changed;
}

const std::vector<TCheckProblem>* TProblemIndex::ProblemsAt(int group, int row) const
{
    if (group < 0 || group >= GroupCount())
        return nullptr;
    const auto& problems = FGroups[size_t(group)].Problems;
    const auto it = problems.find(row);
    return it != problems.end() ? &it->second : nullptr;
}

std::optional<TRowPos> TProblemIndex::FindProblem(TRowPos from, TSearchDirection direction, bool stopAtNotes) const
{
    const bool forward = direction == TSearchDirection::Forward;
    const auto stops = [&](const auto& entry) { return stopAtNotes || HasErrorOrWarning(entry.second); };
    const auto found = SearchStretches(GroupCount(), from, direction, false, [&](const TStretch& s) -> std::optional<int> {
        const auto& problems = FGroups[size_t(s.Group)].Problems;
        if (forward) {
            const auto it = std::find_if(problems.lower_bound(s.Low), problems.lower_bound(s.End), stops);
            if (it != problems.end() && it->first < s.End)
                return it->first;
        } else {
            const auto end = std::make_reverse_iterator(problems.lower_bound(s.Low));
            const auto it = std::find_if(std::make_reverse_iterator(problems.lower_bound(s.End)), end, stops);
            if (it != end)
                return it->first;
        }
        return std::nullopt;
    });
    return found ? std::optional<TRowPos>(found->Row) : std::nullopt;
}
