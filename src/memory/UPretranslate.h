#pragma once

#include "memory/UConsistency.h"

#include <QString>
#include <functional>
#include <vector>

class TMemoryDatabase;
class TStrStrings;

// A text the memory has for an empty row.
struct TPretranslation {
    TGridRow Row;
    QString Text;
    int Score = 0;
};

// Rows done of all; false stops the search there.
using TPretranslateProgress = std::function<bool(qint64 done, qint64 total)>;

// For every row of globalized in tree order whose reference text is not empty
// and whose translation is: the memory's best suggestion for the reference
// text scoring at least minScore (100: the same text), from sourceLanguage
// into targetLanguage. Among equal scores a translation made under the row's
// own id wins. Changes nothing; the caller stores the texts as one step.
std::vector<TPretranslation> Pretranslations(TMemoryDatabase& db, const TStrStrings& globalized,
                                             const TStrStrings& reference, const TStrStrings& translation,
                                             const QString& sourceLanguage, const QString& targetLanguage,
                                             int minScore = 100, const TPretranslateProgress& progress = {});

// Stores each pretranslation into translation under its row's names.
void ApplyPretranslations(const TStrStrings& globalized, TStrStrings& translation,
                          const std::vector<TPretranslation>& pretranslations);
