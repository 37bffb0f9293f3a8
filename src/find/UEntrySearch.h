#pragma once

#include "find/USearchTables.h"
#include "rows/URowPos.h"

#include <functional>
#include <optional>
#include <vector>

class TMatchCache;
class TRowFilter;
class TTextMatcher;

// The nearest shown row after (before) `from` in tree order, across groups,
// that `accept` takes. A `from` with Index -1 stands before the group's first
// row. With `wrap` the search goes on from the other end and ends with `from`
// itself; without, it ends at the last (first) row.
std::optional<TFoundRow> FindRow(const TSearchTables& tables, const TRowFilter& filter, TRowPos from,
                                 TSearchDirection direction, bool wrap, const std::function<bool(TRowPos)>& accept);

// The next (previous) shown row that matches, wrapping around; the matching
// rows of each group come from `matches`.
std::optional<TFoundRow> FindMatch(const TSearchTables& tables, const TRowFilter& filter, TRowPos from,
                                   TSearchDirection direction, TMatchCache& matches, const TTextMatcher& matcher,
                                   int columns);

// The row of an ID, "Section/Name" or just "Name" (the first group in tree
// order that has it); names and sections compare as the tables compare them.
std::optional<TRowPos> FindId(const TSearchTables& tables, const QString& id);

// Whether a slice of counting may take one more row; asked before each row
// but the first, so that a slice ends in time however costly a row is.
using TSliceBudget = std::function<bool()>;

// Counts the shown rows that match, a slice at a time, so that the window can
// count between keystrokes and a new search can drop an old count at once.
class TMatchCounter {
public:
    void Restart();
    // Examines at least one further row and more while `budget` allows; true
    // once every shown row has been, or the matcher gave up as too costly.
    bool Step(const TSearchTables& tables, const TRowFilter& filter, TMatchCache& matches,
              const TTextMatcher& matcher, int columns, const TSliceBudget& budget);
    bool Done() const { return FDone; }
    int Count() const { return int(FMatches.size()); }
    // The place of the row among the matches found so far, from 1; 0 when it is none of them.
    int PlaceOf(TRowPos row) const;

private:
    int FGroup = 0;
    int FNext = 0; // the place among the group's shown rows
    bool FDone = false;
    std::vector<TRowPos> FMatches;
};
