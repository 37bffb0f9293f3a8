/*
 * Searches rows in tree order across groups, finds a row by its ID, and counts matches a slice at
 * a time. FindRow and FindMatch each pass SearchStretches a callback that gets a TStretch, meaning
 * one group and an entry range from Low up to End, and returns the first acceptable index in the
 * search direction. FindRow walks the filter's shown places and prefetches rows ahead of the scan.
 * FindMatch intersects the cached matching rows with the stretch by binary search and checks each
 * candidate against the filter. TMatchCounter keeps its group, its place and the matches found
 * between Step calls, so each slice resumes where the last one stopped, and Restart clears that
 * state.
 */
#include "find/UEntrySearch.h"

#include "data/UStrStrings.h"
#include "find/UMatchCache.h"
#include "find/URowFilter.h"
#include "find/UTextMatcher.h"

#include <algorithm>
#include <iterator>

namespace {

// How many rows ahead a scan asks for memory: enough to hide its latency.
constexpr int PrefetchDistance = 16;

} // namespace

std::optional<TFoundRow> FindRow(const TSearchTables& tables, const TRowFilter& filter, TRowPos from,
                                 TSearchDirection direction, bool wrap, const std::function<bool(TRowPos)>& accept)
{
    const bool forward = direction == TSearchDirection::Forward;
    const int step = forward ? 1 : -1;
    return SearchStretches(tables.GroupCount(), from, direction, wrap, [&](const TStretch& s) -> std::optional<int> {
        const int g = s.Group;
        const int shown = filter.ShownCount(tables, g);
        // Places of the stretch's rows among the group's shown rows: [begin, end).
        const int begin = filter.FirstShownFrom(tables, g, s.Low);
        const int end = filter.FirstShownFrom(tables, g, s.End);
        // Forward walks k from begin to end-1, and backward walks from end-1 down to begin. For
        // example, with begin 3 and end 6 going backward, k is 5, then 4, then 3.
        for (int k = forward ? begin : end - 1; forward ? k < end : k >= begin; k += step) {
            // The prefetched row lies PrefetchDistance places ahead in the walk's direction, and
            // only within the group's shown rows. For example, k = 10 going backward gives ahead =
            // -6, which is skipped.
            if (const int ahead = k + step * PrefetchDistance; ahead >= 0 && ahead < shown)
                tables.Prefetch({g, filter.ShownAt(g, ahead)});
            if (const int index = filter.ShownAt(g, k); accept({g, index}))
                return index;
        }
        return std::nullopt;
    });
}

std::optional<TFoundRow> FindMatch(const TSearchTables& tables, const TRowFilter& filter, TRowPos from,
                                   TSearchDirection direction, TMatchCache& matches, const TTextMatcher& matcher,
                                   int columns)
{
    // An empty or invalid matcher finds nothing, and the cache is never asked.
    if (matcher.IsEmpty() || !matcher.IsValid())
        return std::nullopt;
    const bool forward = direction == TSearchDirection::Forward;
    return SearchStretches(tables.GroupCount(), from, direction, true, [&](const TStretch& s) -> std::optional<int> {
        const std::vector<int>& rows = matches.Rows(tables, s.Group, matcher, columns);
        // Rows is ascending, so the two lower_bounds bound the entries in [Low, End). For example,
        // rows {2, 5, 9} with Low 4 and End 9 leave only 5.
        const auto begin = std::lower_bound(rows.begin(), rows.end(), s.Low);
        const auto end = std::lower_bound(begin, rows.end(), s.End);
        const auto shown = [&](int index) { return filter.RowShown(tables, {s.Group, index}); };
        if (forward) {
            if (const auto it = std::find_if(begin, end, shown); it != end)
                return *it;
        } else {
            // Going backward scans the same range from its top, so the highest shown match below
            // End wins.
            const auto rbegin = std::make_reverse_iterator(end);
            const auto rend = std::make_reverse_iterator(begin);
            if (const auto it = std::find_if(rbegin, rend, shown); it != rend)
                return *it;
        }
        return std::nullopt;
    });
}

std::optional<TRowPos> FindId(const TSearchTables& tables, const QString& id)
{
    // A name may hold '/' itself, so every '/' is tried as the separator.
    for (qsizetype slash = id.indexOf(u'/'); slash >= 0; slash = id.indexOf(u'/', slash + 1)) {
        // For "A/B/C", the first try is section "A" with name "B/C", then section "A/B" with name
        // "C". The first group in order that matches wins.
        const QString section = id.left(slash);
        const QString name = id.mid(slash + 1);
        for (int g = 0; g < tables.GroupCount(); ++g)
            if (NamesMatch(tables.GroupName(g), section))
                if (const int index = tables.FindName(g, name); index >= 0)
                    return TRowPos{g, index};
    }
    // No split matched, so the whole ID is taken as a name in any group.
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

bool TMatchCounter::Step(const TSearchTables& tables, const TRowFilter& filter, TMatchCache& matches,
                         const TTextMatcher& matcher, int columns, const TSliceBudget& budget)
{
    // Moving FGroup past the last group makes the loop below mark the count done without testing
    // any row.
    if (matcher.IsEmpty() || !matcher.IsValid())
        FGroup = tables.GroupCount();
    // The budget is not asked on the first pass, so each call examines at least one row unless the
    // count is already done.
    for (bool first = true; !FDone; first = false) {
        // This also skips groups that show no rows at all.
        while (FGroup < tables.GroupCount() && FNext >= filter.ShownCount(tables, FGroup)) {
            ++FGroup;
            FNext = 0;
        }
        // A matcher that is too costly ends the count, which then stays partial.
        if (FGroup >= tables.GroupCount() || matcher.TooCostly()) {
            FDone = true;
            break;
        }
        if (!first && !budget())
            break;
        if (const std::vector<int>* kept = matches.Kept(FGroup, matcher, columns)) {
            // Matches found before: the rest of the group at once.
            const int low = filter.ShownAt(FGroup, FNext);
            // FNext is turned into an entry index so that kept matches from that row on are taken.
            // Those before it were counted already.
            for (auto it = std::lower_bound(kept->begin(), kept->end(), low); it != kept->end(); ++it)
                if (filter.RowShown(tables, {FGroup, *it}))
                    FMatches.push_back({FGroup, *it});
            // The whole group is finished, so the next pass moves on to the next group.
            FNext = filter.ShownCount(tables, FGroup);
            continue;
        }
        // A row at a time: one row of a costly expression may take long.
        const TRowPos row{FGroup, filter.ShownAt(FGroup, FNext++)};
        if (tables.RowMatches(row, matcher, columns))
            FMatches.push_back(row);
    }
    return FDone;
}

int TMatchCounter::PlaceOf(TRowPos row) const
{
    // Groups are counted in order and rows ascend within each group, so FMatches is sorted and
    // binary search finds the row. For example, with matches (0,3), (0,7) and (1,2), the row (0,7)
    // is in place 2.
    const auto it = std::lower_bound(FMatches.begin(), FMatches.end(), row);
    return it != FMatches.end() && *it == row ? int(it - FMatches.begin()) + 1 : 0;
}
