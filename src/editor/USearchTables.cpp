/*
 * Gives searches one view per group over three tables: the globalized table's section of that name
 * supplies the rows, and the from and to sections of the same name are looked up by each row's
 * entry name. Groups are addressed by their position in the list given to the constructor. Any of
 * the three sections may be missing. A group without a names section has no rows, and a missing
 * from or to section matches nothing and counts as untranslated.
 */
#include "editor/USearchTables.h"

#include "data/UStrStrings.h"
#include "editor/UTextMatcher.h"

TSearchTables::TSearchTables(const TStrStrings& globalized, const TStrStrings& from, const TStrStrings& to,
                             const QStringList& groups)
    : FNames(groups)
{
    FGroups.reserve(size_t(groups.size()));
    for (const QString& group : groups)
        FGroups.push_back({globalized.GetSection(group), from.GetSection(group), to.GetSection(group)});
}

int TSearchTables::EntryCount(int group) const
{
    const TEntryList* names = FGroups[size_t(group)].Names;
    return names ? names->Count() : 0;
}

int TSearchTables::FindName(int group, const QString& name) const
{
    const TEntryList* names = FGroups[size_t(group)].Names;
    return names ? names->FindEntry(name) : -1;
}

bool TSearchTables::RowMatches(TRowPos row, const TTextMatcher& matcher, int columns) const
{
    const TGroup& group = FGroups[size_t(row.Group)];
    // Names is used without a check: callers pass rows below EntryCount, which is 0 for a group
    // without a names section.
    if ((columns & fcID) && matcher.Matches(group.Names->NameViewAt(row.Index)))
        return true;
    // Columns are tried in the order ID, from, to; the first match returns, so later lookups are
    // skipped.
    if ((columns & fcFrom) && group.From && matcher.Matches(group.From->LookupValueOf(*group.Names, row.Index)))
        return true;
    return (columns & fcTo) && group.To && matcher.Matches(group.To->LookupValueOf(*group.Names, row.Index));
}

bool TSearchTables::TranslationEmpty(TRowPos row) const
{
    const TGroup& group = FGroups[size_t(row.Group)];
    // A group without a to section counts every row as untranslated.
    return !group.To || group.To->LookupValueOf(*group.Names, row.Index).isEmpty();
}

void TSearchTables::Prefetch(TRowPos row) const
{
    const TGroup& group = FGroups[size_t(row.Group)];
    // Asks each existing section to prepare the lookup of this row's name ahead of RowMatches and
    // TranslationEmpty.
    if (group.From)
        group.From->PrefetchLookupOf(*group.Names, row.Index);
    if (group.To)
        group.To->PrefetchLookupOf(*group.Names, row.Index);
}
