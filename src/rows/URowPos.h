#pragma once

#include <compare>
#include <functional>
#include <limits>
#include <optional>

// Direction of a search; the numbers are those of ReportNoEmpty.
enum class TSearchDirection { Forward = 0, Backward = 1 };

// A row of the tree order: the group's place among the globalized table's
// sections and the entry's index in that group. Index -1 stands before the
// group's first row.
struct TRowPos {
    int Group = 0;
    int Index = -1;

    auto operator<=>(const TRowPos&) const = default;
};

struct TFoundRow {
    TRowPos Row;
    bool Wrapped = false; // the search went past the last (first) row to get there
};

// A part of a search: the rows of a group whose entry index lies in [Low, End).
struct TStretch {
    int Group;
    int Low = std::numeric_limits<int>::min();
    int End = std::numeric_limits<int>::max();
};

// Goes through the stretches of a search from `from` in `direction` until
// `search` finds the entry index of a row in one: the rest of from's group
// (the row `from` itself never), then group by group, and with `wrap` from
// the other end on, ending with `from` itself; without, the search ends at
// the last (first) group.
std::optional<TFoundRow> SearchStretches(int groups, TRowPos from, TSearchDirection direction, bool wrap,
                                         const std::function<std::optional<int>(const TStretch&)>& search);
