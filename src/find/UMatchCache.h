#pragma once

#include "find/UTextMatcher.h"

#include <vector>

class TSearchTables;

// The rows that match a search, group by group: found when a search first
// needs a group and kept until the search or that group's rows change, so
// that Find Next and the count do not test every row again each time. The
// owner reports every change of the tables that a search reads.
class TMatchCache {
public:
    // The entry indices of the group's matching rows, ascending; tested now
    // unless kept from an earlier call with the same search.
    const std::vector<int>& Rows(const TSearchTables& tables, int group, const TTextMatcher& matcher, int columns);

    // The rows kept for the group from an earlier call with the same search; nullptr when none are.
    const std::vector<int>* Kept(int group, const TTextMatcher& matcher, int columns) const;

    // Any row may have changed: a table was replaced.
    void Invalidate();
    // The rows of the group may have changed.
    void InvalidateGroup(int group);

private:
    struct TGroup {
        bool Known = false;
        std::vector<int> Rows;
    };

    TFindOptions FOptions;
    int FColumns = 0;
    std::vector<TGroup> FGroups;
};
