/*
 * Gathers what the memory holds. It sizes the database file and its log. Then, inside one read, it
 * counts segments and text bytes for each language pair, and counts sources and origins of each
 * kind. Pairs come back sorted by source name, then target name.
 */
#include "memory/UMemoryStats.h"

#include "memory/UMemoryStore.h"

#include <QFileInfo>
#include <algorithm>

TMemoryStats MemoryStats(TMemoryDatabase& db)
{
    TMemoryStats stats;
    // The empty suffix names the database itself. A missing log counts as zero, since QFileInfo
    // gives size 0 for it.
    for (const char* suffix : {"", "-wal"})
        stats.Bytes += QFileInfo(db.Path() + QLatin1String(suffix)).size();
    db.Read([&] {
        // The BLOB cast makes length count UTF-8 bytes rather than characters.
        TSqlStatement pairs(db, R"sql(
            SELECT source.language, segment.language, count(*),
                   sum(length(CAST(source.text AS BLOB)) + length(CAST(segment.text AS BLOB)))
            FROM segment JOIN unit ON unit.id = segment.unit JOIN source ON source.id = unit.source
            GROUP BY 1, 2)sql");
        TMemoryStore store(db);
        while (pairs.Step()) {
            stats.Pairs.push_back({store.LanguageName(pairs.Int(0)), store.LanguageName(pairs.Int(1)), pairs.Int(2)});
            stats.Segments += pairs.Int(2);
            stats.TextBytes += pairs.Int(3);
        }
        TSqlStatement counts(db, R"sql(
            SELECT (SELECT count(*) FROM source),
                   (SELECT count(*) FROM origin WHERE kind = 0), (SELECT count(*) FROM origin WHERE kind = 1))sql");
        counts.Step();
        stats.Sources = counts.Int(0);
        stats.LanguageFiles = int(counts.Int(1));
        stats.ExchangeFiles = int(counts.Int(2));
    });
    std::sort(stats.Pairs.begin(), stats.Pairs.end(), [](const auto& a, const auto& b) {
        return std::tie(a.Source, a.Target) < std::tie(b.Source, b.Target);
    });
    return stats;
}
