#pragma once

#include "memory/UMemoryFill.h"

#include <QString>
#include <vector>

struct TTmxUnit;

class TMemoryDatabase;

// The memory and TMX files.

struct TTmxImport {
    qint64 Units = 0;    // <tu> elements read
    qint64 Segments = 0; // translations stored
    qint64 Skipped = 0;  // variants that are no translation of their unit's source
    bool Stopped = false; // progress asked to stop: nothing was stored
};

// Stores every translation of units, read from the TMX file at path (see
// ReadTmxUnits): each variant of a unit in another language than the unit's
// source language, when it is a translation (see IsTranslation). Replaces
// what an earlier import of the same file stored. All or nothing: throws
// ELingridError when the memory fails, which then stays as it was. progress
// hears of every thousand units stored.
TTmxImport StoreTmxUnits(TMemoryDatabase& db, const QString& path, const std::vector<TTmxUnit>& units,
                         const TFillProgress& progress = {});

struct TTmxExport {
    qint64 Units = 0;   // units written
    qint64 Skipped = 0; // units with a character XML cannot carry
};

// Writes to path (atomically) every segment of the memory from sourceLanguage
// into targetLanguage (matched by key, see LanguageKey) as a TMX 1.4b unit
// with those two language tags; the same pair of texts once. Throws
// ELingridError when the memory fails, holds no such segment or path cannot
// be written.
TTmxExport ExportTmx(TMemoryDatabase& db, const QString& sourceLanguage, const QString& targetLanguage,
                     const QString& path);
