// Spelling in the main window, with the system's German and French
// dictionaries: waves in the cell editor, its context menu, the words it
// learns, Check Spelling and Spelling Language, the spelling notes of the checks.
#include "TMainWindowFixture.h"
#include "TScriptedDialogs.h"
#include "TScriptedFileDialogs.h"
#include "check/UCheckSettings.h"
#include "editor/UStringGridEx.h"
#include "editor/UWindowSpelling.h"
#include "session/UTranslationSession.h"
#include "spell/USpellLanguage.h"
#include "spell/USpeller.h"
#include "spell/UWordList.h"
#include "ui/UStatusPanel.h"

#include <QAction>
#include <QMenu>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

namespace {

// A single group, Main, with Title at row 0 and Quit at row 1, both with empty texts.
TMainWindowFixture::TSections Groups()
{
    return {{QStringLiteral("Main"), {{"Title", ""}, {"Quit", ""}}}};
}

// Opens lang/<fileName> with Main/Title and Main/Quit as given, lang/English.xml as the reference.
TfrmMain& ShowTranslation(TMainWindowFixture& f, const QString& fileName, const QString& title,
                          const QString& quit = QStringLiteral("Beenden"))
{
    f.WriteStandardTarget(QStringLiteral("Orvo"), Groups());
    f.WriteLanguageFile(QStringLiteral("lang/English.xml"), {{"Main", {{"Title", "The television"}, {"Quit", "Quit"}}}});
    f.WriteLanguageFile(QStringLiteral("lang/") + fileName, {{"Main", {{"Title", title}, {"Quit", quit}}}});
    TfrmMain& w = f.Show();
    TScriptedFileDialogs files;
    // Each scripted path is set before its action fires: English.xml first becomes the reference
    // through Translate From, then the translation is opened.
    files.Choose(f.Folder() + QStringLiteral("lang/English.xml"));
    w.acTranslateFrom->trigger();
    files.Choose(f.Folder() + QStringLiteral("lang/") + fileName);
    w.acOpen->trigger();
    // Waiting for the checks makes the spelling notes available before the tests read them.
    f.WaitForChecks();
    // Selecting Main row 0 puts the Title text into the cell editor that Waves and MenuAt inspect.
    w.GotoEntry(QStringLiteral("Main"), 0);
    return w;
}

// The stretches of the editor's text under a red wave, as "start+length".
QStringList Waves(const TMainWindowFixture& f)
{
    QStringList waves;
    const QTextDocument* document = f.Editor()->document();
    // Format ranges are relative to their block, so each block's position is added to give
    // document-wide offsets.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                waves << QStringLiteral("%1+%2").arg(block.position() + range.start).arg(range.length);
    return waves;
}

// The editor's context menu, opened by a right click at a character of its text.
std::unique_ptr<QMenu> MenuAt(TMainWindowFixture& f, int position)
{
    QTextCursor cursor(f.Editor()->document());
    cursor.setPosition(position);
    // Clicking at the centre of the cursor rectangle for that position lands on the character
    // there.
    return std::unique_ptr<QMenu>(f.OpenContextMenu(f.Editor()->viewport(), f.Editor()->cursorRect(cursor).center()));
}

QStringList Texts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* item : menu.actions())
        texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return texts;
}

QAction* Item(const QMenu& menu, const QString& text)
{
    for (QAction* item : menu.actions())
        if (item->text() == text)
            return item;
    // Returns nullptr when no item has that exact text, which the tests use to assert that an item
    // is absent.
    return nullptr;
}

// The checks' spelling notes of the current group's rows, by row.
QStringList SpellingNotes(const TfrmMain& w)
{
    QStringList notes;
    // Only group 0 is read, and its row count comes from the session's names for that group.
    for (int row = 0; row < w.Session().Groups().Names(0).Count(); ++row)
        if (const auto* problems = w.Session().Problems().ProblemsAt(0, row))
            for (const TCheckProblem& problem : *problems)
                if (problem.Rule == TCheckRule::Spelling)
                    notes << QStringLiteral("%1: %2").arg(row).arg(problem.Message);
    return notes;
}

} // namespace

class TestSpellingWindow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The writable data and config folders are wiped before each test, so every test starts
        // without stored files there.
        for (const auto location : {QStandardPaths::GenericDataLocation, QStandardPaths::GenericConfigLocation})
            QDir(QStandardPaths::writableLocation(location)).removeRecursively();
    }

    void misspeltWordIsUnderlinedAsTyped()
    {
        TMainWindowFixture f;
        TfrmMain& w = ShowTranslation(f, QStringLiteral("Deutsch.xml"), QStringLiteral("Das Fernshen"));
        QVERIFY(w.Spelling->Speller());
        // The German dictionary is chosen from the file name Deutsch.xml.
        QCOMPARE(w.Spelling->Speller()->DictionaryName(), QStringLiteral("de_DE"));
        QVERIFY(w.Spelling->NotePanel->isHidden());
        // In "Das Fernshen" the wave starts after "Das " at offset 4 and covers the eight letters
        // of "Fernshen".
        QCOMPARE(Waves(f), QStringList{QStringLiteral("4+8")});
        // Placeholders, accelerators and capitals are no misspellings; a new one is.
        f.Editor()->selectAll();
        QTest::keyClicks(f.Editor(), QStringLiteral("%s &Dateien OK Progamm"));
        // "%s &Dateien OK " is 3 + 9 + 3 = 15 characters, so "Progamm" is marked at 15 with length
        // 7.
        QCOMPARE(Waves(f), QStringList{QStringLiteral("15+7")});
        // The grid's Translate To cells get their waves too, its other columns none.
        const QList<TTextStretch> title = w.sgMain->OnWavyStretches(2, 1);
        QCOMPARE(title.size(), 1);
        QCOMPARE((std::pair{title[0].Start, title[0].Length}), (std::pair{15, 7}));
        // Row 2 holds the correctly spelt "Beenden", and column 1 is never marked.
        QVERIFY(w.sgMain->OnWavyStretches(2, 2).isEmpty());
        QVERIFY(w.sgMain->OnWavyStretches(1, 1).isEmpty());
        // The checks know it too, so Next Problem reaches it.
        QCOMPARE(SpellingNotes(w), QStringList{QStringLiteral("0: unknown word \"Progamm\"")});
    }

    void contextMenuCorrects()
    {
        TMainWindowFixture f;
        TfrmMain& w = ShowTranslation(f, QStringLiteral("Deutsch.xml"), QStringLiteral("Das Fernshen"));
        // Away from a misspelling: the usual menu.
        const std::unique_ptr<QMenu> plain = MenuAt(f, 1);
        QVERIFY(!Item(*plain, QStringLiteral("&Add to Dictionary")));

        // Offset 7 lies inside "Fernshen", which spans offsets 4 to 11.
        const std::unique_ptr<QMenu> menu = MenuAt(f, 7);
        const QStringList texts = Texts(*menu);
        const qsizetype add = texts.indexOf(QStringLiteral("&Add to Dictionary"));
        // Item add-1 is a separator, so "add" between 2 and 9 means one to eight suggestions lie
        // before it.
        QVERIFY2(add >= 2 && add <= 9, qPrintable(texts.join(u'|')));
        QCOMPARE(texts.mid(add - 1, 4), (QStringList{"-", "&Add to Dictionary", "&Ignore All", "-"}));
        QCOMPARE(texts.first(), QStringLiteral("Fernsehen"));
        // The usual entries follow in the same menu: the window's Undo and
        // Redo first, Copy Reference Text last.
        QCOMPARE(menu->actions().mid(add + 3, 2), (QList<QAction*>{w.acUndo, w.acRedo}));
        QVERIFY(texts.mid(add).join(u'|').contains(QStringLiteral("Paste")));
        QCOMPARE(menu->actions().constLast(), w.acCopyReference);

        // The correction is stored in the translation, clears the wave, enables Save, and can be
        // undone back to the stored misspelling.
        Item(*menu, QStringLiteral("Fernsehen"))->trigger();
        QCOMPARE(f.Editor()->text(), QStringLiteral("Das Fernsehen"));
        QCOMPARE(f.To().GetValue(QStringLiteral("Main"), QStringLiteral("Title")), QStringLiteral("Das Fernsehen"));
        QCOMPARE(Waves(f), QStringList());
        QVERIFY(w.acSave->isEnabled());
        w.acUndo->trigger();
        QCOMPARE(f.To().GetValue(QStringLiteral("Main"), QStringLiteral("Title")), QStringLiteral("Das Fernshen"));
    }

    void learntWords()
    {
        TMainWindowFixture f;
        TfrmMain& w = ShowTranslation(f, QStringLiteral("Deutsch.xml"), QStringLiteral("Fernshen Progamm"),
                                      QStringLiteral("fernshen beenden"));
        QCOMPARE(SpellingNotes(w), (QStringList{QStringLiteral("0: unknown words \"Fernshen\", \"Progamm\""),
                                                QStringLiteral("1: unknown word \"fernshen\"")}));
        // Offset 2 lies in "Fernshen"; after Ignore All only "Progamm" at 9+7 keeps its wave.
        Item(*MenuAt(f, 2), QStringLiteral("&Ignore All"))->trigger();
        QCOMPARE(Waves(f), QStringList{QStringLiteral("9+7")});
        // Each row the word marked is spelt again; other forms of it stay unknown.
        QCOMPARE(SpellingNotes(w), (QStringList{QStringLiteral("0: unknown word \"Progamm\""),
                                                QStringLiteral("1: unknown word \"fernshen\"")}));
        // Offset 11 lies inside "Progamm" (offsets 9 to 15).
        Item(*MenuAt(f, 11), QStringLiteral("&Add to Dictionary"))->trigger();
        QCOMPARE(Waves(f), QStringList());
        QCOMPARE(SpellingNotes(w), QStringList{QStringLiteral("1: unknown word \"fernshen\"")});
        // Only the added word is kept for the next run.
        QCOMPARE(ReadPersonalWordList(QStringLiteral("de")), QSet<QString>{QStringLiteral("Progamm")});
        // Save stays disabled because learning a word leaves the translation unchanged.
        QVERIFY(!w.acSave->isEnabled());
    }

    void checkSpellingIsRemembered()
    {
        TMainWindowFixture f;
        {
            TfrmMain& w = ShowTranslation(f, QStringLiteral("Deutsch.xml"), QStringLiteral("Das Fernshen"));
            QVERIFY(w.Spelling->acCheckSpelling->isChecked());
            // Turning checking off drops the speller, and with it every wave and every spelling
            // note.
            w.Spelling->acCheckSpelling->trigger();
            QVERIFY(!w.Spelling->Speller());
            QCOMPARE(Waves(f), QStringList());
            QCOMPARE(SpellingNotes(w), QStringList());
        }
        // The fixture's pointer is cleared so the second ShowTranslation can create a new window;
        // that window must then take the unchecked state from what the first one stored.
        delete f.Window;
        f.Window = nullptr;
        TfrmMain& w = ShowTranslation(f, QStringLiteral("Deutsch.xml"), QStringLiteral("Das Fernshen"));
        QVERIFY(!w.Spelling->acCheckSpelling->isChecked());
        QCOMPARE(Waves(f), QStringList());
        w.Spelling->acCheckSpelling->trigger();
        QCOMPARE(Waves(f), QStringList{QStringLiteral("4+8")});
    }

    void languageIsChosenPerFile()
    {
        TMainWindowFixture f;
        TfrmMain& w = ShowTranslation(f, QStringLiteral("Deutsch.xml"), QStringLiteral("la fenetre"));
        // Both French words, "la" at 0+2 and "fenetre" at 3+7, are unknown to the German
        // dictionary.
        QCOMPARE(Waves(f), (QStringList{QStringLiteral("0+2"), QStringLiteral("3+7")}));
        w.Spelling->LanguageMenu->popup({});
        // Emitting aboutToShow by hand makes the menu fill in its items before they are read.
        QMetaObject::invokeMethod(w.Spelling->LanguageMenu, "aboutToShow");
        const QStringList items = Texts(*w.Spelling->LanguageMenu);
        QVERIFY2(items.first().startsWith(QStringLiteral("As the File's Name Says: Deutsch")), qPrintable(items.first()));
        QAction* french = nullptr;
        for (QAction* item : w.Spelling->LanguageMenu->actions())
            if (item->text().endsWith(QStringLiteral("\tfr")))
                french = item;
        QVERIFY2(french, qPrintable(items.join(u'|')));
        w.Spelling->LanguageMenu->hide();
        french->trigger();
        QCOMPARE(w.Spelling->Speller()->DictionaryName(), QStringLiteral("fr"));
        // The French dictionary accepts "la", so only "fenetre" stays marked.
        QCOMPARE(Waves(f), QStringList{QStringLiteral("3+7")});
        // The choice is stored in the ini file under the translation's file name.
        QCOMPARE(LoadSpellingLanguage(w.IniPath(), QStringLiteral("Deutsch.xml")), QStringLiteral("fr"));
    }

    void noDictionaryIsANote()
    {
        // The test needs a language with no dictionary installed, so it skips when Faroese has
        // one.
        if (!SpellDictionaryFor(QStringLiteral("fo")).isEmpty())
            QSKIP("this system has a Faroese dictionary");
        TMainWindowFixture f;
        TfrmMain& w = ShowTranslation(f, QStringLiteral("Føroyskt.xml"), QStringLiteral("Das Fernshen"));
        QVERIFY(!w.Spelling->Speller());
        QVERIFY(!w.Spelling->NotePanel->isHidden());
        QCOMPARE(w.Spelling->NotePanel->text(),
                 QStringLiteral("Spelling: no dictionary for Føroyskt (fo) on this system"));
        QCOMPARE(Waves(f), QStringList());
        // Everything else goes on: typing is stored.
        f.Editor()->selectAll();
        QTest::keyClicks(f.Editor(), QStringLiteral("Sjonvarp"));
        QCOMPARE(f.To().GetValue(QStringLiteral("Main"), QStringLiteral("Title")), QStringLiteral("Sjonvarp"));
        const std::unique_ptr<QMenu> menu = MenuAt(f, 2);
        // Without a speller, the context menu offers no spelling items.
        QVERIFY(!Item(*menu, QStringLiteral("&Ignore All")));
    }
};

QTEST_MAIN(TestSpellingWindow)
#include "test_spelling_window.moc"
