// The translator's commands in the window: the reference copied into the
// translation, read-only cells copied.
#include "TMainWindowFixture.h"
#include "TScriptedFileDialogs.h"
#include "editor/UGridModel.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QUndoStack>

namespace {

const QString Main = QStringLiteral("Main");

// The standard target with a reference (en.xml) and a translation (fi.xml) open.
TfrmMain& ShowTranslation(TMainWindowFixture& f, TScriptedFileDialogs& files,
                          const TMainWindowFixture::TEntries& reference = {{"Title", "Lingrid editor"},
                                                                           {"Quit", "Quit now"},
                                                                           {"Open", "Open a file"}},
                          const TMainWindowFixture::TEntries& translation = {{"Title", "Otsikko"}})
{
    f.WriteStandardTarget();
    f.WriteLanguageFile(QStringLiteral("lang/en.xml"), {{Main, reference}});
    f.WriteLanguageFile(QStringLiteral("lang/fi.xml"), {{Main, translation}});
    TfrmMain& w = f.Show();
    files.Choose(f.Folder() + QStringLiteral("lang/en.xml"));
    w.acTranslateFrom->trigger();
    files.Choose(f.Folder() + QStringLiteral("lang/fi.xml"));
    w.acOpen->trigger();
    w.SelectGroupByName(Main);
    return w;
}

QString ToValue(TMainWindowFixture& f, const QString& name)
{
    return f.To().GetValue(Main, name);
}

// Runs `check` on the next context menu that opens, then closes it.
void OnNextMenu(const std::function<void(QMenu*)>& check)
{
    QTimer::singleShot(0, [check] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        check(menu);
        menu->close();
    });
}

QStringList Texts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts.append(action->text().section(u'\t', 0, 0));
    return texts;
}

} // namespace

class TestLoopWindow : public QObject {
    Q_OBJECT
private slots:
    // Ctrl+B puts the row's reference text into the translation as one step;
    // Ctrl+Z takes it back. A row without a reference text keeps its translation.
    void copyReference()
    {
        TMainWindowFixture f;
        TScriptedFileDialogs files;
        TfrmMain& w = ShowTranslation(f, files);
        w.sgMain->FocusEntry(2, 1); // Quit, untranslated
        QTest::keyClick(f.Editor(), Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(ToValue(f, "Quit"), QStringLiteral("Quit now"));
        QCOMPARE(f.Editor()->text(), QStringLiteral("Quit now"));
        QCOMPARE(w.sgMain->CurrentEntry(), 1);
        QVERIFY(w.acSave->isEnabled());
        QCOMPARE(f.History().count(), 1);

        QTest::keyClick(f.Editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ToValue(f, "Quit"), QString());
        QVERIFY(!w.acSave->isEnabled());

        w.sgMain->FocusEntry(2, 3); // Save: no reference text
        QTest::keyClicks(f.Editor(), QStringLiteral("Tallenna"));
        QTest::keyClick(f.Editor(), Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(ToValue(f, "Save"), QStringLiteral("Tallenna"));
    }

    // A click picks a read-only cell, Ctrl+C copies it; the next key drops
    // the pick, and Ctrl+C copies the editor's selection again. The cells'
    // and the editor's context menus offer Copy and Copy Reference Text.
    void copyReadOnlyCells()
    {
        TMainWindowFixture f;
        TScriptedFileDialogs files;
        TfrmMain& w = ShowTranslation(f, files);
        TStringGridEx* grid = w.sgMain;
        QGuiApplication::clipboard()->clear();
        const QRect from = grid->visualRect(grid->Model()->index(0, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, from.center());
        QCOMPARE(grid->PickedCell(), grid->Model()->index(0, 1));
        QCOMPARE(grid->CurrentEntry(), 0); // the cursor stays in Translate To
        QVERIFY2(QApplication::focusWidget() == f.Editor(), QApplication::focusWidget()->metaObject()->className());
        QTest::keyClick(f.Editor(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Lingrid editor"));

        QTest::keyClick(f.Editor(), Qt::Key_End);
        QVERIFY(!grid->PickedCell().isValid());
        f.Editor()->selectAll();
        QTest::keyClick(f.Editor(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Otsikko"));

        const QRect id = grid->visualRect(grid->Model()->index(2, 0));
        OnNextMenu([](QMenu* menu) {
            QCOMPARE(Texts(menu), (QStringList{"&Copy", "Copy Reference Text"}));
            menu->actions().first()->trigger();
        });
        QContextMenuEvent onId(QContextMenuEvent::Mouse, id.center(), grid->viewport()->mapToGlobal(id.center()));
        QApplication::sendEvent(grid->viewport(), &onId);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Open"));

        OnNextMenu([](QMenu* menu) {
            const QStringList texts = Texts(menu);
            QVERIFY2(texts.size() > 2 && texts.constLast() == QStringLiteral("Copy Reference Text"),
                     qPrintable(texts.join(u',')));
        });
        QWidget* editorArea = f.Editor()->viewport();
        QContextMenuEvent onEditor(QContextMenuEvent::Mouse, QPoint(5, 5), editorArea->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(editorArea, &onEditor);
    }

    // Only Problems keeps the rows with errors or warnings. Next and Previous
    // Problem pass over a row with a note alone unless Stop at Notes is on.
    void onlyProblemsAndNotes()
    {
        TMainWindowFixture f;
        TScriptedFileDialogs files;
        TfrmMain& w = ShowTranslation(
            f, files, {{"Title", "Lingrid editor"}, {"Open", "%d files"}, {"Save", "Save."}},
            {{"Title", "Lingrid editor"}, {"Open", "Dateien"}, {"Save", "Sichern"}});
        w.acOnlyProblems->trigger();
        QCOMPARE(w.sgMain->RowCount() - 1, 2);
        QCOMPARE(w.sgMain->Cells(0, 1), QStringLiteral("Open"));
        QCOMPARE(w.sgMain->Cells(0, 2), QStringLiteral("Save"));
        w.acOnlyProblems->trigger();
        QCOMPARE(w.sgMain->RowCount() - 1, 5);

        w.GotoEntry(Main, 0);
        QTest::keyClick(f.Editor(), Qt::Key_F8, Qt::ControlModifier);
        QCOMPARE(w.sgMain->CurrentEntry(), 2);
        QTest::keyClick(f.Editor(), Qt::Key_F7, Qt::ControlModifier);
        QCOMPARE(f.Dialogs.Texts(), QStringList{QStringLiteral("No backward problem found.")});
        QCOMPARE(w.sgMain->CurrentEntry(), 2);
        w.acStopAtNotes->setChecked(true);
        QTest::keyClick(f.Editor(), Qt::Key_F7, Qt::ControlModifier);
        QCOMPARE(w.sgMain->CurrentEntry(), 0);
    }
};

QTEST_MAIN(TestLoopWindow)
#include "test_loop_window.moc"
