#include "check/UCheckFile.h"

#include "data/UStrStrings.h"

#include <iterator>
#include <thread>

namespace {

// How many entries ahead the scan asks for memory: enough to hide its latency.
constexpr int PrefetchDistance = 16;

// From this many rows on, half the sections go to a second thread; below it
// starting one costs more than it saves.
constexpr qint64 ParallelFrom = 65536;

// The rows with problems of the sections first to last - 1, in tree order.
std::vector<TRowProblems> CheckSections(const TStrStrings& globalized, const TStrStrings& from,
                                        const TStrStrings& to, TDisabledRules disabled, int first, int last)
{
    std::vector<TRowProblems> rows;
    for (int s = first; s < last; ++s) {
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

} // namespace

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

std::vector<TRowProblems> CheckFile(const TStrStrings& globalized, const TStrStrings& from, const TStrStrings& to,
                                    TDisabledRules disabled)
{
    qint64 total = 0;
    for (int s = 0; s < globalized.SectionCount(); ++s)
        total += globalized.EntriesAt(s).Count();
    if (total < ParallelFrom)
        return CheckSections(globalized, from, to, disabled, 0, globalized.SectionCount());
    // The tables are only read, so two threads can share the sections; the
    // second half's rows follow the first's, keeping tree order.
    int split = 0;
    for (qint64 before = 0; split < globalized.SectionCount() && before < total / 2; ++split)
        before += globalized.EntriesAt(split).Count();
    std::vector<TRowProblems> later;
    std::thread second(
        [&] { later = CheckSections(globalized, from, to, disabled, split, globalized.SectionCount()); });
    std::vector<TRowProblems> rows = CheckSections(globalized, from, to, disabled, 0, split);
    second.join();
    rows.insert(rows.end(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
    return rows;
}

TCheckCounts CountProblems(const std::vector<TRowProblems>& rows)
{
    TCheckCounts counts;
    for (const TRowProblems& row : rows)
        counts.Add(row.Problems);
    return counts;
}
