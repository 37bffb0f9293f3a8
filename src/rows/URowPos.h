#pragma once

#include <algorithm>
#include <compare>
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
// `search` (given a TStretch, giving std::optional<int>) finds the entry index
// of a row in one: the rest of from's group (the row `from` itself never),
// then group by group, and with `wrap` from the other end on, ending with
// `from` itself; without, the search ends at the last (first) group.
template <typename TSearch>
std::optional<TFoundRow> SearchStretches(int groups, TRowPos from, TSearchDirection direction, bool wrap,
                                         const TSearch& search)
{
    if (groups == 0)
        return std::nullopt;
    const bool forward = direction == TSearchDirection::Forward;
    const int step = forward ? 1 : -1;
    const int start = std::clamp(from.Group, 0, groups - 1);
    bool wrapped = false;
    // The start group comes first with the rows past `from`, and once more at
    // the end, after wrapping, with the rest up to `from`.
    for (int visit = 0, g = start; visit <= groups; ++visit) {
        TStretch stretch{g};
        if (visit == 0 && forward)
            stretch.Low = from.Index + 1;
        else if (visit == 0)
            stretch.End = from.Index;
        else if (visit == groups && forward)
            stretch.End = from.Index + 1;
        else if (visit == groups)
            stretch.Low = from.Index;
        if (stretch.Low < stretch.End)
            if (const std::optional<int> index = search(stretch))
                return TFoundRow{{g, *index}, wrapped};
        g += step;
        if (g < 0 || g >= groups) {
            if (!wrap)
                return std::nullopt;
            g = forward ? 0 : groups - 1;
            wrapped = true;
        }
    }
    return std::nullopt;
}
