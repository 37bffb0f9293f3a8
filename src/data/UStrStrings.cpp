/*
 * Implements both tables. TEntryList keeps the entry texts, a parallel FKeys vector holding each
 * name's hash and length, and a TNameIndex. Every change to FEntries comes with a matching FKeys
 * change and an index call (Appended, Replacing, Removing or Clear), placed before or after the
 * change as the lambda reading names requires. Deferred removals blank an entry's name length and
 * flag it in FDoomed until FinishStoring drops them all in one pass. TStrStrings keeps ordered
 * sections, each owning its TEntryList, plus its own TNameIndex over section names.
 */
#include "data/UStrStrings.h"

#include "data/ULingridError.h"

#include <QStringBuilder>

bool NamesMatch(const QString& a, const QString& b)
{
    return NamesEqual(a, b);
}

// ---- TEntryList

int TEntryList::Count() const
{
    return int(FEntries.size());
}

QString TEntryList::NameAt(int index) const
{
    return NameViewAt(index).toString();
}

QStringView TEntryList::NameViewAt(int index) const
{
    if (index < 0 || index >= Count())
        ThrowListIndexError(index);
    return NamePartAt(index).value_or(QStringView());
}

QString TEntryList::ValueAt(int index) const
{
    // Unlike ValueViewAt, a negative index gives an empty string instead of throwing; an index
    // past the end still throws.
    if (index < 0)
        return {};
    if (index >= Count())
        ThrowListIndexError(index);
    return ValueViewAt(index).toString();
}

QStringView TEntryList::ValueViewAt(int index) const
{
    if (index < 0 || index >= Count())
        ThrowListIndexError(index);
    // An entry with no name, or with an empty one, gives an empty view.
    return FKeys[index].Length <= 0 ? QStringView() : ValuePartAt(index);
}

TEntryList::TNameKey TEntryList::KeyOf(const QString& text)
{
    const qsizetype eq = text.indexOf(u'=');
    // Only the first '=' counts: "a=b=c" gives the hash of "a" and length 1. A text with no '='
    // gets {0, -1}.
    return eq < 0 ? TNameKey{0, -1} : TNameKey{NameHash(QStringView(text).left(eq)), qint32(eq)};
}

std::optional<QStringView> TEntryList::NamePart(const QString& text, TNameKey key)
{
    return key.Length < 0 ? std::nullopt : std::optional<QStringView>(QStringView(text).left(key.Length));
}

QStringView TEntryList::ValuePartAt(int index) const
{
    // Skips the name and its '=': for "ab=cd", Length is 2 and the slice starts at 3, giving "cd".
    return QStringView(FEntries[index]).sliced(FKeys[index].Length + 1);
}

int TEntryList::FindEntry(QStringView name, quint32 hash) const
{
    // The index supplies candidates by hash, and the lambda lets it compare their real names.
    return FIndex.Find(name, hash, [this](int i) { return NamePartAt(i); });
}

int TEntryList::FindEntry(const QString& name) const
{
    return FindEntry(name, NameHash(name));
}

QString TEntryList::LookupValue(const QString& name) const
{
    const int i = FindEntry(name);
    return i < 0 ? QString() : ValuePartAt(i).toString();
}

int TEntryList::FindEntryOf(const TEntryList& names, int index) const
{
    if (index < 0 || index >= names.Count())
        ThrowListIndexError(index);
    // An entry without a name is looked up by the empty name, as NameAt gives it.
    const TNameKey key = names.FKeys[index];
    const QStringView name = names.NamePartAt(index).value_or(QStringView());
    // A nameless entry's stored hash is not that of the empty name (KeyOf stores 0, and a deferred
    // removal keeps the old hash), so the hash is computed here.
    const quint32 hash = key.Length < 0 ? NameHash(name) : key.Hash;
    // Tables of one program mostly list their entries in the same order, so
    // the entry at the same position is tried first; with unique names a
    // match there is the first match.
    if (index < Count() && FKeys[index].Hash == hash && FKeys[index].Length >= 0 && NamesUnique() &&
        NamesEqual(*NamePartAt(index), name))
        return index;
    // With no match at the same position, the index gives the first match from the start.
    return FindEntry(name, hash);
}

QStringView TEntryList::LookupValueOf(const TEntryList& names, int index) const
{
    const int i = FindEntryOf(names, index);
    return i < 0 ? QStringView() : ValuePartAt(i);
}

void TEntryList::PrefetchLookupOf(const TEntryList& names, int index) const
{
    if (index < 0 || index >= names.Count())
        return;
    __builtin_prefetch(names.FEntries[index].constData());
    const quint32 hash = names.FKeys[index].Hash;
    // Guesses the same entry FindEntryOf would try first: the same position when its hash agrees,
    // else the index's candidate for the hash.
    const int candidate = index < Count() && FKeys[index].Hash == hash ? index : FIndex.Candidate(hash);
    if (candidate >= 0)
        __builtin_prefetch(FEntries[candidate].constData());
}

void TEntryList::Store(QString text, qsizetype nameLength, bool keepEmpty)
{
    Store(std::move(text), nameLength, keepEmpty, false);
}

void TEntryList::StoreDeferred(QString text, qsizetype nameLength, bool keepEmpty)
{
    Store(std::move(text), nameLength, keepEmpty, true);
}

// Texts come built at their exact size: a file's worth of them keeps no spare room.
void TEntryList::Store(QString text, qsizetype nameLength, bool keepEmpty, bool deferRemoval)
{
    const QStringView name = QStringView(text).left(nameLength);
    // The text holds only "name=", so the value is empty: "key=" has size 4 with nameLength 3.
    const bool remove = !keepEmpty && text.size() == nameLength + 1;
    if (const qsizetype eq = name.indexOf(u'='); eq >= 0) {
        // Stored under the part before its first '=', a name no lookup by the
        // whole name ever finds.
        if (!remove)
            Append(std::move(text), TNameKey{NameHash(name.left(eq)), qint32(eq)});
        return;
    }
    // The name is hashed once here and the hash serves both the lookup and the stored key.
    const TNameKey key{NameHash(name), qint32(nameLength)};
    const int i = FindEntry(name, key.Hash);
    if (remove) {
        if (i < 0)
            return;
        if (!deferRemoval) {
            // DeleteAt moves every later entry, which is why bulk loading defers instead.
            DeleteAt(i);
            return;
        }
        // A nameless entry is one the index never holds.
        FIndex.Replacing(i, std::nullopt, 0, Count(), [this](int pos) { return NamePartAt(pos); });
        // A length of -1 makes NamePartAt give no name, so no lookup finds the entry. Its hash
        // stays until the entry goes.
        FKeys[size_t(i)].Length = -1;
        // Entries appended since the last removal need flags too; new flags start false.
        FDoomed.resize(size_t(Count()));
        FDoomed[size_t(i)] = true;
    } else if (i < 0) {
        Append(std::move(text), key);
    } else {
        // A matching entry is overwritten in place, keeping its position.
        ReplaceAt(i, std::move(text), key);
    }
}

void TEntryList::SetEntry(const QString& name, const QString& value)
{
    Store(name % u'=' % value, name.size(), false);
}

void TEntryList::FinishStoring()
{
    if (FDoomed.empty())
        return;
    // Entries appended after the last deferred removal get false flags, since DeleteWhere reads
    // one flag per entry.
    FDoomed.resize(size_t(Count()));
    DeleteWhere(FDoomed);
    // Swapping with an empty vector frees its storage and makes the next FinishStoring return at
    // once.
    std::vector<bool>().swap(FDoomed);
}

void TEntryList::DeleteAt(int index)
{
    if (index < 0 || index >= Count())
        ThrowListIndexError(index);
    // The index is told before the entry goes, while the lambda can still read the name at index.
    FIndex.Removing(index, Count(), [this](int i) { return NamePartAt(i); });
    FEntries.removeAt(index);
    FKeys.erase(FKeys.begin() + index);
}

void TEntryList::DeleteWhere(const std::vector<bool>& doomed)
{
    // A stable compaction: flags {0,1,0,1} keep entries 0 and 2, moved to positions 0 and 1.
    // doomed needs at least one flag per entry.
    int kept = 0;
    for (int i = 0; i < Count(); ++i) {
        if (doomed[size_t(i)])
            continue;
        if (kept != i) {
            FEntries[kept] = std::move(FEntries[i]);
            FKeys[size_t(kept)] = FKeys[size_t(i)];
        }
        ++kept;
    }
    // Nothing was flagged, so positions are unchanged and the index stays valid.
    if (kept == Count())
        return;
    FEntries.resize(kept);
    FKeys.resize(size_t(kept));
    // Positions have shifted, so the index is rebuilt by appending in order, which keeps the
    // first-match order.
    FIndex.Clear();
    for (int i = 0; i < kept; ++i)
        FIndex.Appended(i, FKeys[size_t(i)].Hash, [this](int pos) { return NamePartAt(pos); });
}

void TEntryList::Append(const QString& text)
{
    Append(text, KeyOf(text));
}

void TEntryList::Append(QString text, TNameKey key)
{
    FEntries.append(std::move(text));
    FKeys.push_back(key);
    // The index is told after the push, so the lambda can read the new entry at Count() - 1.
    FIndex.Appended(Count() - 1, key.Hash, [this](int i) { return NamePartAt(i); });
}

void TEntryList::ReplaceAt(int index, const QString& text)
{
    if (index < 0 || index >= Count())
        ThrowListIndexError(index);
    ReplaceAt(index, text, KeyOf(text));
}

void TEntryList::ReplaceAt(int index, QString text, TNameKey key)
{
    // Replacing runs before the assignment: the new name comes from text, while the lambda still
    // reads the old entry at index.
    FIndex.Replacing(index, NamePart(text, key), key.Hash, Count(), [this](int i) { return NamePartAt(i); });
    FEntries[index] = std::move(text);
    FKeys[index] = key;
}

void TEntryList::Squeeze()
{
    FEntries.squeeze();
    FKeys.shrink_to_fit();
}

// ---- TStrStrings

TStrStrings::TStrStrings() = default;
TStrStrings::~TStrStrings() = default;

int TStrStrings::FindSection(const QString& section) const
{
    return FIndex.Find(section, [this](int i) { return NameOfSection(i); });
}

void TStrStrings::AddSection(const QString& section)
{
    // Each list lives behind a unique_ptr, so references handed out by SectionForStoring stay
    // valid when FSections grows. Duplicates are not checked: a section whose name matches an
    // earlier one is appended and lookups find the earlier.
    FSections.push_back({section, std::make_unique<TEntryList>()});
    FIndex.Appended(SectionCount() - 1, [this](int i) { return NameOfSection(i); });
}

void TStrStrings::SetValue(const QString& section, const QString& name, const QString& value)
{
    // An empty section or entry name is ignored silently.
    if (section.isEmpty() || name.isEmpty())
        return;
    // An empty value removes the entry unless KeepEmpty is set.
    SectionForStoring(section).Store(name % u'=' % value, name.size(), KeepEmpty);
}

void TStrStrings::StoreValue(const QString& section, const QString& name, const QString& value)
{
    if (section.isEmpty() || name.isEmpty())
        return;
    SectionForStoring(section).StoreDeferred(name % u'=' % value, name.size(), KeepEmpty);
}

void TStrStrings::FinishStoring()
{
    for (TSection& section : FSections)
        section.Entries->FinishStoring();
}

TEntryList& TStrStrings::SectionForStoring(const QString& section, bool* made)
{
    int s = FindSection(section);
    // made tells whether the section was missing, and it is set before the section is added.
    if (made)
        *made = s < 0;
    if (s < 0) {
        AddSection(section);
        s = SectionCount() - 1;
    }
    return *FSections[size_t(s)].Entries;
}

QString TStrStrings::GetValue(const QString& section, const QString& name) const
{
    const TEntryList* list = GetSection(section);
    return list ? list->LookupValue(name) : QString();
}

TEntryList* TStrStrings::GetSection(const QString& section)
{
    const int s = FindSection(section);
    return s < 0 ? nullptr : FSections[s].Entries.get();
}

const TEntryList* TStrStrings::GetSection(const QString& section) const
{
    const int s = FindSection(section);
    return s < 0 ? nullptr : FSections[s].Entries.get();
}

bool TStrStrings::HasSection(const QString& section) const
{
    return FindSection(section) >= 0;
}

int TStrStrings::SectionCount() const
{
    return int(FSections.size());
}

int TStrStrings::EntryCount(const QString& section) const
{
    const TEntryList* list = GetSection(section);
    return list ? list->Count() : 0;
}

QString TStrStrings::SectionName(int index) const
{
    if (index < 0)
        ThrowListIndexError(index);
    // A negative index throws, while an index past the end gives an empty name.
    return index >= SectionCount() ? QString() : FSections[index].Name;
}

const TEntryList& TStrStrings::EntriesAt(int index) const
{
    if (index < 0 || index >= SectionCount())
        ThrowListIndexError(index);
    return *FSections[size_t(index)].Entries;
}

void TStrStrings::DeleteSection(const QString& section)
{
    const int s = FindSection(section);
    // A missing section throws an index error for -1.
    if (s < 0)
        ThrowListIndexError(-1);
    // As in TEntryList::DeleteAt, the index is told while the section's name is still readable.
    FIndex.Removing(s, SectionCount(), [this](int i) { return NameOfSection(i); });
    FSections.erase(FSections.begin() + s);
}

void TStrStrings::Clear()
{
    FIndex.Clear();
    FSections.clear();
}

std::unique_ptr<TStrStrings> TStrStrings::Clone() const
{
    auto copy = std::make_unique<TStrStrings>();
    copy->KeepEmpty = KeepEmpty;
    copy->FSections.reserve(FSections.size());
    for (const TSection& section : FSections)
        copy->FSections.push_back({section.Name, std::make_unique<TEntryList>(*section.Entries)});
    // The section index can be copied as it stands because the copy keeps every section at the
    // same position.
    copy->FIndex = FIndex;
    return copy;
}
