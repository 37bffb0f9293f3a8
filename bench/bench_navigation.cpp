// Next and Previous Empty on a large translation: 500,000 entries in 2,000
// groups of 250, every one translated except the very first and the very
// last, so that each search crosses the whole file. Also the progress index
// they run on: building it, and following one cell edit.
#include "Bench.h"

#include "data/UStrStrings.h"
#include "rows/UProgressIndex.h"

LINGRID_BENCH("navigation")
{
    constexpr int Groups = 2000;
    constexpr int EntriesPerGroup = 250;
    TStrStrings globalized;
    globalized.KeepEmpty = true;
    TStrStrings to;
    for (int g = 0; g < Groups; ++g) {
        const QString group = QStringLiteral("Group%1").arg(g);
        for (int e = 0; e < EntriesPerGroup; ++e) {
            const QString name = QStringLiteral("Entry.%1.%2").arg(g).arg(e);
            globalized.SetValue(group, name, QString());
            const bool empty = (g == 0 && e == 0) || (g == Groups - 1 && e == EntriesPerGroup - 1);
            if (!empty)
                to.SetValue(group, name.toUpper(), QStringLiteral("Translated text number %1").arg(e));
        }
    }

    TGroupRows rows;
    TProgressIndex index;
    const double build = BestMs(3, [&] {
        rows.Build(globalized);
        index.Build(rows, to);
    });
    PrintFigure(QStringLiteral("progress index, build over 500,000 entries"), build, QStringLiteral("ms"));

    std::optional<TRowPos> found;
    const double forward = BestMs(5, [&] { found = index.FindEmpty({0, 0}, TSearchDirection::Forward); });
    if (!found || found->Group != Groups - 1 || found->Index != EntriesPerGroup - 1)
        qFatal("forward search missed the last entry");
    PrintFigure(QStringLiteral("Next Empty, 500,000 entries, only the last empty"), forward, QStringLiteral("ms"));

    const double backward = BestMs(5, [&] {
        found = index.FindEmpty({Groups - 1, EntriesPerGroup - 1}, TSearchDirection::Backward);
    });
    if (!found || found->Group != 0 || found->Index != 0)
        qFatal("backward search missed the first entry");
    PrintFigure(QStringLiteral("Previous Empty, 500,000 entries, only the first empty"), backward,
                QStringLiteral("ms"));

    // A keystroke changes one value of the to-table; the index follows it.
    constexpr int Edits = 1000;
    const int group = Groups / 2;
    const QString groupName = QStringLiteral("Group%1").arg(group);
    const QString name = QStringLiteral("Entry.%1.7").arg(group);
    const double updates = BestMs(5, [&] {
        for (int i = 0; i < Edits; ++i)
            index.EntryChanged(to, group, name);
    });
    to.SetValue(groupName, name, QString());
    index.EntryChanged(to, group, name);
    if (index.GroupEmpty(group) != 1)
        qFatal("the index missed the emptied entry");
    PrintFigure(QStringLiteral("progress index, one cell edit (target <= 50,000)"), updates * 1e6 / Edits,
                QStringLiteral("ns"));
}
