/*
 * Checks several translations of the same rows in one pass. CheckLanguages finds each section once
 * in the reference and in every translation, then hands them to CheckSectionLanguages. That
 * function first runs accelerator-clash over each checked translation's whole section, keyed by
 * row. It then walks the rows, building one TRowVote per row over every language's text, and asks
 * RowProblems for each checked language. Each row's clash problem is merged into that language's
 * rule-ordered list.
 */
#include "check/UCheckLanguages.h"

#include "check/UAcceleratorClash.h"
#include "data/UStrStrings.h"

#include <map>

std::vector<TCheckProblem> RowProblems(const TRowVote& vote, QStringView reference,
                                       std::span<const QStringView> texts, int language, TDisabledRules disabled,
                                       const TSpeller* spelling)
{
    // The single-text rules come first; the vote is then given the language and its list.
    std::vector<TCheckProblem> problems = CheckTranslation(reference, texts[size_t(language)], disabled, spelling);
    vote.Check(language, problems);
    return problems;
}

void CheckSectionLanguages(const TEntryList& names, const TEntryList& references,
                           std::span<const TEntryList* const> lists, std::span<const int> checked,
                           TDisabledRules disabled, const TVoteOptions& options,
                           const std::function<void(int translation, int row, std::vector<TCheckProblem>)>& found,
                           const TSpeller* spelling)
{
    // One map per entry of checked, indexed by c like checked and not by language, keyed by row so
    // that the row loop can find a row's clash directly.
    std::vector<std::map<int, TCheckProblem>> clashed(checked.size());
    // A clash depends on the whole section, so it is found before the row loop; a translation that
    // lacks the section is skipped.
    if (!disabled.test(size_t(TCheckRule::AcceleratorClash)))
        for (size_t c = 0; c < checked.size(); ++c)
            if (const TEntryList* list = lists[size_t(checked[c])])
                CheckAcceleratorClashes(names, &references, *list, [&](int e, TCheckProblem problem) {
                    clashed[c].emplace(e, std::move(problem));
                });
    // Reused for every row, one slot per language, with an empty view where a translation lacks
    // the section.
    std::vector<QStringView> texts(lists.size());
    TRowVote vote;
    for (int e = 0; e < names.Count(); ++e) {
        const QStringView reference = references.LookupValueOf(names, e);
        for (size_t l = 0; l < lists.size(); ++l)
            texts[l] = lists[l] ? lists[l]->LookupValueOf(names, e) : QStringView();
        // Built once per row and shared by every checked language.
        vote.Build(reference, texts, disabled, options);
        for (size_t c = 0; c < checked.size(); ++c) {
            const int t = checked[c];
            std::vector<TCheckProblem> problems = RowProblems(vote, reference, texts, t, disabled, spelling);
            // InsertByRule keeps the list in rule order when the clash problem is added.
            if (const auto clash = clashed[c].find(e); clash != clashed[c].end())
                InsertByRule(problems, std::move(clash->second));
            if (!problems.empty())
                found(t, e, std::move(problems));
        }
    }
}

void CheckLanguages(const TStrStrings& globalized, const TStrStrings& reference,
                    std::span<const TStrStrings* const> translations, std::span<const int> checked,
                    TDisabledRules disabled, const TVoteOptions& options,
                    const std::function<void(int translation, TRowProblems row)>& found,
                    const TSpeller* spelling)
{
    std::vector<const TEntryList*> lists(translations.size());
    for (int s = 0; s < globalized.SectionCount(); ++s) {
        const QString section = globalized.SectionName(s);
        const TEntryList* references = reference.GetSection(section);
        // Sections the reference lacks are skipped, as in CheckFile.
        if (!references)
            continue;
        // Refilled for every section; null where a translation lacks it.
        for (size_t l = 0; l < translations.size(); ++l)
            lists[l] = translations[l]->GetSection(section);
        CheckSectionLanguages(globalized.EntriesAt(s), *references, lists, checked, disabled, options,
                              [&](int t, int e, std::vector<TCheckProblem> problems) {
                                  found(t, {s, e, std::move(problems)});
                              },
                              spelling);
    }
}
