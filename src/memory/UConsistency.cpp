#include "memory/UConsistency.h"

#include "data/UStrStrings.h"

QStringView TextAt(const TStrStrings& globalized, const TStrStrings& table, TGridRow row)
{
    const TEntryList* section = table.GetSection(globalized.SectionName(row.Section));
    return section ? section->LookupValueOf(globalized.EntriesAt(row.Section), row.Entry) : QStringView();
}

void TConsistencyIndex::Build(const TStrStrings& globalized, const TStrStrings& reference)
{
    Clear();
    QHash<QString, std::vector<TGridRow>> byText;
    for (int s = 0; s < globalized.SectionCount(); ++s)
        for (int e = 0; e < globalized.EntriesAt(s).Count(); ++e) {
            const QStringView text = TextAt(globalized, reference, {s, e});
            if (!text.isEmpty())
                byText[text.toString()].push_back({s, e});
        }
    for (std::vector<TGridRow>& rows : byText) {
        if (rows.size() < 2)
            continue;
        for (const TGridRow& row : rows)
            FGroupOf.insert(Key(row), int(FGroups.size()));
        FGroups.push_back(std::move(rows));
    }
}

std::vector<TConsistencyIndex::TDifferent> TConsistencyIndex::Differing(const TStrStrings& globalized,
                                                                        const TStrStrings& translation,
                                                                        TGridRow row) const
{
    std::vector<TDifferent> differing;
    const QStringView own = TextAt(globalized, translation, row);
    const auto group = FGroupOf.constFind(Key(row));
    if (own.isEmpty() || group == FGroupOf.constEnd())
        return differing;
    for (const TGridRow& other : FGroups[size_t(*group)]) {
        const QStringView text = TextAt(globalized, translation, other);
        if (!(other == row) && !text.isEmpty() && text != own)
            differing.push_back({other, text.toString()});
    }
    return differing;
}
