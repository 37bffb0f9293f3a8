/*
 * Builds the sections in memory, has the fixture write them as a standard target, shows the
 * window, and aborts unless its group tree has one top-level item per group.
 */
#include "BenchWindow.h"

TfrmMain& ShowLargeWindow(TMainWindowFixture& f, int groups, int entriesPerGroup)
{
    TMainWindowFixture::TSections sections;
    for (int g = 0; g < groups; ++g) {
        TMainWindowFixture::TEntries entries;
        for (int e = 0; e < entriesPerGroup; ++e)
            entries.append({QStringLiteral("Entry.%1.%2").arg(g).arg(e), QString()});
        sections.append({QStringLiteral("Group%1").arg(g), entries});
    }
    f.WriteStandardTarget(QStringLiteral("Orvo"), sections);
    sections.clear();
    TfrmMain& w = f.Show();
    if (w.tvGroups->topLevelItemCount() != groups)
        qFatal("the groups were not loaded");
    return w;
}
