#include "rows/UProgressIndex.h"

#include "data/UNameIndex.h"
#include "data/UStrStrings.h"

#include <algorithm>
#include <bit>

namespace {

constexpr int WordBits = 64;

}

int TranslatedPercent(qint64 translated, qint64 total)
{
    return total > 0 ? int(translated * 100 / total) : 100;
}

void TProgressIndex::Build(const TStrStrings& globalized, const TStrStrings& to)
{
    FGroups.clear();
    FFirstGroup.clear();
    FTotal = 0;
    FEmpty = 0;
    FGroups.resize(size_t(globalized.SectionCount()));
    std::vector<int> lastOfName(FGroups.size(), -1);
    for (int g = 0; g < GroupCount(); ++g) {
        TGroup& group = FGroups[size_t(g)];
        group.Name = globalized.SectionName(g);
        // Sections of matching names are one group to the tables; their
        // groups are chained so that a change reaches all of them.
        const QString key = NameKey(group.Name);
        const int first = FFirstGroup.value(key, g);
        if (first == g)
            FFirstGroup.insert(key, g);
        else
            FGroups[size_t(lastOfName[size_t(first)])].NextSameGroup = g;
        lastOfName[size_t(first)] = g;
        FillGroup(group, globalized, to);
    }
}

std::vector<int> TProgressIndex::GroupsNamed(const QString& group) const
{
    std::vector<int> groups;
    for (int g = FFirstGroup.value(NameKey(group), -1); g >= 0; g = FGroups[size_t(g)].NextSameGroup)
        groups.push_back(g);
    return groups;
}

std::vector<int> TProgressIndex::RebuildGroup(const TStrStrings& globalized, const TStrStrings& to,
                                              const QString& group)
{
    const std::vector<int> groups = GroupsNamed(group);
    for (const int g : groups)
        FillGroup(FGroups[size_t(g)], globalized, to);
    return groups;
}

void TProgressIndex::FillGroup(TGroup& group, const TStrStrings& globalized, const TStrStrings& to)
{
    FTotal -= group.Rows;
    FEmpty -= group.EmptyCount;
    const TEntryList* names = globalized.GetSection(group.Name);
    const TEntryList* translations = to.GetSection(group.Name);
    group.Rows = names ? names->Count() : 0;
    group.Empty.assign(size_t((group.Rows + WordBits - 1) / WordBits), 0);
    group.EmptyCount = 0;
    group.NextSameName.clear();
    QHash<int, int> lastOfName; // first row of a name -> its last row so far, for names of several rows
    for (int row = 0; row < group.Rows; ++row) {
        if (!translations || translations->LookupValueOf(*names, row).isEmpty()) {
            group.Empty[size_t(row / WordBits)] |= quint64(1) << (row % WordBits);
            ++group.EmptyCount;
        }
        const int first = names->FindEntryOf(*names, row);
        if (first >= 0 && first != row) {
            group.NextSameName.insert(lastOfName.value(first, first), row);
            lastOfName.insert(first, row);
        }
    }
    FTotal += group.Rows;
    FEmpty += group.EmptyCount;
}

void TProgressIndex::SetEmpty(TGroup& group, int row, bool empty)
{
    quint64& word = group.Empty[size_t(row / WordBits)];
    const quint64 bit = quint64(1) << (row % WordBits);
    if (bool(word & bit) == empty)
        return;
    word ^= bit;
    const int change = empty ? 1 : -1;
    group.EmptyCount += change;
    FEmpty += change;
}

std::vector<int> TProgressIndex::EntryChanged(const TStrStrings& globalized, const TStrStrings& to, int group,
                                              const QString& name)
{
    if (group < 0 || group >= GroupCount())
        return {};
    const std::vector<int> groups = GroupsNamed(FGroups[size_t(group)].Name);
    for (const int g : groups) {
        TGroup& same = FGroups[size_t(g)];
        const TEntryList* names = globalized.GetSection(same.Name);
        // Rows without a name share the empty name's value, and a section
        // that changed size was changed behind the index's back: both are
        // recounted whole rather than guessed.
        if (name.isEmpty() || !names || names->Count() != same.Rows) {
            FillGroup(same, globalized, to);
            continue;
        }
        const TEntryList* translations = to.GetSection(same.Name);
        const bool empty = !translations || translations->LookupValue(name).isEmpty();
        for (int row = names->FindEntry(name); row >= 0; row = same.NextSameName.value(row, -1))
            SetEmpty(same, row, empty);
    }
    return groups;
}

bool TProgressIndex::IsEmptyAt(int group, int row) const
{
    const TGroup& g = FGroups[size_t(group)];
    return row >= 0 && row < g.Rows && (g.Empty[size_t(row / WordBits)] >> (row % WordBits)) & 1;
}

// The first empty row at or after `from`, -1 for none.
int TProgressIndex::NextEmpty(const TGroup& group, int from)
{
    if (from < 0 || from >= group.Rows)
        return -1;
    size_t w = size_t(from / WordBits);
    quint64 bits = group.Empty[w] & (~quint64(0) << (from % WordBits));
    while (bits == 0) {
        if (++w == group.Empty.size())
            return -1;
        bits = group.Empty[w];
    }
    return int(w) * WordBits + std::countr_zero(bits);
}

// The last empty row at or before `from`, -1 for none.
int TProgressIndex::PreviousEmpty(const TGroup& group, int from)
{
    if (from < 0 || from >= group.Rows)
        return -1;
    size_t w = size_t(from / WordBits);
    quint64 bits = group.Empty[w] & (~quint64(0) >> (WordBits - 1 - from % WordBits));
    while (bits == 0) {
        if (w-- == 0)
            return -1;
        bits = group.Empty[w];
    }
    return int(w) * WordBits + WordBits - 1 - std::countl_zero(bits);
}

std::optional<TEntryPosition> TProgressIndex::FindEmpty(int group, int row, TSearchDirection direction) const
{
    const bool forward = direction == TSearchDirection::Forward;
    const int step = forward ? 1 : -1;
    for (int g = group; g >= 0 && g < GroupCount(); g += step) {
        const TGroup& current = FGroups[size_t(g)];
        if (current.EmptyCount == 0)
            continue;
        // Row r shows entry r - 1: below the cursor the search starts at
        // entry row, above it at entry row - 2; other groups are searched whole.
        int from = forward ? 0 : current.Rows - 1;
        if (g == group)
            from = forward ? std::max(row, 0) : std::min(row - 2, current.Rows - 1);
        const int found = forward ? NextEmpty(current, from) : PreviousEmpty(current, from);
        if (found >= 0)
            return TEntryPosition{current.Name, found};
    }
    return std::nullopt;
}
