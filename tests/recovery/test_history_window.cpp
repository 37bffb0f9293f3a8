// The window's history, recovery question, previous versions and files
// changed on disk.
#include "TMainWindowFixture.h"
#include "TScriptedFileDialogs.h"
#include "settings/UUserFolders.h"
#include "storage/UBackups.h"
#include "storage/URecoveryJournal.h"
#include "ui/URestoreVersion.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>
#include <sys/stat.h>

namespace {

// Main/Title is the entry Type writes into and most checks read.
const QString Main = QStringLiteral("Main");
const QString Title = QStringLiteral("Title");

// Title=Otsikko in Main, an orphaned entry and an orphaned section.
void WriteFinnish(TMainWindowFixture& f, const QString& title = QStringLiteral("Otsikko"))
{
    // The file is rewritten under the same name by several tests to stand for a change made by
    // another program.
    f.WriteLanguageFile(QStringLiteral("lang/fi.xml"),
                        {{"Main", {{"Title", title}, {"Gone", "g"}}}, {"Old", {{"X", "x"}}}});
}

QByteArray Bytes(const QString& path)
{
    // Empty when the file cannot be opened, as when it has been deleted.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry of the to-table as "section/name=value", sorted.
QStringList Entries(TMainWindowFixture& f)
{
    QStringList all;
    // Sorting keeps the comparisons independent of the order of sections and entries.
    for (int s = 0; s < f.To().SectionCount(); ++s) {
        const TEntryList& entries = f.To().EntriesAt(s);
        for (int e = 0; e < entries.Count(); ++e)
            all.append(f.To().SectionName(s) + u'/' + entries.NameAt(e) + u'=' + entries.ValueAt(e));
    }
    all.sort();
    return all;
}

QStringList Journals()
{
    // A count of 1 means the unsaved changes are journaled; an empty list means there is nothing
    // to recover.
    return QDir(RecoveryFolder()).entryList({QStringLiteral("*.journal")}, QDir::Files);
}

// One key sequence pressed in the open cell and what shows after it.
struct TKeyStep {
    QString Keys; // typed text, or ^Z, ^Y, ^+Z, ^S (Ctrl, Ctrl+Shift), +Enter (Shift+Enter), Bksp
    QString Cell; // the cell's text, stored and shown
    bool Save;    // whether Save is enabled
    QString Undo; // the step Undo names; empty while there is none
    QString Redo;
};

// Journals declined at a start are kept under this suffix for one more offer at the next start.
QStringList Declined()
{
    return QDir(RecoveryFolder()).entryList({QStringLiteral("*.declined")}, QDir::Files);
}

}

Q_DECLARE_METATYPE(TKeyStep)

class TestHistoryWindow : public QObject {
    Q_OBJECT

    // Standard target with lang/fi.xml open in the window.
    TfrmMain& ShowWithFinnish(TMainWindowFixture& f, TScriptedFileDialogs& files)
    {
        // The scripted dialog is told which file to choose before Open is triggered, so acOpen
        // picks fi.xml without a real dialog.
        f.WriteStandardTarget();
        WriteFinnish(f);
        TfrmMain& w = f.Show();
        files.Choose(f.Folder() + QStringLiteral("lang/fi.xml"));
        w.acOpen->trigger();
        return w;
    }

    // Types into the first row of the group.
    void Type(TMainWindowFixture& f, const QString& text, const QString& group = Main)
    {
        // Selecting the group puts the editor on its first row. Typing appends to the text already
        // there, so "1" turns "Otsikko" into "Otsikko1".
        f.Window->SelectGroupByName(group);
        QTest::keyClicks(f.Editor(), text);
    }

private slots:
    // RecoveryFolder() does not depend on the fixture's folder, so journals and declined files
    // would leak into the next test unless removed here.
    void cleanup() { QDir(RecoveryFolder()).removeRecursively(); }

    // Each kind of step, undone and redone from outside the cell editor.
    void undoRedoSteps_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("saveAfterDo");
        QTest::addColumn<bool>("saveAfterUndo");
        QTest::addColumn<QString>("headerAfterDo"); // of the Translate To column
        const QString opened = QStringLiteral("Translate To [fi.xml]");
        // Typing enables Save, and undoing it disables Save again.
        QTest::newRow("typing") << "typing" << "typing in Main/Title" << true << false << opened;
        // After New, Save is disabled and the column header shows "?". Undoing New brings fi.xml
        // back with Save enabled.
        QTest::newRow("New") << "New" << "New" << false << true << "Translate To [?]";
        QTest::newRow("Delete Orphants") << "Delete Orphants" << "Delete Orphants" << true << false << opened;
    }
    void undoRedoSteps()
    {
        QFETCH(QString, step);
        QFETCH(QString, name);
        QFETCH(bool, saveAfterDo);
        QFETCH(bool, saveAfterUndo);
        QFETCH(QString, headerAfterDo);
        TMainWindowFixture f;
        TScriptedFileDialogs files;
        TfrmMain& w = ShowWithFinnish(f, files);
        const QStringList opened = Entries(f);
        QVERIFY(!w.acUndo->isEnabled() && !w.acRedo->isEnabled());
        // The step is taken through the window, not through the cell, except for typing.
        if (step == QStringLiteral("typing"))
            Type(f, QStringLiteral("xy"));
        else
            (step == QStringLiteral("New") ? w.acNew : w.acDeleteOrphants)->trigger();
        const QStringList done = Entries(f);
        // Each step must actually change the table, or its undo would prove nothing.
        QVERIFY(done != opened);
        QCOMPARE(w.acSave->isEnabled(), saveAfterDo);
        QCOMPARE(w.sgMain->Cells(2, 0), headerAfterDo);
        QCOMPARE(w.acUndo->text(), QStringLiteral("&Undo ") + name);
        // The Translation menu's first item is Undo; its shortcut follows a tab.
        QVERIFY(w.TranslationMenu()->actions().at(0)->text().startsWith(QStringLiteral("&Undo ") + name + u'\t'));

        // With the focus in the tree, Ctrl+Z reaches the window's actions and not the cell editor.
        w.tvGroups->setFocus();
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Entries(f), opened);
        QCOMPARE(w.acSave->isEnabled(), saveAfterUndo);
        QCOMPARE(w.acRedo->text(), QStringLiteral("&Redo ") + name);
        QCOMPARE(w.sgMain->Cells(2, 1), QStringLiteral("Otsikko"));
        QCOMPARE(w.sgMain->Cells(2, 0), QStringLiteral("Translate To [fi.xml]"));

        QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Entries(f), done);
        QCOMPARE(w.acSave->isEnabled(), saveAfterDo);
        QCOMPARE(w.sgMain->Cells(2, 0), headerAfterDo);
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Shift+Z works as redo too, bringing back the same table as Ctrl+Y.
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Entries(f), done);
    }

    // Keys pressed in the open cell walk the one history: what shows after
    // each, in the cell, the table, Save and the Translation menu.
    void keysInTheCell_data()
    {
        QTest::addColumn<QList<TKeyStep>>("steps");
        const QString t = QStringLiteral("typing in Dialogs/OK");
        // A cell's typing is one history step named after its group and entry. Undo empties the
        // cell and disables Save.
        QTest::newRow("undo, redo")
            << QList<TKeyStep>{{"Test", "Test", true, t, {}}, {"^Z", "", false, {}, t}, {"^Y", "Test", true, t, {}},
                               {"^Z", "", false, {}, t}, {"^+Z", "Test", true, t, {}}};
        // A second undo with nothing left to undo changes nothing, and a second redo likewise.
        QTest::newRow("undo twice, redo twice")
            << QList<TKeyStep>{{"Test", "Test", true, t, {}}, {"^Z", "", false, {}, t}, {"^Z", "", false, {}, t},
                               {"^Y", "Test", true, t, {}}, {"^Y", "Test", true, t, {}}};
        // The line break and the text on both sides of it make one step: a single undo empties the
        // cell, the second does nothing, and one redo brings all of it back.
        QTest::newRow("line break")
            << QList<TKeyStep>{{"Te", "Te", true, t, {}},         {"+Enter", "Te\n", true, t, {}},
                               {"st", "Te\nst", true, t, {}},    {"^Z", "", false, {}, t},
                               {"^Z", "", false, {}, t},         {"^Y", "Te\nst", true, t, {}}};
        // Saving splits the typing into two steps. Undoing "!" returns to the saved "Test" and
        // disables Save; undoing again empties the cell and enables Save, and the redos go back
        // the same way.
        QTest::newRow("undo to the saved text")
            << QList<TKeyStep>{{"Test", "Test", true, t, {}}, {"^S", "Test", false, t, {}},
                               {"!", "Test!", true, t, {}},   {"^Z", "Test", false, t, t},
                               {"^Z", "", true, {}, t},       {"^Y", "Test", false, t, t},
                               {"^Y", "Test!", true, t, {}},  {"^Z", "Test", false, t, t}};
        // Typing a text and deleting it again is a change; its undo is not.
        QTest::newRow("typed and deleted")
            << QList<TKeyStep>{{"x", "x", true, t, {}}, {"Bksp", "", true, t, {}}, {"^Z", "", false, {}, t}};
    }
    void keysInTheCell()
    {
        QFETCH(QList<TKeyStep>, steps);
        TMainWindowFixture f;
        TScriptedFileDialogs files;
        TfrmMain& w = ShowWithFinnish(f, files);
        w.SelectGroupByName(QStringLiteral("Dialogs"));
        // Drops the shortcut after the tab and keeps only the item's name.
        const auto menuText = [&](int item) { return w.TranslationMenu()->actions().at(item)->text().section(u'\t', 0, 0); };
        for (const TKeyStep& step : steps) {
            QWidget* cell = f.Editor();
            // The focus must be back in the cell before every step, so undo and redo must not move
            // it away.
            QCOMPARE(QApplication::focusWidget(), cell);
            if (step.Keys == QStringLiteral("^Z"))
                QTest::keyClick(cell, Qt::Key_Z, Qt::ControlModifier);
            else if (step.Keys == QStringLiteral("^Y"))
                QTest::keyClick(cell, Qt::Key_Y, Qt::ControlModifier);
            else if (step.Keys == QStringLiteral("^+Z"))
                QTest::keyClick(cell, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            else if (step.Keys == QStringLiteral("^S"))
                QTest::keyClick(cell, Qt::Key_S, Qt::ControlModifier);
            else if (step.Keys == QStringLiteral("+Enter"))
                QTest::keyClick(cell, Qt::Key_Return, Qt::ShiftModifier);
            else if (step.Keys == QStringLiteral("Bksp"))
                QTest::keyClick(cell, Qt::Key_Backspace);
            else
                QTest::keyClicks(cell, step.Keys);
            // Names the key sequence in the failure message, to show after which step a check
            // failed.
            const QByteArray after = "after " + step.Keys.toUtf8();
            QVERIFY2(f.Editor(), after);
            QCOMPARE(f.Editor()->text(), step.Cell);
            // The text shown and the stored to-table agree after every step.
            QCOMPARE(f.To().GetValue(QStringLiteral("Dialogs"), QStringLiteral("OK")), step.Cell);
            QVERIFY2(w.acSave->isEnabled() == step.Save, after);
            QCOMPARE(menuText(0), step.Undo.isEmpty() ? QStringLiteral("&Undo") : QStringLiteral("&Undo ") + step.Undo);
            QCOMPARE(menuText(1), step.Redo.isEmpty() ? QStringLiteral("&Redo") : QStringLiteral("&Redo ") + step.Redo);
            QCOMPARE(w.acUndo->isEnabled(), !step.Undo.isEmpty());
            QCOMPARE(w.acRedo->isEnabled(), !step.Redo.isEmpty());
        }
        // Exit asks exactly while Save is enabled.
        const qsizetype shown = f.Dialogs.Shown.size();
        // The No is queued ahead of a possible close question, so close() never waits. The check
        // below then tells from the box count whether the question came.
        f.Dialogs.Answer(QMessageBox::No);
        QVERIFY(w.close());
        QCOMPARE(f.Dialogs.Shown.size() > shown, steps.constLast().Save);
    }

    // Undo in the cell goes on into the steps before the cell's typing; an
    // undone step shows its group and row.
    void undoInTheCellReachesEarlierSteps()
    {
        TMainWindowFixture f;
        TScriptedFileDialogs files;
        TfrmMain& w = ShowWithFinnish(f, files);
        // Two typing steps in two groups give two history entries.
        Type(f, QStringLiteral("Joo"), QStringLiteral("Dialogs"));
        Type(f, QStringLiteral("!"));
        QCOMPARE(f.To().GetValue(Main, Title), QStringLiteral("Otsikko!"));
        QCOMPARE(f.History().count(), 2);
        // The first undo takes back "!" in Main. Save stays enabled because the Dialogs change is
        // still there.
        QTest::keyClick(f.Editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.To().GetValue(Main, Title), QStringLiteral("Otsikko"));
        QCOMPARE(f.Editor()->text(), QStringLiteral("Otsikko"));
        QVERIFY(w.acSave->isEnabled());
        // The second undo, pressed in Main's cell, reaches the Dialogs step and moves the grid to
        // Dialogs row 1.
        QTest::keyClick(f.Editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.To().GetValue(QStringLiteral("Dialogs"), QStringLiteral("OK")), QString());
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Dialogs"));
        QCOMPARE(w.sgMain->Row(), 1);
        QVERIFY(!w.acSave->isEnabled());
        QTest::keyClick(f.Editor(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(f.To().GetValue(QStringLiteral("Dialogs"), QStringLiteral("OK")), QStringLiteral("Joo"));
        QCOMPARE(f.Editor()->text(), QStringLiteral("Joo"));
        // Open starts the history anew.
        files.Choose(f.Folder() + QStringLiteral("lang/fi.xml"));
        f.Dialogs.Answer(QMessageBox::Yes);
        w.acOpen->trigger();
        QCOMPARE(f.History().count(), 0);
        QVERIFY(!w.acSave->isEnabled());
    }

    // The cell's context menu offers the window's Undo and Redo.
    void contextMenuOfTheCell()
    {
        TMainWindowFixture f;
        TScriptedFileDialogs files;
        TfrmMain& w = ShowWithFinnish(f, files);
        Type(f, QStringLiteral("Joo"), QStringLiteral("Dialogs"));
        // The menu is opened on the editor's viewport. Its first two actions are compared as
        // pointers, so they must be the window's own acUndo and acRedo.
        QMenu* menu = f.OpenContextMenu(f.Editor()->viewport(), QPoint(4, 4));
        QVERIFY(menu);
        QCOMPARE(menu->actions().at(0), w.acUndo);
        QCOMPARE(menu->actions().at(1), w.acRedo);
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("&Undo typing in Dialogs/OK"));
        // The action is triggered before the menu is closed.
        menu->actions().at(0)->trigger();
        menu->close();
        QCOMPARE(f.To().GetValue(QStringLiteral("Dialogs"), QStringLiteral("OK")), QString());
        QCOMPARE(f.Editor()->text(), QString());
        QVERIFY(!w.acSave->isEnabled());
    }

    // The file changed behind the window: Save asks, and No keeps both sides.
    void saveAsksWhenTheFileChanged()
    {
        TMainWindowFixture f;
        TScriptedFileDialogs files;
        TfrmMain& w = ShowWithFinnish(f, files);
        Type(f, QStringLiteral("1"));
        // Rewrites the file as another program would, after "1" was typed.
        WriteFinnish(f, QStringLiteral("Muutettu toisaalla"));
        const QString path = f.Folder() + QStringLiteral("lang/fi.xml");
        // Kept so the check after No can show the file was left byte for byte.
        const QByteArray theirs = Bytes(path);
        f.Dialogs.Answer(QMessageBox::No);
        w.acSave->trigger();
        QCOMPARE(f.Dialogs.Texts().constLast(),
                 path + QStringLiteral(" was changed by another program since it was opened. Overwrite it?"));
        // The question defaults to No, so a plain Enter does not overwrite the other program's
        // file.
        QCOMPARE(f.Dialogs.Shown.constLast().Default, QMessageBox::No);
        QCOMPARE(Bytes(path), theirs);
        QVERIFY(w.acSave->isEnabled());
        QCOMPARE(f.To().GetValue(Main, Title), QStringLiteral("Otsikko1"));
        // After No the changes are still unsaved, and their journal stays.
        QCOMPARE(Journals().size(), 1);

        f.Dialogs.Answer(QMessageBox::Yes);
        w.acSave->trigger();
        // Yes overwrites the file, and the successful save removes the journal.
        QVERIFY(Bytes(path).contains("Otsikko1"));
        QVERIFY(!w.acSave->isEnabled());
        QVERIFY(Journals().isEmpty());
        // What the window wrote itself is no change behind its back.
        const qsizetype shown = f.Dialogs.Shown.size();
        Type(f, QStringLiteral("2"));
        w.acSave->trigger();
        QCOMPARE(f.Dialogs.Shown.size(), shown);
    }

    // A previous version that cannot be kept costs one warning, never the save.
    void saveGoesOnWithoutBackup()
    {
        TMainWindowFixture f;
        TScriptedFileDialogs files;
        TfrmMain& w = ShowWithFinnish(f, files);
        // BackupFolder ends in '/'. section(u'/', 0, -3) of "/a/b/backups/" is "/a/b", which is
        // created, while chopped(1) gives "/a/b/backups" and a plain file is put there, so the
        // backup folder cannot be made.
        const QString backups = BackupFolder(f.Folder() + QStringLiteral("Lingrid.ini"));
        QVERIFY(QDir().mkpath(backups.section(u'/', 0, -3)));
        QFile blocker(backups.chopped(1));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Type(f, QStringLiteral("1"));
        w.acSave->trigger();
        // Exactly one box appears, and it is a warning.
        QCOMPARE(f.Dialogs.Shown.size(), 1);
        QCOMPARE(f.Dialogs.Shown[0].Icon, QMessageBox::Warning);
        QVERIFY(f.Dialogs.Texts().at(0).startsWith(QStringLiteral("Cannot keep the previous version of ")));
        // The '<' after "Otsikko1" makes sure the saved value ends there.
        QVERIFY(Bytes(f.Folder() + QStringLiteral("lang/fi.xml")).contains("Otsikko1<"));
        QVERIFY(!w.acSave->isEnabled());
        QVERIFY(Journals().isEmpty());
    }

    // A named pipe put in the file's place is refused by Reload and by Save
    // (its previous version included), never waited on; nothing typed is lost.
    void namedPipeInPlaceOfTheFile()
    {
        TMainWindowFixture f;
        TScriptedFileDialogs files;
        TfrmMain& w = ShowWithFinnish(f, files);
        Type(f, QStringLiteral("1"));
        const QString path = f.Folder() + QStringLiteral("lang/fi.xml");
        // The file is replaced by a named pipe at the same path.
        QVERIFY(QFile::remove(path));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // A Yes is queued both for the check and for Save, so any refusal cannot come from the
        // user declining.
        f.Dialogs.Answer(QMessageBox::Yes);
        Guarded([&] { w.CheckFileOnDisk(); });
        f.Dialogs.Answer(QMessageBox::Yes);
        w.acSave->trigger();
        const QString pipe = QStringLiteral("it is a named pipe, not a regular file");
        const QStringList texts = f.Dialogs.Texts();
        QVERIFY2(texts.filter(pipe).size() >= 3, qPrintable(texts.join(u'\n')));
        QCOMPARE(f.To().GetValue(Main, Title), QStringLiteral("Otsikko1"));
        QVERIFY(w.acSave->isEnabled());
        // Nothing was written, so the edit stays unsaved and keeps its journal.
        QCOMPARE(Journals().size(), 1);
    }

    void reloadOffered_data()
    {
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<bool>("reload");
        QTest::newRow("saved, reload") << false << true;
        QTest::newRow("unsaved, reload") << true << true;
        QTest::newRow("unsaved, keep") << true << false;
    }
    void reloadOffered()
    {
        QFETCH(bool, unsaved);
        QFETCH(bool, reload);
        TMainWindowFixture f;
        TScriptedFileDialogs files;
        TfrmMain& w = ShowWithFinnish(f, files);
        if (unsaved)
            Type(f, QStringLiteral("1"));
        // Rewritten with "Muutettu", as another program would, while the window is open.
        WriteFinnish(f, QStringLiteral("Muutettu"));
        f.Dialogs.Answer(reload ? QMessageBox::Yes : QMessageBox::No);
        // The watcher asks while the window is active.
        QTRY_COMPARE(f.Dialogs.Shown.size(), 1);
        const QString text = f.Dialogs.Texts().at(0);
        QVERIFY(text.startsWith(f.Folder() + QStringLiteral("lang/fi.xml was changed by another program.")));
        // The question mentions unsaved changes only when there are some.
        QCOMPARE(text.contains(QStringLiteral("unsaved")), unsaved);
        QCOMPARE(f.Dialogs.Shown[0].Default, QMessageBox::No);
        // Reload takes the file's "Muutettu". Keep leaves the typed "Otsikko1"; that row always
        // has unsaved text.
        QCOMPARE(f.To().GetValue(Main, Title),
                 reload ? QStringLiteral("Muutettu") : QStringLiteral("Otsikko1"));
        // After a reload the table matches the file, so Save is disabled.
        QCOMPARE(w.acSave->isEnabled(), !reload);
        // The grid shows what the table holds either way.
        QCOMPARE(w.sgMain->Cells(2, 1), f.To().GetValue(Main, Title));
        // Declined once, the same change is not asked about again; Save still is.
        w.CheckFileOnDisk();
        QCOMPARE(f.Dialogs.Shown.size(), 1);
    }

    // The file deleted or moved away behind the window: said so once, and the
    // translation, held nowhere else now, is unsaved until it is saved again.
    void fileGoneFromOutside_data()
    {
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("then"); // keep, save, or close before the window noticed
        QTest::newRow("saved, deleted, kept") << false << false << "keep";
        QTest::newRow("unsaved, moved away, kept") << true << true << "keep";
        QTest::newRow("saved, deleted, saved again") << false << false << "save";
        QTest::newRow("saved, deleted, closed at once") << false << false << "close";
    }
    void fileGoneFromOutside()
    {
        QFETCH(bool, unsaved);
        QFETCH(bool, moved);
        QFETCH(QString, then);
        TMainWindowFixture f;
        TScriptedFileDialogs files;
        TfrmMain& w = ShowWithFinnish(f, files);
        if (unsaved)
            Type(f, QStringLiteral("1"));
        const QString title = f.To().GetValue(Main, Title);
        const QString path = f.Folder() + QStringLiteral("lang/fi.xml");
        // Covers both a rename to another name and a plain delete.
        QVERIFY(moved ? QFile::rename(path, f.Folder() + QStringLiteral("fi-moved.xml")) : QFile::remove(path));
        const QString closeQuestion = QStringLiteral("Translation not saved! Save?");
        // Here the window is closed before it has looked at the file. Cancel keeps it open, and
        // only the close question has been shown.
        if (then == QStringLiteral("close")) {
            f.Dialogs.Answer(QMessageBox::Cancel);
            QVERIFY(!w.close());
            QCOMPARE(f.Dialogs.Texts(), QStringList{closeQuestion});
            QVERIFY(w.acSave->isEnabled());
            // Noticed now, the absence is no news.
            QTest::qWait(50);
            w.CheckFileOnDisk();
            QCOMPARE(f.Dialogs.Shown.size(), 1);
            return;
        }
        // In the save row, Yes is the answer that writes the file back, as the checks below show.
        // In the others, No leaves it gone.
        f.Dialogs.Answer(then == QStringLiteral("save") ? QMessageBox::Yes : QMessageBox::No);
        QTRY_COMPARE(f.Dialogs.Shown.size(), 1);
        // Only the text before the first '\r' is compared; the rest of the message is not checked.
        QCOMPARE(f.Dialogs.Texts().at(0).section(u'\r', 0, 0),
                 path + QStringLiteral(" was deleted or moved away by another program. The translation is still open "
                                       "here and is now unsaved."));
        QCOMPARE(f.Dialogs.Shown[0].Icon, QMessageBox::Warning);
        QCOMPARE(f.To().GetValue(Main, Title), title);
        if (then == QStringLiteral("save")) {
            // The file is back with the title that was open, ended by '<'.
            QVERIFY(Bytes(path).contains(title.toUtf8() + '<'));
            QVERIFY(!w.acSave->isEnabled());
            QVERIFY(Journals().isEmpty());
            QCOMPARE(f.Dialogs.Shown.size(), 1);
            return;
        }
        QVERIFY(w.acSave->isEnabled());
        // A journal exists even in the row where nothing was typed, because the translation became
        // unsaved when its file went away.
        QCOMPARE(Journals().size(), 1);
        // Asked once: neither the watcher nor the next activation asks again.
        w.CheckFileOnDisk();
        QCOMPARE(f.Dialogs.Shown.size(), 1);
        f.Dialogs.Answer(QMessageBox::Cancel);
        QVERIFY(!w.close());
        QCOMPARE(f.Dialogs.Texts().constLast(), closeQuestion);
        // A file put back at the name is news again.
        WriteFinnish(f, QStringLiteral("Takaisin"));
        f.Dialogs.Answer(QMessageBox::No);
        w.CheckFileOnDisk();
        QVERIFY(f.Dialogs.Texts().constLast().startsWith(path + QStringLiteral(" was changed by another program.")));
    }

    // Six saves keep five previous versions; the command opens the chosen one unsaved.
    void previousVersions()
    {
        TMainWindowFixture f;
        TScriptedFileDialogs files;
        TfrmMain& w = ShowWithFinnish(f, files);
        // Save i makes the title "Otsikko12…i". Only five previous versions are kept, newest
        // first, so the one saved before the 6th save, "Otsikko12345", is [0], and "Otsikko1" from
        // before the 2nd save is [4].
        for (int i = 1; i <= 6; ++i) {
            Type(f, QString::number(i));
            w.acSave->trigger();
        }
        const QString ini = f.Folder() + QStringLiteral("Lingrid.ini");
        const QList<TBackup> backups = ListBackups(ini, QStringLiteral("fi.xml"));
        QCOMPARE(backups.size(), 5);
        QVERIFY(backups[0].Path.startsWith(BackupFolder(ini)));
        QVERIFY(Bytes(backups[0].Path).contains("Otsikko12345<"));
        QVERIFY(Bytes(backups[4].Path).contains("Otsikko1<"));
        // The previous versions are kept outside the language folder, which still holds only
        // fi.xml.
        QCOMPARE(QDir(f.Folder() + QStringLiteral("lang")).entryList(QDir::Files), QStringList{"fi.xml"});

        // A damaged version cannot be chosen; the third newest shows how it
        // differs from the open translation, and is chosen.
        QFile damaged(backups[1].Path);
        // backups[1], which held "Otsikko1234", is overwritten with a fragment that cannot be
        // read.
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate) && damaged.write("<settings>") > 0);
        damaged.close();
        // Queued to run inside the dialog's event loop, because triggering the action below does
        // not return until the dialog closes. A failed QVERIFY here only leaves the lambda.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<TfrmRestoreVersion*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Restore Previous Version"));
            // The dialog is at least 150 pixels wider than its title.
            QVERIFY(dialog->minimumWidth() >= dialog->fontMetrics().horizontalAdvance(dialog->windowTitle()) + 150);
            QCOMPARE(dialog->lbVersions->count(), 5);
            QCOMPARE(dialog->lbVersions->currentRow(), 0);
            // The damaged version shows why it cannot be read, and Restore stays disabled.
            dialog->lbVersions->setCurrentRow(1);
            QVERIFY(dialog->lblPreview->text().startsWith(QStringLiteral("This version cannot be read: ")));
            QVERIFY(!dialog->btnRestore->isEnabled());
            // Row 2 holds "Otsikko123" and the open translation holds "Otsikko123456": one
            // differing text, shown as entry, version and open text.
            dialog->lbVersions->setCurrentRow(2);
            QCOMPARE(dialog->lblPreview->text(), QStringLiteral("1 text differs from the open translation:"));
            QCOMPARE(dialog->tvPreview->topLevelItemCount(), 1);
            const QTreeWidgetItem* row = dialog->tvPreview->topLevelItem(0);
            QCOMPARE(QStringList({row->text(0), row->text(1), row->text(2)}),
                     QStringList({"Main/Title", "Otsikko123", "Otsikko123456"}));
            dialog->btnRestore->click();
        });
        w.acRestorePreviousVersion->trigger();
        QCOMPARE(f.To().GetValue(Main, Title), QStringLiteral("Otsikko123"));
        QVERIFY(w.acSave->isEnabled());
        // The restored version opens as fi.xml, unsaved, as one undoable step.
        QCOMPARE(f.ToFileName(), QStringLiteral("fi.xml"));
        QCOMPARE(w.acUndo->text(), QStringLiteral("&Undo Restore Previous Version"));
        w.acUndo->trigger();
        QCOMPARE(f.To().GetValue(Main, Title), QStringLiteral("Otsikko123456"));
        // Undo returns to the saved text, so Save is disabled again.
        QVERIFY(!w.acSave->isEnabled());
    }

    // A window that went without closing leaves its journal; the next start offers it.
    void recoveryAtStart_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("deleteFile");
        QTest::newRow("Yes") << QMessageBox::Yes << false;
        QTest::newRow("No") << QMessageBox::No << false;
        QTest::newRow("file deleted since") << QMessageBox::Yes << true;
    }
    void recoveryAtStart()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, deleteFile);
        TMainWindowFixture f;
        TScriptedFileDialogs files;
        f.WriteLanguageFile(QStringLiteral("lang/en.xml"), {{"Main", {{"Title", "Caption"}}}});
        TfrmMain& first = ShowWithFinnish(f, files);
        files.Choose(f.Folder() + QStringLiteral("lang/en.xml"));
        // The reference file is chosen as well, so recovery must bring it back too.
        first.acTranslateFrom->trigger();
        Type(f, QStringLiteral("!"));
        first.SelectGroupByName(QStringLiteral("Dialogs"));
        QTest::keyClicks(f.Editor(), QStringLiteral("Joo"));
        // Deleting the window without close() leaves no close question and keeps the journal, as a
        // crash would.
        delete f.Window;
        f.Window = nullptr;
        QCOMPARE(Journals().size(), 1);
        const QString path = f.Folder() + QStringLiteral("lang/fi.xml");
        if (deleteFile)
            QFile::remove(path);

        // Cleared so that box 0 is the recovery question. The answer is queued before Show because
        // the question comes during Show.
        f.Dialogs.Shown.clear();
        f.Dialogs.Answer(answer);
        TfrmMain& w = f.Show();
        const TScriptedDialogs::TShown& box = f.Dialogs.Shown.at(0);
        QCOMPARE(box.Title, QStringLiteral("Recover Translation"));
        QVERIFY(box.Text.startsWith(QStringLiteral("Lingrid did not close normally. Recover the unsaved changes to ")
                                    + path + QStringLiteral(" from ")));
        QCOMPARE(box.Default, QMessageBox::Yes);
        if (answer == QMessageBox::No) {
            // Declining removes the journal, and the window starts with nothing open.
            QVERIFY(Journals().isEmpty());
            QCOMPARE(f.To().SectionCount(), 0);
            QVERIFY(!w.acSave->isEnabled());
            return;
        }
        QCOMPARE(f.To().GetValue(QStringLiteral("Dialogs"), QStringLiteral("OK")), QStringLiteral("Joo"));
        QCOMPARE(f.To().GetValue(Main, Title), QStringLiteral("Otsikko!"));
        // The untouched entries come from the file, which is gone in one case.
        QCOMPARE(f.To().GetValue(Main, QStringLiteral("Gone")), deleteFile ? QString() : QStringLiteral("g"));
        // The reference file is recovered as well as the translation.
        QCOMPARE(f.From().GetValue(Main, Title), QStringLiteral("Caption"));
        QCOMPARE(f.ToFileName(), QStringLiteral("fi.xml"));
        QVERIFY(w.acSave->isEnabled());
        QCOMPARE(f.CurrentGroupName(), Main);
        QCOMPARE(w.sgMain->Row(), 1);
        // When the file was deleted, a second box reports that it no longer exists.
        QCOMPARE(f.Dialogs.Shown.size(), deleteFile ? 2 : 1);
        if (deleteFile)
            QVERIFY(f.Dialogs.Texts().at(1).startsWith(path + QStringLiteral(" no longer exists.")));
        // The save writes to the original path, even when the file there had been deleted.
        w.acSave->trigger();
        QVERIFY(Bytes(path).contains("Joo"));
        QVERIFY(Journals().isEmpty());
    }

    // Started with a translation on the command line, as a launcher starts
    // the editor: the recovery question comes first, and the named file
    // replaces recovered changes only when the user says so. A translation
    // opened from outside the language folder is recovered as that file.
    void recoveryBeforeTheCommandLine_data()
    {
        QTest::addColumn<QString>("opened"); // the file the crashed window had open
        QTest::addColumn<QString>("named");  // the file on the command line
        QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
        QTest::addColumn<QString>("title"); // Main/Title afterwards
        QTest::addColumn<bool>("unsaved");
        using Answers = QList<QMessageBox::StandardButton>;
        const QString fi = QStringLiteral("lang/fi.xml"), en = QStringLiteral("lang/en.xml");
        QTest::newRow("recovered file") << fi << fi << Answers{QMessageBox::Yes} << "Otsikko!" << true;
        QTest::newRow("other file, recovered kept")
            << fi << en << Answers{QMessageBox::Yes, QMessageBox::No} << "Otsikko!" << true;
        QTest::newRow("other file opened") << fi << en << Answers{QMessageBox::Yes, QMessageBox::Yes} << "Caption"
                                           << false;
        QTest::newRow("recovery declined") << fi << fi << Answers{QMessageBox::No} << "Otsikko" << false;
        const QString elsewhere = QStringLiteral("elsewhere/fi.xml");
        QTest::newRow("file from another folder")
            << elsewhere << elsewhere << Answers{QMessageBox::Yes} << "Otsikko!" << true;
    }
    void recoveryBeforeTheCommandLine()
    {
        QFETCH(QString, opened);
        QFETCH(QString, named);
        QFETCH(QList<QMessageBox::StandardButton>, answers);
        QFETCH(QString, title);
        QFETCH(bool, unsaved);
        TMainWindowFixture f;
        TScriptedFileDialogs files;
        f.WriteLanguageFile(QStringLiteral("lang/en.xml"), {{"Main", {{"Title", "Caption"}}}});
        TfrmMain& first = ShowWithFinnish(f, files);
        const QString openedPath = f.Folder() + opened;
        // Only the "elsewhere" row gets here: fi.xml is moved out of the language folder and
        // opened again from its new place.
        if (!QFile::exists(openedPath)) {
            QDir().mkpath(QFileInfo(openedPath).absolutePath());
            QVERIFY(QFile::rename(f.Folder() + QStringLiteral("lang/fi.xml"), openedPath));
            first.OpenTranslation(openedPath);
        }
        Type(f, QStringLiteral("!"));
        delete f.Window;
        f.Window = nullptr;

        f.Dialogs.Shown.clear();
        // Answers are used in order: first for the recovery question, then for the question about
        // opening the named file instead.
        for (const QMessageBox::StandardButton answer : answers)
            f.Dialogs.Answer(answer);
        TfrmMain& w = f.Show();
        // Show has already asked the recovery question; only then is the command-line file opened.
        w.OpenAtStart(f.Folder() + named, {});
        const QStringList texts = f.Dialogs.Texts();
        // Exactly one box per queued answer; the named file being the recovered one asks nothing
        // more.
        QCOMPARE(texts.size(), answers.size());
        QCOMPARE(f.Dialogs.Shown.at(0).Title, QStringLiteral("Recover Translation"));
        QVERIFY2(texts.at(0).contains(QStringLiteral(" changes to ") + openedPath + QStringLiteral(" from ")),
                 qPrintable(texts.at(0)));
        if (answers.size() > 1) {
            QCOMPARE(texts.at(1), QStringLiteral("The recovered changes to %1 are not saved. Open %2 instead and "
                                                 "lose them?")
                                      .arg(openedPath, f.Folder() + named));
            // The default keeps the recovered changes.
            QCOMPARE(f.Dialogs.Shown.at(1).Default, QMessageBox::No);
        }
        // The entries nobody typed in come from the file that was open.
        if (unsaved)
            QCOMPARE(f.To().GetValue(Main, QStringLiteral("Gone")), QStringLiteral("g"));
        QCOMPARE(f.To().GetValue(Main, Title), title);
        QCOMPARE(w.acSave->isEnabled(), unsaved);
        QCOMPARE(w.sgMain->Cells(2, 1), title);
        // Unsaved changes keep their journal; declined ones are kept for one more look.
        QCOMPARE(Journals().size(), unsaved ? 1 : 0);
        // A declined-journal file appears only when the first answer was No.
        QCOMPARE(Declined().size(), answers.constFirst() == QMessageBox::No ? 1 : 0);
    }

    // Declined changes get one more look at the next start, unless a save of
    // their translation made them out of date first.
    void declinedRecoveryIsKeptForOneMoreLook_data()
    {
        QTest::addColumn<QString>("between"); // what the editor declining them does
        QTest::addColumn<QMessageBox::StandardButton>("second");
        QTest::newRow("recovered the second time") << "nothing" << QMessageBox::Yes;
        QTest::newRow("declined twice") << "nothing" << QMessageBox::No;
        // NoButton is queued although the test expects no recovery question at all on the second
        // start.
        QTest::newRow("translation saved") << "save" << QMessageBox::NoButton;
    }
    void declinedRecoveryIsKeptForOneMoreLook()
    {
        QFETCH(QString, between);
        QFETCH(QMessageBox::StandardButton, second);
        TMainWindowFixture f;
        TScriptedFileDialogs files;
        ShowWithFinnish(f, files);
        Type(f, QStringLiteral("!"));
        delete f.Window;
        f.Window = nullptr;

        // The first start declines the recovery.
        f.Dialogs.Answer(QMessageBox::No);
        TfrmMain& declining = f.Show();
        QCOMPARE(f.Dialogs.Texts().filter(QStringLiteral("did not close normally")).size(), 1);
        QCOMPARE(f.To().SectionCount(), 0);
        // The declined journal is kept for one more start.
        QCOMPARE(Declined().size(), 1);
        if (between == QStringLiteral("save")) {
            files.Choose(f.Folder() + QStringLiteral("lang/fi.xml"));
            declining.acOpen->trigger();
            Type(f, QStringLiteral("?"));
            // Saving the same translation makes the declined changes out of date, and their file
            // is removed.
            declining.acSave->trigger();
            QVERIFY(Declined().isEmpty());
        }
        delete f.Window;
        f.Window = nullptr;

        f.Dialogs.Shown.clear();
        f.Dialogs.Answer(second);
        f.Show();
        const QStringList asked = f.Dialogs.Texts().filter(QStringLiteral("did not close normally"));
        if (second == QMessageBox::NoButton) {
            QVERIFY(asked.isEmpty());
            return;
        }
        QCOMPARE(asked.size(), 1);
        // The second offer says the changes were declined before.
        QVERIFY(asked.first().contains(QStringLiteral("declined these changes before")));
        // Yes recovers "Otsikko!". A second No leaves nothing open and removes the declined file
        // for good.
        QCOMPARE(f.To().GetValue(Main, Title), second == QMessageBox::Yes ? QStringLiteral("Otsikko!") : QString());
        if (second == QMessageBox::No)
            QVERIFY(Declined().isEmpty());
    }

    // A journal damaged in the middle is recovered as far as it reads, and
    // the question says how many changes it lost.
    void damagedJournalSaysWhatIsLost()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        WriteFinnish(f);
        const QString path = f.Folder() + QStringLiteral("lang/fi.xml");
        QString journalPath;
        {
            // The journal is written directly, in a block, so its object is gone before the file
            // is edited below. Three changes set Main/Title to "one", "two" and "three".
            auto journal = TRecoveryJournal::Start(f.Folder() + QStringLiteral("Lingrid.ini"),
                                                   {QStringLiteral("fi.xml"), path, true, {}, path});
            journalPath = journal->Path();
            for (const char* text : {"one", "two", "three"})
                journal->Append({TTableChange::SetEntry, Main, Title, QString::fromLatin1(text)});
        }
        QFile file(journalPath);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // Finds the UTF-16 bytes of "two" and replaces the 't' one byte after the match with 'X',
        // which damages the second change in the middle of the journal.
        bytes[bytes.indexOf(QByteArray("\0t\0w\0o", 6)) + 1] = 'X';
        file.seek(0);
        file.write(bytes);
        file.close();
        f.Dialogs.Answer(QMessageBox::Yes);
        f.Show();
        QVERIFY(f.Dialogs.Texts().at(0).endsWith(
            QStringLiteral("The journal of these changes is damaged: 1 of them cannot be recovered.")));
        // The change after the damaged one still applies, and the question counts one lost.
        QCOMPARE(f.To().GetValue(Main, Title), QStringLiteral("three"));
    }

    // A journal that cannot be written is reported once and loses no edit.
    void unwritableJournal()
    {
        // The same trick as for backups: a plain file takes the recovery folder's path without its
        // trailing '/', so the folder cannot be made.
        QDir().mkpath(RecoveryFolder().section(u'/', 0, -3));
        QFile blocker(RecoveryFolder().chopped(1));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TMainWindowFixture f;
        TScriptedFileDialogs files;
        TfrmMain& w = ShowWithFinnish(f, files);
        Type(f, QStringLiteral("12"));
        QCOMPARE(f.To().GetValue(Main, Title), QStringLiteral("Otsikko12"));
        QVERIFY(w.acSave->isEnabled());
        // Two typed characters, yet only one warning.
        QCOMPARE(f.Dialogs.Shown.size(), 1);
        QVERIFY(f.Dialogs.Texts().at(0).contains(QStringLiteral("not protected against a crash")));
        w.tvGroups->setFocus();
        // Undo works without a journal and brings back the saved text.
        w.acUndo->trigger();
        QCOMPARE(f.To().GetValue(Main, Title), QStringLiteral("Otsikko"));
        QVERIFY(!w.acSave->isEnabled());
        // cleanup removes only the recovery folder path, not this file, so it is deleted here to
        // let later tests create the folder.
        blocker.remove();
    }

    // Answering No to the close question leaves no journal.
    void closeWithoutSavingDeletesTheJournal()
    {
        TMainWindowFixture f;
        TScriptedFileDialogs files;
        TfrmMain& w = ShowWithFinnish(f, files);
        Type(f, QStringLiteral("!"));
        QCOMPARE(Journals().size(), 1);
        f.Dialogs.Answer(QMessageBox::No);
        QVERIFY(w.close());
        // No to the close question discards the changes, and the journal with them.
        QVERIFY(Journals().isEmpty());
    }
};

QTEST_MAIN(TestHistoryWindow)
#include "test_history_window.moc"
