#pragma once

#include <QString>
#include <vector>

class TMemoryDatabase;

// What the memory holds and how large it is.
struct TMemoryStats {
    qint64 Bytes = 0; // of the database and its log
    qint64 Segments = 0;
    qint64 Sources = 0;
    qint64 TextBytes = 0; // UTF-8 bytes of all texts: each segment's source and translation
    int LanguageFiles = 0;
    int ExchangeFiles = 0;
    struct TPair {
        QString Source;
        QString Target;
        qint64 Segments = 0;
    };
    std::vector<TPair> Pairs; // by language names, sorted
};
TMemoryStats MemoryStats(TMemoryDatabase& db);
