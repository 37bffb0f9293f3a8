#include "TMainWindowFixture.h"
#include "editor/UGridModel.h"

#include <QAction>
#include <QHeaderView>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startUpState()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget(QStringLiteral("Orvo"), TMainWindowFixture::StandardGroups(),
                              {{"IDColWidth", "111"}, {"TranslateFromColWidth", "222"}, {"TranslateToColWidth", "333"}});
        TfrmMain& w = f.Show();
        QVERIFY(f.Dialogs.Shown.isEmpty());
        QCOMPARE(w.windowTitle(), QStringLiteral("Lingrid v. 0.1.0.1 - Orvo"));
        QCOMPARE(f.GenreFirst(), 16);
        QCOMPARE(f.GenreLast(), 179);
        QVERIFY(!w.acSave->isEnabled());
        QCOMPARE(w.sgMain->Cells(0, 0), QStringLiteral("ID"));
        QCOMPARE(w.sgMain->Cells(1, 0), QStringLiteral("Translate From [?]"));
        QCOMPARE(w.sgMain->Cells(2, 0), QStringLiteral("Translate To [?]"));
        QCOMPARE(w.sgMain->columnWidth(0), 111);
        QCOMPARE(w.sgMain->columnWidth(1), 222);
        QCOMPARE(w.sgMain->columnWidth(2), 333);
        QCOMPARE(w.tvGroups->topLevelItemCount(), 3);
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Main"));
        QCOMPARE(w.sgMain->RowCount(), 6);
        QCOMPARE(w.sgMain->Row(), 1);
        QCOMPARE(w.sgMain->Col(), 2);
        QVERIFY(f.Editor());
        QVERIFY(f.Editor()->hasFocus());
        QVERIFY(f.To().SectionCount() == 0 && f.From().SectionCount() == 0);
        QVERIFY(f.ToFileName().isEmpty());
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
