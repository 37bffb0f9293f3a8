#include "data/UNameIndex.h"

#include <QChar>
#include <QHashFunctions>

#include <algorithm>
#include <bit>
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

// The two halves of the 128-bit product, folded: every bit of either factor
// reaches most bits of the result.
__extension__ using TUInt128 = unsigned __int128;

inline quint64 Mix(quint64 a, quint64 b)
{
    const TUInt128 product = TUInt128(a) * b;
    return quint64(product) ^ quint64(product >> 64);
}

// Writes the folded units of name to out, which holds name.size() units.
void Fold(QStringView name, char16_t* out)
{
    char16_t prev = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.utf16()[i];
        out[i] = FoldUnit(c, prev);
        prev = c;
    }
}

// Four units of name from i on, folded, in one word; zeros past the end. prev
// is the unit before i and becomes the last unit read.
inline quint64 FoldedWord(const char16_t* s, qsizetype size, qsizetype i, char16_t& prev)
{
    if (i >= size)
        return 0;
    const qsizetype units = std::min<qsizetype>(size - i, 4);
    quint64 w = 0;
    std::memcpy(&w, s + i, size_t(units) * sizeof(char16_t));
    if (!(w & NonAsciiBits)) {
        prev = s[i + units - 1];
        return AsciiLower(w);
    }
    char16_t folded[4] = {};
    for (qsizetype k = 0; k < units; ++k) {
        folded[k] = FoldUnit(s[i + k], prev);
        prev = s[i + k];
    }
    std::memcpy(&w, folded, sizeof w);
    return w;
}

} // namespace

QString NameKey(QStringView name)
{
    QString key(name.size(), Qt::Uninitialized);
    Fold(name, reinterpret_cast<char16_t*>(key.data()));
    return key;
}

quint32 NameHash(QStringView name, size_t seed)
{
    // Eight folded units at a time, mixed into the state through a full
    // 64 x 64 bit product with a seeded factor: without the seed no one can
    // tell which names share a hash. The length goes in first, so padding the
    // last words with zeros makes no collisions.
    const char16_t* s = name.utf16();
    const qsizetype size = name.size();
    const quint64 key = Mix(quint64(seed) ^ 0x9E3779B97F4A7C15ull, 0xD6E8FEB86659FD93ull);
    quint64 h = Mix(quint64(size) ^ key, 0xA0761D6478BD642Full);
    char16_t prev = 0;
    for (qsizetype i = 0; i < size; i += 8) {
        const quint64 first = FoldedWord(s, size, i, prev);
        const quint64 second = FoldedWord(s, size, i + 4, prev);
        h = Mix(first ^ key, second ^ h);
    }
    return quint32(Mix(h ^ key, 0x8EBC6AF09C88C6E3ull));
}

quint32 NameHash(QStringView name)
{
    // Read once: every stored hash of this process must use the same seed.
    static const size_t seed = QHashSeed::globalSeed();
    return NameHash(name, seed);
}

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

int TNameIndex::Candidate(quint32 hash) const
{
    if (FSlots.empty())
        return -1;
    const size_t mask = FSlots.size() - 1;
    for (size_t i = hash & mask; FSlots[i].Base >= 0; i = (i + 1) & mask)
        if (FSlots[i].Hash == hash)
            return PosOf(FSlots[i].Base);
    return -1;
}

void TNameIndex::Clear()
{
    FSlots = {};
    FUsed = 0;
    FRemovedTree = {};
    FRemoved = 0;
}

// Node i (from 1) of the tree counts the removed bases in [i - lowbit(i), i).
int TNameIndex::PosOf(int base) const
{
    if (FRemoved == 0)
        return base;
    int removedBelow = 0;
    for (size_t i = size_t(base); i > 0; i &= i - 1)
        removedBelow += FRemovedTree[i - 1];
    return base - removedBelow;
}

// The base of the (pos + 1)th item left, found by descending the tree.
int TNameIndex::BaseOf(int pos) const
{
    if (FRemoved == 0)
        return pos;
    size_t below = 0; // bases below this one hold `pos + 1 - left` items
    int left = pos + 1;
    for (size_t step = FRemovedTree.size(); step > 0; step /= 2) {
        const int items = int(step) - FRemovedTree[below + step - 1];
        if (items < left) {
            below += step;
            left -= items;
        }
    }
    return int(below);
}

// `count` is the number of items before this removal.
void TNameIndex::MarkRemoved(int base, int count)
{
    if (FRemovedTree.empty())
        FRemovedTree.assign(std::bit_ceil(size_t(std::max(64, 2 * count))), 0);
    for (size_t i = size_t(base) + 1; i <= FRemovedTree.size(); i += i & -i)
        ++FRemovedTree[i - 1];
    ++FRemoved;
    if (2 * FRemoved > count)
        Compact();
}

void TNameIndex::Compact()
{
    for (TSlot& slot : FSlots)
        if (slot.Base >= 0)
            slot.Base = PosOf(slot.Base);
    FRemovedTree = {};
    FRemoved = 0;
}

void TNameIndex::Insert(quint32 hash, int base)
{
    if ((FUsed + 1) * 2 > FSlots.size())
        Grow();
    const size_t mask = FSlots.size() - 1;
    size_t i = hash & mask;
    while (FSlots[i].Base >= 0)
        i = (i + 1) & mask;
    FSlots[i] = {hash, base, 1};
    ++FUsed;
}

void TNameIndex::Grow()
{
    std::vector<TSlot> old = std::move(FSlots);
    FSlots.assign(std::max<size_t>(8, old.size() * 2), TSlot{0, -1, 0});
    const size_t mask = FSlots.size() - 1;
    for (const TSlot& slot : old) {
        if (slot.Base < 0)
            continue;
        size_t i = slot.Hash & mask;
        while (FSlots[i].Base >= 0)
            i = (i + 1) & mask;
        FSlots[i] = slot;
    }
}

// Deletion without tombstones: later slots of the probe run move back into the
// hole whenever their home position allows it.
void TNameIndex::Erase(size_t hole)
{
    const size_t mask = FSlots.size() - 1;
    for (size_t j = (hole + 1) & mask; FSlots[j].Base >= 0; j = (j + 1) & mask) {
        const size_t home = FSlots[j].Hash & mask;
        const bool homeInRange = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (!homeInRange) {
            FSlots[hole] = FSlots[j];
            hole = j;
        }
    }
    FSlots[hole].Base = -1;
    --FUsed;
}
