#pragma once

#include "memory/UMemoryDatabase.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// Where segments come from: a pair of language files (a translation and the
// reference it was read against) or an imported exchange file.
enum class TOriginKind { LanguageFile = 0, Tmx = 1 };

struct TOrigin {
    qint64 Id = 0;
    TOriginKind Kind = TOriginKind::LanguageFile;
    QString Path;      // the translation or exchange file
    QString Reference; // the reference file; empty for an exchange file
    QString Stamp;     // the files' sizes and times when they were read
    qint64 Time = 0;   // seconds since 1970 of the translation, for segments without a time of their own
};

// The memory's tables: languages, source texts with their full-text index,
// units (a source text under one id), segments (a unit's translation into
// one language, from one origin) and origins. An origin's segments are added
// together and replace the ones it had, so they are one run of row ids that
// is removed at once.
//
// Writing methods must run inside TMemoryDatabase::Write, reading ones inside
// Read or Write.
class TMemoryStore {
public:
    explicit TMemoryStore(TMemoryDatabase& db);
    ~TMemoryStore();

    TMemoryDatabase& Db() { return FDb; }

    // The language of this name, added when new.
    qint64 AddLanguage(const QString& name);
    // Every language whose key (see LanguageKey) is that of name.
    std::vector<qint64> LanguagesLike(const QString& name);
    QString LanguageName(qint64 id);

    // The source text in language, added with its words when new.
    qint64 AddSource(qint64 language, const QString& text);
    // The sources in one of languages whose text is exactly text.
    std::vector<qint64> FindSources(const std::vector<qint64>& languages, const QString& text);
    struct TSource {
        qint64 Language;
        QString Text;
    };
    std::optional<TSource> Source(qint64 id);

    // The unit of source under name, added when new.
    qint64 AddUnit(qint64 source, const QString& name);

    std::optional<TOrigin> FindOrigin(const QString& path, const QString& reference);
    std::optional<TOrigin> Origin(qint64 id);
    // Every origin whose reference is reference (for an exchange file: "").
    std::vector<TOrigin> OriginsOf(const QString& reference);

    // Starts (re)filling origin: its old segments go, its record takes the
    // new stamp and time. Then AddSegment for each segment, and EndOrigin.
    qint64 BeginOrigin(const TOrigin& origin);
    void AddSegment(qint64 unit, qint64 language, const QString& text, std::optional<qint64> time);
    // Records where the origin's segments lie and drops the units and sources
    // only its old segments used. Gives how many segments it has.
    qint64 EndOrigin();
    void RemoveOrigin(qint64 id);
    // How many units this store has dropped; ids a caller keeps of units and
    // sources stay valid while it stays the same.
    qint64 Dropped() const { return FDropped; }

private:
    struct TUnitSource {
        qint64 Unit;
        qint64 Source;
    };
    void RemoveSegments(qint64 origin, std::vector<TUnitSource>& left);
    void DropUnused(const std::vector<TUnitSource>& left);
    TSqlStatement& Statement(int id, const char* sql);

    TMemoryDatabase& FDb;
    std::vector<std::unique_ptr<TSqlStatement>> FStatements;
    QHash<QString, qint64> FLanguages; // by name

    // The origin being filled.
    qint64 FOrigin = 0;
    qint64 FFirst = 0, FLast = 0, FCount = 0;
    std::vector<TUnitSource> FReplaced; // units of its old segments
    qint64 FDropped = 0;
};

// What the file at path is like on disk, for TOrigin::Stamp: its size and time.
QString FileStamp(const QString& path);
// path made absolute and clean, as origins name files.
QString OriginPath(const QString& path);

// A stable 63-bit hash of a text, as the memory stores it to find a source.
qint64 SourceHash(QStringView text);
