#pragma once

#include <QString>
#include <vector>

class TEntryList;

// Finds the entries of one entry list by name, with the result of
// TEntryList::FindEntry: the first entry whose name matches (the tables'
// NamesMatch, letter case ignored). The list is indexed in order as far as a
// search needs, so each entry is read once however many names are asked for.
// Valid while the list is unchanged.
class TNameIndex {
public:
    explicit TNameIndex(const TEntryList& list);
    // The index of the first matching entry, or -1.
    int Find(const QString& name);

private:
    struct TSlot {
        quint32 Hash = 0;
        int Entry = -1;
    };
    // The slot holding the first entry indexed so far that matches, or the
    // empty slot where such an entry would go.
    TSlot& SlotOf(const QString& name, quint32 hash);
    // Keeps the table at most half full, so that it grows with what is indexed.
    void MakeRoom();

    const TEntryList& FList;
    std::vector<TSlot> FSlots;
    int FIndexed = 0;
    std::size_t FUsed = 0;
};
