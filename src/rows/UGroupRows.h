#pragma once

#include <QHash>
#include <QStringList>
#include <optional>
#include <vector>

class TEntryList;
class TStrStrings;

// The rows of the tree order, group by group: the globalized table's
// sections in table order, each showing the entries of the first section of
// its name, as the grid shows them. The tables give one value to every row of
// a name and to every group of a name, so rows and groups that share a name
// are chained: a change of one reaches them all. Shared by the indexes that
// keep something per row.
//
// Holds the globalized table's entry lists: build it again whenever that
// table changed.
class TGroupRows {
public:
    void Build(const TStrStrings& globalized);

    int GroupCount() const { return int(FGroups.size()); }
    const QString& GroupName(int group) const { return FNames[group]; }
    const QStringList& GroupNames() const { return FNames; }
    // The entries the group's rows show.
    const TEntryList& Names(int group) const { return *FGroups[size_t(group)].Names; }
    int RowCount(int group) const;

    // The groups whose names match the group's (itself among them), in tree order.
    const std::vector<int>& GroupsLike(int group) const { return FLike[size_t(FGroups[size_t(group)].First)]; }
    // The first group named `name` (letter case aside, as the tables compare names); -1 for none.
    int GroupNamed(const QString& name) const;
    // The first row of the group named `name`; -1 for none.
    int FirstRowNamed(int group, const QString& name) const;
    // The next row after `row` whose name matches its name; -1 for none. Rows
    // without a name are not chained.
    int NextRowOfSameName(int group, int row) const { return FGroups[size_t(group)].NextSameName.value(row, -1); }
    // Whether any two rows of the group share a name.
    bool NamesRepeat(int group) const { return !FGroups[size_t(group)].NextSameName.isEmpty(); }
    // Where values holds each row's entry (-1 for none), when it holds the
    // group's names in its order, some perhaps left out: names alike as they
    // stand, none empty (those look up the empty name) and none twice (a
    // lookup finds the first), so that a lookup finds just these entries.
    // Tables written in the globalized file's order are. Nothing otherwise.
    std::optional<std::vector<int>> EntriesInOrder(int group, const TEntryList& values) const;
    // EntriesInOrder with no name left out: a row's entry is at its own place.
    bool InStep(int group, const TEntryList& values) const;

private:
    struct TGroup {
        const TEntryList* Names = nullptr;
        int First = 0;                // the first group of a matching name
        QHash<int, int> NextSameName; // row -> the next row of a matching name; only rows that have one
    };

    QStringList FNames;
    std::vector<TGroup> FGroups;
    std::vector<std::vector<int>> FLike; // by a name's first group: the groups of that name
    QHash<QString, int> FFirstGroup;     // NameKey of a group name -> its first group
};
