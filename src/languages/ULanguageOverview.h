#pragma once

#include "check/UCheckFile.h"
#include "check/ULanguageVote.h"
#include "data/ULingridError.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

class TLanguageFolder;
class TStrStrings;

// Where one language file of a folder stands.
struct TLanguageSummary {
    QString Path;
    QString Language;
    QString DisplayName;
    bool Reference = false; // the reference's own file: counted, not checked
    qint64 Total = 0;       // rows of the globalized table
    qint64 Translated = 0;
    TCheckCounts Counts;
    // Rows whose reference text changed since they were translated, from the
    // editor's record of the translation; none without one.
    std::optional<qint64> Changed;
    std::optional<ELingridError> RecordProblem; // why the record could not be read
    QDateTime LastSaved;
    std::optional<ELingridError> Problem; // why the file could not be read

    int Percent() const;
};

// One summary per file of the folder, in its order, the folder read: rows
// translated as the editor counts them, the problems of every check against
// the reference, the vote of all the folder's other translations included,
// and the changed rows where target iniPath keeps a record of the
// translation against that reference.
std::vector<TLanguageSummary> SummarizeLanguages(const TStrStrings& globalized, const TStrStrings& reference,
                                                 const QString& referencePath, const TLanguageFolder& folder,
                                                 TDisabledRules disabled, const TVoteOptions& options,
                                                 const QString& iniPath = {});
