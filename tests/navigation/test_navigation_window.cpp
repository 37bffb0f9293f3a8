/*
 * Drives the shown main window from the keyboard and checks where the cursor and focus end up. F8
 * and F7 search forward and backward for an untranslated entry, F6 and F5 move to the next and
 * previous group, and F4 toggles automatic grid focus. TranslateAllButTwo fills the tables so that
 * only Main/Open and Genre/17 stay empty. Keys go through the focused widget as a user's would,
 * and every information box is recorded by the fixture's scripted dialogs. The key cases run with
 * the Edit menu shown and hidden.
 */
#include "TMainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QtTest>

namespace {

// The exact texts of the information boxes F8 and F7 show when nothing is found.
const QString NoForward = QStringLiteral("No Forward Empty translation found.");
const QString NoBackward = QStringLiteral("No Backward Empty translation found.");

// The key goes where the user's key would go: to the focused control.
void Press(TfrmMain& w, Qt::Key key)
{
    // Sending the key to the focused widget makes it pass through the same routing a user's key
    // press would. The window is the target only when nothing has focus.
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : &w, key);
}

// Every entry of the standard groups translated except Main/Open and Genre/17;
// the reference file has texts for all of them, which must not count.
void TranslateAllButTwo(TMainWindowFixture& f)
{
    for (const auto& [group, entries] : TMainWindowFixture::StandardGroups())
        for (const auto& [name, value] : entries) {
            // The reference file gets a text for every entry, including the two left empty, so the
            // search has to count only the to-table.
            f.From().SetValue(group, name, QStringLiteral("from ") + value);
            // The to-table is written under upper-case group names, so a match with the globalized
            // groups must ignore letter case.
            if (!(group == QLatin1String("Main") && name == QLatin1String("Open"))
                && !(group == QLatin1String("Genre") && name == QLatin1String("17")))
                f.To().SetValue(group.toUpper(), name, QStringLiteral("to ") + value);
        }
    // Filled behind the window's back: it learns of it as of an opened translation.
    f.TablesFilled();
}

} // namespace

class TestNavigationWindow : public QObject {
    Q_OBJECT
private slots:
    void keys_data()
    {
        // Main is the first group, Dialogs the next, and Genre the last. Main/Open sits on row 3
        // and Genre/17 on row 2.
        QTest::addColumn<QString>("displayName"); // anything but "Orvo" hides the Edit menu
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("endGroup");
        QTest::addColumn<int>("endRow");
        QTest::addColumn<QString>("box"); // empty: no box

        QTest::newRow("F8 in group") << "Orvo" << "Main" << 1 << int(Qt::Key_F8) << "Main" << 3 << "";
        // From Main/Open itself, the next empty entry is past the fully translated groups, at
        // Genre row 2.
        QTest::newRow("F8 across a translated group") << "Orvo" << "Main" << 3 << int(Qt::Key_F8) << "Genre" << 2
                                                      << "";
        // Genre/17 is the last empty entry, and the cursor's own entry does not count, so the box
        // shows and the cursor stays.
        QTest::newRow("F8 after the last empty") << "Orvo" << "Genre" << 2 << int(Qt::Key_F8) << "Genre" << 2
                                                 << NoForward;
        QTest::newRow("F8 on the last row of the last group")
            << "Orvo" << "Genre" << 3 << int(Qt::Key_F8) << "Genre" << 3 << NoForward;
        QTest::newRow("F7 across groups") << "Orvo" << "Genre" << 2 << int(Qt::Key_F7) << "Main" << 3 << "";
        QTest::newRow("F7 before the first empty") << "Orvo" << "Main" << 3 << int(Qt::Key_F7) << "Main" << 3
                                                   << NoBackward;
        QTest::newRow("F7 on row 1 of the first group")
            << "Orvo" << "Main" << 1 << int(Qt::Key_F7) << "Main" << 1 << NoBackward;
        // F6 moves to the next group and lands on its row 1.
        QTest::newRow("F6") << "Orvo" << "Main" << 4 << int(Qt::Key_F6) << "Dialogs" << 1 << "";
        // On the last group F6 does nothing and shows no box.
        QTest::newRow("F6 on the last group") << "Orvo" << "Genre" << 3 << int(Qt::Key_F6) << "Genre" << 3 << "";
        QTest::newRow("F5") << "Orvo" << "Genre" << 2 << int(Qt::Key_F5) << "Dialogs" << 1 << "";
        QTest::newRow("F5 on the first group") << "Orvo" << "Main" << 4 << int(Qt::Key_F5) << "Main" << 4 << "";
        // The same keys work with the Edit menu hidden, so the shortcuts must not depend on the
        // menu being visible.
        QTest::newRow("F8, Edit menu hidden") << "Other" << "Main" << 1 << int(Qt::Key_F8) << "Main" << 3 << "";
        QTest::newRow("F7, Edit menu hidden") << "Other" << "Main" << 1 << int(Qt::Key_F7) << "Main" << 1
                                              << NoBackward;
        QTest::newRow("F6, Edit menu hidden") << "Other" << "Main" << 1 << int(Qt::Key_F6) << "Dialogs" << 1 << "";
        QTest::newRow("F5, Edit menu hidden") << "Other" << "Dialogs" << 2 << int(Qt::Key_F5) << "Main" << 1 << "";
    }
    void keys()
    {
        QFETCH(QString, displayName);
        QFETCH(QString, group);
        QFETCH(int, row);
        QFETCH(int, key);
        QFETCH(QString, endGroup);
        QFETCH(int, endRow);
        QFETCH(QString, box);

        TMainWindowFixture f;
        f.WriteStandardTarget(displayName);
        TfrmMain& w = f.Show();
        QCOMPARE(w.EditMenu->menuAction()->isVisible(), displayName == QLatin1String("Orvo"));
        TranslateAllButTwo(f);
        // GotoEntry takes an entry index, so grid row r becomes r - 1.
        w.GotoEntry(group, row - 1);
        QVERIFY(f.Editor() && f.Editor()->hasFocus());

        Press(w, Qt::Key(key));
        QCOMPARE(f.CurrentGroupName(), endGroup);
        QCOMPARE(w.sgMain->Row(), endRow);
        // Every case, hits and misses alike, must leave the cursor in column 2, the Translate To
        // column.
        QCOMPARE(w.sgMain->Col(), 2);
        // Texts lists every box shown, so a case expecting no box fails on any box at all.
        QCOMPARE(f.Dialogs.Texts(), box.isEmpty() ? QStringList() : QStringList{box});
        if (!box.isEmpty()) {
            QCOMPARE(f.Dialogs.Shown.first().Title, QStringLiteral("Information"));
            QCOMPARE(f.Dialogs.Shown.first().Icon, QMessageBox::Information);
            QCOMPARE(f.Dialogs.Shown.first().Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        QVERIFY(f.Editor() && f.Editor()->hasFocus());
    }

    // A hit refills the grid and takes the focus to it even with automatic grid
    // focus off; a miss leaves the focus where it was.
    void emptySearchFocus()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        TranslateAllButTwo(f);
        // With automatic grid focus on, F4 turns it off and puts the focus in the group tree.
        Press(w, Qt::Key_F4);
        QVERIFY(!f.AutoGridFocus());
        QVERIFY(w.tvGroups->hasFocus());
        QCOMPARE(w.sgMain->Cells(2, 1), QString()); // the grid still shows the old to-table

        Press(w, Qt::Key_F8);
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Main"));
        QCOMPARE(w.sgMain->Row(), 3);
        // The hit refilled the grid, which now shows the filled to-table and the reference texts.
        QCOMPARE(w.sgMain->Cells(2, 1), QStringLiteral("to Lingrid"));
        QCOMPARE(w.sgMain->Cells(1, 3), QStringLiteral("from Open"));
        QVERIFY(f.Editor() && f.Editor()->hasFocus());

        w.tvGroups->setFocus();
        Press(w, Qt::Key_F7);
        QCOMPARE(f.Dialogs.Texts(), QStringList{NoBackward});
        // A miss leaves the row where the hit put it.
        QCOMPARE(w.sgMain->Row(), 3);
        QVERIFY(w.tvGroups->hasFocus());
    }

    void autoGridFocusToggles()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        QVERIFY(w.acAutoGridFocus->isChecked() && f.AutoGridFocus());

        Press(w, Qt::Key_F4);
        QVERIFY(!w.acAutoGridFocus->isChecked());
        QVERIFY(!f.AutoGridFocus());
        QVERIFY(w.tvGroups->hasFocus());
        // F6 changes the group shown in the grid; the focus stays in the tree.
        Press(w, Qt::Key_F6); // the grid follows, the focus stays in the tree
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Dialogs"));
        QVERIFY(w.tvGroups->hasFocus());

        Press(w, Qt::Key_F4);
        QVERIFY(w.acAutoGridFocus->isChecked());
        QVERIFY(f.AutoGridFocus());
        QVERIFY(f.Editor() && f.Editor()->hasFocus());
        Press(w, Qt::Key_F5);
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Main"));
        QVERIFY(f.Editor() && f.Editor()->hasFocus());
        QVERIFY(f.Dialogs.Shown.isEmpty());
    }

    void nothingWithoutAGroup()
    {
        TMainWindowFixture f;
        // An empty group list leaves no current group. F5 through F8 must then change nothing and
        // show no box.
        f.WriteStandardTarget(QStringLiteral("Orvo"), {});
        TfrmMain& w = f.Show();
        QVERIFY(f.CurrentGroupName().isEmpty());
        for (Qt::Key key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8})
            Press(w, key);
        QVERIFY(f.Dialogs.Shown.isEmpty());
        QVERIFY(f.CurrentGroupName().isEmpty());
    }
};

QTEST_MAIN(TestNavigationWindow)
#include "test_navigation_window.moc"
