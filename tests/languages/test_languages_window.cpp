// The Other Languages panel and the overview in the shown editor.
#include "TMainWindowFixture.h"

#include "data/UStrStrings.h"
#include "editor/UGridModel.h"
#include "languages/ULanguageLoader.h"
#include "ui/ULanguagesDock.h"
#include "ui/UOverviewWindow.h"
#include "ui/UStatusPanel.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

using TSections = TMainWindowFixture::TSections;

// Builds one language file's contents: a single Main group with Title and Save. Title is "Lingrid"
// in every language, so only Save tells the languages apart.
TSections Language(const char* title, const char* save)
{
    return {{QStringLiteral("Main"), {{"Title", title}, {"Save", save}}}};
}

// The target: English is the reference, Nederlands the translation at work.
void WriteLanguages(TMainWindowFixture& f)
{
    f.WriteStandardTarget();
    f.WriteLanguageFile("lang/English.xml", Language("Lingrid", "Save."));
    f.WriteLanguageFile("lang/Deutsch.xml", Language("Lingrid", "Speichern."));
    f.WriteLanguageFile("lang/Francais.xml", Language("Lingrid", "Enregistrer."));
    // Nederlands' Save alone lacks the final full stop that English, Deutsch and Francais have.
    // The punctuation and vote warnings in voteMarksTheGrid depend on this.
    f.WriteLanguageFile("lang/Nederlands.xml", Language("Lingrid", "Opslaan"));
}

// "Language: text" of each line of the panel.
QStringList Lines(const TLanguagesDock& dock)
{
    QStringList lines;
    // Only top-level items are read. Column 0 holds the language's display name (German, not
    // Deutsch) and column 1 its text for the current row.
    for (int i = 0; i < dock.lvLanguages->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = dock.lvLanguages->topLevelItem(i);
        lines << item->text(0) + QStringLiteral(": ") + item->text(1);
    }
    return lines;
}

// Opens the reference before the translation, then turns the panel on and moves to Save. This
// leaves the panel a current row whose texts differ between languages.
TfrmMain& ShowWithLanguages(TMainWindowFixture& f)
{
    TfrmMain& w = f.Show();
    w.OpenReference(f.Folder() + "lang/English.xml");
    w.OpenTranslation(f.Folder() + "lang/Nederlands.xml");
    w.acOtherLanguages->trigger();
    w.GotoEntry(QStringLiteral("Main"), 3); // Save
    return w;
}

} // namespace

class TestLanguagesWindow : public QObject {
    Q_OBJECT
private slots:
    void panelFollowsRowAndDisk()
    {
        TMainWindowFixture f;
        WriteLanguages(f);
        TfrmMain& w = ShowWithLanguages(f);
        TLanguagesDock& dock = *w.dkLanguages;
        QVERIFY(dock.isVisible());
        // QTRY is needed because the folder is read in the background. English and Dutch are
        // absent because they are the open reference and translation; only the other two languages
        // are listed.
        QTRY_COMPARE(Lines(dock), (QStringList{"German: Speichern.", "French: Enregistrer."}));
        // The translation alone lacks the full stop the others have: their
        // texts pass, its own is what the grid marks.
        QVERIFY(dock.lvLanguages->topLevelItem(0)->toolTip(1) == QStringLiteral("Speichern."));

        w.GotoEntry(QStringLiteral("Main"), 0);
        // Title is the same in every file, so both lines show "Lingrid".
        QCOMPARE(Lines(dock), (QStringList{"German: Lingrid", "French: Lingrid"}));
        w.GotoEntry(QStringLiteral("Main"), 1); // Quit: no language has it
        QCOMPARE(Lines(dock), (QStringList{"German: (not translated)", "French: (not translated)"}));

        // A file saved by another program is read again; one that comes is added.
        w.GotoEntry(QStringLiteral("Main"), 3);
        // Both files are written while the window is open. Nothing in the test asks for a reload,
        // so the QTRY on the next line shows the window noticed the change. The new Swedish line
        // is appended last.
        f.WriteLanguageFile("lang/Deutsch.xml", Language("Lingrid", "Sichern."));
        f.WriteLanguageFile("lang/Svenska.xml", Language("Lingrid", "Spara."));
        QTRY_COMPARE(Lines(dock), (QStringList{"German: Sichern.", "French: Enregistrer.", "Swedish: Spara."}));
    }

    void doubleClickCopiesAsOneStep()
    {
        TMainWindowFixture f;
        WriteLanguages(f);
        TfrmMain& w = ShowWithLanguages(f);
        TLanguagesDock& dock = *w.dkLanguages;
        // The double-click is emitted only after the panel has its two lines and reading has
        // finished.
        QTRY_COMPARE(dock.lvLanguages->topLevelItemCount(), 2);
        QTRY_VERIFY(!w.OtherLanguages().IsReading());
        // Item 1 is French; column 1 is the text it offers.
        emit dock.lvLanguages->itemDoubleClicked(dock.lvLanguages->topLevelItem(1), 1);
        QCOMPARE(f.To().GetValue("Main", "Save"), QStringLiteral("Enregistrer."));
        QCOMPARE(w.sgMain->CurrentEntry(), 3);
        QVERIFY(w.acSave->isEnabled());
        // A single undo brings back "Opslaan", so the copy was one undo step.
        w.acUndoExecute();
        QCOMPARE(f.To().GetValue("Main", "Save"), QStringLiteral("Opslaan"));
        // An untranslated language has nothing to copy.
        w.GotoEntry(QStringLiteral("Main"), 1);
        // On the Quit row, item 0 is German showing "(not translated)". Double-clicking it leaves
        // Quit empty.
        emit dock.lvLanguages->itemDoubleClicked(dock.lvLanguages->topLevelItem(0), 1);
        QCOMPARE(f.To().GetValue("Main", "Quit"), QString());
    }

    void shownLanguagesAndPanelAreRemembered()
    {
        TMainWindowFixture f;
        WriteLanguages(f);
        {
            TfrmMain& w = ShowWithLanguages(f);
            QTRY_COMPARE(w.dkLanguages->lvLanguages->topLevelItemCount(), 2);
            // The panel's context menu shows and hides languages.
            QMenu* menu = f.OpenContextMenu(w.dkLanguages->lvLanguages->viewport(), QPoint(5, 5));
            QVERIFY(menu);
            const QList<QAction*> items = menu->actions();
            const auto german = std::find_if(items.begin(), items.end(),
                                             [](const QAction* item) { return item->text() == "German (Deutsch)"; });
            // German starts checked, and triggering it hides the language. The panel then keeps
            // only French.
            QVERIFY(german != items.end() && (*german)->isChecked());
            (*german)->trigger();
            menu->close();
            QTRY_COMPARE(Lines(*w.dkLanguages), (QStringList{"French: Enregistrer."}));
            // Deleting the window ends the session; the next Show must restore what was set here.
            delete f.Window;
        }
        TfrmMain& w = f.Show();
        // The hidden list holds the file's own name, "Deutsch", not the displayed "German".
        QCOMPARE(w.dkLanguages->Hidden(), QStringList{"Deutsch"});
        QVERIFY(w.dkLanguages->isVisible());
        // Turning the panel off and recreating the window shows that the closed state is
        // remembered too.
        w.acOtherLanguages->trigger();
        delete f.Window;
        QVERIFY(!f.Show().dkLanguages->isVisible());
    }

    // With the panel closed the folder is read all the same: the vote marks
    // the grid's cell and counts in the status bar, until switched off.
    void voteMarksTheGrid()
    {
        // The C locale fixes the formatting of the warning and count texts compared below.
        QLocale::setDefault(QLocale::c());
        TMainWindowFixture f;
        WriteLanguages(f);
        TfrmMain& w = f.Show();
        w.OpenReference(f.Folder() + "lang/English.xml");
        w.OpenTranslation(f.Folder() + "lang/Nederlands.xml");
        QVERIFY(!w.dkLanguages->isVisible());
        w.GotoEntry(QStringLiteral("Main"), 3); // Save
        // Row 3 is Save; column 2 is its translation cell, where the warnings appear as the
        // tooltip.
        const QModelIndex cell = w.sgMain->Model()->index(3, 2);
        const QString punctuation = QStringLiteral("warning: ends with none; the reference with .");
        QTRY_COMPARE(cell.data(Qt::ToolTipRole).toString(),
                     punctuation + QStringLiteral("\nwarning: unlike most other languages and the reference: "
                                                  "final punctuation none, 2 of 2 other languages \".\""));
        // Two warnings: the punctuation mismatch against the reference, and the vote, which counts
        // 2 of 2 other languages (German and French) ending in ".".
        QCOMPARE(w.ProblemsPanel->text(), QStringLiteral("0 errors, 2 warnings"));

        QAction* rule = nullptr;
        for (QAction* item : w.ChecksMenu->actions())
            if (item->text().contains(QStringLiteral("(disagrees-with-languages)")))
                rule = item;
        QVERIFY(rule);
        // Triggering the rule's menu item switches it off. WaitForChecks lets the checks rerun, so
        // the tooltip can be compared once, without a retry.
        rule->trigger();
        f.WaitForChecks();
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), punctuation);
        QCOMPARE(w.ProblemsPanel->text(), QStringLiteral("0 errors, 1 warning"));
    }

    void overviewOpensATranslation()
    {
        TMainWindowFixture f;
        WriteLanguages(f);
        TfrmMain& w = f.Show();
        w.OpenReference(f.Folder() + "lang/English.xml");
        QStringList rows;
        // acOverviewExecute runs a modal dialog and blocks. The zero-delay timer fires inside that
        // dialog's event loop, where it reads the list and picks a row.
        QTimer::singleShot(0, [&] {
            auto* overview = qobject_cast<TfrmOverview*>(QApplication::activeModalWidget());
            QVERIFY(overview);
            QTreeWidget& list = *overview->lvOverview;
            // Sorting by warnings, descending, puts Dutch first with 2. English shows "-" because
            // it is the reference.
            list.sortByColumn(3, Qt::DescendingOrder); // warnings
            for (int i = 0; i < list.topLevelItemCount(); ++i)
                rows << list.topLevelItem(i)->text(0) + u' ' + list.topLevelItem(i)->text(1) + u' ' +
                            list.topLevelItem(i)->text(3);
            // Double-clicking the top row opens Dutch as the translation; ToFileName confirms it
            // after the dialog returns.
            emit list.itemDoubleClicked(list.topLevelItem(0), 0);
        });
        w.acOverviewExecute();
        QCOMPARE(rows, (QStringList{"Dutch 18% 2", "French 18% 0", "German 18% 0", "English 18% -"}));
        QCOMPARE(f.ToFileName(), QStringLiteral("Nederlands.xml"));
    }
};

QTEST_MAIN(TestLanguagesWindow)
#include "test_languages_window.moc"
