/*
 * Indexes the sections of globalized as groups. Build stores each group's name, its entry list and
 * the first group whose NameKey equals its own. FLike lists, under that first group, every group
 * sharing the key. For groups whose names repeat, NextSameName links each row to the next row of
 * the same name. The other methods answer from these tables, so they depend on Build having run on
 * the current strings.
 */
#include "rows/UGroupRows.h"

#include "data/UNameIndex.h"
#include "data/UStrStrings.h"

void TGroupRows::Build(const TStrStrings& globalized)
{
    const int count = globalized.SectionCount();
    FNames.clear();
    FNames.reserve(count);
    FGroups.assign(size_t(count), {});
    FLike.assign(size_t(count), {});
    FFirstGroup.clear();
    for (int g = 0; g < count; ++g) {
        TGroup& group = FGroups[size_t(g)];
        FNames.append(globalized.SectionName(g));
        group.Names = globalized.GetSection(FNames.constLast());
        const QString key = NameKey(FNames.constLast());
        // If groups 0 and 3 share a key, group 3 gets First 0 and FLike[0] becomes {0, 3}.
        group.First = FFirstGroup.value(key, g);
        if (group.First == g)
            FFirstGroup.insert(key, g);
        FLike[size_t(group.First)].push_back(g);
        const TEntryList& names = *group.Names;
        if (names.NamesUnique())
            continue;
        QHash<int, int> lastOfName; // first row of a name -> its last row so far, for names of several rows
        for (int row = 0; row < names.Count(); ++row) {
            // With rows 1, 4 and 6 of one name, row 4 links 1 to 4 and row 6 links 4 to 6, giving
            // a chain 1, 4, 6.
            const int first = names.FindEntryOf(names, row);
            if (first >= 0 && first != row) {
                group.NextSameName.insert(lastOfName.value(first, first), row);
                lastOfName.insert(first, row);
            }
        }
    }
}

int TGroupRows::RowCount(int group) const
{
    return Names(group).Count();
}

std::optional<std::vector<int>> TGroupRows::EntriesInOrder(int group, const TEntryList& values) const
{
    const TEntryList& names = Names(group);
    // Repeated names, or more values than rows, give no mapping.
    if (NamesRepeat(group) || values.Count() > names.Count())
        return std::nullopt;
    std::vector<int> entries(size_t(names.Count()), -1);
    int next = 0; // the next entry of values
    for (int r = 0; r < names.Count(); ++r) {
        const QStringView name = names.NameViewAt(r);
        // A row with an empty name gives no mapping.
        if (name.isEmpty())
            return std::nullopt;
        // Values must follow the rows' order. Names a, b, c with values a, c give {0, -1, 1}.
        if (next < values.Count() && values.NameViewAt(next) == name)
            entries[size_t(r)] = next++;
    }
    // An entry left over is of no row's name, or out of order.
    if (next < values.Count())
        return std::nullopt;
    return entries;
}

bool TGroupRows::InStep(int group, const TEntryList& values) const
{
    // The equal count means every row is matched by exactly one value.
    return values.Count() == RowCount(group) && EntriesInOrder(group, values).has_value();
}

int TGroupRows::GroupNamed(const QString& name) const
{
    // The result is the first group with that key, or -1 when none has it.
    return FFirstGroup.value(NameKey(name), -1);
}

int TGroupRows::FirstRowNamed(int group, const QString& name) const
{
    return Names(group).FindEntry(name);
}
