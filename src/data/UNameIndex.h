#pragma once

#include <QString>
#include <QStringView>
#include <algorithm>
#include <optional>
#include <vector>

// Names match when QString::compare with Qt::CaseInsensitive says they are
// equal. That comparison folds the case of each UTF-16 unit: a low surrogate
// after a high one as the low half of the folded code point, every other unit
// (high and lone surrogates included) as itself folded. NameKey is that
// sequence of folded units, so two names match exactly when their keys are
// equal.
QString NameKey(QStringView name);
// A keyed hash of NameKey(name), computed without building the key. Files
// come from anyone, so the index hashes with a seed drawn once per process
// (QHashSeed::globalSeed()): names cannot be chosen to collide. The
// one-argument form uses that seed.
quint32 NameHash(QStringView name, size_t seed);
quint32 NameHash(QStringView name);

// Exactly QStringView::compare with Qt::CaseInsensitive == 0, with a quick path
// for the common ASCII names.
bool NamesEqual(QStringView a, QStringView b);

// For an ordered list of named items: the first position whose name matches a
// given name, in O(1) on average. The list reports every change of its items:
// Appended after appending, Replacing and Removing before the change.
// `nameAt(pos)` gives the name of the item at pos, std::nullopt when it has none
// (such an item never matches).
//
// Removal is O(log n): slots keep the positions items had when the index was
// last compacted ("base" positions, later appends continuing them), and a
// Fenwick tree counts the removed base positions below any base. Lookups turn
// a base into a position through it until removals outnumber half the items;
// then one pass over the slots makes them positions again.
class TNameIndex {
public:
    // `hash` is NameHash(name), for callers that keep it.
    template <typename FNameAt>
    int Find(QStringView name, quint32 hash, const FNameAt& nameAt) const
    {
        const qsizetype slot = SlotOf(name, hash, nameAt);
        return slot < 0 ? -1 : PosOf(FSlots[size_t(slot)].Base);
    }

    template <typename FNameAt>
    int Find(QStringView name, const FNameAt& nameAt) const
    {
        return Find(name, NameHash(name), nameAt);
    }

    // `hash` is NameHash of the name of the item at pos, if it has one.
    template <typename FNameAt>
    void Appended(int pos, quint32 hash, const FNameAt& nameAt)
    {
        if (FRemoved > 0 && pos + FRemoved >= int(FRemovedTree.size()))
            Compact();
        if (const std::optional<QStringView> name = nameAt(pos))
            Join(*name, hash, pos + FRemoved, nameAt);
    }

    template <typename FNameAt>
    void Appended(int pos, const FNameAt& nameAt)
    {
        if (const std::optional<QStringView> name = nameAt(pos))
            Appended(pos, NameHash(*name), nameAt);
    }

    // `newHash` is NameHash(*newName) when there is a new name.
    template <typename FNameAt>
    void Replacing(int pos, std::optional<QStringView> newName, quint32 newHash, int count, const FNameAt& nameAt)
    {
        const std::optional<QStringView> oldName = nameAt(pos);
        if (oldName && newName && NamesEqual(*oldName, *newName))
            return;
        if (oldName)
            Leave(pos, *oldName, count, nameAt);
        if (newName)
            Join(*newName, newHash, BaseOf(pos), nameAt);
    }

    template <typename FNameAt>
    void Removing(int pos, int count, const FNameAt& nameAt)
    {
        if (const std::optional<QStringView> name = nameAt(pos))
            Leave(pos, *name, count, nameAt);
        MarkRemoved(BaseOf(pos), count);
    }

    // How many classes of matching names the items form (items without a name in none).
    int ClassCount() const { return int(FUsed); }

    // The position of the first item whose stored hash is `hash`, whether or
    // not its name matches; -1 for none. Only a guess, to load memory early.
    int Candidate(quint32 hash) const;

    void Clear();

private:
    struct TSlot {
        quint32 Hash;
        qint32 Base;    // of the class's first item; -1: free
        qint32 Members; // items in the class
    };

    template <typename FNameAt>
    qsizetype SlotOf(QStringView name, quint32 hash, const FNameAt& nameAt) const
    {
        if (FSlots.empty())
            return -1;
        const size_t mask = FSlots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const TSlot& slot = FSlots[i];
            if (slot.Base < 0)
                return -1;
            if (slot.Hash == hash) {
                const std::optional<QStringView> other = nameAt(PosOf(slot.Base));
                if (other && NamesEqual(*other, name))
                    return qsizetype(i);
            }
        }
    }

    // The item at base joins the class of name, as its first item when it
    // comes before the others.
    template <typename FNameAt>
    void Join(QStringView name, quint32 hash, int base, const FNameAt& nameAt)
    {
        const qsizetype slot = SlotOf(name, hash, nameAt);
        if (slot < 0) {
            Insert(hash, base);
            return;
        }
        TSlot& s = FSlots[size_t(slot)];
        ++s.Members;
        s.Base = std::min(s.Base, base);
    }

    // The item at pos stops belonging to the class of name: when it was the
    // class's first item, the next member after it takes over. Only a class
    // with several members is searched, so unique names cost O(1).
    template <typename FNameAt>
    void Leave(int pos, QStringView name, int count, const FNameAt& nameAt)
    {
        const qsizetype slot = SlotOf(name, NameHash(name), nameAt);
        if (slot < 0)
            return;
        TSlot& s = FSlots[size_t(slot)];
        if (--s.Members == 0) {
            Erase(size_t(slot));
            return;
        }
        if (PosOf(s.Base) != pos)
            return;
        for (int next = pos + 1; next < count; ++next) {
            const std::optional<QStringView> other = nameAt(next);
            if (other && NamesEqual(*other, name)) {
                s.Base = BaseOf(next);
                return;
            }
        }
    }

    int PosOf(int base) const;
    int BaseOf(int pos) const;
    void MarkRemoved(int base, int count);
    void Compact();
    void Insert(quint32 hash, int base);
    void Erase(size_t slot);
    void Grow();

    std::vector<TSlot> FSlots; // a power of two in size, at most half used
    size_t FUsed = 0;
    // Fenwick tree of removed base positions, a power of two in size; empty
    // while nothing is removed.
    std::vector<qint32> FRemovedTree;
    int FRemoved = 0;
};
