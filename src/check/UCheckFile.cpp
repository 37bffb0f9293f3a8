#include "check/UCheckFile.h"

#include "data/UStrStrings.h"

namespace {

// How many entries ahead the scan asks for memory: enough to hide its latency.
constexpr int PrefetchDistance = 16;

} // namespace

std::vector<TRowProblems> CheckFile(const TStrStrings& globalized, const TStrStrings& from, const TStrStrings& to,
                                    TDisabledRules disabled)
{
    std::vector<TRowProblems> rows;
    for (int s = 0; s < globalized.SectionCount(); ++s) {
        const QString section = globalized.SectionName(s);
        const TEntryList* references = from.GetSection(section);
        const TEntryList* translations = to.GetSection(section);
        if (!references || !translations)
            continue; // every row of the group lacks a reference or a translation
        const TEntryList& names = globalized.EntriesAt(s);
        for (int e = 0; e < names.Count(); ++e) {
            references->PrefetchLookupOf(names, e + PrefetchDistance);
            translations->PrefetchLookupOf(names, e + PrefetchDistance);
            std::vector<TCheckProblem> problems =
                CheckTranslation(references->LookupValueOf(names, e), translations->LookupValueOf(names, e), disabled);
            if (!problems.empty())
                rows.push_back({s, e, std::move(problems)});
        }
    }
    return rows;
}

void TCheckCounts::Add(const std::vector<TCheckProblem>& problems)
{
    for (const TCheckProblem& problem : problems) {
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
