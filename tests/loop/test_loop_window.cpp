// The translator's commands in the window: the reference copied into the
// translation, read-only cells copied.
#include "TMainWindowFixture.h"
#include "TScriptedFileDialogs.h"
#include "editor/UGridModel.h"
#include "ui/UFindBar.h"
#include "ui/UReplacePreviewDialog.h"
#include "ui/UReplacePreviewModel.h"
#include "ui/UStatusPanel.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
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

QStringList Texts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts.append(action->text().section(u'\t', 0, 0));
    return texts;
}

// Runs `check` on the Replace All preview when it opens.
void OnPreview(const std::function<void(TReplacePreviewDialog*)>& check)
{
    QTimer::singleShot(0, [check] {
        auto* dialog = qobject_cast<TReplacePreviewDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        check(dialog);
    });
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
        QMenu* menu = f.OpenContextMenu(grid->viewport(), id.center());
        QVERIFY(menu);
        QCOMPARE(Texts(menu), (QStringList{"&Copy", "Copy Reference Text"}));
        menu->actions().first()->trigger();
        menu->close();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Open"));

        menu = f.OpenContextMenu(f.Editor()->viewport(), QPoint(5, 5));
        QVERIFY(menu);
        const QStringList texts = Texts(menu);
        QVERIFY2(texts.size() > 2 && texts.constLast() == QStringLiteral("Copy Reference Text"),
                 qPrintable(texts.join(u',')));
        menu->close();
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

    // Replace: the matches in the cursor row's translation, then on to the
    // next row with a match in Translate To. Replace All lists the rows
    // first, with the checks a change newly breaks; the rows left ticked
    // change, as one undo step.
    void replaceAndReplaceAll()
    {
        TMainWindowFixture f;
        TScriptedFileDialogs files;
        TfrmMain& w = ShowTranslation(f, files,
                                      {{"Title", "%1 file"}, {"Quit", "Quit"}, {"Open", "Open file"}, {"Save", "Save file"}},
                                      {{"Title", "Tiedosto %1"}, {"Quit", "Tiedosto pois"}, {"Open", "Avaa tiedosto"},
                                       {"Save", "Tallenna tiedosto"}, {"Close", "Sulje"}});
        TFindBar* bar = w.FindBar;
        QTest::keyClick(f.Editor(), Qt::Key_H, Qt::ControlModifier);
        QVERIFY(bar->ReplaceRow->isVisible());
        QVERIFY(bar->FindEdit->hasFocus());
        bar->FindEdit->setText(QStringLiteral("tiedosto"));
        bar->ReplaceEdit->setText(QStringLiteral("kansio"));
        w.GotoEntry(Main, 0);
        bar->ReplaceButton->click();
        QCOMPARE(ToValue(f, "Title"), QStringLiteral("kansio %1"));
        QCOMPARE(w.sgMain->CurrentEntry(), 1);
        QCOMPARE(f.History().count(), 1);

        OnPreview([](TReplacePreviewDialog* preview) {
            QAbstractItemModel* list = preview->RowList->model();
            QCOMPARE(list->rowCount(), 3);
            QCOMPARE(list->index(0, 0).data().toString(), QStringLiteral("Main/Quit"));
            QVERIFY(list->index(2, 2).data(TReplacePreviewModel::HtmlRole).toString().contains(
                QStringLiteral("kansio</span>")));
            QVERIFY(list->setData(list->index(2, 0), Qt::Unchecked, Qt::CheckStateRole));
            preview->ReplaceButton->click();
        });
        bar->ReplaceAllButton->click();
        QCOMPARE(ToValue(f, "Quit"), QStringLiteral("kansio pois"));
        QCOMPARE(ToValue(f, "Open"), QStringLiteral("Avaa kansio"));
        QCOMPARE(ToValue(f, "Save"), QStringLiteral("Tallenna tiedosto"));
        QCOMPARE(f.History().count(), 2);
        QCOMPARE(w.sgMain->Cells(2, 3), QStringLiteral("Avaa kansio"));
        w.acUndo->trigger();
        QCOMPARE(ToValue(f, "Quit"), QStringLiteral("Tiedosto pois"));
        QCOMPARE(ToValue(f, "Open"), QStringLiteral("Avaa tiedosto"));
        QCOMPARE(ToValue(f, "Title"), QStringLiteral("kansio %1"));

        // A regular expression with a group; the placeholder it drops is shown.
        bar->RegexButton->setChecked(true);
        bar->FindEdit->setText(QStringLiteral("(\\w+) %1"));
        bar->ReplaceEdit->setText(QStringLiteral("\\1"));
        OnPreview([](TReplacePreviewDialog* preview) {
            const QAbstractItemModel* list = preview->RowList->model();
            QCOMPARE(list->rowCount(), 1);
            QCOMPARE(list->index(0, 0).data().toString(), QStringLiteral("Main/Title"));
            QVERIFY(list->index(0, 3).data().toString().contains(QStringLiteral("%1")));
            preview->reject();
        });
        bar->ReplaceAllButton->click();
        QCOMPARE(ToValue(f, "Title"), QStringLiteral("kansio %1"));

        bar->FindEdit->setText(QStringLiteral("(x)"));
        bar->ReplaceEdit->setText(QStringLiteral("\\2"));
        bar->ReplaceAllButton->click();
        QCOMPARE(bar->NoteLabel->text(), QStringLiteral("\\2 in the replacement: the expression has only 1 group"));
        bar->RegexButton->setChecked(false);
        bar->ReplaceAllButton->click();
        QCOMPARE(bar->NoteLabel->text(), QStringLiteral("Nothing to replace in Translate To"));
    }

    // Saved against one reference, opened against a newer one: the rows whose
    // reference text changed are marked, counted, filtered and visited, until
    // marked up to date (undoable) or edited. An older reference file can be
    // compared with instead of the record.
    void changedInTheReference()
    {
        TMainWindowFixture f;
        TScriptedFileDialogs files;
        TfrmMain& w = ShowTranslation(f, files, {{"Title", "Lingrid editor"}, {"Quit", "Quit now"}, {"Open", "Open a file"}},
                                      {{"Title", "Otsikko"}, {"Quit", "Lopeta"}, {"Open", "Avaa"}});
        QVERIFY(w.ChangedPanel->isHidden());
        w.acSave->setEnabled(true);
        w.acSave->trigger();
        f.WriteLanguageFile(QStringLiteral("lang/en.xml"),
                            {{Main, {{"Title", "Lingrid editor"}, {"Quit", "Quit the program now"}, {"Open", "Open files"}}}});
        files.Choose(f.Folder() + QStringLiteral("lang/en.xml"));
        w.acTranslateFrom->trigger();
        w.SelectGroupByName(Main);
        QCOMPARE(w.Session().Basis().Changed(), 2);
        QVERIFY(w.ChangedPanel->isVisible());
        QCOMPARE(w.ChangedPanel->text(), QStringLiteral("2 rows changed in the reference"));
        QCOMPARE(w.tvGroups->topLevelItem(0)->text(2), QStringLiteral("2"));
        const QModelIndex quit = w.sgMain->Model()->index(1, 2);
        QVERIFY(!quit.data(Qt::DecorationRole).value<QIcon>().isNull());
        const QString tip = quit.data(Qt::ToolTipRole).toString();
        QVERIFY2(tip.contains(QStringLiteral("Quit")) && tip.contains(QStringLiteral(">the program </span>now")),
                 qPrintable(tip));
        QVERIFY(!w.sgMain->Model()->index(0, 2).data(Qt::DecorationRole).isValid());

        w.acOnlyChanged->trigger();
        QCOMPARE(w.sgMain->RowCount() - 1, 2);
        w.acOnlyChanged->trigger();
        w.GotoEntry(Main, 0);
        QTest::keyClick(f.Editor(), Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(w.sgMain->CurrentEntry(), 1);
        QTest::keyClick(f.Editor(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(w.Session().Basis().Changed(), 1);
        QCOMPARE(w.ChangedPanel->text(), QStringLiteral("1 row changed in the reference"));
        QVERIFY(w.acSave->isEnabled());
        w.acUndo->trigger();
        QCOMPARE(w.Session().Basis().Changed(), 2);
        QTest::keyClick(f.Editor(), Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(w.sgMain->CurrentEntry(), 2);
        QTest::keyClicks(f.Editor(), QStringLiteral("x"));
        QCOMPARE(w.Session().Basis().Changed(), 1);
        QTest::keyClick(f.Editor(), Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(f.Dialogs.Texts().last(), QStringLiteral("No forward changed row found."));

        f.WriteLanguageFile(QStringLiteral("lang/old.xml"), {{Main, {{"Title", "Lingrid"}, {"Quit", "Quit the program now"}}}});
        files.Choose(f.Folder() + QStringLiteral("lang/old.xml"));
        w.acCompareReference->trigger();
        QCOMPARE(w.Session().Basis().Changed(), 2); // Title differs, Open is not in the older file
        QVERIFY(w.Session().Basis().IsChanged({0, 0}));
    }
};

QTEST_MAIN(TestLoopWindow)
#include "test_loop_window.moc"
