/*
 * Keeps, per group, a bitset of the rows whose translation is empty, plus per-group and overall
 * counts. Build fills each group through FillGroup. RebuildGroup and EntryChanged refill or flip
 * bits in every group that shares the name, and return those groups. FEmpty stays the sum of the
 * groups' EmptyCount because FillGroup and SetEmpty adjust both together. FindEmpty walks
 * stretches through SearchStretches and scans 64-bit words.
 */
#include "rows/UProgressIndex.h"

#include "data/UStrStrings.h"
#include "rows/UGroupRows.h"

#include <algorithm>
#include <bit>

namespace {

// Rows per bitset word: row r lives in word r / 64 at bit r % 64, so row 70 is bit 6 of word 1.
constexpr int WordBits = 64;

}

int TranslatedPercent(qint64 translated, qint64 total)
{
    return total > 0 ? int(translated * 100 / total) : 100;
}

void TProgressIndex::Build(const TGroupRows& rows, const TStrStrings& to)
{
    FRows = &rows;
    // Fresh groups have EmptyCount 0, so FillGroup's subtraction of the old count takes nothing
    // off the zeroed FEmpty.
    FGroups.assign(size_t(rows.GroupCount()), {});
    FTotal = 0;
    FEmpty = 0;
    for (int g = 0; g < GroupCount(); ++g) {
        FTotal += rows.RowCount(g);
        FillGroup(g, to);
    }
}

std::vector<int> TProgressIndex::RebuildGroup(const TStrStrings& to, const QString& group)
{
    const int first = FRows->GroupNamed(group);
    if (first < 0)
        return {};
    const std::vector<int>& groups = FRows->GroupsLike(first);
    for (const int g : groups)
        FillGroup(g, to);
    return groups;
}

void TProgressIndex::FillGroup(int g, const TStrStrings& to)
{
    TGroup& group = FGroups[size_t(g)];
    // The old count comes off first and the new one goes on at the end, so FEmpty stays the sum
    // over all groups.
    FEmpty -= group.EmptyCount;
    const TEntryList& names = FRows->Names(g);
    // Without a section of the group's name in the to-table, every row counts as empty.
    const TEntryList* translations = to.GetSection(FRows->GroupName(g));
    const int rows = names.Count();
    group.Empty.assign(size_t((rows + WordBits - 1) / WordBits), 0);
    group.EmptyCount = 0;
    for (int row = 0; row < rows; ++row) {
        if (!translations || translations->LookupValueOf(names, row).isEmpty()) {
            group.Empty[size_t(row / WordBits)] |= quint64(1) << (row % WordBits);
            ++group.EmptyCount;
        }
    }
    FEmpty += group.EmptyCount;
}

void TProgressIndex::SetEmpty(TGroup& group, int row, bool empty)
{
    quint64& word = group.Empty[size_t(row / WordBits)];
    const quint64 bit = quint64(1) << (row % WordBits);
    // When the bit is already in the wanted state, leaving here keeps the counts from changing
    // twice for one row.
    if (bool(word & bit) == empty)
        return;
    word ^= bit;
    const int change = empty ? 1 : -1;
    group.EmptyCount += change;
    FEmpty += change;
}

std::vector<int> TProgressIndex::EntryChanged(const TStrStrings& to, int group, const QString& name)
{
    if (group < 0 || group >= GroupCount())
        return {};
    const std::vector<int>& groups = FRows->GroupsLike(group);
    for (const int g : groups) {
        // Rows without a name share the empty name's value: the group is
        // recounted whole rather than guessed.
        if (name.isEmpty()) {
            FillGroup(g, to);
            continue;
        }
        const TEntryList* translations = to.GetSection(FRows->GroupName(g));
        // The value is looked up once per group and given to each row of the chain that starts at
        // the name's first row.
        const bool empty = !translations || translations->LookupValue(name).isEmpty();
        for (int row = FRows->FirstRowNamed(g, name); row >= 0; row = FRows->NextRowOfSameName(g, row))
            SetEmpty(FGroups[size_t(g)], row, empty);
    }
    return groups;
}

bool TProgressIndex::IsEmptyAt(int group, int row) const
{
    const TGroup& g = FGroups[size_t(group)];
    return row >= 0 && row < FRows->RowCount(group) && (g.Empty[size_t(row / WordBits)] >> (row % WordBits)) & 1;
}

// The first empty row of the group at or after `from`, -1 for none.
int TProgressIndex::NextEmpty(int g, int from) const
{
    const TGroup& group = FGroups[size_t(g)];
    if (from < 0 || from >= FRows->RowCount(g))
        return -1;
    size_t w = size_t(from / WordBits);
    // Masks off the bits below from in its word; for example, from 70 keeps bits 6 to 63 of word
    // 1.
    quint64 bits = group.Empty[w] & (~quint64(0) << (from % WordBits));
    while (bits == 0) {
        if (++w == group.Empty.size())
            return -1;
        bits = group.Empty[w];
    }
    return int(w) * WordBits + std::countr_zero(bits);
}

// The last empty row of the group at or before `from`, -1 for none.
int TProgressIndex::PreviousEmpty(int g, int from) const
{
    const TGroup& group = FGroups[size_t(g)];
    if (from < 0 || from >= FRows->RowCount(g))
        return -1;
    size_t w = size_t(from / WordBits);
    // Keeps bits 0 to from % 64; for example, from 70 shifts by 57, leaving bits 0 to 6 of word 1.
    quint64 bits = group.Empty[w] & (~quint64(0) >> (WordBits - 1 - from % WordBits));
    while (bits == 0) {
        if (w-- == 0)
            return -1;
        bits = group.Empty[w];
    }
    return int(w) * WordBits + WordBits - 1 - std::countl_zero(bits);
}

std::optional<TRowPos> TProgressIndex::FindEmpty(TRowPos from, TSearchDirection direction) const
{
    const bool forward = direction == TSearchDirection::Forward;
    const auto found = SearchStretches(GroupCount(), from, direction, false, [&](const TStretch& s) -> std::optional<int> {
        if (FGroups[size_t(s.Group)].EmptyCount == 0)
            return std::nullopt;
        const int last = FRows->RowCount(s.Group) - 1;
        // Stretch bounds are open-ended by default, so they are clamped into the group's rows
        // before the scan, and the found row is then checked against the stretch.
        const int row = forward ? NextEmpty(s.Group, std::max(s.Low, 0)) : PreviousEmpty(s.Group, std::min(s.End - 1, last));
        if (row < 0 || row < s.Low || row >= s.End)
            return std::nullopt;
        return row;
    });
    return found ? std::optional<TRowPos>(found->Row) : std::nullopt;
}
