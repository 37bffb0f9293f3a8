#include "check/UProblemIndex.h"

#include "data/UNameIndex.h"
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

std::vector<TCheckProblem> CheckRow(const TStrStrings& from, const TStrStrings& to, const QString& section,
                                    const QString& name, TDisabledRules disabled)
{
    const TEntryList* references = from.GetSection(section);
    const TEntryList* translations = to.GetSection(section);
    if (!references || !translations)
        return {};
    return CheckTranslation(references->LookupValue(name), translations->LookupValue(name), disabled);
}

} // namespace

void TProblemIndex::Build(const TStrStrings& globalized, const TStrStrings& from, const TStrStrings& to,
                          TDisabledRules disabled)
{
    FDisabled = disabled;
    FGroups.clear();
    FGroupsByName.clear();
    FCounts = {};
    FGroups.resize(size_t(globalized.SectionCount()));
    for (int g = 0; g < GroupCount(); ++g) {
        TGroup& group = FGroups[size_t(g)];
        group.Name = globalized.SectionName(g);
        group.Rows = globalized.EntriesAt(g).Count();
        FGroupsByName[NameKey(group.Name)].push_back(g);
    }
    // The rows come in tree order, so each goes to the end of its group's map.
    for (TRowProblems& row : CheckFile(globalized, from, to, disabled)) {
        TGroup& group = FGroups[size_t(row.Section)];
        Count(group.Counts, row.Problems, 1);
        Count(FCounts, row.Problems, 1);
        group.Problems.emplace_hint(group.Problems.end(), row.Entry, std::move(row.Problems));
    }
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

void TProblemIndex::RecheckGroup(TGroup& group, const TEntryList& names, const TStrStrings& from,
                                 const TStrStrings& to)
{
    FCounts.Errors -= group.Counts.Errors;
    FCounts.Warnings -= group.Counts.Warnings;
    FCounts.Notes -= group.Counts.Notes;
    group.Problems.clear();
    group.Counts = {};
    group.NextSameName.reset();
    group.Rows = names.Count();
    for (int row = 0; row < group.Rows; ++row)
        SetProblems(group, row, CheckRow(from, to, group.Name, names.NameAt(row), FDisabled));
}

const QHash<int, int>& TProblemIndex::SameNames(TGroup& group, const TEntryList& names)
{
    if (!group.NextSameName) {
        QHash<int, int> next;
        QHash<int, int> lastOfName; // first row of a name -> its last row so far
        for (int row = 0; row < group.Rows; ++row) {
            const int first = names.FindEntryOf(names, row);
            if (first >= 0 && first != row) {
                next.insert(lastOfName.value(first, first), row);
                lastOfName.insert(first, row);
            }
        }
        group.NextSameName = std::move(next);
    }
    return *group.NextSameName;
}

std::vector<int> TProblemIndex::EntryChanged(const TStrStrings& globalized, const TStrStrings& from,
                                             const TStrStrings& to, int group, const QString& name)
{
    if (group < 0 || group >= GroupCount())
        return {};
    const std::vector<int> groups = FGroupsByName.value(NameKey(FGroups[size_t(group)].Name));
    for (const int g : groups) {
        TGroup& same = FGroups[size_t(g)];
        const TEntryList& names = globalized.EntriesAt(g);
        // A section that changed size was changed behind the index's back:
        // it is checked whole rather than guessed.
        if (names.Count() != same.Rows) {
            RecheckGroup(same, names, from, to);
            continue;
        }
        // Rows of one name show the same texts, so they share their problems.
        const std::vector<TCheckProblem> problems = CheckRow(from, to, same.Name, name, FDisabled);
        const QHash<int, int>& next = SameNames(same, names);
        for (int row = names.FindEntry(name); row >= 0; row = next.value(row, -1))
            SetProblems(same, row, problems);
    }
    return groups;
}

const std::vector<TCheckProblem>* TProblemIndex::ProblemsAt(int group, int row) const
{
    if (group < 0 || group >= GroupCount())
        return nullptr;
    const auto& problems = FGroups[size_t(group)].Problems;
    const auto it = problems.find(row);
    return it != problems.end() ? &it->second : nullptr;
}

std::optional<TProblemPosition> TProblemIndex::FindProblem(int group, int row, TSearchDirection direction,
                                                           bool stopAtNotes) const
{
    const bool forward = direction == TSearchDirection::Forward;
    const int step = forward ? 1 : -1;
    const auto stops = [&](const auto& entry) { return stopAtNotes || HasErrorOrWarning(entry.second); };
    for (int g = group; g >= 0 && g < GroupCount(); g += step) {
        const auto& problems = FGroups[size_t(g)].Problems;
        // Row r shows entry r - 1: below the cursor the search starts at
        // entry row, above it at entry row - 2; other groups are searched whole.
        if (forward) {
            const auto from = g == group ? problems.lower_bound(row) : problems.begin();
            if (const auto it = std::find_if(from, problems.end(), stops); it != problems.end())
                return TProblemPosition{g, it->first};
        } else {
            const auto from = std::make_reverse_iterator(g == group ? problems.upper_bound(row - 2) : problems.end());
            if (const auto it = std::find_if(from, problems.rend(), stops); it != problems.rend())
                return TProblemPosition{g, it->first};
        }
    }
    return std::nullopt;
}
