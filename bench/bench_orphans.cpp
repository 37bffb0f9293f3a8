// Delete Orphants in a shown (offscreen) main window over a 90,000-entry
// globalized file: 200 groups of 250 and one group of 40,000, every entry
// translated. 40,000 orphans sit between the entries, spread over the small
// groups or all in the large one. The figure is the whole command, its undo
// step included.
#include "Bench.h"

#include "TMainWindowFixture.h"
#include "data/UStrStrings.h"

#include <QAction>
#include <QElapsedTimer>
#include <QUndoStack>

namespace {

constexpr int SmallGroups = 200;
constexpr int SmallEntries = 250;
constexpr int LargeEntries = 40000;
constexpr int Orphans = 40000;

QString GroupName(int g)
{
    return g < SmallGroups ? QStringLiteral("Group%1").arg(g) : QStringLiteral("Large");
}

QString EntryName(int g, int e)
{
    return QStringLiteral("Entry.%1.%2").arg(g).arg(e);
}

} // namespace

LINGRID_BENCH("delete orphans")
{
    TMainWindowFixture::TSections groups;
    for (int g = 0; g <= SmallGroups; ++g) {
        TMainWindowFixture::TEntries entries;
        for (int e = 0, count = g < SmallGroups ? SmallEntries : LargeEntries; e < count; ++e)
            entries.append({EntryName(g, e), QString()});
        groups.append({GroupName(g), entries});
    }
    TMainWindowFixture f;
    f.WriteStandardTarget(QStringLiteral("Orvo"), groups);
    TfrmMain& w = f.Show();
    if (w.tvGroups->topLevelItemCount() != SmallGroups + 1)
        qFatal("the groups were not loaded");

    for (const bool spread : {true, false}) {
        // Filled behind the window's back, as an opened translation would be:
        // each entry followed by an orphan while the group has orphans left.
        f.To().Clear();
        for (int g = 0; g <= SmallGroups; ++g) {
            const bool large = g == SmallGroups;
            const int orphans = spread ? (large ? 0 : Orphans / SmallGroups) : (large ? Orphans : 0);
            f.To().AddSection(GroupName(g));
            TEntryList& list = *f.To().GetSection(GroupName(g));
            for (int e = 0, entries = large ? LargeEntries : SmallEntries; e < entries; ++e) {
                list.Append(EntryName(g, e) + QStringLiteral("=Text ") + QString::number(e));
                if (e < orphans)
                    list.Append(QStringLiteral("Old.%1.%2=Old text").arg(g).arg(e));
            }
        }
        f.TablesFilled();
        f.History().clear();
        QElapsedTimer timer;
        timer.start();
        w.acDeleteOrphants->trigger();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (!f.Dialogs.Texts().endsWith(QStringLiteral("40000 Orphant(s) deleted.")))
            qFatal("the orphans were not deleted");
        if (f.History().count() != 1)
            qFatal("not one undo step");
        w.Session().DiscardJournal();
        PrintFigure(spread ? QStringLiteral("Delete 40,000 orphans spread over 200 groups")
                           : QStringLiteral("Delete 40,000 orphans in one group of 40,000"),
                    ms, QStringLiteral("ms"));
    }
}
