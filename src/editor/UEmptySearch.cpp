#include "editor/UEmptySearch.h"

#include "data/UStrStrings.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int FromLastEntry = std::numeric_limits<int>::max();
// How many entries ahead the scan asks for memory: enough to hide its latency.
constexpr int PrefetchDistance = 16;

// The first entry of the group, from index `from` in steps of `step` (+1 or -1)
// to the group's end, that has no translation; -1 when there is none. The
// to-table's section is looked up once per group; per entry that is exactly the
// to-table's GetValue for the group and the entry's name, without copying.
int FindEmptyInGroup(const TStrStrings& globalized, const TStrStrings& to, const QString& group, int from,
                     int step)
{
    const TEntryList* names = globalized.GetSection(group);
    if (!names)
        return -1;
    const TEntryList* translations = to.GetSection(group);
    const int count = names->Count();
    for (int i = step > 0 ? std::max(from, 0) : std::min(from, count - 1); i >= 0 && i < count; i += step) {
        if (!translations)
            return i;
        translations->PrefetchLookupOf(*names, i + step * PrefetchDistance);
        if (translations->LookupValueOf(*names, i).isEmpty())
            return i;
    }
    return -1;
}

} // namespace

std::optional<TEntryPosition> FindEmptyEntry(const TStrStrings& globalized, const TStrStrings& to,
                                             const QStringList& groups, int groupIndex, int row,
                                             TSearchDirection direction)
{
    if (groupIndex < 0 || groupIndex >= groups.size())
        return std::nullopt;
    const int step = direction == TSearchDirection::Forward ? 1 : -1;
    // Row r shows entry r - 1: the entries below the cursor start at index row,
    // those above it at index row - 2.
    int from = step > 0 ? row : row - 2;
    for (int h = groupIndex; h >= 0 && h < groups.size(); h += step) {
        const int i = FindEmptyInGroup(globalized, to, groups[h], from, step);
        if (i >= 0)
            return TEntryPosition{groups[h], i};
        from = step > 0 ? 0 : FromLastEntry;
    }
    return std::nullopt;
}
