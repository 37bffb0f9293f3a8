// Import from and export for translation tools in the editor's window.
#include "TMainWindowFixture.h"
#include "TScriptedFileDialogs.h"
#include "ui/UExportDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QUndoStack>

namespace {

// Every entry of the to-table as "section/name=value", sorted.
QStringList Entries(TMainWindowFixture& f)
{
    QStringList all;
    for (int s = 0; s < f.To().SectionCount(); ++s) {
        const TEntryList& entries = f.To().EntriesAt(s);
        for (int e = 0; e < entries.Count(); ++e)
            all.append(f.To().SectionName(s) + u'/' + entries.NameAt(e) + u'=' + entries.ValueAt(e));
    }
    // Sorting makes the list independent of section and entry order, so a test can compare whole
    // tables, as the round trip below does after reading back an exported file.
    all.sort();
    return all;
}

// A PO file as translation tools hand it back: a finished text, a draft, a
// blank text, a text over another source and an id the target lacks.
const QByteArray ReturnedPo = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgctxt "Main/Title"
msgid "Lingrid"
msgstr "Neu"

#, fuzzy
msgctxt "Main/Quit"
msgid "Quit"
msgstr "Beenden"

msgctxt "Main/Open"
msgid "Open"
msgstr " "

msgctxt "Dialogs/OK"
msgid "OK"
msgstr "Gut"

msgctxt "Dialogs/Cancel"
msgid "Abort"
msgstr "Abbrechen"

msgctxt "Main/Gone"
msgid "Gone"
msgstr "Weg"
)";

// Answers the next export dialog: records what it proposed, then sets the
// format and the file and presses OK.
class TExportAnswer : public QObject {
public:
    TExportAnswer(TExchangeFormat format, QString path) : FFormat(format), FPath(std::move(path))
    {
        // The 5 ms timer keeps firing while the export dialog runs its own modal loop, so the
        // answer arrives while trigger() is still blocked inside the dialog.
        connect(&FTimer, &QTimer::timeout, this, &TExportAnswer::Poll);
        FTimer.start(5);
    }

    // Stays empty when no export dialog appeared; once set, it also stops Poll from answering a
    // second time.
    std::optional<TExportChoice> Proposed;

private:
    void Poll()
    {
        auto* dialog = qobject_cast<TfrmExport*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || Proposed)
            return;
        // Read before any field is changed, so it holds the dialog's initial proposal.
        Proposed = dialog->Choice();
        // The format combo keeps each format's integer value as item data, so findData picks the
        // item for the requested format.
        dialog->cbFormat->setCurrentIndex(dialog->cbFormat->findData(int(FFormat)));
        dialog->edtFileName->setText(FPath);
        // Clicking OK lets the dialog check and accept the choice, which ends its modal loop and
        // returns control to the test.
        dialog->Buttons->button(QDialogButtonBox::Ok)->click();
    }

    TExchangeFormat FFormat;
    QString FPath;
    QTimer FTimer;
};

} // namespace

class TestExchangeWindow : public QObject {
    Q_OBJECT

private slots:
    void commandsFollowTranslateFrom()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        QStringList items;
        for (QAction* item : w.FileMenu->actions())
            items << item->text().section(u'\t', 0, 0);
        // Shortcut text after a tab was cut off above; if Translate From were missing, indexOf
        // gives -1 and mid(0, 2) takes the first two items, so the comparison still fails.
        const qsizetype from = items.indexOf(QStringLiteral("&Translate From..."));
        QCOMPARE(items.mid(from + 1, 2), (QStringList{QStringLiteral("&Import Translations..."),
                                                      QStringLiteral("&Export for Translation Tools...")}));
    }

    void importStoresOnlyFinishedTextsAsOneStep()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        f.WriteLanguageFile(QStringLiteral("lang/English.xml"), TMainWindowFixture::StandardGroups());
        // The reference holds the standard groups; the translation starts with only
        // Main/Title=Alt, which the import replaces.
        f.WriteLanguageFile(QStringLiteral("lang/Deutsch.xml"), {{"Main", {{"Title", "Alt"}}}});
        f.WriteFile(QStringLiteral("returned.po"), ReturnedPo);
        TfrmMain& w = f.Show();
        w.OpenReference(f.Folder() + QStringLiteral("lang/English.xml"));
        w.OpenTranslation(f.Folder() + QStringLiteral("lang/Deutsch.xml"));
        const QStringList before = Entries(f);
        const int steps = f.History().count();

        TScriptedFileDialogs files;
        files.Choose(f.Folder() + QStringLiteral("returned.po"));
        w.acImportTranslations->trigger();

        // Of the six PO units, Main/Title and Dialogs/OK are stored; the fuzzy Quit, the blank
        // Open, Cancel with another source and the unknown Gone leave the table as it was, which
        // gives the counts in the report below.
        QCOMPARE(Entries(f), (QStringList{"Dialogs/OK=Gut", "Main/Title=Neu"}));
        // The whole import is one undo step, so a single Undo below restores the state before it.
        QCOMPARE(f.History().count(), steps + 1);
        QCOMPARE(f.History().undoText(), QStringLiteral("Import Translations"));
        QVERIFY(w.acSave->isEnabled());
        QCOMPARE(f.Dialogs.Shown.size(), 1);
        const QString report = f.Dialogs.Shown.first().Text;
        for (const char* line :
             {"2 updated, 1 unchanged, 1 unknown ids, 1 skipped as drafts, 1 skipped as source changed",
              "\r\nMain/Title", "\r\nDialogs/OK", "skipped \"Main/Quit\": draft",
              "skipped \"Dialogs/Cancel\": source changed", "unknown id \"Main/Gone\""})
            QVERIFY2(report.contains(QLatin1String(line)), qPrintable(report));

        // After Undo the table equals the opened file again, and Save is disabled as it was before
        // the import.
        w.acUndo->trigger();
        QCOMPARE(Entries(f), before);
        QVERIFY(!w.acSave->isEnabled());
    }

    // A refused file and one that names no row change nothing and say why.
    void importRefusedChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("message");
        // The same context twice makes the whole file refused, even though each unit names a known
        // row.
        QTest::newRow("repeated id") << QByteArray("msgctxt \"Main/Title\"\nmsgid \"a\"\nmsgstr \"b\"\n\n"
                                                   "msgctxt \"Main/Title\"\nmsgid \"x\"\nmsgstr \"c\"\n")
                                     << "more than once: \"Main/Title\"";
        QTest::newRow("no unit matches") << QByteArray("msgctxt \"X/Y\"\nmsgid \"a\"\nmsgstr \"b\"\n")
                                         << "No unit of this file matches the globalized file";
        QTest::newRow("not xliff 1 or 2") << QByteArray("<?xml version=\"1.0\"?><xliff version=\"3.0\"/>")
                                          << "Nothing was imported.";
    }

    void importRefusedChangesNothing()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        TMainWindowFixture f;
        f.WriteStandardTarget();
        f.WriteFile(QStringLiteral("in.po"), contents);
        TfrmMain& w = f.Show();
        const int steps = f.History().count();
        w.ImportTranslations(f.Folder() + QStringLiteral("in.po"));
        // Neither an undo step nor an entry is added; no translation is open, so the to-table
        // stays empty.
        QCOMPARE(f.History().count(), steps);
        QVERIFY(Entries(f).isEmpty());
        QCOMPARE(f.Dialogs.Shown.size(), 1);
        // Each refusal is shown as one critical box whose text contains the row's message.
        QCOMPARE(f.Dialogs.Shown.first().Icon, QMessageBox::Critical);
        QVERIFY2(f.Dialogs.Shown.first().Text.contains(message), qPrintable(f.Dialogs.Shown.first().Text));
    }

    void exportWritesWhatImportReadsBack_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("xliff 1.2") << int(TExchangeFormat::Xliff);
        QTest::newRow("xliff 2.0") << int(TExchangeFormat::Xliff2);
        QTest::newRow("po") << int(TExchangeFormat::Po);
    }

    void exportWritesWhatImportReadsBack()
    {
        QFETCH(int, format);
        TMainWindowFixture f;
        f.WriteStandardTarget();
        f.WriteLanguageFile(QStringLiteral("lang/English.xml"), TMainWindowFixture::StandardGroups());
        // The translation includes a two-line text and one with a leading space and a trailing
        // tab, so the round trip covers line breaks and surrounding whitespace in each format.
        f.WriteLanguageFile(QStringLiteral("lang/Deutsch.xml"),
                            {{"Main", {{"Title", "Titel"}, {"Quit", "Zeile 1\nZeile 2"}}}, {"Dialogs", {{"OK", " gut\t"}}}});
        TfrmMain& w = f.Show();
        w.OpenReference(f.Folder() + QStringLiteral("lang/English.xml"));
        w.OpenTranslation(f.Folder() + QStringLiteral("lang/Deutsch.xml"));
        const QStringList exported = Entries(f);
        // One path with a neutral extension serves all three rows; the export format comes from
        // the combo that TExportAnswer sets.
        const QString path = f.Folder() + QStringLiteral("out.exchange");

        TExportAnswer answer(TExchangeFormat(format), path);
        w.acExportForTools->trigger();
        QVERIFY(answer.Proposed);
        // With English.xml as reference and Deutsch.xml as translation, the dialog proposes en and
        // de.
        QCOMPARE(answer.Proposed->SourceLanguage, QStringLiteral("en"));
        QCOMPARE(answer.Proposed->TargetLanguage, QStringLiteral("de"));
        QVERIFY(f.Dialogs.Texts().last().contains(QStringLiteral("11 units written")));

        // The session is restarted before reading back, and the entries read back must equal those
        // taken before the export.
        w.Session().New();
        w.ImportTranslations(path);
        QCOMPARE(Entries(f), exported);
    }

    void exportRefusesWhatIsNoLanguageTag()
    {
        // Records the message box that the dialog shows, as no window fixture is made here.
        TScriptedDialogs dialogs;
        TfrmExport dialog({QStringLiteral("/nonexistent/out.xlf"), TExchangeFormat::Xliff, QStringLiteral("en"),
                           QStringLiteral("de_DE")});
        // de_DE is no language tag, so accept() leaves the dialog rejected and the message offers
        // de-DE.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY2(dialogs.Texts().value(0).contains(QStringLiteral("de-DE")), qPrintable(dialogs.Texts().value(0)));
    }
};

QTEST_MAIN(TestExchangeWindow)
#include "test_exchange_window.moc"
