#include "find/UReplacePreview.h"

#include "data/UNameIndex.h"
#include "find/URowFilter.h"

#include <QSet>

namespace {

// Lists the row when the replacer changes its translation; its reference
// text is looked up only then.
void Preview(std::vector<TReplaceRow>& rows, const TSearchTables& tables, TRowPos row, QStringView translation,
             const TTextReplacer& replacer, TDisabledRules disabled)
{
    std::optional<TReplacement> after = replacer.ReplaceAll(translation);
    if (!after || after->Text == translation)
        return;
    std::vector<TCheckProblem> broken = NewlyBroken(tables.Reference(row), translation, after->Text, disabled);
    rows.push_back({row, translation.toString(), std::move(after->Text), std::move(broken)});
}

} // namespace

std::vector<TReplaceRow> PreviewReplaceAll(const TSearchTables& tables, const TRowFilter& filter,
                                           const TTextReplacer& replacer, TDisabledRules disabled)
{
    std::vector<TReplaceRow> rows;
    const TTextMatcher& matcher = replacer.Matcher();
    if (!replacer.IsValid() || matcher.IsEmpty())
        return rows;
    QSet<QString> groupsSeen;
    for (int g = 0; g < tables.GroupCount(); ++g) {
        // A group of an earlier group's name shows that group's entries.
        const QString groupKey = NameKey(tables.GroupName(g));
        if (groupsSeen.contains(groupKey))
            continue;
        groupsSeen.insert(groupKey);
        if (const auto entries = tables.TranslationsInOrder(g)) {
            // Each row shows a translation of its own: the replacer's search
            // is the only test, and no row stands for another.
            for (int i = 0; i < tables.EntryCount(g); ++i)
                if (filter.RowShown(tables, {g, i}))
                    Preview(rows, tables, {g, i}, tables.TranslationAt({g, i}, *entries), replacer, disabled);
            continue;
        }
        const std::vector<bool> matching = tables.MatchingRows(g, matcher, fcTo);
        QSet<int> entriesSeen; // first rows of names listed through a later row
        for (int i = 0; i < int(matching.size()); ++i) {
            if (!matching[size_t(i)] || !filter.RowShown(tables, {g, i}))
                continue;
            // A repeated name shows the texts of its first row, listed already
            // when shown; else the first shown row of the name stands for it.
            if (const int first = tables.FirstRowOfName({g, i}); first != i) {
                if (filter.RowShown(tables, {g, first}) || entriesSeen.contains(first))
                    continue;
                entriesSeen.insert(first);
            }
            Preview(rows, tables, {g, i}, tables.Texts({g, i}).Translation, replacer, disabled);
        }
    }
    return rows;
}
