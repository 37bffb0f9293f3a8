#include "exchange/UExchangeUnits.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "exchange/UUtf8Text.h"

#include <QHash>
#include <QSaveFile>

QString RowId(const QString& section, const QString& name)
{
    return section + u'/' + name;
}

TExchangeUnits::TExchangeUnits(const TStrStrings& globalized, const TStrStrings& from, const TStrStrings& to)
    : FGlobalized(&globalized), FFrom(&from), FTo(&to)
{
}

TExchangeUnits::TExchangeUnits(const std::vector<TExchangeUnit>& units) : FUnits(&units) {}

qsizetype TExchangeUnits::Count() const
{
    if (FUnits)
        return qsizetype(FUnits->size());
    qsizetype count = 0;
    for (int s = 0; s < FGlobalized->SectionCount(); ++s)
        count += FGlobalized->EntriesAt(s).Count();
    return count;
}

void TExchangeUnits::ForEach(const std::function<void(const TExchangeUnitView&)>& visit) const
{
    if (FUnits) {
        for (const TExchangeUnit& unit : *FUnits)
            visit({unit.Section, unit.Name, unit.Source, unit.Target});
        return;
    }
    // How many entries ahead the walk asks for memory: enough to hide its latency.
    constexpr int PrefetchDistance = 16;
    for (int s = 0; s < FGlobalized->SectionCount(); ++s) {
        const QString section = FGlobalized->SectionName(s);
        const TEntryList& names = FGlobalized->EntriesAt(s);
        const TEntryList* sources = FFrom->GetSection(section);
        const TEntryList* targets = FTo->GetSection(section);
        for (int e = 0; e < names.Count(); ++e) {
            if (sources)
                sources->PrefetchLookupOf(names, e + PrefetchDistance);
            if (targets)
                targets->PrefetchLookupOf(names, e + PrefetchDistance);
            visit({section, names.NameViewAt(e), sources ? sources->LookupValueOf(names, e) : QStringView(),
                   targets ? targets->LookupValueOf(names, e) : QStringView()});
        }
    }
}

TImportCounts ImportUnits(const std::vector<TImportedUnit>& units, const TStrStrings& globalized, TStrStrings& to)
{
    // Each id to its row; the first row wins, as the grid's lookups do.
    QHash<QString, std::pair<int, int>> rows;
    for (int s = 0; s < globalized.SectionCount(); ++s) {
        const QString section = globalized.SectionName(s);
        const TEntryList& names = globalized.EntriesAt(s);
        for (int e = 0; e < names.Count(); ++e) {
            const QString id = RowId(section, names.NameAt(e));
            if (!rows.contains(id))
                rows.insert(id, {s, e});
        }
    }
    TImportCounts counts;
    for (const TImportedUnit& unit : units) {
        const auto row = rows.constFind(unit.Id);
        if (row == rows.cend()) {
            counts.UnknownIds << unit.Id;
            continue;
        }
        const QString section = globalized.SectionName(row->first);
        const QString name = globalized.EntriesAt(row->first).NameAt(row->second);
        if (unit.Target.isEmpty() || to.GetValue(section, name) == unit.Target) {
            ++counts.Unchanged;
            continue;
        }
        to.SetValue(section, name, unit.Target);
        ++counts.Updated;
    }
    return counts;
}

void WriteExchangeFile(const QString& path, const std::function<void(TUtf8Text&)>& encode)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ELingridError(QStringLiteral("Cannot write file \"%1\": %2").arg(path, file.errorString()));
    TUtf8Text text(file);
    encode(text);
    text.Flush();
    if (!file.commit())
        throw ELingridError(QStringLiteral("Cannot write file \"%1\": %2").arg(path, file.errorString()));
}
