// Switching the grid to a group of 50,000 entries and typing into it, in a
// shown (offscreen) main window. Reference and translation spell the names in
// another letter case than the globalized file, so every lookup goes through
// the case-insensitive name match.
#include "Bench.h"

#include "TMainWindowFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

namespace {

constexpr int Entries = 50000;
const QString Big = QStringLiteral("Big");

// The tables are filled entry by entry at their ends: the names are unique,
// and SetValue would search the whole section for each one.
void FillGroup(TMainWindowFixture& f, int translatedEvery)
{
    for (TStrStrings* table : {&f.Globalized(), &f.From(), &f.To()}) {
        if (table->HasSection(Big))
            table->DeleteSection(Big);
        table->AddSection(Big);
    }
    for (int i = 0; i < Entries; ++i) {
        f.Globalized().GetSection(Big)->Append(QStringLiteral("Dialog.Item%1.Caption=").arg(i));
        f.From().GetSection(Big)->Append(QStringLiteral("DIALOG.ITEM%1.CAPTION=Reference text %1").arg(i));
        if (i % translatedEvery == 0)
            f.To().GetSection(Big)->Append(QStringLiteral("DIALOG.ITEM%1.CAPTION=Translated text %1").arg(i));
    }
    // Filled behind the window's back: it learns of it as of an opened translation.
    f.TablesFilled();
}

// From a two-entry group to the big one: the best times of SelectGroup
// alone and of SelectGroup followed by drawing the grid.
std::pair<double, double> SwitchMs(TfrmMain& w)
{
    QTreeWidgetItem* small = w.tvGroups->topLevelItem(0);
    QTreeWidgetItem* big = w.tvGroups->topLevelItem(1);
    double select = 1e300;
    double selectAndPaint = 1e300;
    for (int run = 0; run < 9; ++run) {
        w.SelectGroup(small);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        w.SelectGroup(big);
        const double selected = timer.nsecsElapsed() / 1e6;
        w.sgMain->viewport()->repaint();
        select = std::min(select, selected);
        selectAndPaint = std::min(selectAndPaint, timer.nsecsElapsed() / 1e6);
    }
    if (w.sgMain->RowCount() != Entries + 1)
        qFatal("the big group was not shown");
    return {select, selectAndPaint};
}

}

LINGRID_BENCH("select group")
{
    TMainWindowFixture f;
    f.WriteStandardTarget(QStringLiteral("Orvo"),
                          {{QStringLiteral("Small"), {{"One", ""}, {"Two", ""}}}, {Big, {{"X", ""}}}});
    TfrmMain& w = f.Show();

    for (const int every : {1, 2}) {
        FillGroup(f, every);
        const auto [select, selectAndPaint] = SwitchMs(w);
        const QString translated = every == 1 ? QStringLiteral("all translated") : QStringLiteral("half translated");
        PrintFigure(QStringLiteral("SelectGroup, 50,000 entries, ") + translated, select, QStringLiteral("ms"));
        PrintFigure(QStringLiteral("SelectGroup and first paint, ") + translated, selectAndPaint,
                    QStringLiteral("ms"));
    }

    // Typing into the last row: each key goes through the cell editor into the to-table.
    w.GotoEntry(Big, Entries - 1);
    TCellEditor* editor = f.Editor();
    editor->end(false);
    int typed = 0;
    const double typing = BestMs(20, [&] {
        QTest::keyClick(editor, Qt::Key_X);
        ++typed;
    });
    if (f.To().GetValue(Big, QStringLiteral("Dialog.Item49999.Caption")) != QString(typed, u'x'))
        qFatal("typed text did not reach the to-table");
    PrintFigure(QStringLiteral("One keystroke on the last of 50,000 entries"), typing, QStringLiteral("ms"));
}
