#pragma once

#include "find/USearchTables.h"

#include <functional>
#include <vector>

class TTextMatcher;

// A further condition a row must meet to be shown (a problem, a change).
using TRowTest = std::function<bool(TRowPos)>;

// Which rows the grid shows: every row, or, once built, only the rows whose
// translation was empty and/or that matched. The kept rows stay until the
// filter is built again, so a row does not vanish under the cursor while its
// translation is typed. Filtering never touches the tables.
class TRowFilter {
public:
    bool IsActive() const { return FActive; }
    void Clear();
    // Keeps the rows with an empty translation (onlyEmpty) that match (when a
    // matcher is given) in `columns` and that `keep` takes (when given).
    void Build(const TSearchTables& tables, bool onlyEmpty, const TTextMatcher* matcher, int columns,
               const TRowTest& keep = {});

    // How many rows of the group are shown, and the entry index of the k-th.
    int ShownCount(const TSearchTables& tables, int group) const;
    int ShownAt(int group, int k) const { return FActive ? FRows[size_t(group)][size_t(k)] : k; }
    // The place k of the first shown row whose entry index is at least `index`
    // (ShownCount when there is none).
    int FirstShownFrom(const TSearchTables& tables, int group, int index) const;
    bool RowShown(const TSearchTables& tables, TRowPos row) const;
    // The shown entries of the group in ascending order; nullptr while every row is shown.
    const std::vector<int>* ShownRows(int group) const;

private:
    bool FActive = false;
    std::vector<std::vector<int>> FRows; // per group, while active
};
