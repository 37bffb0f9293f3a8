/*
 * Drives the main window's File commands end to end: New, Open, Translate From, Save, Save As,
 * Exit and Delete Orphants, including failed loads and writes, a language folder the user may not
 * write and a translation open in another session. Each test writes a target, shows the window
 * through the fixture and queues answers before triggering a command: message-box answers on the
 * fixture's scripted dialogs, file choices on TScriptedFileDialogs and Save As names on
 * TSaveAsAnswers. Results are checked in the tables, grid headers, Save's state, the recorded
 * boxes and the files read back through FileTable and Bytes.
 */
#include "TMainWindowFixture.h"
#include "TScriptedFileDialogs.h"
#include "TableText.h"
#include "settings/UTargetMemory.h"
#include "settings/UUserFolders.h"
#include "ui/USave.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

using TSections = TMainWindowFixture::TSections;

// Globalized groups Main (Title, Quit) and Misc (x, y); language files go to `folder`.
void WriteTarget(TMainWindowFixture& f, const QString& folder = QStringLiteral("{app}/lang/"))
{
    // {app} stands for the fixture's folder, as configuredFolder shows, and the folder string is
    // used as given, so the default names lang/ with its separator.
    f.WriteIni({{"GlobalizedFileName", "Globalized.xml"},
                {"DisplayName", "Orvo"},
                {"Folder", folder},
                {"Extension", ".xml"}});
    // Typing right after Show lands on Main/Title's Translate To cell, as the tables checked in
    // the tests show; Misc gives deleteOrphants a known section to keep.
    f.WriteLanguageFile(QStringLiteral("Globalized.xml"),
                        {{"Main", {{"Title", "Lingrid"}, {"Quit", "Quit"}}}, {"Misc", {{"x", ""}, {"y", ""}}}});
    // The lang folder is made even when no language file is written into it, so Save As has
    // somewhere to write.
    QDir(f.Folder()).mkpath(QStringLiteral("lang"));
}

QString Lang(const TMainWindowFixture& f, const QString& name)
{
    // With an empty name this gives the language folder itself, ending in a slash, as used for
    // DenyWriting and Places.
    return f.Folder() + QStringLiteral("lang/") + name;
}

// Replaces the text of the Translate To cell under the cursor, as typing does.
void Type(TMainWindowFixture& f, const QString& text)
{
    // Selecting all first makes the keystrokes replace the cell's text instead of adding to it;
    // going through the editor as a user would, the edit marks the translation modified.
    f.Editor()->selectAll();
    QTest::keyClicks(f.Editor(), text);
}

// Loads the file from disk, so checks see what was written rather than the window's table.
QString FileTable(const QString& path)
{
    TStrStrings table;
    table.LoadFromFile(path);
    return TableText(table);
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    // Raw bytes let a test prove a file was left untouched; a file that cannot be opened reads as
    // empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void CompareBox(const TScriptedDialogs::TShown& shown, const QString& text, const QString& title,
                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QCOMPARE(shown.Text, text);
    QCOMPARE(shown.Title, title);
    QCOMPARE(shown.Buttons, buttons);
    QCOMPARE(shown.Default, defaultButton);
}

// Answers the Save As dialogs that commands show: types each scripted name and
// presses Enter, or uses the close box when the name is empty or none is left.
class TSaveAsAnswers : public QObject {
public:
    TSaveAsAnswers()
    {
        connect(&FTimer, &QTimer::timeout, this, &TSaveAsAnswers::Poll);
        // Polling every 5 ms runs inside the modal Save As loop that the triggered command is
        // blocked in.
        FTimer.start(5);
    }
    // Names are used in the order queued, one per dialog; an empty name stands for cancelling
    // through the close box.
    void Answer(const QString& name) { FNames.append(name); }

    // Counts polls that found a visible Save As dialog, which the tests take as the number of
    // dialogs shown.
    int Shown = 0;
    // Whether every dialog opened with an empty, enabled name and OK disabled.
    bool OpenedFresh = true;
    // The note under each dialog's buttons; empty for none.
    QStringList Notes;

private:
    void Poll()
    {
        auto* dialog = qobject_cast<TfrmSaveAs*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        ++Shown;
        // Checked before anything is typed, so it describes the dialog as it opened.
        OpenedFresh = OpenedFresh && dialog->edtFileName->text().isEmpty() && dialog->edtFileName->isEnabled()
                      && !dialog->btnOK->isEnabled();
        // The note label may be absent, so a null or hidden label counts as no note.
        Notes.append(dialog->lblNote && dialog->lblNote->isVisible() ? dialog->lblNote->text() : QString());
        // takeFirst consumes the answer; once the queue is empty every further dialog is closed.
        const QString name = FNames.isEmpty() ? QString() : FNames.takeFirst();
        if (name.isEmpty()) {
            // close() dismisses the dialog without a name, which the commands take as a cancelled
            // Save As, as closeQuestion's cancelled row shows.
            dialog->close();
            return;
        }
        // Typing the name as keystrokes lets the dialog react as to a user, and Return then
        // accepts it.
        QTest::keyClicks(dialog->edtFileName, name);
        QTest::keyClick(dialog->edtFileName, Qt::Key_Return);
    }

    QTimer FTimer;
    QStringList FNames;
};

// Kept as int in the data rows of failedLoadChangesNothing.
enum TCommand { OpenCommand, TranslateFromCommand };

// The target with lang/de.xml (Main/Title=Titel).
void WriteGermanTarget(TMainWindowFixture& f)
{
    WriteTarget(f);
    f.WriteLanguageFile(QStringLiteral("lang/de.xml"), {{"Main", {{"Title", "Titel"}}}});
}

// The window, which may not write the language folder, with lang/de.xml open and "Neu" typed.
TfrmMain& EditGermanReadOnly(TMainWindowFixture& f, TScriptedFileDialogs& files)
{
    TfrmMain& w = f.Show();
    // Writing to the language folder is denied before the file is opened; the typed Neu leaves an
    // unsaved edit, so the caller's Save meets the permission path.
    f.DenyWriting(Lang(f, QString()));
    files.Choose(Lang(f, QStringLiteral("de.xml")));
    w.acOpen->trigger();
    Type(f, QStringLiteral("Neu"));
    return w;
}

}

class TestFileCommands : public QObject {
    Q_OBJECT
private slots:
    // Keeps the application running when a test closes the main window, which several tests do.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void newCommand_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("cleared");
        // Unmodified asks nothing and clears; a modified translation clears only on Yes.
        QTest::newRow("unmodified") << false << int(QMessageBox::NoButton) << true;
        QTest::newRow("modified, yes") << true << int(QMessageBox::Yes) << true;
        QTest::newRow("modified, no") << true << int(QMessageBox::No) << false;
    }
    void newCommand()
    {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, cleared);
        TMainWindowFixture f;
        WriteTarget(f);
        f.WriteLanguageFile(QStringLiteral("lang/de.xml"), {{"Main", {{"Title", "Titel"}}}});
        TScriptedFileDialogs files;
        TfrmMain& w = f.Show();
        files.Choose(Lang(f, QStringLiteral("de.xml")));
        w.acOpen->trigger();
        if (modified) {
            Type(f, QStringLiteral("Neu"));
            // The answer is queued only for modified rows, since the unmodified one asks no
            // question.
            f.Dialogs.Answer(QMessageBox::StandardButton(answer));
        }

        w.acNew->trigger();

        QCOMPARE(f.Dialogs.Shown.size(), modified ? 1 : 0);
        if (modified)
            CompareBox(f.Dialogs.Shown[0], QStringLiteral("Translation not Saved! Clear translation anyway?"),
                       QStringLiteral("Warning"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // New keeps the file name in every row, even where the header shows no name after
        // clearing.
        QCOMPARE(f.ToFileName(), QStringLiteral("de.xml"));
        if (!cleared) {
            QCOMPARE(TableText(f.To()), QStringLiteral("Main:Title=Neu"));
            QCOMPARE(w.sgMain->Cells(2, 0), QStringLiteral("Translate To [de.xml]"));
            QVERIFY(w.acSave->isEnabled());
            return;
        }
        QCOMPARE(TableText(f.To()), QString());
        // Cleared, the table is empty and the header shows [?] while ToFileName above still holds
        // de.xml.
        QCOMPARE(w.sgMain->Cells(2, 0), QStringLiteral("Translate To [?]"));
        QCOMPARE(w.sgMain->Cells(2, 1), QString());
        QVERIFY(!w.acSave->isEnabled());

        // The name survives New: Save writes the file that was open, without asking.
        Type(f, QStringLiteral("x"));
        // Save goes to the kept name without a question or dialog; the written file holds only the
        // entry typed after New.
        w.acSave->trigger();
        QCOMPARE(FileTable(Lang(f, QStringLiteral("de.xml"))), QStringLiteral("Main:Title=x"));
        QCOMPARE(f.Dialogs.Shown.size(), modified ? 1 : 0);
        QVERIFY(!w.acSave->isEnabled());
    }

    void openQuestionAndCancelledDialog()
    {
        TMainWindowFixture f;
        WriteTarget(f);
        f.WriteLanguageFile(QStringLiteral("lang/de.xml"), {{"Main", {{"Title", "Titel"}}}});
        TScriptedFileDialogs files;
        TfrmMain& w = f.Show();
        Type(f, QStringLiteral("Neu"));

        // No to the unsaved-changes question stops Open before any file dialog.
        f.Dialogs.Answer(QMessageBox::No);
        w.acOpen->trigger();
        QCOMPARE(f.Dialogs.Shown.size(), 1);
        CompareBox(f.Dialogs.Shown[0], QStringLiteral("Translation not saved! Open new translation anyway?"),
                   QStringLiteral("Warning"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        QVERIFY(files.Shown.isEmpty());

        f.Dialogs.Answer(QMessageBox::Yes);
        // Yes lets Open go on to the file dialog, where the scripted Cancel leaves everything as
        // it was.
        files.Cancel();
        w.acOpen->trigger();
        QCOMPARE(f.Dialogs.Shown.size(), 2);
        QCOMPARE(files.Shown.size(), 1);
        // The file dialog starts in the configured language folder and lists only the target's
        // extension.
        QCOMPARE(files.Shown[0].InitialDir, f.Folder() + QStringLiteral("lang/"));
        QCOMPARE(files.Shown[0].Filter, QStringLiteral("Translation files (*.xml)"));

        QCOMPARE(TableText(f.To()), QStringLiteral("Main:Title=Neu"));
        // The typed text stays, still without a file name, and Save stays enabled.
        QVERIFY(f.ToFileName().isEmpty());
        QCOMPARE(w.sgMain->Cells(2, 0), QStringLiteral("Translate To [?]"));
        QVERIFY(w.acSave->isEnabled());
    }

    void openTxtSavesXml()
    {
        TMainWindowFixture f;
        WriteTarget(f);
        // Written under a .txt name, so the test can see where Save puts it.
        f.WriteLanguageFile(QStringLiteral("lang/x.txt"), {{"Main", {{"Title", "Titel"}, {"Quit", "Ende"}}}});
        const QByteArray txt = Bytes(Lang(f, QStringLiteral("x.txt")));
        TScriptedFileDialogs files;
        TfrmMain& w = f.Show();

        files.Choose(Lang(f, QStringLiteral("x.txt")));
        w.acOpen->trigger();
        QCOMPARE(f.ToFileName(), QStringLiteral("x.txt"));
        QCOMPARE(w.sgMain->Cells(2, 0), QStringLiteral("Translate To [x.txt]"));
        QCOMPARE(w.sgMain->Cells(2, 1), QStringLiteral("Titel"));
        // A freshly opened file counts as saved.
        QVERIFY(!w.acSave->isEnabled());

        Type(f, QStringLiteral("T2"));
        QVERIFY(w.acSave->isEnabled());
        // Save writes x.xml beside x.txt without asking: the configured .xml extension replaces
        // .txt, and x.txt keeps its bytes.
        w.acSave->trigger();
        QVERIFY(f.Dialogs.Shown.isEmpty());
        QCOMPARE(FileTable(Lang(f, QStringLiteral("x.xml"))), QStringLiteral("Main:Title=T2,Quit=Ende"));
        QCOMPARE(Bytes(Lang(f, QStringLiteral("x.txt"))), txt);
        QVERIFY(!w.acSave->isEnabled());

        // Reopened, the saved text is back; the shared dialog offered the file chosen last.
        w.acNew->trigger();
        files.Choose(Lang(f, QStringLiteral("x.xml")));
        w.acOpen->trigger();
        QCOMPARE(files.Shown.size(), 2);
        // The second file dialog offered the file chosen in the first, x.txt, not the x.xml
        // written since.
        QCOMPARE(files.Shown[1].Offered, Lang(f, QStringLiteral("x.txt")));
        QCOMPARE(w.sgMain->Cells(2, 0), QStringLiteral("Translate To [x.xml]"));
        QCOMPARE(w.sgMain->Cells(2, 1), QStringLiteral("T2"));
    }

    void translateFrom()
    {
        TMainWindowFixture f;
        WriteTarget(f);
        f.WriteLanguageFile(QStringLiteral("lang/en.xml"), {{"Main", {{"title", "Title EN"}}}});
        TScriptedFileDialogs files;
        TfrmMain& w = f.Show();
        // An unsaved edit is in place to show that Translate From neither asks nor touches the
        // to-table.
        Type(f, QStringLiteral("Neu"));

        files.Choose(Lang(f, QStringLiteral("en.xml")));
        w.acTranslateFrom->trigger();

        QVERIFY(f.Dialogs.Shown.isEmpty());
        QCOMPARE(files.Shown[0].InitialDir, f.Folder() + QStringLiteral("lang/"));
        QCOMPARE(TableText(f.From()), QStringLiteral("Main:title=Title EN"));
        QCOMPARE(w.sgMain->Cells(1, 0), QStringLiteral("Translate From [en.xml]"));
        // The file stores title in lowercase, yet row 1, Main/Title, shows its text, so the lookup
        // ignores case; the table keeps the key as written.
        QCOMPARE(w.sgMain->Cells(1, 1), QStringLiteral("Title EN"));
        QCOMPARE(TableText(f.To()), QStringLiteral("Main:Title=Neu"));
        QCOMPARE(w.sgMain->Cells(2, 0), QStringLiteral("Translate To [?]"));
        // The to-table had no file and still has none; Translate From changes only the from side.
        QVERIFY(f.ToFileName().isEmpty());
        QVERIFY(w.acSave->isEnabled());
    }

    void saveWithoutNameRunsSaveAs()
    {
        TMainWindowFixture f;
        WriteTarget(f);
        TfrmMain& w = f.Show();
        TSaveAsAnswers saveAs;
        Type(f, QStringLiteral("Neu"));

        saveAs.Answer(QStringLiteral("fr"));
        // With no file name, Save runs Save As; the typed fr gets the .xml extension and becomes
        // the file name.
        w.acSave->trigger();
        QCOMPARE(saveAs.Shown, 1);
        QCOMPARE(FileTable(Lang(f, QStringLiteral("fr.xml"))), QStringLiteral("Main:Title=Neu"));
        QCOMPARE(f.ToFileName(), QStringLiteral("fr.xml"));
        QCOMPARE(w.sgMain->Cells(2, 0), QStringLiteral("Translate To [fr.xml]"));
        QVERIFY(!w.acSave->isEnabled());

        // With a name, Save overwrites without asking.
        Type(f, QStringLiteral("Zwei"));
        w.acSave->trigger();
        // Still one Save As dialog: the second Save reused fr.xml.
        QCOMPARE(saveAs.Shown, 1);
        QCOMPARE(FileTable(Lang(f, QStringLiteral("fr.xml"))), QStringLiteral("Main:Title=Zwei"));
        QVERIFY(!w.acSave->isEnabled());

        // Each Save As starts afresh.
        saveAs.Answer(QStringLiteral("es"));
        w.acSaveAs->trigger();
        QCOMPARE(saveAs.Shown, 2);
        // Save As opened with an empty name although fr.xml was named, and OK was disabled until
        // typing.
        QVERIFY(saveAs.OpenedFresh);
        QCOMPARE(FileTable(Lang(f, QStringLiteral("es.xml"))), QStringLiteral("Main:Title=Zwei"));
        QVERIFY(f.Dialogs.Shown.isEmpty());
        // A language folder the user may write keeps the dialog as it is.
        QCOMPARE(saveAs.Notes, QStringList(2, QString()));
    }

    // Where the user may not write the language folder (an installed target),
    // Save offers the user's own folder and Save As says it goes there; the
    // translation stays there, and Open looks there first.
    void readOnlyLanguageFolder()
    {
        TMainWindowFixture f;
        WriteGermanTarget(f);
        const QString de = Lang(f, QStringLiteral("de.xml"));
        // The shipped file's bytes, to prove every later Save leaves it untouched.
        const QByteArray shipped = Bytes(de);
        TScriptedFileDialogs files;
        TSaveAsAnswers saveAs;
        TfrmMain& w = EditGermanReadOnly(f, files);

        // The user's own folder is computed from the target's ini path.
        const QString own = OwnTranslationFolder(f.Folder() + QStringLiteral("Lingrid.ini"));
        f.Dialogs.Answer(QMessageBox::Yes);
        w.acSave->trigger();
        QCOMPARE(f.Dialogs.Shown.size(), 1);
        // The question names both the refused file and the folder offered, with Yes as default.
        CompareBox(f.Dialogs.Shown[0],
                   QStringLiteral("You have no permission to write %1.\r\n\r\nSave the translation in your own "
                                  "folder instead?\r\n%2")
                       .arg(de, own),
                   QStringLiteral("Confirm"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        QCOMPARE(FileTable(own + QStringLiteral("de.xml")), QStringLiteral("Main:Title=Neu"));
        QCOMPARE(Bytes(de), shipped);
        // 0x0077 masks the group and other permission bits, so the folder made grants nothing
        // beyond its owner.
        QCOMPARE(QFileInfo(own).permissions() & 0x0077, QFileDevice::Permissions());
        // The header keeps de.xml, the same name now in the user's folder.
        QCOMPARE(w.sgMain->Cells(2, 0), QStringLiteral("Translate To [de.xml]"));
        QVERIFY(!w.acSave->isEnabled());
        // The recent list records the path actually written, not the shipped one.
        QCOMPARE(w.Memory().Recent(TRecentKind::Translations).value(0), own + QStringLiteral("de.xml"));

        // Kept there: Save asks no more.
        Type(f, QStringLiteral("Zwei"));
        w.acSave->trigger();
        // No second question: the translation now lives in the user's folder.
        QCOMPARE(f.Dialogs.Shown.size(), 1);
        QCOMPARE(FileTable(own + QStringLiteral("de.xml")), QStringLiteral("Main:Title=Zwei"));

        saveAs.Answer(QStringLiteral("fr"));
        w.acSaveAs->trigger();
        // Save As shows one note saying where the file goes; the new name lands in the user's
        // folder and never in lang.
        QCOMPARE(saveAs.Notes, QStringList{QStringLiteral("You have no permission to write to %1. The translation is "
                                                          "saved in your own folder:\n%2")
                                               .arg(Lang(f, QString()), own)});
        QCOMPARE(FileTable(own + QStringLiteral("fr.xml")), QStringLiteral("Main:Title=Zwei"));
        QCOMPARE(w.sgMain->Cells(2, 0), QStringLiteral("Translate To [fr.xml]"));
        QVERIFY(!QFile::exists(Lang(f, QStringLiteral("fr.xml"))));

        // Open starts in the user's folder, the language folder at hand; what
        // it opens from there is saved there.
        files.Choose(own + QStringLiteral("de.xml"));
        w.acOpen->trigger();
        // Open starts in the user's folder and lists it before the language folder.
        QCOMPARE(files.Shown.constLast().InitialDir, own);
        QCOMPARE(files.Shown.constLast().Places, (QStringList{own, Lang(f, QString())}));
        Type(f, QStringLiteral("Drei"));
        w.acSave->trigger();
        // Saving the file opened from the user's folder asks nothing and leaves the shipped file
        // as it was.
        QCOMPARE(f.Dialogs.Shown.size(), 1);
        QCOMPARE(FileTable(own + QStringLiteral("de.xml")), QStringLiteral("Main:Title=Drei"));
        QCOMPARE(Bytes(de), shipped);
    }

    // Declining the user's folder, or overwriting a file of the name there,
    // writes nothing and keeps the translation unsaved; the next Save asks again.
    void readOnlyLanguageFolderDeclined_data()
    {
        QTest::addColumn<bool>("ownFileThere");
        QTest::newRow("own folder declined") << false;
        QTest::newRow("file there, overwrite declined") << true;
    }
    void readOnlyLanguageFolderDeclined()
    {
        QFETCH(bool, ownFileThere);
        TMainWindowFixture f;
        WriteGermanTarget(f);
        const QString own = OwnTranslationFolder(f.Folder() + QStringLiteral("Lingrid.ini"));
        const QString ownDe = own + QStringLiteral("de.xml");
        QVERIFY(QDir().mkpath(own));
        // Copying the shipped file makes a file of the same name already exist in the user's
        // folder.
        if (ownFileThere)
            QVERIFY(QFile::copy(Lang(f, QStringLiteral("de.xml")), ownDe));
        const QByteArray before = Bytes(ownDe);
        TScriptedFileDialogs files;
        TfrmMain& w = EditGermanReadOnly(f, files);
        // Answers are taken in order: Yes to the user's folder, then No to overwriting; the
        // declined-folder row only needs the No.
        if (ownFileThere)
            f.Dialogs.Answer(QMessageBox::Yes);
        f.Dialogs.Answer(QMessageBox::No);
        w.acSave->trigger();
        QCOMPARE(f.Dialogs.Shown.size(), ownFileThere ? 2 : 1);
        if (ownFileThere)
            QCOMPARE(f.Dialogs.Texts().at(1), ownDe + QStringLiteral("\n\rFile Exists, Overwrite?"));
        QCOMPARE(Bytes(ownDe), before);
        // Nothing was written, so the translation stays unsaved.
        QVERIFY(w.acSave->isEnabled());
        f.Dialogs.Answer(QMessageBox::No);
        w.acSave->trigger();
        // The next Save asks about the permission again, as nothing was kept.
        QVERIFY(f.Dialogs.Texts().constLast().startsWith(QStringLiteral("You have no permission to write ")));
    }

    // The same translation open in another editor: the second says so and
    // opens it only when told to; once the other has let go, or for the file
    // this window has open itself, it asks nothing.
    void translationOpenElsewhere_data()
    {
        QTest::addColumn<bool>("anyway");
        QTest::newRow("not opened") << false;
        QTest::newRow("opened anyway") << true;
    }
    void translationOpenElsewhere()
    {
        QFETCH(bool, anyway);
        TMainWindowFixture f;
        WriteGermanTarget(f);
        const QString de = Lang(f, QStringLiteral("de.xml"));
        auto other = std::make_unique<TTranslationSession>();
        // A second session sets the same target and loads de.xml, which marks the file as open
        // elsewhere for the window.
        other->SetTarget(f.Folder() + QStringLiteral("Lingrid.ini"), Lang(f, QString()), QStringLiteral(".xml"));
        other->LoadTo(de);
        TScriptedFileDialogs files;
        TfrmMain& w = f.Show();
        files.Choose(de);
        // The default is No, so only an explicit Yes opens the file.
        f.Dialogs.Answer(anyway ? QMessageBox::Yes : QMessageBox::No);
        w.acOpen->trigger();
        QCOMPARE(f.Dialogs.Shown.size(), 1);
        CompareBox(f.Dialogs.Shown[0],
                   de + QStringLiteral(" is open in another Lingrid window. Whichever window saves it last overwrites "
                                       "what the other saved.\r\n\r\nOpen it here anyway?"),
                   QStringLiteral("Warning"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // Declined, the window has no file name and shows no text.
        QCOMPARE(f.ToFileName(), anyway ? QStringLiteral("de.xml") : QString());
        QCOMPARE(w.sgMain->Cells(2, 1), anyway ? QStringLiteral("Titel") : QString());

        // Destroying the other session releases de.xml; the two Opens that follow ask nothing, the
        // second because the window itself holds the file.
        other.reset();
        files.Choose(de);
        w.acOpen->trigger();
        files.Choose(de);
        w.acOpen->trigger();
        QCOMPARE(f.Dialogs.Shown.size(), 1);
        QCOMPARE(f.ToFileName(), QStringLiteral("de.xml"));
        // Now the window's own, the file is marked as open in it.
        TTranslationSession third;
        // A fresh session sees the file as open elsewhere, now because this window holds it.
        QVERIFY(third.OpenElsewhere(de));
    }

    void saveAsOntoExistingFile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(QMessageBox::No);
        QTest::newRow("yes") << int(QMessageBox::Yes);
    }
    void saveAsOntoExistingFile()
    {
        QFETCH(int, answer);
        TMainWindowFixture f;
        WriteTarget(f);
        f.WriteLanguageFile(QStringLiteral("lang/fr.xml"), {{"Main", {{"Title", "Alt"}}}});
        const QString path = Lang(f, QStringLiteral("fr.xml"));
        const QByteArray before = Bytes(path);
        TfrmMain& w = f.Show();
        TSaveAsAnswers saveAs;
        Type(f, QStringLiteral("Neu"));

        // fr.txt is saved as fr.xml, which exists, so the overwrite question appears.
        saveAs.Answer(QStringLiteral("fr.txt"));
        f.Dialogs.Answer(QMessageBox::StandardButton(answer));
        w.acSaveAs->trigger();

        QCOMPARE(f.Dialogs.Shown.size(), 1);
        CompareBox(f.Dialogs.Shown[0], path + QStringLiteral("\n\rFile Exists, Overwrite?"), QStringLiteral("Confirm"),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        // fr.xml is kept as the name whether or not the overwrite was allowed.
        QCOMPARE(f.ToFileName(), QStringLiteral("fr.xml"));
        if (answer == QMessageBox::Yes) {
            QCOMPARE(FileTable(path), QStringLiteral("Main:Title=Neu"));
            QCOMPARE(w.sgMain->Cells(2, 0), QStringLiteral("Translate To [fr.xml]"));
            QVERIFY(!w.acSave->isEnabled());
            return;
        }
        QCOMPARE(Bytes(path), before);
        // Declined: the file keeps its bytes, the header shows no name and Save stays enabled.
        QCOMPARE(w.sgMain->Cells(2, 0), QStringLiteral("Translate To [?]"));
        QVERIFY(w.acSave->isEnabled());

        // The declined name stays: Save now writes it without asking.
        w.acSave->trigger();
        QCOMPARE(f.Dialogs.Shown.size(), 1);
        QCOMPARE(saveAs.Shown, 1);
        QCOMPARE(FileTable(path), QStringLiteral("Main:Title=Neu"));
        QVERIFY(!w.acSave->isEnabled());
    }

    void configuredFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("initialDir");
        QTest::addColumn<QString>("written");
        // Folder and file name are joined as they stand: {app}/lang plus fr plus .xml gives
        // langfr.xml in the fixture folder, and the file dialog starts at lang with no separator.
        QTest::newRow("no trailing separator") << "{app}/lang" << "lang" << "langfr.xml";
        // Backslashes become slashes in both the dialog's folder and the written path.
        QTest::newRow("backslashes") << "{app}\\lang\\" << "lang/" << "lang/fr.xml";
    }
    void configuredFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, initialDir);
        QFETCH(QString, written);
        TMainWindowFixture f;
        WriteTarget(f, folder);
        TScriptedFileDialogs files;
        TfrmMain& w = f.Show();
        TSaveAsAnswers saveAs;

        // No file is chosen; only the folder the dialog starts in is checked.
        w.acOpen->trigger();
        QCOMPARE(files.Shown.size(), 1);
        QCOMPARE(files.Shown[0].InitialDir, f.Folder() + initialDir);

        Type(f, QStringLiteral("Neu"));
        saveAs.Answer(QStringLiteral("fr"));
        w.acSaveAs->trigger();
        QVERIFY(f.Dialogs.Shown.isEmpty());
        QCOMPARE(FileTable(f.Folder() + written), QStringLiteral("Main:Title=Neu"));
        QVERIFY(!w.acSave->isEnabled());
    }

    // A failed write keeps everything: the box names the path, Save stays
    // enabled, and closing with Yes keeps the window open.
    void writeIntoMissingFolder()
    {
        TMainWindowFixture f;
        // missing/ is never created, so every write there fails.
        WriteTarget(f, QStringLiteral("{app}/missing/"));
        TfrmMain& w = f.Show();
        TSaveAsAnswers saveAs;
        Type(f, QStringLiteral("Neu"));

        saveAs.Answer(QStringLiteral("fr"));
        w.acSaveAs->trigger();
        const QString path = f.Folder() + QStringLiteral("missing/fr.xml");
        QCOMPARE(f.Dialogs.Shown.size(), 1);
        const QString failure = QStringLiteral("Could not write file:\r\n") + path + QStringLiteral("\r\n\r\n");
        QVERIFY(f.Dialogs.Shown[0].Text.startsWith(failure));
        // The box names the path and, after a blank line, the system's reason.
        QVERIFY(f.Dialogs.Shown[0].Text.contains(QStringLiteral("No such file or directory")));
        // Passing the box's own text checks only title, buttons and default.
        CompareBox(f.Dialogs.Shown[0], f.Dialogs.Shown[0].Text, QStringLiteral("Error"), QMessageBox::Ok,
                   QMessageBox::Ok);
        QCOMPARE(f.Dialogs.Shown[0].Icon, QMessageBox::Critical);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(w.acSave->isEnabled());
        // The name from Save As is kept even though nothing was written; the header still shows no
        // name.
        QCOMPARE(f.ToFileName(), QStringLiteral("fr.xml"));
        QCOMPARE(w.sgMain->Cells(2, 0), QStringLiteral("Translate To [?]"));

        f.Dialogs.Answer(QMessageBox::Yes);
        // Yes to the close question tries the save again, which fails with a second error box, so
        // close() refuses and the window stays.
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(f.Dialogs.Shown.size(), 3);
        QCOMPARE(f.Dialogs.Shown[1].Text, QStringLiteral("Translation not saved! Save?"));
        QVERIFY(f.Dialogs.Shown[2].Text.startsWith(failure));
        QCOMPARE(TableText(f.To()), QStringLiteral("Main:Title=Neu"));
    }

    void failedWriteKeepsOldFile()
    {
        TMainWindowFixture f;
        WriteTarget(f);
        f.WriteLanguageFile(QStringLiteral("lang/de.xml"), {{"Main", {{"Title", "Titel"}}}});
        const QString path = Lang(f, QStringLiteral("de.xml"));
        const QByteArray before = Bytes(path);
        TScriptedFileDialogs files;
        TfrmMain& w = f.Show();
        files.Choose(path);
        w.acOpen->trigger();
        Type(f, QStringLiteral("Neu"));
        // A control character no language file can hold fails the writing half-way.
        f.To().SetValue(QStringLiteral("Misc"), QStringLiteral("x"), QStringLiteral("a\x01z"));

        w.acSave->trigger();
        // The error names the entry, its section and the code point, after the path.
        QCOMPARE(f.Dialogs.Texts(),
                 QStringList{QStringLiteral("Could not write file:\r\n") + path
                             + QStringLiteral("\r\n\r\nCannot save entry \"x\" of section \"Misc\": its text "
                                              "contains the character U+0001, which a language file cannot hold.")});
        QCOMPARE(Bytes(path), before);
        QVERIFY(w.acSave->isEnabled());
        // lang holds only de.xml afterwards, so the failed write leaves no extra file behind.
        QCOMPARE(QDir(f.Folder() + QStringLiteral("lang")).entryList(QDir::Files), QStringList{"de.xml"});
    }

    void closeQuestion_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveAsName");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("written");
        const int none = QMessageBox::NoButton;
        QTest::newRow("unmodified") << false << false << none << "" << true << "";
        // Cancel keeps the window open and writes nothing; No closes without writing.
        QTest::newRow("cancel") << true << true << int(QMessageBox::Cancel) << "" << false << "";
        QTest::newRow("no") << true << true << int(QMessageBox::No) << "" << true << "";
        QTest::newRow("yes, named") << true << true << int(QMessageBox::Yes) << "" << true << "de.xml";
        // An empty Save As name closes that dialog, which cancels the close as well.
        QTest::newRow("yes, save as cancelled") << true << false << int(QMessageBox::Yes) << "" << false << "";
        QTest::newRow("yes, save as") << true << false << int(QMessageBox::Yes) << "fr" << true << "fr.xml";
    }
    void closeQuestion()
    {
        QFETCH(bool, modified);
        QFETCH(bool, named);
        QFETCH(int, answer);
        QFETCH(QString, saveAsName);
        QFETCH(bool, closes);
        QFETCH(QString, written);
        TMainWindowFixture f;
        WriteTarget(f);
        f.WriteLanguageFile(QStringLiteral("lang/de.xml"), {{"Main", {{"Title", "Titel"}}}});
        TScriptedFileDialogs files;
        TfrmMain& w = f.Show();
        TSaveAsAnswers saveAs;
        if (named) {
            files.Choose(Lang(f, QStringLiteral("de.xml")));
            w.acOpen->trigger();
        }
        if (modified)
            Type(f, QStringLiteral("Neu"));
        f.Dialogs.Answer(QMessageBox::StandardButton(answer));
        // Queued in every row; an empty name makes any Save As dialog close unanswered.
        saveAs.Answer(saveAsName);

        w.acExit->trigger();

        QCOMPARE(f.Dialogs.Shown.size(), modified ? 1 : 0);
        if (modified)
            CompareBox(f.Dialogs.Shown[0], QStringLiteral("Translation not saved! Save?"), QStringLiteral("Confirm"),
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        // Save As is shown only when Yes meets a translation without a name.
        QCOMPARE(saveAs.Shown, answer == QMessageBox::Yes && !named ? 1 : 0);
        QCOMPARE(w.isVisible(), !closes);
        // Save stays enabled exactly when edits exist and no file was written.
        QCOMPARE(w.acSave->isEnabled(), modified && written.isEmpty());
        if (!written.isEmpty())
            QCOMPARE(FileTable(Lang(f, written)), QStringLiteral("Main:Title=Neu"));
        else if (named)
            QCOMPARE(FileTable(Lang(f, QStringLiteral("de.xml"))), QStringLiteral("Main:Title=Titel"));

        // Once the window is going, no cell edit reaches the tables.
        const QString to = TableText(f.To());
        Type(f, QStringLiteral("late"));
        // When the window stays open the late typing still changes the table, so the comparison is
        // true only for rows that close.
        QCOMPARE(TableText(f.To()) == to, closes);
    }

    // The close question through the real message box: Esc counts as Cancel, No closes.
    void closeQuestionRealBox()
    {
        TMainWindowFixture f;
        WriteTarget(f);
        TfrmMain& w = f.Show();
        Type(f, QStringLiteral("Neu"));

        struct TSeen {
            QString Text, Title;
            QMessageBox::Icon Icon = QMessageBox::NoIcon;
            QMessageBox::StandardButtons Buttons;
            bool YesIsDefault = false;
        };
        QList<TSeen> seen;
        // Two answers in order: Escape for the first box, the No button for the second.
        QList<std::function<void(QMessageBox*)>> answers{
            [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); },
            [](QMessageBox* box) { box->button(QMessageBox::No)->click(); },
        };
        QTimer poll;
        // Captured by reference: seen and answers live until the test ends, and the timer stops
        // with poll.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Once both answers are used, later boxes are left alone.
            if (!box || !box->isVisible() || answers.isEmpty())
                return;
            // Recorded before answering, while the box still shows its text and buttons.
            seen.append({box->text(), box->windowTitle(), box->icon(), box->standardButtons(),
                         box->defaultButton() == box->button(QMessageBox::Yes)});
            answers.takeFirst()(box);
        });
        poll.start(5);
        // nullptr makes the window show real message boxes; the fixture's scripted dialogs are put
        // back right after.
        SetDialogs(nullptr);
        // close() returns whether the window closed: the first box gets Escape, the second No.
        const bool closedOnEsc = w.close();
        const bool closedOnNo = w.close();
        SetDialogs(&f.Dialogs);

        QVERIFY(!closedOnEsc);
        QVERIFY(closedOnNo);
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].Text, QStringLiteral("Translation not saved! Save?"));
        QCOMPARE(seen[0].Title, QStringLiteral("Confirm"));
        QCOMPARE(seen[0].Icon, QMessageBox::Question);
        QCOMPARE(seen[0].Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QVERIFY(seen[0].YesIsDefault);
        // Closing on No hides the window.
        QVERIFY(!w.isVisible());
    }

    void deleteOrphants_data()
    {
        QTest::addColumn<TSections>("toFile");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("saveEnabled");
        QTest::newRow("main, old and misc")
            << TSections{{"Main", {{"Title", "T"}, {"Gone", "G"}}},
                         {"Old", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
                         {"Misc", {{"x", "X"}, {"y", "Y"}}}}
            << "4 Orphant(s) deleted." << "Main:Title=T;Misc:x=X,y=Y" << true;
        // MISC/Y matches Misc/y, so case is ignored and nothing is deleted; Save stays disabled.
        QTest::newRow("nothing orphaned") << TSections{{"Main", {{"Title", "T"}}}, {"MISC", {{"Y", "Y"}}}}
                                          << "No Orphants found." << "Main:Title=T;MISC:Y=Y" << false;
        // An unknown section holding only an empty entry is not counted, yet it is absent from the
        // table afterwards.
        QTest::newRow("empty unknown section only")
            << TSections{{"Main", {{"Title", "T"}}}, {"Empty", {{"e", ""}}}} << "No Orphants found."
            << "Main:Title=T" << false;
    }
    void deleteOrphants()
    {
        QFETCH(TSections, toFile);
        QFETCH(QString, message);
        QFETCH(QString, after);
        QFETCH(bool, saveEnabled);
        TMainWindowFixture f;
        WriteTarget(f);
        f.WriteLanguageFile(QStringLiteral("lang/de.xml"), toFile);
        TScriptedFileDialogs files;
        TfrmMain& w = f.Show();
        files.Choose(Lang(f, QStringLiteral("de.xml")));
        w.acOpen->trigger();

        w.acDeleteOrphants->trigger();

        QCOMPARE(f.Dialogs.Shown.size(), 1);
        CompareBox(f.Dialogs.Shown[0], message, QStringLiteral("Information"), QMessageBox::Ok, QMessageBox::Ok);
        QCOMPARE(TableText(f.To()), after);
        // Save is enabled only when entries were deleted.
        QCOMPARE(w.acSave->isEnabled(), saveEnabled);
    }

    // A file that fails to load changes nothing: tables, headers, name and Save
    // state stay, so Save still writes the user's own texts.
    void failedLoadChangesNothing_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        // Ends without closing its tags, so the parser reports it as not well-formed.
        const QByteArray broken = "<settings><section name=\"Main\"><entry name=\"Title\">Kaputt</entry>";
        // Well-formed, but the second section lacks a name attribute.
        const QByteArray unnamed = "<settings><section name=\"Main\"><entry name=\"Title\">Kaputt</entry></section>"
                                   "<section><entry name=\"x\">y</entry></section></settings>";
        // The box: the message, then the file and the place in it (%1: the file).
        const QString noName = QStringLiteral("Could not convert variant of type (Null) into type (OleStr)"
                                              "\r\n\r\nFile: %1\r\nLine: 1\r\nColumn: 76.");
        QTest::newRow("open, not well-formed")
            << int(OpenCommand) << broken
            << QStringLiteral("no element found\r\nLine: 1\r\n<settings><section name=\"Main\"><entry na"
                              "\r\n\r\nFile: %1\r\nColumn: 66.");
        QTest::newRow("open, second section unnamed") << int(OpenCommand) << unnamed << noName;
        // A null QByteArray means bad.xml is never written; the test then builds the expected text
        // itself.
        QTest::newRow("open, no such file") << int(OpenCommand) << QByteArray() << QString();
        QTest::newRow("translate from, second section unnamed") << int(TranslateFromCommand) << unnamed << noName;
        QTest::newRow("translate from, no such file") << int(TranslateFromCommand) << QByteArray() << QString();
    }
    void failedLoadChangesNothing()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        TMainWindowFixture f;
        WriteTarget(f);
        f.WriteLanguageFile(QStringLiteral("lang/de.xml"), {{"Main", {{"Title", "Titel"}}}});
        f.WriteLanguageFile(QStringLiteral("lang/en.xml"), {{"Main", {{"Title", "Title"}}}});
        const QString bad = Lang(f, QStringLiteral("bad.xml"));
        if (!content.isNull())
            f.WriteFile(QStringLiteral("lang/bad.xml"), content);
        TScriptedFileDialogs files;
        TfrmMain& w = f.Show();
        files.Choose(Lang(f, QStringLiteral("de.xml")));
        w.acOpen->trigger();
        files.Choose(Lang(f, QStringLiteral("en.xml")));
        w.acTranslateFrom->trigger();
        // Before the failed load: de.xml open, en.xml as source and an unsaved Neu.
        Type(f, QStringLiteral("Neu"));

        files.Choose(bad);
        if (command == OpenCommand) {
            // Open asks first because of the unsaved edit; Yes lets it reach the failing load.
            f.Dialogs.Answer(QMessageBox::Yes);
            w.acOpen->trigger();
        } else {
            w.acTranslateFrom->trigger();
        }

        // The load error is the last box shown.
        const TScriptedDialogs::TShown shown = f.Dialogs.Shown.last();
        QCOMPARE(shown.Title, QStringLiteral("Lingrid"));
        QCOMPARE(shown.Icon, QMessageBox::Critical);
        if (content.isNull())
            QCOMPARE(shown.Text, QStringLiteral("File does not exist: ") + bad + u'.');
        else
            QCOMPARE(shown.Text, error.arg(bad));
        QCOMPARE(TableText(f.To()), QStringLiteral("Main:Title=Neu"));
        QCOMPARE(TableText(f.From()), QStringLiteral("Main:Title=Title"));
        QCOMPARE(f.ToFileName(), QStringLiteral("de.xml"));
        QCOMPARE(w.sgMain->Cells(1, 0), QStringLiteral("Translate From [en.xml]"));
        QCOMPARE(w.sgMain->Cells(2, 0), QStringLiteral("Translate To [de.xml]"));
        QCOMPARE(w.sgMain->Cells(1, 1), QStringLiteral("Title"));
        QCOMPARE(w.sgMain->Cells(2, 1), QStringLiteral("Neu"));
        QVERIFY(w.acSave->isEnabled());

        w.acSave->trigger();
        QCOMPARE(FileTable(Lang(f, QStringLiteral("de.xml"))), QStringLiteral("Main:Title=Neu"));
    }
};

QTEST_MAIN(TestFileCommands)
#include "test_filecommands.moc"
