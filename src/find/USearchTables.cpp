/*
 * Gives the search and filter code a per-group view over three tables: the name list, and the From
 * and To values, which are looked up by each row's name. The progress index is used only when its
 * group count matches, and for a group only when its total equals that group's entry count.
 * Otherwise the methods look each value up directly. MatchingRows tests IDs, then From, then To.
 * For the value columns it first tries FlagValueMatches, which scans the value table once and
 * marks rows through the index's chain of rows with the same name, instead of doing a lookup for
 * each row.
 */
#include "find/USearchTables.h"

#include "data/UStrStrings.h"
#include "find/UTextMatcher.h"
#include "rows/UProgressIndex.h"

TSearchTables::TSearchTables(const TStrStrings& globalized, const TStrStrings& from, const TStrStrings& to,
                             const QStringList& groups, const TProgressIndex* progress)
    : FNames(groups), FProgress(progress && progress->GroupCount() == groups.size() ? progress : nullptr)
{
    FGroups.reserve(size_t(groups.size()));
    for (const QString& group : groups)
        FGroups.push_back({globalized.GetSection(group), from.GetSection(group), to.GetSection(group)});
}

int TSearchTables::EntryCount(int group) const
{
    // A group without a name list has no rows, and FindName then gives -1.
    const TEntryList* names = FGroups[size_t(group)].Names;
    return names ? names->Count() : 0;
}

int TSearchTables::FindName(int group, const QString& name) const
{
    const TEntryList* names = FGroups[size_t(group)].Names;
    return names ? names->FindEntry(name) : -1;
}

const TProgressIndex* TSearchTables::IndexOf(int group) const
{
    return FProgress && FProgress->GroupTotal(group) == EntryCount(group) ? FProgress : nullptr;
}

bool TSearchTables::RowMatches(TRowPos row, const TTextMatcher& matcher, int columns) const
{
    const TGroup& group = FGroups[size_t(row.Group)];
    if ((columns & fcID) && matcher.Matches(group.Names->NameViewAt(row.Index)))
        return true;
    if ((columns & fcFrom) && group.From && matcher.Matches(group.From->LookupValueOf(*group.Names, row.Index)))
        return true;
    // Columns are tested in order, and the first one that matches ends the test.
    return (columns & fcTo) && group.To && matcher.Matches(group.To->LookupValueOf(*group.Names, row.Index));
}

std::vector<bool> TSearchTables::MatchingRows(int group, const TTextMatcher& matcher, int columns) const
{
    const TGroup& tables = FGroups[size_t(group)];
    const int count = EntryCount(group);
    std::vector<bool> rows(size_t(count), false);
    if (count == 0)
        return rows;
    // IDs are tested first, so the value columns below only test rows not marked yet.
    if (columns & fcID)
        for (int i = 0; i < count; ++i)
            rows[size_t(i)] = matcher.Matches(tables.Names->NameViewAt(i));
    for (const auto& [values, column] : {std::pair(tables.From, fcFrom), std::pair(tables.To, fcTo)}) {
        // A column that was not asked for, or whose table is missing, is skipped. So is one whose
        // rows FlagValueMatches has already marked.
        if (!(columns & column) || !values || FlagValueMatches(group, *values, matcher, rows))
            continue;
        for (int i = 0; i < count; ++i)
            if (!rows[size_t(i)] && matcher.Matches(values->LookupValueOf(*tables.Names, i)))
                rows[size_t(i)] = true;
    }
    return rows;
}

bool TSearchTables::FlagValueMatches(int group, const TEntryList& values, const TTextMatcher& matcher,
                                     std::vector<bool>& rows) const
{
    // A row whose name the table lacks shows an empty value.
    const TProgressIndex* index = IndexOf(group);
    // Returning false leaves the caller to test each row by lookup.
    if (!index || matcher.Matches(QStringView()))
        return false;
    const TEntryList& names = *FGroups[size_t(group)].Names;
    std::vector<int> hits;
    for (int j = 0; j < values.Count(); ++j) {
        // Rows without a name look up the empty name, and the index does not
        // chain them: when the value they show matches, they are left to the lookups.
        const bool nameless = values.NameViewAt(j).isEmpty();
        if (matcher.Matches(nameless ? values.LookupValueOf(values, j) : values.ValueViewAt(j))) {
            if (nameless)
                return false;
            hits.push_back(j);
        }
    }
    // Rows are marked only after the scan, so an early return on a nameless hit leaves rows
    // untouched for the lookups.
    for (const int j : hits) {
        // An entry behind an earlier one of the same name is never looked up.
        if (values.FindEntryOf(values, j) != j)
            continue;
        // This starts at the first row with the entry's name and follows the index's chain to
        // later rows with that name. A name that no row has gives -1, which marks nothing.
        for (int row = names.FindEntryOf(values, j); row >= 0; row = index->Rows().NextRowOfSameName(group, row))
            rows[size_t(row)] = true;
    }
    return true;
}

bool TSearchTables::TranslationEmpty(TRowPos row) const
{
    // A usable index answers from its own record without a lookup.
    if (const TProgressIndex* index = IndexOf(row.Group))
        return index->IsEmptyAt(row.Group, row.Index);
    const TGroup& group = FGroups[size_t(row.Group)];
    return !group.To || group.To->LookupValueOf(*group.Names, row.Index).isEmpty();
}

void TSearchTables::Prefetch(TRowPos row) const
{
    const TGroup& group = FGroups[size_t(row.Group)];
    if (group.From)
        group.From->PrefetchLookupOf(*group.Names, row.Index);
    if (group.To)
        group.To->PrefetchLookupOf(*group.Names, row.Index);
}

TRowTexts TSearchTables::Texts(TRowPos row) const
{
    const TGroup& group = FGroups[size_t(row.Group)];
    return {group.Names->NameViewAt(row.Index),
            group.From ? group.From->LookupValueOf(*group.Names, row.Index) : QStringView(),
            group.To ? group.To->LookupValueOf(*group.Names, row.Index) : QStringView()};
}

// Without a To table, every row maps to -1, which TranslationAt reads as an empty translation.
std::optional<std::vector<int>> TSearchTables::TranslationsInOrder(int group) const
{
    const TGroup& tables = FGroups[size_t(group)];
    const TProgressIndex* index = IndexOf(group);
    if (!index)
        return std::nullopt;
    if (!tables.To)
        return std::vector<int>(size_t(EntryCount(group)), -1);
    return index->Rows().EntriesInOrder(group, *tables.To);
}

QStringView TSearchTables::TranslationAt(TRowPos row, const std::vector<int>& entries) const
{
    // For -1, the view is empty without touching To, which may be missing.
    const int entry = entries[size_t(row.Index)];
    return entry < 0 ? QStringView() : FGroups[size_t(row.Group)].To->ValueViewAt(entry);
}

QStringView TSearchTables::Reference(TRowPos row) const
{
    const TGroup& group = FGroups[size_t(row.Group)];
    return group.From ? group.From->LookupValueOf(*group.Names, row.Index) : QStringView();
}

int TSearchTables::FirstRowOfName(TRowPos row) const
{
    const TEntryList& names = *FGroups[size_t(row.Group)].Names;
    const int first = names.FindEntryOf(names, row.Index);
    // Looking the row's own name up gives the first entry of that name. A name that is not found
    // leaves the row as its own first row.
    return first >= 0 ? first : row.Index;
}
