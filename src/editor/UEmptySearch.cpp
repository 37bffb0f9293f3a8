#include "editor/UEmptySearch.h"

#include "data/UStrStrings.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// How many entries ahead the scan asks for memory: enough to hide its latency.
constexpr int PrefetchDistance = 16;
// From this many entries to examine on, the second half goes to a second
// thread; below it starting one costs more than it saves.
constexpr qint64 ParallelFrom = 65536;

// A run of consecutive entries of one group, in search order.
struct TSpan {
    int Group;                      // index into the group names
    const TEntryList* Names;        // the globalized table's entries of the group
    const TEntryList* Translations; // the to-table's, nullptr when it lacks the group
    int First;                      // the first entry examined
    int Count;                      // how many, from First in steps of the direction
};

// The entries the search examines, group by group in search order. Row r
// shows entry r - 1: below the cursor the search starts at index row, above it
// at index row - 2; later groups are examined whole.
std::vector<TSpan> Plan(const TStrStrings& globalized, const TStrStrings& to, const QStringList& groups,
                        int groupIndex, int row, int step)
{
    std::vector<TSpan> spans;
    for (int h = groupIndex; h >= 0 && h < groups.size(); h += step) {
        const TEntryList* names = globalized.GetSection(groups[h]);
        if (!names)
            continue;
        const int count = names->Count();
        int first = step > 0 ? 0 : count - 1;
        if (h == groupIndex)
            first = step > 0 ? std::max(row, 0) : std::min(row - 2, count - 1);
        const int examined = step > 0 ? count - first : first + 1;
        if (examined > 0)
            spans.push_back({h, names, to.GetSection(groups[h]), first, examined});
    }
    return spans;
}

// The first entry of the spans whose translation is empty, as (group, index);
// per entry that is exactly the to-table's GetValue for the group and the
// entry's name, without copying. Gives up, finding nothing, once `stop` is set.
std::optional<std::pair<int, int>> Scan(const TSpan* begin, const TSpan* end, int step,
                                        const std::atomic<bool>& stop)
{
    for (const TSpan* span = begin; span != end && !stop.load(std::memory_order_relaxed); ++span) {
        if (!span->Translations)
            return std::pair{span->Group, span->First};
        for (int n = 0, i = span->First; n < span->Count; ++n, i += step) {
            span->Translations->PrefetchLookupOf(*span->Names, i + step * PrefetchDistance);
            if (span->Translations->LookupValueOf(*span->Names, i).isEmpty())
                return std::pair{span->Group, i};
        }
    }
    return std::nullopt;
}

// Splits the spans where half of their entries lie before, so that two scans
// can share the work; gives the index of the first span of the second half.
size_t SplitInHalf(std::vector<TSpan>& spans, qint64 total, int step)
{
    qint64 before = 0;
    for (size_t s = 0; s < spans.size(); ++s) {
        const qint64 wanted = total / 2 - before;
        if (spans[s].Count > wanted) {
            if (wanted == 0)
                return s;
            TSpan rest = spans[s];
            rest.First += step * int(wanted);
            rest.Count -= int(wanted);
            spans[s].Count = int(wanted);
            spans.insert(spans.begin() + qsizetype(s) + 1, rest);
            return s + 1;
        }
        before += spans[s].Count;
    }
    return spans.size();
}

} // namespace

std::optional<TEntryPosition> FindEmptyEntry(const TStrStrings& globalized, const TStrStrings& to,
                                             const QStringList& groups, int groupIndex, int row,
                                             TSearchDirection direction)
{
    if (groupIndex < 0 || groupIndex >= groups.size())
        return std::nullopt;
    const int step = direction == TSearchDirection::Forward ? 1 : -1;
    std::vector<TSpan> spans = Plan(globalized, to, groups, groupIndex, row, step);
    qint64 total = 0;
    for (const TSpan& span : spans)
        total += span.Count;

    std::atomic<bool> stop = false;
    std::optional<std::pair<int, int>> found;
    if (total < ParallelFrom) {
        found = Scan(spans.data(), spans.data() + spans.size(), step, stop);
    } else {
        // The tables are only read, so both halves can be scanned at once; a
        // hit in the first half makes the second one pointless.
        const size_t split = SplitInHalf(spans, total, step);
        std::optional<std::pair<int, int>> later;
        std::thread second(
            [&] { later = Scan(spans.data() + split, spans.data() + spans.size(), step, stop); });
        const std::atomic<bool> never = false;
        found = Scan(spans.data(), spans.data() + split, step, never);
        if (found)
            stop = true;
        second.join();
        if (!found)
            found = later;
    }
    if (!found)
        return std::nullopt;
    return TEntryPosition{groups[found->first], found->second};
}
