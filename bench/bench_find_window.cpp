// Find Next (F3) in a shown (offscreen) main window over 500,000 entries in
// 2,000 groups of 250, each with a reference text and a translation: the
// first search right after the text was typed, the next steps once the count
// ran, and a step after a cell was typed.
#include "Bench.h"

#include "BenchWindow.h"
#include "data/UStrStrings.h"
#include "ui/UFindBar.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <limits>

LINGRID_BENCH("find window")
{
    constexpr int Groups = 2000;
    constexpr int EntriesPerGroup = 250;
    TMainWindowFixture f;
    TfrmMain& w = ShowLargeWindow(f, Groups, EntriesPerGroup);
    // Filled behind the window's back, as opened files would be.
    for (int g = 0; g < Groups; ++g)
        for (int e = 0; e < EntriesPerGroup; ++e) {
            const QString group = QStringLiteral("Group%1").arg(g);
            const QString name = QStringLiteral("Entry.%1.%2").arg(g).arg(e);
            f.From().SetValue(group, name, QStringLiteral("Reference text number %1 of group %2").arg(e).arg(g));
            f.To().SetValue(group, name, QStringLiteral("Übersetzter Text Nummer %1 der Gruppe %2").arg(e).arg(g));
        }
    const QString last = QStringLiteral("Group%1").arg(Groups - 1);
    f.To().SetValue(last, QStringLiteral("Entry.1999.248"), QStringLiteral("Die Straße am Ende"));
    f.TablesFilled();

    const auto stepFromStart = [&] {
        w.GotoEntry(QStringLiteral("Group0"), 0);
        QElapsedTimer timer;
        timer.start();
        w.acFindNextExecute();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (f.CurrentGroupName() != last || w.sgMain->Row() != 249)
            qFatal("F3 missed the entry near the end");
        return ms;
    };
    const auto countDone = [&] {
        while (w.FindBar->CountLabel->text().startsWith(QStringLiteral("Counting")))
            QCoreApplication::processEvents();
    };

    w.acFindExecute();
    w.FindBar->FindEdit->setText(QStringLiteral("STRASSE"));
    PrintFigure(QStringLiteral("F3 right after typing the search, match near the end"), stepFromStart(),
                QStringLiteral("ms"));
    countDone();
    double step = std::numeric_limits<double>::max();
    for (int i = 0; i < 5; ++i)
        step = std::min(step, stepFromStart());
    PrintFigure(QStringLiteral("F3, next step, match near the end"), step, QStringLiteral("ms"));
    double afterTyping = std::numeric_limits<double>::max();
    for (int i = 0; i < 5; ++i) {
        w.GotoEntry(QStringLiteral("Group1000"), 0);
        w.sgMainSetEditText(2, 1, QStringLiteral("typed %1").arg(i));
        afterTyping = std::min(afterTyping, stepFromStart());
    }
    PrintFigure(QStringLiteral("F3 after typing into a cell, match near the end"), afterTyping, QStringLiteral("ms"));
    w.Session().DiscardJournal();
}
