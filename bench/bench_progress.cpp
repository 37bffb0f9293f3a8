// The progress display while typing, in a shown (offscreen) main window over
// a 500,000-entry globalized file (2,000 groups of 250): each key empties or
// fills the last entry of the last group, so the group's count, its check
// mark and the status bar change with every key.
#include "Bench.h"

#include "BenchWindow.h"
#include "ui/UStatusPanel.h"

#include <QElapsedTimer>
#include <QStatusBar>

LINGRID_BENCH("progress display")
{
    constexpr int Groups = 2000;
    constexpr int EntriesPerGroup = 250;
    TMainWindowFixture f;
    TfrmMain& w = ShowLargeWindow(f, Groups, EntriesPerGroup);

    const QString last = QStringLiteral("Group%1").arg(Groups - 1);
    w.GotoEntry(last, EntriesPerGroup - 1);
    TCellEditor* editor = f.Editor();
    // Keys alternate between typing a letter and taking it back.
    int keys = 0;
    const auto key = [&] { QTest::keyClick(editor, keys++ % 2 == 0 ? Qt::Key_X : Qt::Key_Backspace); };
    const double keystroke = BestMs(21, key);
    const double repainted = BestMs(21, [&] {
        key();
        w.tvGroups->viewport()->repaint();
        w.StatusBar1->repaint();
    });
    if (w.ProgressPanel->text().isEmpty() || f.To().EntryCount(last) > 1)
        qFatal("the keys did not reach the table");
    PrintFigure(QStringLiteral("keystroke, 2,000 groups, count and status change"), keystroke, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("  with tree and status bar repaint (frame: 16.7)"), repainted, QStringLiteral("ms"));
}
