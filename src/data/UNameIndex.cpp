#include "data/UNameIndex.h"

#include <QChar>

#include <algorithm>
#include <cstring>

namespace {

// The folded form of unit c, the way the case-insensitive comparison sees it;
// prev is the unit before c (0 at the start).
inline char16_t FoldUnit(char16_t c, char16_t prev)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    if (QChar::isLowSurrogate(c) && QChar::isHighSurrogate(prev))
        return QChar::lowSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(prev, c)));
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

} // namespace

QString NameKey(QStringView name)
{
    QString key(name.size(), Qt::Uninitialized);
    char16_t prev = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.utf16()[i];
        key[i] = QChar(FoldUnit(c, prev));
        prev = c;
    }
    return key;
}

quint32 NameHash(QStringView name)
{
    quint32 h = 2166136261u;
    char16_t prev = 0;
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        h = (h ^ FoldUnit(c, prev)) * 16777619u;
        prev = c;
    }
    // Linear probing wants the low bits well mixed.
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

namespace {

// Four UTF-16 units in one word; a word holds only ASCII when no lane has a bit
// at 0x80 or above set.
constexpr quint64 NonAsciiBits = 0xFF80FF80FF80FF80ull;

// Each ASCII lane of w with 'A'..'Z' turned into 'a'..'z'. Lanes stay below
// 0x100 in the sums, so no carry crosses into the next lane.
inline quint64 AsciiLower(quint64 w)
{
    const quint64 aboveA = w + 0x003F003F003F003Full; // lane + 0x80 - 'A'
    const quint64 aboveZ = w + 0x0025002500250025ull; // lane + 0x80 - 'Z' - 1
    return w | (((aboveA & ~aboveZ) & 0x0080008000800080ull) >> 2);
}

} // namespace

bool NamesEqual(QStringView a, QStringView b)
{
    const qsizetype size = a.size();
    if (size != b.size())
        return false;
    // Folding maps every unit to one unit in place and ASCII only to ASCII, so
    // ASCII units decide by themselves; anything else needs the full comparison.
    const char16_t* x = a.utf16();
    const char16_t* y = b.utf16();
    if (size < 4) {
        for (qsizetype i = 0; i < size; ++i) {
            if ((x[i] | y[i]) >= 0x80)
                return a.compare(b, Qt::CaseInsensitive) == 0;
            if (FoldUnit(x[i], 0) != FoldUnit(y[i], 0))
                return false;
        }
        return true;
    }
    // Words of four units; the last word overlaps the one before it instead of
    // leaving a tail.
    for (qsizetype i = 0;; i = std::min(i + 4, size - 4)) {
        quint64 wx, wy;
        std::memcpy(&wx, x + i, sizeof wx);
        std::memcpy(&wy, y + i, sizeof wy);
        if ((wx | wy) & NonAsciiBits)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if (wx != wy && AsciiLower(wx) != AsciiLower(wy))
            return false;
        if (i == size - 4)
            return true;
    }
}

void TNameIndex::Clear()
{
    FSlots = {};
    FUsed = 0;
}

void TNameIndex::Insert(quint32 hash, int pos)
{
    if ((FUsed + 1) * 2 > FSlots.size())
        Grow();
    const size_t mask = FSlots.size() - 1;
    size_t i = hash & mask;
    while (FSlots[i].Pos >= 0)
        i = (i + 1) & mask;
    FSlots[i] = {hash, pos};
    ++FUsed;
}

void TNameIndex::Grow()
{
    std::vector<TSlot> old = std::move(FSlots);
    FSlots.assign(std::max<size_t>(8, old.size() * 2), TSlot{0, -1});
    const size_t mask = FSlots.size() - 1;
    for (const TSlot& slot : old) {
        if (slot.Pos < 0)
            continue;
        size_t i = slot.Hash & mask;
        while (FSlots[i].Pos >= 0)
            i = (i + 1) & mask;
        FSlots[i] = slot;
    }
}

// Deletion without tombstones: later slots of the probe run move back into the
// hole whenever their home position allows it.
void TNameIndex::Erase(size_t hole)
{
    const size_t mask = FSlots.size() - 1;
    for (size_t j = (hole + 1) & mask; FSlots[j].Pos >= 0; j = (j + 1) & mask) {
        const size_t home = FSlots[j].Hash & mask;
        const bool homeInRange = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (!homeInRange) {
            FSlots[hole] = FSlots[j];
            hole = j;
        }
    }
    FSlots[hole].Pos = -1;
    --FUsed;
}

void TNameIndex::ShiftDownAfter(int pos)
{
    for (TSlot& slot : FSlots)
        slot.Pos -= slot.Pos > pos ? 1 : 0;
}
