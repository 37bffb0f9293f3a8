#pragma once

#include "data/UStrStrings.h"

#include <QList>
#include <QString>
#include <memory>
#include <tuple>

// Small language tables for the memory's tests, written as lists of entries.
using TEntries = QList<std::tuple<QString, QString, QString>>; // section, name, text

inline std::unique_ptr<TStrStrings> Table(const TEntries& entries, bool keepEmpty = false)
{
    auto table = std::make_unique<TStrStrings>();
    table->KeepEmpty = keepEmpty;
    for (const auto& [section, name, text] : entries)
        table->SetValue(section, name, text);
    return table;
}

inline void WriteLanguageFile(const QString& path, const TEntries& entries)
{
    Table(entries)->SaveToFile(path);
}
