// Switching the grid to a group of 50,000 entries and typing into it, in a
// shown (offscreen) main window. Reference and translation spell the names in
// another letter case than the globalized file, so every lookup goes through
// the case-insensitive name match.
#include "Bench.h"

#include "TMainWindowFixture.h"

#include <QApplication>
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
}

// From a two-entry group to the big one, with or without drawing the grid.
double SwitchMs(TfrmMain& w, bool paint)
{
    QTreeWidgetItem* small = w.tvGroups->topLevelItem(0);
    QTreeWidgetItem* big = w.tvGroups->topLevelItem(1);
    double best = 1e300;
    for (int run = 0; run < 7; ++run) {
        w.SelectGroup(small);
        QApplication::processEvents();
        best = std::min(best, BestMs(1, [&] {
                            w.SelectGroup(big);
                            if (paint)
                                w.sgMain->viewport()->repaint();
                        }));
    }
    if (w.sgMain->RowCount() != Entries + 1)
        qFatal("the big group was not shown");
    return best;
}

}

LINGRID_BENCH("select group")
{
    TMainWindowFixture f;
    f.WriteStandardTarget(QStringLiteral("Orvo"),
                          {{QStringLiteral("Small"), {{"One", ""}, {"Two", ""}}}, {Big, {{"X", ""}}}});
    TfrmMain& w = f.Show();

    FillGroup(f, 1);
    PrintFigure(QStringLiteral("SelectGroup, 50,000 entries, all translated"), SwitchMs(w, false),
                QStringLiteral("ms"));
    PrintFigure(QStringLiteral("SelectGroup and first paint, all translated"), SwitchMs(w, true), QStringLiteral("ms"));

    // Rows without a translation make the first paint read the whole to-list.
    FillGroup(f, 2);
    PrintFigure(QStringLiteral("SelectGroup and first paint, every second translated"), SwitchMs(w, true),
                QStringLiteral("ms"));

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
