#pragma once

#include "data/ULeakRegistry.h"
#include "data/UNameIndex.h"
#include "data/UReadable.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class TContentHash;

// Names of sections and entries match when they are equal ignoring letter case
// (Unicode case folding, as QString::compare with Qt::CaseInsensitive).
bool NamesMatch(const QString& a, const QString& b);

// An ordered list of "name=value" entries; the first '=' splits a stored text.
// Lookups by name go through an index that gives exactly the first match of a
// scan from the start.
class TEntryList : private TTracked<TEntryList> {
public:
    static constexpr const char* LeakKind = "TEntryList";

    int Count() const;
    QString NameAt(int index) const;
    // NameAt without copying: the view is valid while this list is unchanged.
    QStringView NameViewAt(int index) const;
    QString ValueAt(int index) const;
    // ValueAt without copying: the view is valid while this list is unchanged.
    QStringView ValueViewAt(int index) const;
    int FindEntry(const QString& name) const;
    QString LookupValue(const QString& name) const;
    // FindEntry for the name of names' entry at index (the empty name for an
    // entry without one), without copying.
    int FindEntryOf(const TEntryList& names, int index) const;
    // Whether every entry has a name and no two names match: then each name
    // stands for one entry.
    bool NamesUnique() const { return FIndex.ClassCount() == Count(); }
    // LookupValue of the name of names' entry at index, without copying: the
    // view is valid while this list is unchanged.
    QStringView LookupValueOf(const TEntryList& names, int index) const;
    // Starts loading into the cache what LookupValueOf(names, index) will read,
    // so a scan that calls this some entries ahead does not wait on memory.
    // Does nothing for an index out of range.
    void PrefetchLookupOf(const TEntryList& names, int index) const;
    // What SetValue does to this list, for text "name=value" whose name has
    // nameLength units: stores it at the end or over the first entry whose name
    // matches, or removes that entry when the value is empty and keepEmpty is
    // false. The name is hashed once, for the lookup and the index alike.
    void Store(QString text, qsizetype nameLength, bool keepEmpty);
    // Store for loading many entries: an entry it removes only loses its name,
    // so that no lookup finds it, until FinishStoring drops every such entry
    // in one pass. Removing half of a long list so costs one move of it, not
    // one move per entry.
    void StoreDeferred(QString text, qsizetype nameLength, bool keepEmpty);
    void FinishStoring();
    // Store with KeepEmpty false: an empty value removes the entry.
    void SetEntry(const QString& name, const QString& value);
    void DeleteAt(int index);
    // Deletes every entry whose flag in doomed (one per entry) is set, in one
    // pass: deleting them one by one would move the entries after each.
    void DeleteWhere(const std::vector<bool>& doomed);

    // Stores "name=value" at the end, or over the entry at index, as given.
    void Append(const QString& text);
    void ReplaceAt(int index, const QString& text);
    // Gives back the room kept for further entries.
    void Squeeze();

private:
    // What lookups need of an entry, kept so they neither search for '=' nor
    // fold the name again.
    struct TNameKey {
        quint32 Hash;   // NameHash of the name
        qint32 Length;  // of the name; -1 when the text has no '=' and so no name
    };
    static TNameKey KeyOf(const QString& text);
    static std::optional<QStringView> NamePart(const QString& text, TNameKey key);
    std::optional<QStringView> NamePartAt(int index) const { return NamePart(FEntries[index], FKeys[index]); }
    int FindEntry(QStringView name, quint32 hash) const;
    void Append(QString text, TNameKey key);
    void ReplaceAt(int index, QString text, TNameKey key);
    QStringView ValuePartAt(int index) const;
    void Store(QString text, qsizetype nameLength, bool keepEmpty, bool deferRemoval);

    QStringList FEntries;
    std::vector<TNameKey> FKeys; // one for each of FEntries
    TNameIndex FIndex;
    std::vector<bool> FDoomed; // entries StoreDeferred removed, until FinishStoring
};

// The in-memory form of one language file: ordered sections of entries.
class TStrStrings : private TTracked<TStrStrings> {
public:
    static constexpr const char* LeakKind = "TStrStrings";

    TStrStrings();
    ~TStrStrings();
    TStrStrings(const TStrStrings&) = delete;
    TStrStrings& operator=(const TStrStrings&) = delete;

    bool KeepEmpty = false;

    void AddSection(const QString& section);
    void SetValue(const QString& section, const QString& name, const QString& value);
    // SetValue for loading many entries (see TEntryList::StoreDeferred);
    // FinishStoring must follow before the table is read.
    void StoreValue(const QString& section, const QString& name, const QString& value);
    void FinishStoring();
    // The entry list of the first section whose name matches, made at the end
    // when there is none (then `made` is set); for callers that store many
    // entries of one section.
    TEntryList& SectionForStoring(const QString& section, bool* made = nullptr);
    QString GetValue(const QString& section, const QString& name) const;
    TEntryList* GetSection(const QString& section);
    const TEntryList* GetSection(const QString& section) const;
    bool HasSection(const QString& section) const;
    int SectionCount() const;
    int EntryCount(const QString& section) const;
    QString SectionName(int index) const;
    // The entry list of the section at index, 0 to SectionCount minus 1, even
    // when an earlier section's name matches its name.
    const TEntryList& EntriesAt(int index) const;
    void DeleteSection(const QString& section);
    void Clear();
    // A copy of every section and entry; the texts are shared until one side changes.
    std::unique_ptr<TStrStrings> Clone() const;

    // hash, if given, takes the file's bytes as they are read.
    void LoadFromFile(const QString& fileName, TReadable readable = TReadable::RegularFile,
                      TContentHash* hash = nullptr);
    void SaveToFile(const QString& fileName) const;

private:
    struct TSection {
        QString Name;
        std::unique_ptr<TEntryList> Entries;
    };
    int FindSection(const QString& section) const;
    std::optional<QStringView> NameOfSection(int index) const { return QStringView(FSections[index].Name); }

    std::vector<TSection> FSections;
    TNameIndex FIndex;
};
