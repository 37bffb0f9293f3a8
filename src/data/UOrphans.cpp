#include "data/UOrphans.h"

#include "data/UStrStrings.h"

#include <algorithm>

namespace {

// Whether the entry at index of a to-table section is an orphan, `known`
// being the globalized table's section of that name (nullptr when it lacks it).
bool IsOrphant(const TEntryList* known, const TEntryList& entries, int index)
{
    return !known || known->FindEntryOf(entries, index) < 0;
}

// Deletes the orphans of a section the globalized table has; returns how many.
int DeleteOrphantsOf(TEntryList& entries, const TEntryList& known)
{
    std::vector<bool> orphan(size_t(entries.Count()));
    for (int i = 0; i < entries.Count(); ++i)
        orphan[size_t(i)] = IsOrphant(&known, entries, i);
    entries.DeleteWhere(orphan);
    return int(std::count(orphan.begin(), orphan.end(), true));
}

} // namespace

int DeleteOrphants(TStrStrings& to, const TStrStrings& globalized)
{
    int count = 0;
    // Backwards, so that deleting never shifts a section still to visit.
    for (int s = to.SectionCount() - 1; s >= 0; --s) {
        const QString section = to.SectionName(s);
        const TEntryList* known = globalized.GetSection(section);
        if (!known) {
            count += to.EntryCount(section);
            to.DeleteSection(section);
            continue;
        }
        count += DeleteOrphantsOf(*to.GetSection(section), *known);
    }
    return count;
}

std::vector<TOrphan> ListOrphants(const TStrStrings& to, const TStrStrings& globalized)
{
    std::vector<TOrphan> orphans;
    for (int s = 0; s < to.SectionCount(); ++s) {
        const QString section = to.SectionName(s);
        const TEntryList* known = globalized.GetSection(section);
        const TEntryList& entries = to.EntriesAt(s);
        for (int i = 0; i < entries.Count(); ++i)
            if (IsOrphant(known, entries, i))
                orphans.push_back({section, entries.NameAt(i)});
    }
    return orphans;
}

int CountOrphants(const TStrStrings& to, const TStrStrings& globalized)
{
    return int(ListOrphants(to, globalized).size());
}
