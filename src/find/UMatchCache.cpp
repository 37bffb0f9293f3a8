/*
 * Caches the ascending entry indices of each group's matching rows. Rows drops every group
 * whenever the matcher's options, the columns or the group count differ from what it kept, and
 * fills an unknown group from MatchingRows. Kept only reads, and gives nullptr rather than
 * computing. Invalidate drops every group, and InvalidateGroup marks one unknown so that Rows
 * tests it again.
 */
#include "find/UMatchCache.h"

#include "find/USearchTables.h"

const std::vector<int>& TMatchCache::Rows(const TSearchTables& tables, int group, const TTextMatcher& matcher,
                                          int columns)
{
    if (matcher.Options() != FOptions || columns != FColumns || int(FGroups.size()) != tables.GroupCount()) {
        FOptions = matcher.Options();
        FColumns = columns;
        FGroups.assign(size_t(tables.GroupCount()), {});
    }
    TGroup& kept = FGroups[size_t(group)];
    if (!kept.Known) {
        const std::vector<bool> matching = tables.MatchingRows(group, matcher, columns);
        kept.Rows.clear();
        for (size_t i = 0; i < matching.size(); ++i)
            if (matching[i])
                kept.Rows.push_back(int(i));
        // A search given up as too costly leaves the group unknown.
        kept.Known = !matcher.TooCostly();
    }
    return kept.Rows;
}

const std::vector<int>* TMatchCache::Kept(int group, const TTextMatcher& matcher, int columns) const
{
    // Unlike Rows, this resets nothing: a changed search only reads as nothing kept.
    if (matcher.Options() != FOptions || columns != FColumns || group >= int(FGroups.size())
        || !FGroups[size_t(group)].Known)
        return nullptr;
    return &FGroups[size_t(group)].Rows;
}

void TMatchCache::Invalidate()
{
    FGroups.clear();
}

void TMatchCache::InvalidateGroup(int group)
{
    if (group >= 0 && group < int(FGroups.size()))
        FGroups[size_t(group)].Known = false;
}
