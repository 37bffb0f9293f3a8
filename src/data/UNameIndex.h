#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

// Names match when QString::compare with Qt::CaseInsensitive says they are
// equal. That comparison folds the case of each UTF-16 unit: a low surrogate
// after a high one as the low half of the folded code point, every other unit
// (high and lone surrogates included) as itself folded. NameKey is that
// sequence of folded units, so two names match exactly when their keys are
// equal; NameHash hashes the key without building it.
QString NameKey(QStringView name);
quint32 NameHash(QStringView name);

// Exactly QStringView::compare with Qt::CaseInsensitive == 0, with a quick path
// for the common ASCII names.
bool NamesEqual(QStringView a, QStringView b);

// For an ordered list of named items: the first position whose name matches a
// given name, in O(1) on average. The list reports every change of its items:
// Appended after appending, Replacing and Removing before the change.
// `nameAt(pos)` gives the name of the item at pos, std::nullopt when it has none
// (such an item never matches).
class TNameIndex {
public:
    // `hash` is NameHash(name), for callers that keep it.
    template <typename FNameAt>
    int Find(QStringView name, quint32 hash, const FNameAt& nameAt) const
    {
        const qsizetype slot = SlotOf(name, hash, nameAt);
        return slot < 0 ? -1 : FSlots[size_t(slot)].Pos;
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
        if (const std::optional<QStringView> name = nameAt(pos))
            if (SlotOf(*name, hash, nameAt) < 0)
                Insert(hash, pos);
    }

    template <typename FNameAt>
    void Appended(int pos, const FNameAt& nameAt)
    {
        if (const std::optional<QStringView> name = nameAt(pos))
            Appended(pos, NameHash(*name), nameAt);
    }

    template <typename FNameAt>
    void Replacing(int pos, std::optional<QStringView> newName, int count, const FNameAt& nameAt)
    {
        const std::optional<QStringView> oldName = nameAt(pos);
        if (oldName && newName && NamesEqual(*oldName, *newName))
            return;
        if (oldName)
            Leave(pos, *oldName, count, nameAt);
        if (newName) {
            const quint32 hash = NameHash(*newName);
            const qsizetype slot = SlotOf(*newName, hash, nameAt);
            if (slot < 0)
                Insert(hash, pos);
            else if (FSlots[size_t(slot)].Pos > pos)
                FSlots[size_t(slot)].Pos = pos;
        }
    }

    template <typename FNameAt>
    void Removing(int pos, int count, const FNameAt& nameAt)
    {
        if (const std::optional<QStringView> name = nameAt(pos))
            Leave(pos, *name, count, nameAt);
        ShiftDownAfter(pos);
    }

    void Clear();

private:
    struct TSlot {
        quint32 Hash;
        qint32 Pos; // -1: free
    };

    template <typename FNameAt>
    qsizetype SlotOf(QStringView name, quint32 hash, const FNameAt& nameAt) const
    {
        if (FSlots.empty())
            return -1;
        const size_t mask = FSlots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const TSlot& slot = FSlots[i];
            if (slot.Pos < 0)
                return -1;
            if (slot.Hash == hash) {
                const std::optional<QStringView> other = nameAt(slot.Pos);
                if (other && NamesEqual(*other, name))
                    return qsizetype(i);
            }
        }
    }

    // The item at pos stops belonging to the class of name: when it was the
    // class's first item, the next one after it takes over, if any.
    template <typename FNameAt>
    void Leave(int pos, QStringView name, int count, const FNameAt& nameAt)
    {
        const qsizetype slot = SlotOf(name, NameHash(name), nameAt);
        if (slot < 0 || FSlots[size_t(slot)].Pos != pos)
            return;
        for (int next = pos + 1; next < count; ++next) {
            const std::optional<QStringView> other = nameAt(next);
            if (other && NamesEqual(*other, name)) {
                FSlots[size_t(slot)].Pos = next;
                return;
            }
        }
        Erase(size_t(slot));
    }

    void Insert(quint32 hash, int pos);
    void Erase(size_t slot);
    void ShiftDownAfter(int pos);
    void Grow();

    std::vector<TSlot> FSlots; // a power of two in size, at most half used
    size_t FUsed = 0;
};
