#include "check/UCheckLanguages.h"

#include "check/UAcceleratorClash.h"
#include "data/UStrStrings.h"

#include <algorithm>
#include <map>

namespace {

// Puts problem among problems in rule order.
void InsertByRule(std::vector<TCheckProblem>& problems, TCheckProblem problem)
{
    const auto at = std::upper_bound(problems.begin(), problems.end(), problem.Rule,
                                     [](TCheckRule rule, const TCheckProblem& p) { return rule < p.Rule; });
    problems.insert(at, std::move(problem));
}

} // namespace

std::vector<TCheckProblem> RowProblems(const TRowVote& vote, QStringView reference,
                                       std::span<const QStringView> texts, int language, TDisabledRules disabled,
                                       const TSpeller* spelling)
{
    std::vector<TCheckProblem> problems = CheckTranslation(reference, texts[size_t(language)], disabled, spelling);
    vote.Check(language, problems);
    return problems;
}

void CheckLanguages(const TStrStrings& globalized, const TStrStrings& reference,
                    std::span<const TStrStrings* const> translations, std::span<const int> checked,
                    TDisabledRules disabled, const TVoteOptions& options,
                    const std::function<void(int translation, TRowProblems row)>& found,
                    const TSpeller* spelling)
{
    const bool clashes = !disabled.test(size_t(TCheckRule::AcceleratorClash));
    std::vector<const TEntryList*> lists(translations.size());
    std::vector<QStringView> texts(translations.size());
    std::vector<std::map<int, TCheckProblem>> clashed(checked.size());
    TRowVote vote;
    for (int s = 0; s < globalized.SectionCount(); ++s) {
        const QString section = globalized.SectionName(s);
        const TEntryList* references = reference.GetSection(section);
        if (!references)
            continue;
        const TEntryList& names = globalized.EntriesAt(s);
        for (size_t l = 0; l < translations.size(); ++l)
            lists[l] = translations[l]->GetSection(section);
        for (size_t c = 0; c < checked.size(); ++c) {
            clashed[c].clear();
            if (const TEntryList* list = lists[size_t(checked[c])]; clashes && list)
                CheckAcceleratorClashes(names, references, *list, [&](int e, TCheckProblem problem) {
                    clashed[c].emplace(e, std::move(problem));
                });
        }
        for (int e = 0; e < names.Count(); ++e) {
            const QStringView referenceText = references->LookupValueOf(names, e);
            for (size_t l = 0; l < translations.size(); ++l)
                texts[l] = lists[l] ? lists[l]->LookupValueOf(names, e) : QStringView();
            vote.Build(referenceText, texts, disabled, options);
            for (size_t c = 0; c < checked.size(); ++c) {
                const int t = checked[c];
                std::vector<TCheckProblem> problems = RowProblems(vote, referenceText, texts, t, disabled, spelling);
                if (const auto clash = clashed[c].find(e); clash != clashed[c].end())
                    InsertByRule(problems, std::move(clash->second));
                if (!problems.empty())
                    found(t, {s, e, std::move(problems)});
            }
        }
    }
}
