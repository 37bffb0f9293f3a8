#pragma once

#include "exchange/UExchangeUnits.h"

#include <QString>
#include <QStringList>
#include <vector>

class TStrStrings;

// Why a unit of a known row was not stored.
enum class TImportSkip {
    Draft,         // the file does not call it finished
    Plural,        // plural forms, which a row cannot hold
    InlineCode,    // a code without text equivalent in the target
    SourceChanged, // its source text is not the current reference text
};

// "draft", "plural forms", ...: the reason as the report names it.
QString SkipReason(TImportSkip skip);

// One text to store: the row's section and entry name as the globalized table
// spells them.
struct TImportUpdate {
    QString Id;
    QString Section;
    QString Name;
    QString Text;
};

struct TImportSkipped {
    QString Id;
    TImportSkip Reason;
};

// What importing a file's units into a translation does, worked out without
// changing anything.
struct TImportReport {
    std::vector<TImportUpdate> Updates;
    int Unchanged = 0; // known rows whose target is empty or already the translation
    std::vector<TImportSkipped> Skipped;
    QStringList UnknownIds; // ids no row of the globalized table has, in file order

    int SkippedAs(TImportSkip reason) const;
    // Whether no unit of the file names a row of the globalized table.
    bool NothingMatches() const;
    // "12 updated, 120 unchanged, 0 unknown ids, 3 skipped as drafts", the
    // skipped counts only where there are some.
    QString Summary() const;
    // One line per skipped unit and unknown id, in that order:
    // `skipped "Main/Quit": draft`, `unknown id "Main/Gone"`.
    QStringList Notes() const;
};

struct TImportOptions {
    bool IncludeDrafts = false;              // store drafts as if finished
    const TStrStrings* Reference = nullptr;  // when given, skip units whose source differs from it
};

// Which of units to store into the translation to, by the rows of the
// globalized table: only a finished, non-blank target that differs from the
// translation. Plurals and targets with codes without text are always
// skipped, drafts unless options say so. Throws ELingridError naming the ids
// when an id occurs more than once, since it is then unclear which text holds.
TImportReport PlanImport(const std::vector<TImportedUnit>& units, const TStrStrings& globalized, const TStrStrings& to,
                         const TImportOptions& options = {});

// Stores the report's updates into to.
void ApplyImport(const TImportReport& report, TStrStrings& to);
