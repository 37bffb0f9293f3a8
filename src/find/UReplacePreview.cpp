#include "find/UReplacePreview.h"

#include "data/UNameIndex.h"
#include "find/URowFilter.h"

#include <QSet>
#include <algorithm>

std::vector<TCheckProblem> NewlyBroken(QStringView reference, QStringView before, QStringView after,
                                       TDisabledRules disabled)
{
    std::vector<TCheckProblem> problems = CheckTranslation(reference, after, disabled);
    // Most new texts pass: the old one is checked only when there is something to compare.
    if (problems.empty())
        return problems;
    const std::vector<TCheckProblem> old = CheckTranslation(reference, before, disabled);
    std::erase_if(problems, [&](const TCheckProblem& problem) {
        return std::find(old.begin(), old.end(), problem) != old.end();
    });
    return problems;
}

std::vector<TReplaceRow> PreviewReplaceAll(const TSearchTables& tables, const TRowFilter& filter,
                                           const TTextReplacer& replacer, TDisabledRules disabled)
{
    std::vector<TReplaceRow> rows;
    const TTextMatcher& matcher = replacer.Matcher();
    if (!replacer.IsValid() || matcher.IsEmpty())
        return rows;
    // The matching rows of every group first: their count bounds the list,
    // which then never moves its rows.
    std::vector<std::vector<bool>> matchingRows(size_t(tables.GroupCount()));
    size_t bound = 0;
    QSet<QString> groupsSeen;
    for (int g = 0; g < tables.GroupCount(); ++g) {
        // A group of an earlier group's name shows that group's entries.
        if (const QString groupKey = NameKey(tables.GroupName(g)); !groupsSeen.contains(groupKey)) {
            groupsSeen.insert(groupKey);
            matchingRows[size_t(g)] = tables.MatchingRows(g, matcher, fcTo);
            bound += size_t(std::count(matchingRows[size_t(g)].begin(), matchingRows[size_t(g)].end(), true));
        }
    }
    rows.reserve(bound);
    for (int g = 0; g < tables.GroupCount(); ++g) {
        const std::vector<bool>& matching = matchingRows[size_t(g)];
        QSet<int> entriesSeen; // first rows of names listed through a later row
        for (int i = 0; i < int(matching.size()); ++i) {
            if (!matching[size_t(i)] || !filter.RowShown(tables, {g, i}))
                continue;
            const TRowTexts texts = tables.Texts({g, i});
            std::optional<TReplacement> after = replacer.ReplaceAll(texts.Translation);
            if (!after || after->Text == texts.Translation)
                continue;
            // A repeated name shows the texts of its first row, listed already
            // when shown; else the first shown row of the name stands for it.
            if (const int first = tables.FirstRowOfName({g, i}); first != i) {
                if (filter.RowShown(tables, {g, first}) || entriesSeen.contains(first))
                    continue;
                entriesSeen.insert(first);
            }
            std::vector<TCheckProblem> broken = NewlyBroken(texts.Reference, texts.Translation, after->Text, disabled);
            rows.push_back({{g, i}, texts.Translation.toString(), std::move(after->Text), std::move(broken)});
        }
    }
    return rows;
}
