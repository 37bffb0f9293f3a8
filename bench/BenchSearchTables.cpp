/*
 * Fills the three tables group by group: an empty globalized row and a reference text for each
 * entry, each text ending in end.
 */
#include "BenchSearchTables.h"

TBenchSearchTables::TBenchSearchTables(const QString& end)
{
    Globalized.KeepEmpty = true;
    for (int g = 0; g < GroupCount; ++g) {
        const QString group = QStringLiteral("Group%1").arg(g);
        Groups.append(group);
        for (int e = 0; e < EntriesPerGroup; ++e) {
            const QString name = QStringLiteral("Entry.%1.%2").arg(g).arg(e);
            Globalized.SetValue(group, name, QString());
            From.SetValue(group, name, QStringLiteral("Reference text number %1 of group %2").arg(e).arg(g) + end);
            // Entries 0, 10, ..., 240 get no translation: 25 of each group's 250.
            if (e % 10 != 0)
                To.SetValue(group, name, QStringLiteral("Übersetzter Text Nummer %1 der Gruppe %2").arg(e).arg(g) + end);
        }
    }
}
