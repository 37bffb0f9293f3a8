#include "editor/UNameIndex.h"

#include "data/UStrStrings.h"

namespace {

// A hash that names matching by NamesMatch share: taken over the code points,
// each case-folded on its own, as the case-insensitive comparison sees them.
quint32 FoldedHash(const QString& name)
{
    quint32 hash = 2166136261u;
    const auto mix = [&hash](char32_t c) {
        hash ^= c;
        hash *= 16777619u;
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c < 0x80) {
            mix(c >= u'A' && c <= u'Z' ? c + 32 : c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            mix(QChar::toCaseFolded(QChar::surrogateToUcs4(c, name[i + 1].unicode())));
            ++i;
        } else {
            mix(QChar::toCaseFolded(char32_t(c)));
        }
    }
    return hash ^ (hash >> 15);
}

}

TNameIndex::TNameIndex(const TEntryList& list) : FList(list), FSlots(64) {}

void TNameIndex::MakeRoom()
{
    if ((FUsed + 1) * 2 <= FSlots.size())
        return;
    std::vector<TSlot> old(FSlots.size() * 2);
    old.swap(FSlots);
    const std::size_t mask = FSlots.size() - 1;
    for (const TSlot& s : old) {
        if (s.Entry < 0)
            continue;
        std::size_t slot = s.Hash & mask;
        while (FSlots[slot].Entry >= 0)
            slot = (slot + 1) & mask;
        FSlots[slot] = s;
    }
}

TNameIndex::TSlot& TNameIndex::SlotOf(const QString& name, quint32 hash)
{
    const std::size_t mask = FSlots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        TSlot& s = FSlots[slot];
        if (s.Entry < 0 || (s.Hash == hash && NamesMatch(FList.NameAt(s.Entry), name)))
            return s;
    }
}

int TNameIndex::Find(const QString& name)
{
    // Only entries without a name part match an empty name; the index leaves them out.
    if (name.isEmpty())
        return FList.FindEntry(name);
    const quint32 hash = FoldedHash(name);
    if (const TSlot& known = SlotOf(name, hash); known.Entry >= 0)
        return known.Entry;
    while (FIndexed < FList.Count()) {
        const int entry = FIndexed++;
        const QString entryName = FList.NameAt(entry);
        if (entryName.isEmpty())
            continue;
        const quint32 entryHash = FoldedHash(entryName);
        MakeRoom();
        TSlot& slot = SlotOf(entryName, entryHash);
        if (slot.Entry >= 0)
            continue; // an earlier entry of this name comes first
        slot = {entryHash, entry};
        ++FUsed;
        if (entryHash == hash && NamesMatch(entryName, name))
            return entry;
    }
    return -1;
}
