#pragma once

#include "data/UStrStrings.h"

#include <QStringList>

// The translation the find and replace benches search: 500,000 entries in
// 2,000 groups of 250, each with a reference text and a translation, every
// tenth translation empty. Each text ends in `end`.
struct TBenchSearchTables {
    static constexpr int GroupCount = 2000;
    static constexpr int EntriesPerGroup = 250;

    explicit TBenchSearchTables(const QString& end = QString());

    TStrStrings Globalized;
    TStrStrings From;
    TStrStrings To;
    QStringList Groups;
};
