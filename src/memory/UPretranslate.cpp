/*
 * Fills empty translations from the memory. Pretranslations first counts all rows for progress. It
 * then walks sections and entries in order, and for each row with a reference text but no
 * translation it asks one TMemorySuggester for its single best suggestion at minScore or above.
 * ApplyPretranslations writes the collected texts into the translation under each row's section
 * and entry names.
 */
#include "memory/UPretranslate.h"

#include "data/UStrStrings.h"
#include "exchange/UExchangeUnits.h"
#include "memory/UMemorySuggestions.h"

std::vector<TPretranslation> Pretranslations(TMemoryDatabase& db, const TStrStrings& globalized,
                                             const TStrStrings& reference, const TStrStrings& translation,
                                             const QString& sourceLanguage, const QString& targetLanguage,
                                             int minScore, const TPretranslateProgress& progress)
{
    // One suggester serves every row, so its statements are built once per run.
    TMemorySuggester suggester(db, sourceLanguage, targetLanguage);
    std::vector<TPretranslation> found;
    qint64 total = 0, done = 0;
    for (int s = 0; s < globalized.SectionCount(); ++s)
        total += globalized.EntriesAt(s).Count();
    for (int s = 0; s < globalized.SectionCount(); ++s) {
        const TEntryList& entries = globalized.EntriesAt(s);
        for (int e = 0; e < entries.Count(); ++e) {
            const TGridRow row{s, e};
            const QStringView source = TextAt(globalized, reference, row);
            if (!source.isEmpty() && TextAt(globalized, translation, row).isEmpty()) {
                const std::vector<TSuggestion> best = suggester.Suggestions(
                    source.toString(), RowId(globalized.SectionName(s), entries.NameAt(e)), 1, minScore);
                if (!best.empty())
                    found.push_back({row, best.front().Translation, best.front().Score});
            }
            // Progress is reported for every row, skipped ones included, so done reaches total.
            // Returning false gives the rows found so far.
            if (progress && !progress(++done, total))
                return found;
        }
    }
    return found;
}

void ApplyPretranslations(const TStrStrings& globalized, TStrStrings& translation,
                          const std::vector<TPretranslation>& pretranslations)
{
    for (const TPretranslation& p : pretranslations)
        translation.SetValue(globalized.SectionName(p.Row.Section),
                             globalized.EntriesAt(p.Row.Section).NameAt(p.Row.Entry), p.Text);
}
