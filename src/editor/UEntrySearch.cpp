#include "editor/UEntrySearch.h"

#include "data/UStrStrings.h"
#include "editor/UProgressIndex.h"
#include "editor/URowFilter.h"
#include "editor/UTextMatcher.h"

#include <algorithm>

namespace {

// How many rows ahead a scan asks for memory: enough to hide its latency.
constexpr int PrefetchDistance = 16;

} // namespace

std::optional<TFoundRow> FindRow(const TSearchTables& tables, const TRowFilter& filter, TRowPos from,
                                 TSearchDirection direction, bool wrap, const std::function<bool(TRowPos)>& accept)
{
    const int groups = tables.GroupCount();
    if (groups == 0)
        return std::nullopt;
    const bool forward = direction == TSearchDirection::Forward;
    const int step = forward ? 1 : -1;
    const int start = std::clamp(from.Group, 0, groups - 1);
    bool wrapped = false;
    // The start group comes first with the rows past `from`, and once more at
    // the end, after wrapping, with the rest up to `from`.
    for (int visit = 0, g = start; visit <= groups; ++visit) {
        const int shown = filter.ShownCount(tables, g);
        // Places of the rows to examine: [first, last) in the direction's order.
        const int fromPlace = g == start ? filter.FirstShownFrom(tables, g, from.Index) : 0;
        const bool fromShown = fromPlace < shown && filter.ShownAt(g, fromPlace) == from.Index;
        int first = forward ? 0 : shown - 1;
        int last = forward ? shown : -1;
        if (visit == 0)
            first = forward ? fromPlace + (fromShown ? 1 : 0) : fromPlace - 1;
        else if (visit == groups)
            last = forward ? fromPlace + (fromShown ? 1 : 0) : fromPlace - 1;
        for (int k = first; forward ? k < last : k > last; k += step) {
            if (const int ahead = k + step * PrefetchDistance; ahead >= 0 && ahead < shown)
                tables.Prefetch({g, filter.ShownAt(g, ahead)});
            const TRowPos row{g, filter.ShownAt(g, k)};
            if (accept(row))
                return TFoundRow{row, wrapped};
        }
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

std::optional<TFoundRow> FindMatch(const TSearchTables& tables, const TRowFilter& filter, TRowPos from,
                                   TSearchDirection direction, const TTextMatcher& matcher, int columns)
{
    if (matcher.IsEmpty() || !matcher.IsValid())
        return std::nullopt;
    // The matches of a group are found all at once, when the search gets there.
    int group = -1;
    std::vector<bool> matching;
    return FindRow(tables, filter, from, direction, true, [&](TRowPos row) {
        if (row.Group != group) {
            group = row.Group;
            matching = tables.MatchingRows(group, matcher, columns);
        }
        return bool(matching[size_t(row.Index)]);
    });
}

std::optional<TRowPos> FindId(const TSearchTables& tables, const QString& id)
{
    // A name may hold '/' itself, so every '/' is tried as the separator.
    for (qsizetype slash = id.indexOf(u'/'); slash >= 0; slash = id.indexOf(u'/', slash + 1)) {
        const QString section = id.left(slash);
        const QString name = id.mid(slash + 1);
        for (int g = 0; g < tables.GroupCount(); ++g)
            if (NamesMatch(tables.GroupName(g), section))
                if (const int index = tables.FindName(g, name); index >= 0)
                    return TRowPos{g, index};
    }
    for (int g = 0; g < tables.GroupCount(); ++g)
        if (const int index = tables.FindName(g, id); index >= 0)
            return TRowPos{g, index};
    return std::nullopt;
}

void TMatchCounter::Restart()
{
    FGroup = 0;
    FNext = 0;
    FDone = false;
    FMatches.clear();
}

bool TMatchCounter::Step(const TSearchTables& tables, const TRowFilter& filter, const TTextMatcher& matcher,
                         int columns, int budget)
{
    if (matcher.IsEmpty() || !matcher.IsValid())
        FGroup = tables.GroupCount();
    while (!FDone && budget > 0) {
        if (FGroup >= tables.GroupCount()) {
            FDone = true;
            break;
        }
        const int shown = filter.ShownCount(tables, FGroup);
        const int end = std::min(shown, FNext + budget);
        budget -= end - FNext;
        // Found afresh in every slice: the tables may change between slices.
        const std::vector<bool> matching = tables.MatchingRows(FGroup, matcher, columns);
        for (; FNext < end; ++FNext) {
            const TRowPos row{FGroup, filter.ShownAt(FGroup, FNext)};
            if (matching[size_t(row.Index)])
                FMatches.push_back(row);
        }
        if (FNext >= shown) {
            ++FGroup;
            FNext = 0;
        }
    }
    return FDone;
}

int TMatchCounter::PlaceOf(TRowPos row) const
{
    const auto it = std::lower_bound(FMatches.begin(), FMatches.end(), row);
    return it != FMatches.end() && *it == row ? int(it - FMatches.begin()) + 1 : 0;
}
