// Every command that puts text into the open cell is an undo step of its own:
// Ctrl+Z takes back the command alone and brings back what was typed before
// it, a second Ctrl+Z the typing, Ctrl+Y walks forward again.
#include "TMainWindowFixture.h"
#include "editor/UWindowSpelling.h"
#include "languages/ULanguageLoader.h"
#include "spell/USpeller.h"
#include "ui/UFindBar.h"
#include "ui/ULanguagesDock.h"
#include "ui/UStatusPanel.h"
#include "ui/USuggestionsPanel.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Names the five commands Insert() can run; each data row of insertIsAStepOfItsOwn picks one.
enum class TInsert { Reference, Suggestion, Language, Spelling, Replace };

const QString Main = QStringLiteral("Main");
const QString Saved = QStringLiteral("Das Fernshen"); // Main/Record as saved, one word misspelt
// Typed begins with a space, so typing it at the end gives "Das Fernshen heute".
const QString Typed = QStringLiteral(" heute");

// German translated from English, with French beside it; Main/Title's
// translation is the memory's suggestion for Main/Record.
TfrmMain& ShowRecord(TMainWindowFixture& f)
{
    // The target lists Main's two entries, Title and Record, with empty values; the language files
    // below give them text.
    f.WriteStandardTarget(QStringLiteral("Orvo"), {{Main, {{"Title", ""}, {"Record", ""}}}});
    f.WriteLanguageFile(QStringLiteral("lang/English.xml"),
                        {{Main, {{"Title", "Record the shows"}, {"Record", "Record the show"}}}});
    f.WriteLanguageFile(QStringLiteral("lang/Deutsch.xml"),
                        {{Main, {{"Title", "Die Sendungen aufnehmen"}, {"Record", Saved}}}});
    f.WriteLanguageFile(QStringLiteral("lang/Francais.xml"), {{Main, {{"Record", "Enregistrer l'émission"}}}});
    TfrmMain& w = f.Show();
    // English becomes the reference and Deutsch the translation edited, so Copy Reference Text
    // yields "Record the show".
    w.OpenReference(f.Folder() + QStringLiteral("lang/English.xml"));
    w.OpenTranslation(f.Folder() + QStringLiteral("lang/Deutsch.xml"));
    // Index 1 is Main's second entry, Record, at grid row 2.
    w.GotoEntry(Main, 1);
    return w;
}

// Ctrl+key in the open cell.
void CtrlKey(TMainWindowFixture& f, Qt::Key key)
{
    // The editor gets the focus first, so the key is handled where the user would press it.
    f.Editor()->setFocus();
    QTest::keyClick(f.Editor(), key, Qt::ControlModifier);
}

void Insert(TMainWindowFixture& f, TInsert kind)
{
    TfrmMain& w = *f.Window;
    switch (kind) {
    case TInsert::Reference:
        // Ctrl+B runs Copy Reference Text, the step name the Reference rows expect.
        CtrlKey(f, Qt::Key_B);
        break;
    case TInsert::Suggestion:
        // Waits up to 30 s for the memory panel to hide, then for exactly one suggestion,
        // Main/Title's translation, before Ctrl+1 inserts it.
        QVERIFY(QTest::qWaitFor([&] { return w.MemoryPanel->isHidden(); }, 30000));
        QTRY_COMPARE(w.SuggestionsPanel->Count(), 1);
        CtrlKey(f, Qt::Key_1);
        break;
    case TInsert::Language: {
        w.acOtherLanguages->trigger();
        // Only Francais is left to list; reading must finish before the double click, so the value
        // copied is the loaded one.
        QTreeWidget* list = w.dkLanguages->lvLanguages;
        QTRY_COMPARE(list->topLevelItemCount(), 1);
        QTRY_VERIFY(!w.OtherLanguages().IsReading());
        emit list->itemDoubleClicked(list->topLevelItem(0), 1);
        break;
    }
    case TInsert::Spelling: {
        QVERIFY(w.Spelling->Speller());
        QTextCursor misspelt(f.Editor()->document());
        // Position 7 falls inside "Fernshen" (characters 4 to 11 of "Das Fernshen"), so the
        // context menu opens on the misspelt word.
        misspelt.setPosition(7);
        // The unique_ptr deletes the menu when this case ends.
        const std::unique_ptr<QMenu> menu(
            TMainWindowFixture::OpenContextMenu(f.Editor()->viewport(), f.Editor()->cursorRect(misspelt).center()));
        QVERIFY(menu);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Fernsehen"));
        menu->actions().first()->trigger();
        break;
    }
    case TInsert::Replace:
        // Ctrl+H opens the find bar; replacing "Fernshen" keeps the rest, so "Das Fernshen heute"
        // becomes "Das Fernsehen heute".
        CtrlKey(f, Qt::Key_H);
        w.FindBar->FindEdit->setText(QStringLiteral("Fernshen"));
        w.FindBar->ReplaceEdit->setText(QStringLiteral("Fernsehen"));
        w.FindBar->ReplaceButton->click();
        break;
    }
}

} // namespace

class TestInsertSteps : public QObject {
    Q_OBJECT
private slots:
    // Each test starts with a memory of its own.
    void init()
    {
        // Each init replaces FData, which removes the previous directory; XDG_DATA_HOME points at
        // the new one.
        FData = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", FData->path().toLocal8Bit());
    }

    void insertIsAStepOfItsOwn_data()
    {
        QTest::addColumn<TInsert>("kind");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("inserted"); // the cell's text after the insert
        QTest::addColumn<QString>("step");
        // A whole-text insert replaces what was typed, a correction keeps it.
        const auto add = [](const char* name, TInsert kind, const QString& inserted, bool keepsTyped, const char* step) {
            // Every command gives two rows: Spelling with typing expects "Das Fernsehen heute",
            // while Reference with typing still expects "Record the show".
            for (const bool typed : {false, true})
                QTest::addRow("%s%s", name, typed ? ", typed before" : "")
                    << kind << typed << (typed && keepsTyped ? inserted + Typed : inserted) << QString::fromLatin1(step);
        };
        add("Copy Reference Text", TInsert::Reference, QStringLiteral("Record the show"), false, "Copy Reference Text");
        add("suggestion", TInsert::Suggestion, QStringLiteral("Die Sendungen aufnehmen"), false, "Insert Suggestion");
        add("other language", TInsert::Language, QStringLiteral("Enregistrer l'émission"), false,
            "Copy From Other Language");
        add("spelling correction", TInsert::Spelling, QStringLiteral("Das Fernsehen"), true, "Correct Spelling");
        add("Replace", TInsert::Replace, QStringLiteral("Das Fernsehen"), true, "Replace");
    }

    void insertIsAStepOfItsOwn()
    {
        QFETCH(TInsert, kind);
        QFETCH(bool, typed);
        QFETCH(QString, inserted);
        QFETCH(QString, step);
        TMainWindowFixture f;
        TfrmMain& w = ShowRecord(f);
        // before is the state just ahead of the command, the one its undo must bring back.
        const QString before = typed ? Saved + Typed : Saved;
        if (typed) {
            QTest::keyClick(f.Editor(), Qt::Key_End);
            QTest::keyClicks(f.Editor(), Typed);
        }
        // Typing is stored key by key, so the table already holds it before the command runs.
        QCOMPARE(f.To().GetValue(Main, "Record"), before);

        Insert(f, kind);
        QCOMPARE(f.To().GetValue(Main, "Record"), inserted);
        QCOMPARE(f.Editor()->text(), inserted);
        // The undo action names the command and the cell, which shows the insert is its own step.
        QCOMPARE(w.acUndo->text(), QStringLiteral("&Undo %1 in Main/Record").arg(step));

        CtrlKey(f, Qt::Key_Z);
        QCOMPARE(f.To().GetValue(Main, "Record"), before);
        QCOMPARE(f.Editor()->text(), before);
        // With no typing before, nothing is left to undo and the label is plain "&Undo".
        QCOMPARE(w.acUndo->text(), typed ? QStringLiteral("&Undo typing in Main/Record") : QStringLiteral("&Undo"));
        CtrlKey(f, Qt::Key_Z);
        // Without typing, this second Ctrl+Z finds nothing to undo and the value stays Saved;
        // either way Save is disabled, as the cell is back at its saved text.
        QCOMPARE(f.To().GetValue(Main, "Record"), Saved);
        QVERIFY(!w.acSave->isEnabled());

        // Forward again, the typing first.
        CtrlKey(f, Qt::Key_Y);
        // Without typing, the first Ctrl+Y redoes the insert and the second finds nothing left;
        // the redo action ends disabled.
        QCOMPARE(f.To().GetValue(Main, "Record"), typed ? before : inserted);
        CtrlKey(f, Qt::Key_Y);
        QCOMPARE(f.To().GetValue(Main, "Record"), inserted);
        QCOMPARE(f.Editor()->text(), inserted);
        QVERIFY(!w.acRedo->isEnabled());
    }

    // Typing after an insert is a step again, and goes on where the insert left the caret.
    void typingAfterAnInsert()
    {
        TMainWindowFixture f;
        TfrmMain& w = ShowRecord(f);
        Insert(f, TInsert::Spelling);
        // The "!" lands right after "Fernsehen", the end of the corrected text, where the
        // correction left the caret.
        QTest::keyClicks(f.Editor(), QStringLiteral("!"));
        QCOMPARE(f.To().GetValue(Main, "Record"), QStringLiteral("Das Fernsehen!"));
        QCOMPARE(w.acUndo->text(), QStringLiteral("&Undo typing in Main/Record"));
        // Undo takes back only the "!", not the correction.
        CtrlKey(f, Qt::Key_Z);
        QCOMPARE(f.To().GetValue(Main, "Record"), QStringLiteral("Das Fernsehen"));
    }

private:
    // Keeps the temporary data directory alive while its test runs.
    std::unique_ptr<QTemporaryDir> FData;
};

// QTEST_MAIN creates the application and runs the private slots; the moc include is needed for the
// Q_OBJECT class in this .cpp.
QTEST_MAIN(TestInsertSteps)
#include "test_insert_steps.moc"
