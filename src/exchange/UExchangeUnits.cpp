#include "exchange/UExchangeUnits.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"

#include <QHash>
#include <QSaveFile>

QString RowId(const QString& section, const QString& name)
{
    return section + u'/' + name;
}

std::vector<TExchangeUnit> CollectExchangeUnits(const TStrStrings& globalized, const TStrStrings& from,
                                                const TStrStrings& to)
{
    std::vector<TExchangeUnit> units;
    for (int s = 0; s < globalized.SectionCount(); ++s) {
        const QString section = globalized.SectionName(s);
        const TEntryList& names = globalized.EntriesAt(s);
        const TEntryList* sources = from.GetSection(section);
        const TEntryList* targets = to.GetSection(section);
        for (int e = 0; e < names.Count(); ++e) {
            units.push_back({section, names.NameAt(e),
                             sources ? sources->LookupValueOf(names, e).toString() : QString(),
                             targets ? targets->LookupValueOf(names, e).toString() : QString()});
        }
    }
    return units;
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

void WriteExchangeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ELingridError(QStringLiteral("Cannot write file \"%1\": %2").arg(path, file.errorString()));
}
