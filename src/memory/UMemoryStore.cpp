/*
 * Keeps the memory in SQLite as languages, sources found by hash, units (a named entry of a
 * source), segments (a unit's translation in a language) and origins (the file a set of segments
 * came from). Statements are prepared on first use and reused after a reset. A file is filled by
 * BeginOrigin, any number of AddSegment calls, then EndOrigin. BeginOrigin drops the origin's old
 * segments, and AddSegment tracks the new segments' id range. EndOrigin stores that range and
 * deletes the units and sources that are no longer used, with their word index entries.
 */
#include "memory/UMemoryStore.h"

#include "memory/UMemoryLanguages.h"
#include "memory/UMemoryText.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <sqlite3.h>
#include <algorithm>

namespace {

// The statements of a store, prepared when first used.
enum TStatementId {
    // Each value indexes FStatements and StatementCount sizes it, so a new statement needs a value
    // placed before StatementCount.
    FindLanguage,
    InsertLanguage,
    AllLanguages,
    LanguageById,
    FindSourceByHash,
    InsertSource,
    InsertWords,
    DeleteWords,
    SourceById,
    FindUnit,
    InsertUnit,
    FindOriginByPath,
    OriginById,
    OriginsByReference,
    InsertOrigin,
    UpdateOrigin,
    SetOriginRange,
    DeleteOrigin,
    InsertSegment,
    UnitsOfRange,
    DeleteRange,
    DeleteUnusedUnit,
    DeleteUnusedSource,
    StatementCount
};

// OriginFrom reads these columns by position; the three origin queries splice this list in.
const char* const OriginColumns = "id, kind, path, reference, stamp, time";

TOrigin OriginFrom(const TSqlStatement& row)
{
    return {row.Int(0), TOriginKind(row.Int(1)), row.Text(2), row.Text(3), row.Text(4), row.Int(5)};
}

} // namespace

QString FileStamp(const QString& path)
{
    const QFileInfo info(path);
    // Size and modification time in milliseconds. A change to either gives a different stamp,
    // which is how a fill tells that a file changed.
    return QStringLiteral("%1:%2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
}

QString OriginPath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

qint64 SourceHash(QStringView text)
{
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
    // The digest's first eight bytes, read little-endian and shifted right one bit so the value is
    // a non-negative signed 64-bit number. Different texts may share a hash, which is why
    // FindSources also compares the text.
    return qint64(qFromLittleEndian<quint64>(digest.constData()) >> 1);
}

TMemoryStore::TMemoryStore(TMemoryDatabase& db) : FDb(db), FStatements(StatementCount) {}

TMemoryStore::~TMemoryStore() = default;

TSqlStatement& TMemoryStore::Statement(int id, const char* sql)
{
    std::unique_ptr<TSqlStatement>& statement = FStatements[size_t(id)];
    if (!statement)
        statement = std::make_unique<TSqlStatement>(FDb, sql);
    // Reset on every fetch so that a statement left mid-step by an earlier call starts clean.
    statement->Reset();
    return *statement;
}

qint64 TMemoryStore::AddLanguage(const QString& name)
{
    // Caches name to id for this store's lifetime, sparing one query for each segment.
    if (const auto known = FLanguages.constFind(name); known != FLanguages.constEnd())
        return *known;
    TSqlStatement& find = Statement(FindLanguage, "SELECT id FROM language WHERE name = ?");
    qint64 id = 0;
    if (find.Bind(1, name).Step()) {
        id = find.Int(0);
    } else {
        // The key is computed once here, when the language is first stored. LanguagesLike compares
        // against it later.
        Statement(InsertLanguage, "INSERT INTO language(name, key) VALUES(?, ?)")
            .Bind(1, name)
            .Bind(2, LanguageKey(name))
            .Run();
        id = FDb.LastInsertId();
    }
    find.Reset();
    FLanguages.insert(name, id);
    return id;
}

// Returns every stored language that shares name's key; for example, "Deutsch" and "de-DE" both
// fall under "de".
std::vector<qint64> TMemoryStore::LanguagesLike(const QString& name)
{
    // The list is short: every language the memory has met.
    const QString key = LanguageKey(name);
    std::vector<qint64> ids;
    TSqlStatement& all = Statement(AllLanguages, "SELECT id, key FROM language");
    while (all.Step())
        if (all.Text(1) == key)
            ids.push_back(all.Int(0));
    return ids;
}

QString TMemoryStore::LanguageName(qint64 id)
{
    TSqlStatement& find = Statement(LanguageById, "SELECT name FROM language WHERE id = ?");
    const QString name = find.Bind(1, id).Step() ? find.Text(0) : QString();
    find.Reset();
    return name;
}

std::vector<qint64> TMemoryStore::FindSources(const std::vector<qint64>& languages, const QString& text)
{
    std::vector<qint64> ids;
    TSqlStatement& find = Statement(FindSourceByHash, "SELECT id, language, text FROM source WHERE hash = ?");
    find.Bind(1, SourceHash(text));
    // Rows sharing the hash are checked for language and exact text, so a collision or the same
    // text in another language is skipped.
    while (find.Step())
        if (std::find(languages.begin(), languages.end(), find.Int(1)) != languages.end() && find.Text(2) == text)
            ids.push_back(find.Int(0));
    find.Reset();
    return ids;
}

qint64 TMemoryStore::AddSource(qint64 language, const QString& text)
{
    // The same text in the same language is stored once and found again here, so sources are
    // shared across units.
    if (const std::vector<qint64> found = FindSources({language}, text); !found.empty())
        return found.front();
    Statement(InsertSource, "INSERT INTO source(language, hash, text) VALUES(?, ?, ?)")
        .Bind(1, language)
        .Bind(2, SourceHash(text))
        .Bind(3, text)
        .Run();
    const qint64 id = FDb.LastInsertId();
    // The words row takes the source's rowid, so DropUnused can remove exactly these words later.
    Statement(InsertWords, "INSERT INTO source_words(rowid, words) VALUES(?, ?)")
        .Bind(1, id)
        .Bind(2, IndexedWords(text))
        .Run();
    return id;
}

std::optional<TMemoryStore::TSource> TMemoryStore::Source(qint64 id)
{
    TSqlStatement& find = Statement(SourceById, "SELECT language, text FROM source WHERE id = ?");
    std::optional<TSource> source;
    if (find.Bind(1, id).Step())
        source = TSource{find.Int(0), find.Text(1)};
    find.Reset();
    return source;
}

qint64 TMemoryStore::AddUnit(qint64 source, const QString& name)
{
    TSqlStatement& find = Statement(FindUnit, "SELECT id FROM unit WHERE source = ? AND name = ?");
    // A unit is unique by source and name; an existing pair is reused.
    if (find.Bind(1, source).Bind(2, name).Step()) {
        const qint64 id = find.Int(0);
        find.Reset();
        return id;
    }
    find.Reset();
    Statement(InsertUnit, "INSERT INTO unit(source, name) VALUES(?, ?)").Bind(1, source).Bind(2, name).Run();
    return FDb.LastInsertId();
}

std::optional<TOrigin> TMemoryStore::FindOrigin(const QString& path, const QString& reference)
{
    static const QByteArray sql =
        QByteArray("SELECT ") + OriginColumns + " FROM origin WHERE path = ? AND reference = ?";
    TSqlStatement& find = Statement(FindOriginByPath, sql.constData());
    std::optional<TOrigin> origin;
    if (find.Bind(1, path).Bind(2, reference).Step())
        origin = OriginFrom(find);
    find.Reset();
    return origin;
}

std::optional<TOrigin> TMemoryStore::Origin(qint64 id)
{
    static const QByteArray sql = QByteArray("SELECT ") + OriginColumns + " FROM origin WHERE id = ?";
    TSqlStatement& find = Statement(OriginById, sql.constData());
    std::optional<TOrigin> origin;
    if (find.Bind(1, id).Step())
        origin = OriginFrom(find);
    find.Reset();
    return origin;
}

std::vector<TOrigin> TMemoryStore::OriginsOf(const QString& reference)
{
    static const QByteArray sql = QByteArray("SELECT ") + OriginColumns + " FROM origin WHERE reference = ?";
    TSqlStatement& find = Statement(OriginsByReference, sql.constData());
    std::vector<TOrigin> origins;
    find.Bind(1, reference);
    while (find.Step())
        origins.push_back(OriginFrom(find));
    find.Reset();
    return origins;
}

qint64 TMemoryStore::BeginOrigin(const TOrigin& origin)
{
    // Resets the per-origin state. AddSegment uses FOrigin, so it must follow this call.
    FReplaced.clear();
    FFirst = FLast = FCount = 0;
    if (const std::optional<TOrigin> old = FindOrigin(origin.Path, origin.Reference)) {
        FOrigin = old->Id;
        // A file read again keeps its origin row but loses its old segments. Their units and
        // sources wait in FReplaced until EndOrigin, because the new segments may reuse them.
        RemoveSegments(FOrigin, FReplaced);
        // The range is cleared until EndOrigin sets it again.
        Statement(UpdateOrigin, "UPDATE origin SET kind = ?, stamp = ?, time = ?, first = NULL, last = NULL "
                                "WHERE id = ?")
            .Bind(1, int(origin.Kind))
            .Bind(2, origin.Stamp)
            .Bind(3, origin.Time)
            .Bind(4, FOrigin)
            .Run();
    } else {
        Statement(InsertOrigin, "INSERT INTO origin(kind, path, reference, stamp, time) VALUES(?, ?, ?, ?, ?)")
            .Bind(1, int(origin.Kind))
            .Bind(2, origin.Path)
            .Bind(3, origin.Reference)
            .Bind(4, origin.Stamp)
            .Bind(5, origin.Time)
            .Run();
        FOrigin = FDb.LastInsertId();
    }
    return FOrigin;
}

void TMemoryStore::AddSegment(qint64 unit, qint64 language, const QString& text, std::optional<qint64> time)
{
    TSqlStatement& insert = Statement(
        InsertSegment, "INSERT INTO segment(unit, language, origin, text, time) VALUES(?, ?, ?, ?, ?)");
    insert.Bind(1, unit).Bind(2, language).Bind(3, FOrigin).Bind(4, text);
    if (time)
        insert.Bind(5, *time);
    else
        insert.BindNull(5);
    insert.Run();
    const qint64 id = FDb.LastInsertId();
    // Worked example: ids 40, 41 and 42 leave first at 40, last at 42 and count at 3.
    FFirst = FCount == 0 ? id : std::min(FFirst, id);
    FLast = std::max(FLast, id);
    ++FCount;
}

qint64 TMemoryStore::EndOrigin()
{
    TSqlStatement& range = Statement(SetOriginRange, "UPDATE origin SET first = ?, last = ? WHERE id = ?");
    // An origin without segments gets a NULL range, and BETWEEN a NULL bound matches no segment
    // later.
    if (FCount > 0)
        range.Bind(1, FFirst).Bind(2, FLast);
    else
        range.BindNull(1).BindNull(2);
    range.Bind(3, FOrigin).Run();
    // Only units and sources that no new segment took up are deleted here.
    DropUnused(FReplaced);
    FReplaced.clear();
    return FCount;
}

void TMemoryStore::RemoveOrigin(qint64 id)
{
    std::vector<TUnitSource> left;
    RemoveSegments(id, left);
    Statement(DeleteOrigin, "DELETE FROM origin WHERE id = ?").Bind(1, id).Run();
    DropUnused(left);
}

void TMemoryStore::RemoveSegments(qint64 origin, std::vector<TUnitSource>& left)
{
    TSqlStatement& units = Statement(UnitsOfRange, R"sql(
        SELECT DISTINCT segment.unit, unit.source FROM origin
        JOIN segment ON segment.id BETWEEN origin.first AND origin.last AND segment.origin = origin.id
        JOIN unit ON unit.id = segment.unit
        WHERE origin.id = ?)sql");
    units.Bind(1, origin);
    while (units.Step())
        left.push_back({units.Int(0), units.Int(1)});
    units.Reset();
    Statement(DeleteRange, R"sql(
        DELETE FROM segment WHERE origin = ?1 AND id BETWEEN (SELECT first FROM origin WHERE id = ?1)
                                                     AND (SELECT last FROM origin WHERE id = ?1))sql")
        .Bind(1, origin)
        .Run();
}

void TMemoryStore::DropUnused(const std::vector<TUnitSource>& left)
{
    TSqlStatement& unit = Statement(
        DeleteUnusedUnit, "DELETE FROM unit WHERE id = ?1 AND NOT EXISTS (SELECT 1 FROM segment WHERE unit = ?1)");
    TSqlStatement& source = Statement(
        DeleteUnusedSource,
        "DELETE FROM source WHERE id = ?1 AND NOT EXISTS (SELECT 1 FROM unit WHERE source = ?1) RETURNING text");
    for (const TUnitSource& u : left) {
        unit.Bind(1, u.Unit).Run();
        // No deletion means the unit is still used, so its source stays too.
        if (sqlite3_changes(FDb.Handle()) == 0)
            continue;
        ++FDropped;
        // Reset before binding, since the previous pass left the statement stepped.
        source.Reset();
        if (!source.Bind(1, u.Source).Step())
            continue;
        const QString text = source.Text(0);
        source.Reset();
        // This insert is the full-text 'delete' command, which needs the words the row was indexed
        // with. They are recomputed from the text that RETURNING handed back.
        Statement(DeleteWords, "INSERT INTO source_words(source_words, rowid, words) VALUES('delete', ?, ?)")
            .Bind(1, u.Source)
            .Bind(2, IndexedWords(text))
            .Run();
    }
}
