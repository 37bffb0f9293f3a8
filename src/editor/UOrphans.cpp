#include "editor/UOrphans.h"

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
    const auto first = std::find(orphan.begin(), orphan.end(), true);
    if (first == orphan.end())
        return 0;
    const int count = int(std::count(first, orphan.end(), true));
    // Deleting an entry moves every entry after it, which is slow for many
    // orphans in a large section: the kept entries are moved down over the
    // orphans instead, and the rest is cut off at the end. An entry without a
    // name cannot be rebuilt from its name and value, so a section that keeps
    // one behind an orphan has its orphans deleted one at a time.
    int kept = int(first - orphan.begin());
    bool movable = true;
    for (int i = kept; i < entries.Count() && movable; ++i)
        movable = orphan[size_t(i)] || !entries.NameViewAt(i).isEmpty();
    if (!movable) {
        for (int i = entries.Count() - 1; i >= 0; --i)
            if (orphan[size_t(i)])
                entries.DeleteAt(i);
        return count;
    }
    for (int i = kept + 1; i < entries.Count(); ++i)
        if (!orphan[size_t(i)])
            entries.ReplaceAt(kept++, entries.NameAt(i) + u'=' + entries.ValueAt(i));
    while (entries.Count() > kept)
        entries.DeleteAt(entries.Count() - 1);
    return count;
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
