/*
 * Holds the entry indices each group shows, as chosen by the last Build. While the filter is
 * inactive, place k is simply entry index k. Build joins its three optional conditions with "and"
 * and pushes indices in ascending order. FirstShownFrom's binary search, and RowShown through it,
 * depend on that order.
 */
#include "find/URowFilter.h"

#include "find/UTextMatcher.h"

#include <algorithm>

void TRowFilter::Clear()
{
    FActive = false;
    FRows.clear();
}

void TRowFilter::Build(const TSearchTables& tables, bool onlyEmpty, const TTextMatcher* matcher, int columns,
                       const TRowTest& keep)
{
    FActive = true;
    FRows.assign(size_t(tables.GroupCount()), {});
    for (int g = 0; g < tables.GroupCount(); ++g) {
        std::vector<int>& rows = FRows[size_t(g)];
        const std::vector<bool> matching = matcher ? tables.MatchingRows(g, *matcher, columns) : std::vector<bool>();
        for (int i = 0, count = tables.EntryCount(g); i < count; ++i)
            if ((!onlyEmpty || tables.TranslationEmpty({g, i})) && (!matcher || matching[size_t(i)])
                && (!keep || keep({g, i})))
                rows.push_back(i);
    }
}

int TRowFilter::ShownCount(const TSearchTables& tables, int group) const
{
    if (!FActive)
        return tables.EntryCount(group);
    // A group beyond those that were built shows no rows.
    return group < int(FRows.size()) ? int(FRows[size_t(group)].size()) : 0;
}

int TRowFilter::FirstShownFrom(const TSearchTables& tables, int group, int index) const
{
    if (!FActive)
        return std::clamp(index, 0, tables.EntryCount(group));
    if (group >= int(FRows.size()))
        return 0;
    const std::vector<int>& rows = FRows[size_t(group)];
    return int(std::lower_bound(rows.begin(), rows.end(), index) - rows.begin());
}

bool TRowFilter::RowShown(const TSearchTables& tables, TRowPos row) const
{
    const int k = FirstShownFrom(tables, row.Group, row.Index);
    // With shown rows {2, 5}, index 4 gives k = 1, but ShownAt gives 5, so row 4 is not shown.
    return k < ShownCount(tables, row.Group) && ShownAt(row.Group, k) == row.Index;
}

const std::vector<int>* TRowFilter::ShownRows(int group) const
{
    if (!FActive)
        return nullptr;
    // The static empty list lets a group beyond those built return a non-null "none", which stays
    // distinct from the nullptr that means every row is shown.
    static const std::vector<int> none;
    return group < int(FRows.size()) ? &FRows[size_t(group)] : &none;
}
