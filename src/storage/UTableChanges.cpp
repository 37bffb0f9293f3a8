/*
 * DiffTables compares two tables section by section and returns the changes that turn the first
 * into the second. ApplyTableChanges replays such a list in order onto a table. Removed entries
 * are written as SetEntry with an empty value, not as a kind of their own.
 */
#include "storage/UTableChanges.h"

#include "data/UStrStrings.h"

TTableChanges DiffTables(const TStrStrings& before, const TStrStrings& after)
{
    TTableChanges changes;
    // An empty `after` becomes a single ClearAll instead of one DropSection per section, and gives
    // no change at all when `before` is empty too.
    if (after.SectionCount() == 0) {
        if (before.SectionCount() > 0)
            changes.push_back({TTableChange::ClearAll, {}, {}, {}});
        return changes;
    }
    for (int s = 0; s < before.SectionCount(); ++s)
        if (const QString name = before.SectionName(s); !after.HasSection(name))
            changes.push_back({TTableChange::DropSection, name, {}, {}});
    for (int s = 0; s < after.SectionCount(); ++s) {
        const QString section = after.SectionName(s);
        const TEntryList& entries = after.EntriesAt(s);
        const TEntryList* old = before.GetSection(section);
        for (int e = 0; e < entries.Count(); ++e) {
            const QString value = entries.ValueAt(e);
            // A section new in `after` has no old one, so each of its entries is set. For example,
            // before A{x=1,y=2} and after A{x=1,y=5} give only SetEntry A/y=5.
            if (!old || old->LookupValueOf(entries, e) != value)
                changes.push_back({TTableChange::SetEntry, section, entries.NameAt(e), value});
        }
        if (!old)
            continue;
        // A name in the old section that is missing from `after` is set to an empty value, which
        // removes it on replay.
        for (int e = 0; e < old->Count(); ++e)
            if (entries.FindEntry(old->NameAt(e)) < 0)
                changes.push_back({TTableChange::SetEntry, section, old->NameAt(e), {}});
    }
    return changes;
}

void ApplyTableChanges(TStrStrings& table, const TTableChanges& changes)
{
    for (const TTableChange& change : changes) {
        switch (change.Kind) {
        case TTableChange::SetEntry:
            table.SetValue(change.Section, change.Name, change.Value);
            break;
        case TTableChange::DropSection:
            // Dropping a section the table lacks does nothing.
            if (table.HasSection(change.Section))
                table.DeleteSection(change.Section);
            break;
        case TTableChange::ClearAll:
            table.Clear();
            break;
        }
    }
}
