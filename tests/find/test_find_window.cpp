#include "TMainWindowFixture.h"
#include "editor/UCellEditor.h"
#include "editor/UGridModel.h"
#include "editor/UWindowMatchMarks.h"
#include "ui/UFindBar.h"

#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {

void Press(TfrmMain& w, QKeyCombination key)
{
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : &w, key.key(), key.keyboardModifiers());
}

// Reference texts for every entry; translations for Main and Dialogs/OK only.
void FillTables(TMainWindowFixture& f)
{
    for (const auto& [group, entries] : TMainWindowFixture::StandardGroups())
        for (const auto& [name, value] : entries) {
            f.From().SetValue(group, name, QStringLiteral("from ") + value);
            if (group == QLatin1String("Main") || name == QLatin1String("OK"))
                f.To().SetValue(group, name, QStringLiteral("to ") + value);
        }
    f.To().SetValue(QStringLiteral("Main"), QStringLiteral("Save"), QStringLiteral("Straße"));
    // Filled behind the window's back: it learns of it as of an opened translation.
    f.TablesFilled();
}

// Opens the bar and searches for text with Enter, as the translator would.
void FindFirst(TfrmMain& w, const QString& text)
{
    Press(w, Qt::CTRL | Qt::Key_F);
    QTest::keyClicks(w.FindBar->FindEdit, text);
    Press(w, Qt::Key_Return);
}

// Spans as "start+length", comma-separated.
QString SpansText(const std::vector<TTextSpan>& spans)
{
    QStringList parts;
    for (const TTextSpan& span : spans)
        parts.append(QStringLiteral("%1+%2").arg(span.Start).arg(span.Length));
    return parts.join(u',');
}

// The cell editor's match marks, as SpansText shows spans.
QString EditorMarks(const TCellEditor* editor)
{
    std::vector<TTextSpan> spans;
    for (const QTextEdit::ExtraSelection& mark : editor->extraSelections())
        spans.push_back({mark.cursor.selectionStart(), mark.cursor.selectionEnd() - mark.cursor.selectionStart()});
    return SpansText(spans);
}

} // namespace

class TestFindWindow : public QObject {
    Q_OBJECT
private slots:
    void menuShowsEveryShortcut()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        QStringList items;
        for (QAction* item : w.TranslationMenu()->actions())
            items.append(item->text());
        QCOMPARE(items.mid(0, 11), QStringList({"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "&Find...\tCtrl+F", "Find &Next\tF3",
                                                "Find &Previous\tShift+F3", "&Go to ID...\tCtrl+G", "Only &Empty", "",
                                                "Next P&roblem\tCtrl+F8", "Previous Pro&blem\tCtrl+F7", "&Checks"}));
        // Commands added later come after these, in this order among others.
        qsizetype at = 11;
        for (const char* added : {"Cop&y Reference Text\tCtrl+B", "Only Pr&oblems", "Re&place...\tCtrl+H", "Only C&hanged",
                                  "Ne&xt Changed\tShift+F8", "Pre&vious Changed\tShift+F7", "&Mark as Up to Date\tCtrl+K",
                                  "Compare Reference &With..."}) {
            const qsizetype found = items.indexOf(QString::fromUtf8(added), at);
            QVERIFY2(found >= at, added);
            at = found + 1;
        }
        QVERIFY(w.TranslationMenu()->actions().at(items.indexOf("Only &Empty"))->isCheckable());
    }

    // Ctrl+F from the cell editor, Enter to a match in another group, Esc back
    // to the found cell, and typing there changes that entry.
    void findFromCellEditorAndType()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        FillTables(f);
        QVERIFY(f.Editor() && f.Editor()->hasFocus());

        FindFirst(w, QStringLiteral("THRILLER"));
        QVERIFY(w.FindBar->isVisible());
        QVERIFY(w.FindBar->FindEdit->hasFocus());
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Genre"));
        QCOMPARE(w.sgMain->Row(), 2);
        QCOMPARE(w.sgMain->Col(), 2);
        QTRY_COMPARE(w.FindBar->CountLabel->text(), QStringLiteral("1 of 1 matches"));

        Press(w, Qt::Key_Escape);
        QVERIFY(!w.FindBar->isVisible());
        QVERIFY(f.Editor() && f.Editor()->hasFocus());
        QTest::keyClicks(f.Editor(), QStringLiteral("Reißer"));
        QCOMPARE(f.To().GetValue(QStringLiteral("Genre"), QStringLiteral("17")), QStringLiteral("Reißer"));

        // Ctrl+F again selects the old text, so typing replaces it.
        Press(w, Qt::CTRL | Qt::Key_F);
        QVERIFY(w.FindBar->FindEdit->hasFocus());
        QCOMPARE(w.FindBar->FindEdit->selectedText(), QStringLiteral("THRILLER"));
    }

    // F3 and Shift+F3 from a start cell, with the note on wrapping.
    void nextAndPrevious_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<QString>("endGroup");
        QTest::addColumn<int>("endRow");
        QTest::addColumn<QString>("note");

        QTest::newRow("F3 to the next group") << "from o" << "Main" << 5 << false << "Dialogs" << 1 << "";
        QTest::newRow("F3 wraps") << "strasse" << "Genre" << 1 << false << "Main" << 4 << "Search wrapped";
        QTest::newRow("Shift+F3") << "from" << "Dialogs" << 1 << true << "Main" << 5 << "";
        QTest::newRow("Shift+F3 wraps") << "from" << "Main" << 1 << true << "Genre" << 3 << "Search wrapped";
        QTest::newRow("only the start matches") << "cancel" << "Dialogs" << 2 << false << "Dialogs" << 2
                                                << "Search wrapped";
    }
    void nextAndPrevious()
    {
        QFETCH(QString, text);
        QFETCH(QString, group);
        QFETCH(int, row);
        QFETCH(bool, backward);
        QFETCH(QString, endGroup);
        QFETCH(int, endRow);
        QFETCH(QString, note);

        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        FillTables(f);
        Press(w, Qt::CTRL | Qt::Key_F);
        QTest::keyClicks(w.FindBar->FindEdit, text);
        w.GotoEntry(group, row - 1);
        Press(w, backward ? Qt::SHIFT | Qt::Key_F3 : QKeyCombination(Qt::Key_F3));
        QCOMPARE(f.CurrentGroupName(), endGroup);
        QCOMPARE(w.sgMain->Row(), endRow);
        QCOMPARE(w.sgMain->Col(), 2);
        QCOMPARE(w.FindBar->NoteLabel->text(), note);
    }

    void noMatchesAndInvalidPattern()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        FillTables(f);
        FindFirst(w, QStringLiteral("absent"));
        QCOMPARE(w.FindBar->CountLabel->text(), QStringLiteral("No matches"));
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Main"));
        QCOMPARE(w.sgMain->Row(), 1);

        w.FindBar->RegexButton->setChecked(true);
        w.FindBar->FindEdit->setText(QStringLiteral("(from"));
        QVERIFY(!w.FindBar->FindEdit->toolTip().isEmpty());
        Press(w, Qt::Key_Return);
        QCOMPARE(w.sgMain->Row(), 1);
        QCOMPARE(w.FindBar->CountLabel->text(), QStringLiteral("No matches"));
        w.FindBar->FindEdit->setText(QStringLiteral("^from (Yes|OK)$"));
        QVERIFY(w.FindBar->FindEdit->toolTip().isEmpty());
        QTRY_COMPARE(w.FindBar->CountLabel->text(), QStringLiteral("2 matches"));
    }

    // A pattern that runs into the match limit ends the count and Find Next
    // with a clear word; the next pattern counts again.
    void costlyPatternGivesUp()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        FillTables(f);
        f.From().SetValue(QStringLiteral("Dialogs"), QStringLiteral("Yes"), QString(30, u'a') + u'!');
        f.TablesFilled();
        Press(w, Qt::CTRL | Qt::Key_F);
        w.FindBar->RegexButton->setChecked(true);
        // Every ID would match before the costly text is tried.
        w.FindBar->IdColumnButton->setChecked(false);
        w.FindBar->FindEdit->setText(QStringLiteral(R"((\w+\s?)+$)"));
        QTRY_COMPARE(w.FindBar->CountLabel->text(), QStringLiteral("Pattern too costly"));
        Press(w, Qt::Key_Return);
        QCOMPARE(w.FindBar->CountLabel->text(), QStringLiteral("Pattern too costly"));
        w.FindBar->FindEdit->setText(QStringLiteral("^from (Yes|OK)$"));
        QTRY_COMPARE(w.FindBar->CountLabel->text(), QStringLiteral("1 matches"));
    }

    // The matches a cell marks follow the find's options and columns; in
    // group Main, rows 1 to 5 are Title, Quit, Open, Save (translated
    // "Straße") and Close, each "from X" and "to X".
    void cellsMarkMatches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("options"); // c: match case, w: whole words, r: regular expression
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("spans");

        QTest::newRow("every match in the ID") << "o" << "" << 0 << 3 << "0+1";
        QTest::newRow("in From") << "o" << "" << 1 << 3 << "2+1,5+1";
        QTest::newRow("in To") << "o" << "" << 2 << 2 << "1+1";
        QTest::newRow("match case") << "O" << "c" << 1 << 3 << "5+1";
        QTest::newRow("whole words") << "to" << "w" << 2 << 2 << "0+2";
        QTest::newRow("whole words, inside a word") << "it" << "w" << 1 << 2 << "";
        QTest::newRow("case folding") << "strasse" << "" << 2 << 4 << "0+6";
        QTest::newRow("regular expression") << "(Q|C)\\w+" << "r" << 0 << 5 << "0+5";
        QTest::newRow("empty matches mark nothing") << "x*" << "r" << 2 << 2 << "";
        QTest::newRow("invalid expression") << "(o" << "r" << 2 << 2 << "";
        QTest::newRow("header row") << "T" << "" << 0 << 0 << "";
    }
    void cellsMarkMatches()
    {
        QFETCH(QString, text);
        QFETCH(QString, options);
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QString, spans);

        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        FillTables(f);
        w.GotoEntry(QStringLiteral("Main"), 0);
        Press(w, Qt::CTRL | Qt::Key_F);
        w.FindBar->MatchCaseButton->setChecked(options.contains(u'c'));
        w.FindBar->WholeWordsButton->setChecked(options.contains(u'w'));
        w.FindBar->RegexButton->setChecked(options.contains(u'r'));
        QTest::keyClicks(w.FindBar->FindEdit, text);
        QCOMPARE(SpansText(w.MatchMarks->CellMatches(col, row).Spans), spans);
    }

    // The row under the cursor marks stronger, its Translate To text in the
    // cell editor; a column the search leaves out and a closed bar mark nothing.
    void markedMatchesFollowCursorColumnsAndBar()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        FillTables(f);
        w.GotoEntry(QStringLiteral("Main"), 1);
        FindFirst(w, QStringLiteral("o"));
        QCOMPARE(w.sgMain->Row(), 3);
        QVERIFY(w.MatchMarks->CellMatches(1, 3).Current);
        QVERIFY(!w.MatchMarks->CellMatches(1, 2).Current);
        QCOMPARE(EditorMarks(f.Editor()), QStringLiteral("1+1,3+1"));

        // The editor follows typing, and a text with CR LF breaks.
        f.Editor()->setFocus();
        f.Editor()->end(false);
        QTest::keyClicks(f.Editor(), QStringLiteral("o"));
        QCOMPARE(EditorMarks(f.Editor()), QStringLiteral("1+1,3+1,7+1"));
        w.FindBar->FindEdit->setText(QStringLiteral("Qu"));
        w.GotoEntry(QStringLiteral("Main"), 0);
        f.To().SetValue(QStringLiteral("Main"), QStringLiteral("Title"), QStringLiteral("a\r\nQu"));
        f.TablesFilled();
        w.GotoEntry(QStringLiteral("Main"), 0);
        QCOMPARE(EditorMarks(f.Editor()), QStringLiteral("2+2"));

        w.FindBar->FindEdit->setText(QStringLiteral("o"));
        w.FindBar->ToColumnButton->setChecked(false);
        QCOMPARE(EditorMarks(f.Editor()), QString());
        QCOMPARE(SpansText(w.MatchMarks->CellMatches(2, 2).Spans), QString());
        QCOMPARE(SpansText(w.MatchMarks->CellMatches(1, 2).Spans), QStringLiteral("2+1"));

        w.FindBar->ToColumnButton->setChecked(true);
        w.FindBar->FindEdit->setFocus();
        Press(w, Qt::Key_Escape);
        QVERIFY(w.FindBar->isHidden());
        QCOMPARE(SpansText(w.MatchMarks->CellMatches(1, 2).Spans), QString());
        QCOMPARE(EditorMarks(f.Editor()), QString());
    }

    // Find Next sees every change of the tables: typing, its undo, another
    // reference file and a change of a whole group.
    void findNextFollowsChanges()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        FillTables(f);
        const auto findNextFrom = [&](const QString& group, int entry) {
            w.GotoEntry(group, entry);
            w.acFindNextExecute();
            return std::pair(f.CurrentGroupName(), w.sgMain->Row());
        };
        using TCell = std::pair<QString, int>;
        FindFirst(w, QStringLiteral("krimi"));
        QCOMPARE(findNextFrom("Main", 0), TCell("Main", 1));
        QCOMPARE(w.FindBar->CountLabel->text(), QStringLiteral("No matches"));

        w.GotoEntry(QStringLiteral("Genre"), 2);
        w.sgMainSetEditText(2, 3, QStringLiteral("Krimi"));
        QCOMPARE(findNextFrom("Main", 0), TCell("Genre", 3));
        QTRY_COMPARE(w.FindBar->CountLabel->text(), QStringLiteral("1 of 1 matches"));

        w.acUndo->trigger();
        QCOMPARE(findNextFrom("Main", 0), TCell("Main", 1));

        f.WriteLanguageFile(QStringLiteral("lang/ref.xml"), {{"Dialogs", {{"Yes", "Krimi ja"}}}});
        w.OpenReference(f.Folder() + QStringLiteral("lang/ref.xml"));
        QCOMPARE(findNextFrom("Main", 0), TCell("Dialogs", 3));

        // A command's change of one group, as the genre import makes it.
        auto table = f.To().Clone();
        table->SetValue(QStringLiteral("Genre"), QStringLiteral("16"), QStringLiteral("Krimi"));
        w.Session().ReplaceTo(std::move(table), QStringLiteral("Import Genre"));
        QCOMPARE(findNextFrom("Dialogs", 2), TCell("Genre", 1));
        QTRY_COMPARE(w.FindBar->CountLabel->text(), QStringLiteral("2 of 2 matches"));
    }

    void gotoId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("group"); // empty: no such ID
        QTest::addColumn<int>("row");

        QTest::newRow("section and name") << "Dialogs/Cancel" << "Dialogs" << 2;
        QTest::newRow("name only") << "Yes" << "Dialogs" << 3;
        QTest::newRow("letter case aside") << "genre/18" << "Genre" << 3;
        QTest::newRow("unknown") << "Dialogs/Nope" << "" << 1;
    }
    void gotoId()
    {
        QFETCH(QString, id);
        QFETCH(QString, group);
        QFETCH(int, row);

        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        Press(w, Qt::CTRL | Qt::Key_G);
        QVERIFY(w.FindBar->GotoEdit->hasFocus());
        QCOMPARE(w.FindBar->GotoEdit->completer()->model()->rowCount(), 11);
        QTest::keyClicks(w.FindBar->GotoEdit, id);
        w.FindBar->GotoEdit->completer()->popup()->hide();
        QTest::keyClick(w.FindBar->GotoEdit, Qt::Key_Return);
        QCOMPARE(f.CurrentGroupName(), group.isEmpty() ? QStringLiteral("Main") : group);
        QCOMPARE(w.sgMain->Row(), row);
        QCOMPARE(w.FindBar->NoteLabel->text(), group.isEmpty() ? QStringLiteral("No ID \"%1\"").arg(id) : QString());
    }

    // The bar fits whatever width the window allows: opening it, a count and
    // a long note never widen the window, also at its narrowest; the bar
    // grows taller instead, every control of it whole.
    void barNeverWidensTheWindow_data()
    {
        QTest::addColumn<bool>("narrowest");
        QTest::newRow("narrowest") << true;
        QTest::newRow("as opened") << false;
    }
    void barNeverWidensTheWindow()
    {
        QFETCH(bool, narrowest);
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        FillTables(f);
        const int least = w.minimumSizeHint().width();
        if (narrowest)
            w.resize(least, w.height());
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const int width = w.width();

        FindFirst(w, QStringLiteral("from"));
        QTRY_VERIFY(w.FindBar->CountLabel->text().contains(QStringLiteral(" of ")));
        w.FindBar->ShowNote(QStringLiteral("No ID \"%1\"").arg(QString(300, u'x')), true);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(w.minimumSizeHint().width(), least);
        QCOMPARE(w.width(), width);
        for (QWidget* control : w.FindBar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (control->isVisible())
                QVERIFY2(w.FindBar->rect().contains(control->geometry()), qPrintable(control->objectName()));
        QCOMPARE(w.FindBar->height(), w.FindBar->heightForWidth(w.FindBar->width()));

        Press(w, Qt::Key_Escape);
        w.FindBar->hide();
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(w.width(), width);
    }

    // While the bar has the focus each underlined letter reaches its control,
    // never the field's text nor a menu; the window's keys work from every
    // control of the bar.
    void barKeysFromEveryControl()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        FillTables(f);
        Press(w, Qt::CTRL | Qt::Key_H); // the replace row too
        QTest::keyClicks(w.FindBar->FindEdit, QStringLiteral("x"));
        QStringList letters;
        for (QToolButton* toggle : w.FindBar->findChildren<QToolButton*>()) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(toggle->text());
            if (mnemonic.isEmpty())
                continue;
            letters.append(mnemonic.toString());
            if (!toggle->isCheckable()) // Replace All: its letter only must be the bar's own
                continue;
            w.FindBar->FindEdit->setFocus();
            const bool checked = toggle->isChecked();
            Press(w, mnemonic[0]);
            // A button shows the press for a moment before it clicks.
            QTRY_VERIFY2(toggle->isChecked() != checked, qPrintable(toggle->text()));
            QVERIFY(!QApplication::activePopupWidget());
        }
        for (QLabel* label : w.FindBar->findChildren<QLabel*>()) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(label->text());
            if (mnemonic.isEmpty())
                continue;
            letters.append(mnemonic.toString());
            w.FindBar->OnlyEmptyButton->setFocus();
            Press(w, mnemonic[0]);
            QVERIFY2(label->buddy()->hasFocus(), qPrintable(label->text()));
        }
        QCOMPARE(letters.size(), 12);
        QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
        // Letters that are no mnemonic of the bar type nothing either.
        w.FindBar->FindEdit->setFocus();
        Press(w, Qt::ALT | Qt::Key_Q);
        QCOMPARE(w.FindBar->FindEdit->text(), QStringLiteral("x"));

        // The window's keys, Ctrl+X (Exit) among them, from every control.
        QObject::disconnect(w.acExit, &QAction::triggered, nullptr, nullptr);
        QSignalSpy exits(w.acExit, &QAction::triggered);
        int controls = 0;
        for (QWidget* control : w.FindBar->findChildren<QWidget*>()) {
            if (!control->isVisible() || !(control->focusPolicy() & Qt::TabFocus))
                continue;
            ++controls;
            control->setFocus();
            Press(w, Qt::CTRL | Qt::Key_X);
            QVERIFY2(exits.size() == controls, qPrintable(control->metaObject()->className()));
        }
        QVERIFY(controls >= 11);
        QCOMPARE(w.FindBar->FindEdit->text(), QStringLiteral("x"));
    }

    // Only Empty shows the untranslated rows of the groups that have any; F8
    // and F6 walk over them; Save still writes every entry.
    void onlyEmptyFiltersAndSaveWritesAll()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        FillTables(f);
        f.SetToFileName(QStringLiteral("de.xml"));

        w.acOnlyEmpty->trigger();
        QVERIFY(w.FindBar->OnlyEmptyButton->isChecked());
        QVERIFY(w.tvGroups->topLevelItem(0)->isHidden()); // Main is all translated
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Dialogs"));
        QCOMPARE(w.sgMain->RowCount(), 3);
        QCOMPARE(w.sgMain->Cells(0, 1), QStringLiteral("Cancel"));
        QCOMPARE(w.sgMain->Cells(0, 2), QStringLiteral("Yes"));

        Press(w, Qt::Key_F8);
        QCOMPARE(w.sgMain->Cells(0, w.sgMain->Row()), QStringLiteral("Yes"));
        QTest::keyClicks(f.Editor(), QStringLiteral("Ja"));
        QCOMPARE(f.To().GetValue(QStringLiteral("Dialogs"), QStringLiteral("Yes")), QStringLiteral("Ja"));
        Press(w, Qt::Key_F5);
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Dialogs"));
        Press(w, Qt::Key_F6);
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Genre"));
        QCOMPARE(w.sgMain->RowCount(), 4);

        // Filter on top: only the empty rows that match.
        Press(w, Qt::CTRL | Qt::Key_F);
        QTest::keyClicks(w.FindBar->FindEdit, QStringLiteral("thriller"));
        w.FindBar->FilterButton->setChecked(true);
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Genre"));
        QCOMPARE(w.sgMain->RowCount(), 2);
        QCOMPARE(w.sgMain->Cells(0, 1), QStringLiteral("17"));

        w.acSave->trigger();
        TStrStrings saved;
        saved.LoadFromFile(f.Folder() + QStringLiteral("lang/de.xml"));
        QCOMPARE(saved.EntryCount(QStringLiteral("Main")), 5);
        QCOMPARE(saved.GetValue(QStringLiteral("Dialogs"), QStringLiteral("Yes")), QStringLiteral("Ja"));

        w.FindBar->FilterButton->setChecked(false);
        w.acOnlyEmpty->trigger();
        QVERIFY(!w.tvGroups->topLevelItem(0)->isHidden());
        QCOMPARE(w.sgMain->RowCount(), 4);
    }
};

QTEST_MAIN(TestFindWindow)
#include "test_find_window.moc"
