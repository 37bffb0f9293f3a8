#pragma once

#include <QString>

class TStrStrings;

// Writes table to path as a compact UTF-8 language file (StoreFile says how the
// file is replaced). Throws ELingridError and leaves any existing file untouched
// when the file cannot be written or the table holds a character XML cannot carry.
void WriteLanguageFile(const QString& path, const TStrStrings& table);
