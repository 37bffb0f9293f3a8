#include "editor/UOrphans.h"

#include "data/UStrStrings.h"

int DeleteOrphants(TStrStrings& to, const TStrStrings& globalized)
{
    int count = 0;
    // Backwards, so that deleting never shifts a section or entry still to visit.
    for (int s = to.SectionCount() - 1; s >= 0; --s) {
        const QString section = to.SectionName(s);
        const TEntryList* known = globalized.GetSection(section);
        if (!known) {
            count += to.EntryCount(section);
            to.DeleteSection(section);
            continue;
        }
        TEntryList& entries = *to.GetSection(section);
        for (int i = entries.Count() - 1; i >= 0; --i) {
            if (known->FindEntry(entries.NameAt(i)) < 0) {
                entries.DeleteAt(i);
                ++count;
            }
        }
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
            if (!known || known->FindEntry(entries.NameAt(i)) < 0)
                orphans.push_back({section, entries.NameAt(i)});
    }
    return orphans;
}
