// Next Empty on a large translation: 500,000 entries in 2,000 groups of 250,
// every one translated except the very last.
#include "Bench.h"

#include "data/UStrStrings.h"
#include "editor/UEmptySearch.h"

#include <QStringList>

LINGRID_BENCH("navigation")
{
    constexpr int Groups = 2000;
    constexpr int EntriesPerGroup = 250;
    TStrStrings globalized;
    globalized.KeepEmpty = true;
    TStrStrings to;
    QStringList groups;
    for (int g = 0; g < Groups; ++g) {
        const QString group = QStringLiteral("Group%1").arg(g);
        groups.append(group);
        for (int e = 0; e < EntriesPerGroup; ++e) {
            const QString name = QStringLiteral("Entry.%1.%2").arg(g).arg(e);
            globalized.SetValue(group, name, QString());
            if (g < Groups - 1 || e < EntriesPerGroup - 1)
                to.SetValue(group, name.toUpper(), QStringLiteral("Translated text number %1").arg(e));
        }
    }

    std::optional<TEntryPosition> found;
    const double forward = BestMs(5, [&] {
        found = FindEmptyEntry(globalized, to, groups, 0, 1, TSearchDirection::Forward);
    });
    if (!found || found->Group != groups.last() || found->Index != EntriesPerGroup - 1)
        qFatal("forward search missed the last entry");
    PrintFigure(QStringLiteral("Next Empty, 500,000 entries, only the last empty"), forward, QStringLiteral("ms"));

    const double backward = BestMs(5, [&] {
        found = FindEmptyEntry(globalized, to, groups, Groups - 1, EntriesPerGroup - 1, TSearchDirection::Backward);
    });
    if (found)
        qFatal("backward search found an entry that has a translation");
    PrintFigure(QStringLiteral("Previous Empty, 500,000 entries, none empty above"), backward, QStringLiteral("ms"));
}
