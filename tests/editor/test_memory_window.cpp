// The translation memory in the main window: the suggestions panel for the
// current row, inserting a suggestion by key and by double-click, the
// consistency note, Fill From Memory, the memory's filling and a memory that
// cannot be had.
#include "TMainWindowFixture.h"
#include "TScriptedDialogs.h"
#include "ui/UStatusPanel.h"
#include "ui/USuggestionsPanel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QtTest>

namespace {

// Thirty seconds: the limit for the memory's filling and for the waits in the saved-translation
// and damaged-memory tests.
constexpr int FillTimeoutMs = 30000;

// Both sections give every name an empty value, so the target has names only and the texts come
// from the language files.
TMainWindowFixture::TSections Groups()
{
    return {
        {QStringLiteral("Main"), {{"Open", ""}, {"OpenFiles", ""}, {"Save", ""}, {"Confirm", ""}, {"Accept", ""}}},
        {QStringLiteral("Dialogs"), {{"OK", ""}, {"Yes", ""}, {"OpenButton", ""}, {"SaveButton", ""}}},
    };
}

// Opens lang/English.xml as the reference and lang/Deutsch.xml as the translation.
TfrmMain& ShowWithMemory(TMainWindowFixture& f)
{
    f.WriteStandardTarget(QStringLiteral("Orvo"), Groups());
    // Several reference texts repeat on purpose: Dialogs/OpenButton and SaveButton match Main/Open
    // and Save, Main/Confirm and Dialogs/OK are both "OK", and Main/Accept and Dialogs/Yes are
    // both "Yes".
    f.WriteLanguageFile(QStringLiteral("lang/English.xml"),
                        {{"Main",
                          {{"Open", "Open the file"},
                           {"OpenFiles", "Open the files"},
                           {"Save", "Save the file"},
                           {"Confirm", "OK"},
                           {"Accept", "Yes"}}},
                         {"Dialogs",
                          {{"OK", "OK"}, {"Yes", "Yes"}, {"OpenButton", "Open the file"}, {"SaveButton", "Save the file"}}}});
    // Only Main/Open, Save and Confirm and Dialogs/OK are translated. Confirm's "Gut" differs from
    // Dialogs/OK's "OK". OpenFiles, Accept, Yes, OpenButton and SaveButton start empty.
    f.WriteLanguageFile(QStringLiteral("lang/Deutsch.xml"),
                        {{"Main", {{"Open", "Die Datei öffnen"}, {"Save", "Die Datei speichern"}, {"Confirm", "Gut"}}},
                         {"Dialogs", {{"OK", "OK"}}}});
    TfrmMain& w = f.Show();
    w.OpenReference(f.Folder() + QStringLiteral("lang/English.xml"));
    w.OpenTranslation(f.Folder() + QStringLiteral("lang/Deutsch.xml"));
    return w;
}

bool WaitForFill(const TfrmMain& w)
{
    // A hidden MemoryPanel is taken as the end of the filling. This returns false if the panel is
    // still shown when FillTimeoutMs runs out.
    return QTest::qWaitFor([&] { return w.MemoryPanel->isHidden(); }, FillTimeoutMs);
}

// Keeps the panel's order, so a comparison also checks the ranking.
QStringList Translations(const TSuggestionsPanel& panel)
{
    QStringList texts;
    for (int i = 0; i < panel.Count(); ++i)
        texts << panel.Item(i)->TranslationLabel->text();
    return texts;
}

// Reads the stored translation, not the editor cell, so the checks see what really reached the
// data. An unset row reads as an empty QString.
QString Value(TMainWindowFixture& f, const char* section, const char* name)
{
    return f.To().GetValue(QString::fromLatin1(section), QString::fromLatin1(name));
}

// Closes the window as the user does and shows a new one on the same target.
TfrmMain& Restart(TMainWindowFixture& f)
{
    // close() goes the way a user's close does before the delete. Window is cleared before Show
    // sets up the new window.
    f.Window->close();
    delete f.Window;
    f.Window = nullptr;
    return f.Show();
}

QString CurrentPlace(TMainWindowFixture& f)
{
    // Gives "group/name", for example "Dialogs/OK", from the current group and column 0 of the
    // current row.
    return f.CurrentGroupName() + u'/' + f.Window->sgMain->Cells(0, f.Window->sgMain->Row());
}

} // namespace

class TestMemoryWindow : public QObject {
    Q_OBJECT

private slots:
    // Each test starts with a memory of its own.
    void init()
    {
        // Replacing the directory drops the previous test's directory. XDG_DATA_HOME then points
        // the memory at the new one, which is where damagedMemoryLeavesTheEditorWorking puts its
        // file.
        FData = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", FData->path().toLocal8Bit());
    }

    void panelShowsTheSuggestionsForTheCurrentRow()
    {
        TMainWindowFixture f;
        TfrmMain& w = ShowWithMemory(f);
        // Suggestions are only checked once the memory has filled.
        QVERIFY(WaitForFill(w));
        const TSuggestionsPanel& panel = *w.SuggestionsPanel;
        QVERIFY(panel.isVisible());
        QCOMPARE(w.dockWidgetArea(w.SuggestionsPanel), Qt::RightDockWidgetArea);
        // The panel's left edge lies right of the central widget, so it really sits on the right
        // side.
        QVERIFY(panel.geometry().left() > w.centralWidget()->geometry().right());

        // The same text first, from the file and row it was made in; then a
        // text one word away, that word marked.
        w.GotoEntry(QStringLiteral("Dialogs"), 2);
        // Until the row's answer comes, what the panel shows is not the row's to insert.
        QTest::keyClick(f.Editor(), Qt::Key_1, Qt::ControlModifier);
        // Ctrl+1 went in before the answer for the row, so nothing was inserted and OpenButton
        // stays empty.
        QCOMPARE(Value(f, "Dialogs", "OpenButton"), QString());
        // Dialogs row 2 is OpenButton, "Open the file". Main/Open has the same text and comes
        // first. Main/Save, "Save the file", is one word away and comes second.
        QTRY_COMPARE(Translations(panel),
                     (QStringList{QStringLiteral("Die Datei öffnen"), QStringLiteral("Die Datei speichern")}));
        QCOMPARE(panel.Item(0)->ScoreLabel->text(), QStringLiteral("100 %"));
        QCOMPARE(panel.Item(0)->OriginLabel->text(), QStringLiteral("Deutsch.xml · Main/Open"));
        // An exact match shows no source text, since it would only repeat the row's.
        QVERIFY(panel.Item(0)->SourceLabel->isHidden());
        QVERIFY(panel.Suggestion(1).Score < 100);
        QCOMPARE(panel.Item(1)->OriginLabel->text(), QStringLiteral("Deutsch.xml · Main/Save"));
        // The source line marks the differing word as the memory's "Save" against the row's
        // "Open".
        QVERIFY2(panel.Item(1)->SourceLabel->text().contains(
                     QRegularExpression(QStringLiteral("<span[^>]*>Save</span> the file &rarr; <span[^>]*>Open</span>$"))),
                 qPrintable(panel.Item(1)->SourceLabel->text()));
        // Two suggestions enable the insert action at index 1.
        QVERIFY(w.acInsertSuggestion[1]->isEnabled());

        // A row's own text as saved is no suggestion for it.
        w.GotoEntry(QStringLiteral("Main"), 0);
        // Main/Open's own saved text is left out, and the empty OpenButton offers nothing, so only
        // Save's text is left.
        QTRY_COMPARE(Translations(panel), QStringList{QStringLiteral("Die Datei speichern")});

        // A text like one of the memory's: "file" against "files".
        w.GotoEntry(QStringLiteral("Main"), 1);
        QTRY_COMPARE(Translations(panel), QStringList{QStringLiteral("Die Datei öffnen")});
        const int score = panel.Suggestion(0).Score;
        // "Open the files" against "Open the file" must score at least 60 and stay under 100.
        QVERIFY2(score >= 60 && score < 100, qPrintable(QString::number(score)));
        QVERIFY(panel.Item(0)->SourceLabel->isVisibleTo(w.SuggestionsPanel));
        QVERIFY2(panel.Item(0)->SourceLabel->text().contains(
                     QRegularExpression(QStringLiteral("Open the <span[^>]*>file</span> &rarr; <span[^>]*>files</span>$"))),
                 qPrintable(panel.Item(0)->SourceLabel->text()));
        QVERIFY(w.acInsertSuggestion[0]->isEnabled());
        // With a single suggestion the second insert action is off.
        QVERIFY(!w.acInsertSuggestion[1]->isEnabled());

        // Nothing like it: a note instead.
        w.GotoEntry(QStringLiteral("Dialogs"), 1);
        // Dialogs row 1 is "Yes", and no translated row has a text like it.
        QTRY_COMPARE(panel.Count(), 0);
        QVERIFY(panel.NoteLabel->isVisibleTo(w.SuggestionsPanel));
        QVERIFY(!w.acInsertSuggestion[0]->isEnabled());
    }

    // The test runs once by key and once by double-click.
    void suggestionGoesIntoTheCellAsAnUndoableEdit_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Ctrl+1") << true;
        QTest::newRow("double-click") << false;
    }

    void suggestionGoesIntoTheCellAsAnUndoableEdit()
    {
        QFETCH(bool, byKey);
        TMainWindowFixture f;
        TfrmMain& w = ShowWithMemory(f);
        QVERIFY(WaitForFill(w));
        w.GotoEntry(QStringLiteral("Main"), 1);
        // Main row 1 is OpenFiles, whose only suggestion is Main/Open's.
        QTRY_COMPARE(w.SuggestionsPanel->Count(), 1);
        if (byKey)
            QTest::keyClick(f.Editor(), Qt::Key_1, Qt::ControlModifier);
        else
            QTest::mouseDClick(w.SuggestionsPanel->Item(0), Qt::LeftButton);
        QCOMPARE(f.Editor()->text(), QStringLiteral("Die Datei öffnen"));
        QCOMPARE(Value(f, "Main", "OpenFiles"), QStringLiteral("Die Datei öffnen"));
        QVERIFY(w.acSave->isEnabled());
        // Focus goes back to the editor, so typing goes straight on after the inserted text.
        QVERIFY(f.Editor()->hasFocus());

        // Typing goes on after it, and undo takes the typing and then the suggestion back.
        QTest::keyClicks(f.Editor(), QStringLiteral("!"));
        QCOMPARE(Value(f, "Main", "OpenFiles"), QStringLiteral("Die Datei öffnen!"));
        w.acUndo->trigger();
        w.acUndo->trigger();
        // Two undos give an empty row: the first takes the "!" and the second the suggestion, so
        // the insertion is its own undo step.
        QCOMPARE(Value(f, "Main", "OpenFiles"), QString());
    }

    void consistencyNoteFollowsTheTranslation()
    {
        TMainWindowFixture f;
        TfrmMain& w = ShowWithMemory(f);
        const QLabel& note = *w.SuggestionsPanel->ConsistencyLabel;
        w.GotoEntry(QStringLiteral("Main"), 3); // "OK" as "Gut"; Dialogs/OK keeps "OK"
        // The rows sharing a reference text are found off the window's thread.
        QTRY_VERIFY(note.isVisibleTo(w.SuggestionsPanel));
        // The note names the other row as a link, followed by its translation.
        QVERIFY2(note.text().contains(QStringLiteral("Translated differently elsewhere in this file")), qPrintable(note.text()));
        QVERIFY2(note.text().contains(QStringLiteral("Dialogs/OK</a>: OK")), qPrintable(note.text()));

        // The same translation in both rows: nothing to note.
        f.Editor()->selectAll();
        QTest::keyClicks(f.Editor(), QStringLiteral("OK"));
        // With the same "OK" in both rows the note hides at once, without waiting for the search.
        QVERIFY(note.isHidden());
        w.acUndo->trigger();
        QTRY_VERIFY(note.isVisibleTo(w.SuggestionsPanel));

        // A row of the note is a link to it.
        emit w.SuggestionsPanel->ConsistencyLabel->linkActivated(QStringLiteral("0"));
        QCOMPARE(CurrentPlace(f), QStringLiteral("Dialogs/OK"));
        // Seen from Dialogs/OK, the note now lists Main/Confirm with "Gut".
        QVERIFY(note.text().contains(QStringLiteral("Main/Confirm</a>: Gut")));

        // An empty row has nothing to differ from.
        w.GotoEntry(QStringLiteral("Main"), 4);
        QVERIFY(note.isHidden());
    }

    void fillFromMemoryFillsTheSameTextsAsOneStep()
    {
        TMainWindowFixture f;
        TfrmMain& w = ShowWithMemory(f);
        QVERIFY(WaitForFill(w));
        // The steps are counted after the filling, so only Fill From Memory's own step is
        // compared.
        const int steps = f.History().count();
        w.acFillFromMemory->trigger();
        // Two rows qualify: OpenButton and SaveButton are empty and match Main/Open and Main/Save
        // exactly.
        QCOMPARE(f.Dialogs.Texts(), QStringList{QStringLiteral("2 empty row(s) filled from the memory.")});
        QCOMPARE(Value(f, "Dialogs", "OpenButton"), QStringLiteral("Die Datei öffnen"));
        QCOMPARE(Value(f, "Dialogs", "SaveButton"), QStringLiteral("Die Datei speichern"));
        // Only the same text: a similar one stays for the translator.
        QCOMPARE(Value(f, "Main", "OpenFiles"), QString());
        // Both rows are filled in one undo step, and the undo below clears both.
        QCOMPARE(f.History().count(), steps + 1);
        QCOMPARE(f.History().undoText(), QStringLiteral("Fill From Memory"));

        w.acUndo->trigger();
        QCOMPARE(Value(f, "Dialogs", "OpenButton"), QString());
        QCOMPARE(Value(f, "Dialogs", "SaveButton"), QString());

        // Nothing left to fill once it is done.
        w.acRedo->trigger();
        w.acFillFromMemory->trigger();
        QCOMPARE(f.Dialogs.Texts().last(),
                 QStringLiteral("The memory has no translation of the same text for any empty row."));
        QCOMPARE(f.History().count(), steps + 1);
    }

    void savedTranslationJoinsTheMemory()
    {
        TMainWindowFixture f;
        TfrmMain& w = ShowWithMemory(f);
        QVERIFY(WaitForFill(w));
        // Main row 4 is Accept, "Yes", which has no suggestion yet.
        w.GotoEntry(QStringLiteral("Main"), 4); // "Yes", which no file translates yet
        QTRY_VERIFY(w.SuggestionsPanel->NoteLabel->isVisibleTo(w.SuggestionsPanel));
        // Dialogs row 1 also reads "Yes". Once its "Ja" is saved, the memory must offer it to
        // Accept.
        w.GotoEntry(QStringLiteral("Dialogs"), 1);
        f.Editor()->selectAll();
        QTest::keyClicks(f.Editor(), QStringLiteral("Ja"));
        w.acSave->trigger();
        QVERIFY(!w.acSave->isEnabled());
        w.GotoEntry(QStringLiteral("Main"), 4);
        // The saved text may take as long as a fill to reach the memory, hence FillTimeoutMs.
        QTRY_COMPARE_WITH_TIMEOUT(Translations(*w.SuggestionsPanel), QStringList{QStringLiteral("Ja")}, FillTimeoutMs);
    }

    void notesWhenNothingCanBeAsked()
    {
        TMainWindowFixture f;
        // Only the target is written and no language file is opened. So the note points to
        // Translate From, no filling happens, and Fill From Memory only informs, with no undo
        // step.
        f.WriteStandardTarget(QStringLiteral("Orvo"), Groups());
        TfrmMain& w = f.Show();
        QVERIFY(w.SuggestionsPanel->NoteLabel->text().contains(QStringLiteral("Translate From")));
        QVERIFY(w.MemoryPanel->isHidden());
        w.acFillFromMemory->trigger();
        QCOMPARE(f.Dialogs.Shown.size(), 1);
        QCOMPARE(f.Dialogs.Shown[0].Title, QStringLiteral("Information"));
        QCOMPARE(f.History().count(), 0);
    }

    void damagedMemoryLeavesTheEditorWorking()
    {
        // The path lies under the XDG data directory set in init.
        const QString path = FData->path() + QStringLiteral("/lingrid/memory.sqlite");
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // 8192 bytes of 'x' put a file that is no database where the memory is looked for.
        damaged.write(QByteArray(8192, 'x'));
        damaged.close();

        TMainWindowFixture f;
        TfrmMain& w = ShowWithMemory(f);
        const QLabel& note = *w.SuggestionsPanel->NoteLabel;
        QTRY_VERIFY_WITH_TIMEOUT(note.text().contains(QStringLiteral("without suggestions")), FillTimeoutMs);
        QVERIFY2(note.text().contains(path), qPrintable(note.text()));
        QCOMPARE(w.MemoryPanel->text(), QStringLiteral("Memory unavailable"));
        QVERIFY(w.MemoryPanel->isVisibleTo(&w));
        // The failure shows in the note and the status panel, with no box.
        QVERIFY(f.Dialogs.Shown.isEmpty());

        // Typing and saving work on; the damaged file stays as it was.
        w.GotoEntry(QStringLiteral("Dialogs"), 1);
        f.Editor()->selectAll();
        QTest::keyClicks(f.Editor(), QStringLiteral("Ja"));
        w.acSave->trigger();
        QVERIFY(!w.acSave->isEnabled());

        w.acFillFromMemory->trigger();
        QCOMPARE(f.Dialogs.Shown.size(), 1);
        QCOMPARE(f.Dialogs.Shown[0].Title, QStringLiteral("Error"));
        QVERIFY2(f.Dialogs.Shown[0].Text.contains(QStringLiteral("Nothing was filled")), qPrintable(f.Dialogs.Shown[0].Text));
        // The unchanged size shows that the damaged file was neither rewritten nor replaced.
        QCOMPARE(QFileInfo(path).size(), 8192);
    }

    void panelToggleAndPlaceAreRemembered()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget(QStringLiteral("Orvo"), Groups());
        TfrmMain* w = &f.Show();
        QMenu* menu = w->TranslationMenu();
        QStringList items;
        for (QAction* item : menu->actions())
            items << item->text().section(u'\t', 0, 0);
        QVERIFY2(items.contains(QStringLiteral("S&uggestions")), qPrintable(items.join(u',')));
        QVERIFY(items.contains(QStringLiteral("Fill From &Memory")));

        QVERIFY(w->acShowSuggestions->isChecked());
        w->acShowSuggestions->trigger();
        QVERIFY(w->SuggestionsPanel->isHidden());

        w = &Restart(f);
        // The hidden state lasts over a restart, and the toggle is unchecked to match.
        QVERIFY(w->SuggestionsPanel->isHidden());
        QVERIFY(!w->acShowSuggestions->isChecked());
        w->acShowSuggestions->trigger();
        QVERIFY(w->SuggestionsPanel->isVisible());
        w->removeDockWidget(w->SuggestionsPanel);
        // The panel is moved to the bottom dock area, which the next restart must restore.
        w->addDockWidget(Qt::BottomDockWidgetArea, w->SuggestionsPanel);
        w->SuggestionsPanel->show();

        w = &Restart(f);
        QVERIFY(w->SuggestionsPanel->isVisible());
        QCOMPARE(w->dockWidgetArea(w->SuggestionsPanel), Qt::BottomDockWidgetArea);
    }

private:
    // The directory lives until the next init replaces it, or until the test object is destroyed.
    std::unique_ptr<QTemporaryDir> FData;
};

QTEST_MAIN(TestMemoryWindow)
#include "test_memory_window.moc"
