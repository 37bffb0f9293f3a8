/*
 * Builds one summary per language file for the overview. Each summary counts translated rows over
 * the globalized table's rows. Problem counts come from a single CheckLanguages pass over every
 * readable translation other than the reference. When an ini path is given, changed rows come from
 * the target's saved basis.
 */
#include "languages/ULanguageOverview.h"

#include "basis/UReferenceBasis.h"
#include "check/UCheckLanguages.h"
#include "languages/ULanguageFolder.h"
#include "memory/UMemoryStore.h"
#include "rows/UGroupRows.h"
#include "rows/UProgressIndex.h"
#include "storage/UBasisFile.h"

#include <QFileInfo>

namespace {

// The changed rows of a translation, when the target keeps a record of it.
void CountChanged(TLanguageSummary& summary, const TGroupRows& rows, const TStrStrings& reference,
                  const QString& referencePath, const TStrStrings& table, const QString& iniPath)
{
    TReferenceBasis basis;
    try {
        // When LoadBasis gives false there is no record, and Changed stays empty. A read error is
        // kept as RecordProblem, and the summary is still completed.
        if (!LoadBasis(basis, rows, BasisFilePath(iniPath, summary.Path, referencePath)))
            return;
    } catch (const ELingridError& e) {
        summary.RecordProblem = e;
        return;
    }
    basis.Refresh(reference, table);
    summary.Changed = basis.Changed();
}

} // namespace

int TLanguageSummary::Percent() const
{
    return TranslatedPercent(Translated, Total);
}

std::vector<TLanguageSummary> SummarizeLanguages(const TStrStrings& globalized, const TStrStrings& reference,
                                                 const QString& referencePath, const TLanguageFolder& folder,
                                                 TDisabledRules disabled, const TVoteOptions& options,
                                                 const QString& iniPath)
{
    TGroupRows rows;
    rows.Build(globalized);
    const QString referenceFile = OriginPath(referencePath);
    std::vector<TLanguageSummary> summaries;
    std::vector<const TStrStrings*> translations;
    std::vector<size_t> summaryOf; // by translation
    for (const TLanguageFile& file : folder.Files()) {
        TLanguageSummary summary;
        summary.Path = file.Path;
        summary.Language = file.Language;
        summary.DisplayName = file.DisplayName;
        summary.Reference = file.Path == referenceFile;
        summary.LastSaved = QFileInfo(file.Path).lastModified();
        summary.Problem = file.Problem;
        if (file.Table) {
            TProgressIndex progress;
            progress.Build(rows, *file.Table);
            summary.Total = progress.Total();
            // Translated counts the rows that are not left empty.
            summary.Translated = progress.Total() - progress.Empty();
            if (!summary.Reference) {
                translations.push_back(file.Table.get());
                // summaryOf maps each translation's index back to its summary, because the
                // reference and unreadable files have no translation entry. Files [reference, B,
                // unreadable C, D] give translations [B, D] and summaryOf [1, 3].
                summaryOf.push_back(summaries.size());
                if (!iniPath.isEmpty())
                    CountChanged(summary, rows, reference, referencePath, *file.Table, iniPath);
            }
        }
        summaries.push_back(std::move(summary));
    }
    // Every translation is checked, by the indexes 0 to n−1.
    std::vector<int> checked(translations.size());
    for (size_t t = 0; t < checked.size(); ++t)
        checked[t] = int(t);
    CheckLanguages(globalized, reference, translations, checked, disabled, options,
                   [&](int t, const TRowProblems& row) { summaries[summaryOf[size_t(t)]].Counts.Add(row.Problems); });
    return summaries;
}
