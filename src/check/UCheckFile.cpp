/*
 * Runs the single-text rules over whole tables. CheckFile takes each section of the globalized
 * table, finds the from- and to-table sections of the same name, and passes them to CheckRows.
 * CheckRows looks up each row's reference and translation by name and keeps what CheckTranslation
 * finds. The results stay in tree order with their section and entry indexes, and CountProblems
 * then totals them by severity through TCheckCounts::Add.
 */
#include "check/UCheckFile.h"

#include "data/UStrStrings.h"

namespace {

// How many entries ahead the scan asks for memory: enough to hide its latency.
constexpr int PrefetchDistance = 16;

} // namespace

void CheckRows(const TEntryList& names, const TEntryList* references, const TEntryList* translations,
               TDisabledRules disabled, const TSpeller* spelling,
               const std::function<void(int, std::vector<TCheckProblem>)>& found)
{
    // When either table lacks the section, no row is visited, so a missing translation never
    // counts as a problem.
    if (!references || !translations)
        return;
    for (int e = 0; e < names.Count(); ++e) {
        // Asks for the lookups of the entry PrefetchDistance ahead, so they are already in memory
        // by the time the loop reaches that entry.
        references->PrefetchLookupOf(names, e + PrefetchDistance);
        translations->PrefetchLookupOf(names, e + PrefetchDistance);
        std::vector<TCheckProblem> problems =
            CheckTranslation(references->LookupValueOf(names, e), translations->LookupValueOf(names, e), disabled,
                             spelling);
        if (!problems.empty())
            found(e, std::move(problems));
    }
}

std::vector<TRowProblems> CheckFile(const TStrStrings& globalized, const TStrStrings& from, const TStrStrings& to,
                                    TDisabledRules disabled, const TSpeller* spelling)
{
    std::vector<TRowProblems> rows;
    for (int s = 0; s < globalized.SectionCount(); ++s) {
        const QString section = globalized.SectionName(s);
        // GetSection gives null when the table lacks the section, which CheckRows treats as no
        // problems; s and e are recorded so each result points back to its grid row.
        CheckRows(globalized.EntriesAt(s), from.GetSection(section), to.GetSection(section), disabled, spelling,
                  [&](int e, std::vector<TCheckProblem> problems) { rows.push_back({s, e, std::move(problems)}); });
    }
    return rows;
}

void TCheckCounts::Add(const std::vector<TCheckProblem>& problems)
{
    for (const TCheckProblem& problem : problems) {
        // Each problem adds one to the count of its own severity.
        switch (problem.Severity) {
        case TCheckSeverity::Error:
            ++Errors;
            break;
        case TCheckSeverity::Warning:
            ++Warnings;
            break;
        case TCheckSeverity::Note:
            ++Notes;
            break;
        }
    }
}

TCheckCounts CountProblems(const std::vector<TRowProblems>& rows)
{
    TCheckCounts counts;
    for (const TRowProblems& row : rows)
        counts.Add(row.Problems);
    return counts;
}
