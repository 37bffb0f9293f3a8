// The checks in the main window: marks in the grid and the tree, counts in
// the status bar, Next/Previous Problem and rules switched off per target.
#include "TMainWindowFixture.h"
#include "TScriptedDialogs.h"
#include "TScriptedFileDialogs.h"
#include "editor/UGridModel.h"
#include "ui/UStatusPanel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolTip>
#include <QtTest>

namespace {

// Main holds a placeholder and an accelerator, Dialogs plain texts.
TMainWindowFixture::TSections Groups()
{
    return {
        {QStringLiteral("Main"), {{"Title", ""}, {"Count", ""}, {"Quit", ""}}},
        {QStringLiteral("Dialogs"), {{"OK", ""}, {"Files", ""}}},
    };
}

// Opens the window with lang/en.xml as the reference and lang/de.xml as the translation.
TfrmMain& ShowWithReference(TMainWindowFixture& f, const TMainWindowFixture::TSections& translation,
                            bool waitForChecks = true)
{
    f.WriteStandardTarget(QStringLiteral("Orvo"), Groups());
    f.WriteLanguageFile(QStringLiteral("lang/en.xml"),
                        {{"Main", {{"Title", "Lingrid"}, {"Count", "%d files"}, {"Quit", "&Quit"}}},
                         {"Dialogs", {{"OK", "OK"}, {"Files", "%d of %d"}}}});
    f.WriteLanguageFile(QStringLiteral("lang/de.xml"), translation);
    TfrmMain& w = f.Show();
    TScriptedFileDialogs files;
    files.Choose(f.Folder() + QStringLiteral("lang/en.xml"));
    w.acTranslateFrom->trigger();
    files.Choose(f.Folder() + QStringLiteral("lang/de.xml"));
    w.acOpen->trigger();
    if (waitForChecks)
        f.WaitForChecks();
    return w;
}

void TypeInto(TMainWindowFixture& f, const QString& group, int index, const QString& text)
{
    f.Window->GotoEntry(group, index);
    f.Editor()->selectAll();
    QTest::keyClicks(f.Editor(), text);
}

// The Translate To cell's mark of a grid row of the current group: its tooltip, empty without one.
QString Mark(const TfrmMain& w, int row)
{
    const QModelIndex cell = w.sgMain->Model()->index(row - 1, 2);
    const bool icon = !cell.data(Qt::DecorationRole).value<QIcon>().isNull();
    const QString tip = cell.data(Qt::ToolTipRole).toString();
    if (icon != !tip.isEmpty())
        return QStringLiteral("icon and tooltip disagree");
    return tip;
}

// Which groups the tree marks as holding errors.
QList<bool> ErrorMarks(const TfrmMain& w)
{
    QList<bool> marks;
    for (int i = 0; i < w.tvGroups->topLevelItemCount(); ++i)
        marks.append(w.tvGroups->topLevelItem(i)->data(1, TfrmMain::GroupErrorsRole).toBool());
    return marks;
}

QString CurrentPlace(TMainWindowFixture& f)
{
    return f.CurrentGroupName() + u'/' + f.Window->sgMain->Cells(0, f.Window->sgMain->Row());
}

QAction* RuleItem(const TfrmMain& w, const QString& id)
{
    for (QAction* item : w.ChecksMenu->actions())
        if (item->text().contains(u'(' + id + u')'))
            return item;
    return nullptr;
}

} // namespace

class TestCheckWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale::c()); }

    void typingMarksTheRowAndCounts()
    {
        TMainWindowFixture f;
        TfrmMain& w = ShowWithReference(f, {{"Main", {{"Title", "Lingrid"}}}});
        // "Lingrid" for "Lingrid" is only a note.
        QCOMPARE(w.ProblemsPanel->text(), QStringLiteral("0 errors, 0 warnings"));
        QCOMPARE(ErrorMarks(w), (QList<bool>{false, false}));
        QVERIFY(Mark(w, 1).startsWith(QStringLiteral("note: ")));

        TypeInto(f, QStringLiteral("Main"), 1, QStringLiteral("Dateien"));
        QCOMPARE(Mark(w, 2), QStringLiteral("error: placeholders differ: missing %d"));
        // The open editor covers the cell: it shows the tooltip as the user types.
        QCOMPARE(f.Editor()->toolTip(), Mark(w, 2));
        QCOMPARE(w.ProblemsPanel->text(), QStringLiteral("1 error, 0 warnings"));
        QCOMPARE(ErrorMarks(w), (QList<bool>{true, false}));

        TypeInto(f, QStringLiteral("Main"), 2, QStringLiteral("Beenden"));
        QVERIFY(Mark(w, 3).startsWith(QStringLiteral("warning: ")));
        QCOMPARE(w.ProblemsPanel->text(), QStringLiteral("1 error, 1 warning"));

        // Putting the placeholder back clears the row and the group's mark.
        TypeInto(f, QStringLiteral("Main"), 1, QStringLiteral("%d Dateien"));
        QCOMPARE(Mark(w, 2), QString());
        QCOMPARE(f.Editor()->toolTip(), QString());
        // Moving to a marked row brings its tooltip to the editor.
        w.GotoEntry(QStringLiteral("Main"), 2);
        QCOMPARE(f.Editor()->toolTip(), Mark(w, 3));
        QCOMPARE(w.ProblemsPanel->text(), QStringLiteral("0 errors, 1 warning"));
        QVERIFY(!w.ProblemsPanel->isHidden());
        QCoreApplication::processEvents();
        QVERIFY(w.ProblemsPanel->x() > w.ProgressPanel->geometry().right());
        // Short of room, the panel leaves out the zero count.
        const int wide = w.width();
        w.resize(w.width() - w.ProblemsPanel->width() - w.ProgressPanel->width() + 150, w.height());
        QTRY_COMPARE(w.ProblemsPanel->ShownText(), QStringLiteral("1 warning"));
        w.resize(wide, w.height());
        QCOMPARE(ErrorMarks(w), (QList<bool>{false, false}));

        // Undo of the typing brings the problem back.
        w.tvGroups->setFocus();
        w.acUndo->trigger();
        QCOMPARE(w.ProblemsPanel->text(), QStringLiteral("1 error, 1 warning"));
        // New clears the translation and with it every problem.
        TScriptedDialogs dialogs;
        dialogs.Answer(QMessageBox::Yes);
        w.acNew->trigger();
        QCOMPARE(w.ProblemsPanel->text(), QStringLiteral("checking…"));
        f.WaitForChecks();
        QCOMPARE(w.ProblemsPanel->text(), QStringLiteral("0 errors, 0 warnings"));
    }

    // The editor leaves the row's icon in view and the icon answers with the problems.
    void iconShowsProblemsBesideTheEditor()
    {
        TMainWindowFixture f;
        TfrmMain& w = ShowWithReference(f, {{"Main", {{"Title", "Lingrid"}}}});
        TypeInto(f, QStringLiteral("Main"), 1, QStringLiteral("Dateien"));
        QCoreApplication::processEvents();
        QWidget* viewport = w.sgMain->viewport();
        const QRect cell = w.sgMain->visualRect(w.sgMain->Model()->index(1, 2));
        const QPoint icon(cell.left() + 6, cell.center().y());
        QCOMPARE(viewport->childAt(icon), nullptr);
        QVERIFY(f.Editor()->geometry().left() > icon.x());

        const struct {
            int Row;
            QString Tip;
        } cases[] = {{2, Mark(w, 2)}, {1, Mark(w, 1)}, {3, QString()}};
        for (const auto& c : cases) {
            const QRect at = w.sgMain->visualRect(w.sgMain->Model()->index(c.Row - 1, 2));
            const QPoint point(at.left() + 6, at.center().y());
            QToolTip::hideText();
            QTRY_VERIFY(!QToolTip::isVisible());
            QHelpEvent help(QEvent::ToolTip, point, viewport->mapToGlobal(point));
            QCoreApplication::sendEvent(viewport, &help);
            QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), c.Tip);
        }
        QVERIFY(Mark(w, 2).startsWith(QStringLiteral("error: ")));

        // Mending the text gives the editor the whole cell back.
        f.Editor()->selectAll();
        QTest::keyClicks(f.Editor(), QStringLiteral("%d Dateien"));
        QCOMPARE(f.Editor()->geometry().left(), cell.left());
    }

    // Right after an open the checks are still going through the file: the
    // panel says so, and Next Problem waits for them.
    void nextProblemWaitsForTheChecks()
    {
        TMainWindowFixture f;
        TfrmMain& w =
            ShowWithReference(f, {{"Main", {{"Count", "Dateien"}}}, {"Dialogs", {{"Files", "%d von"}}}}, false);
        QCOMPARE(w.ProblemsPanel->text(), QStringLiteral("checking…"));
        QVERIFY(!w.ProblemsPanel->isHidden());
        w.GotoEntry(QStringLiteral("Main"), 0);
        QTest::keyClick(f.Editor(), Qt::Key_F8, Qt::ControlModifier);
        QCOMPARE(CurrentPlace(f), QStringLiteral("Main/Count"));
        QCOMPARE(w.ProblemsPanel->text(), QStringLiteral("2 errors, 0 warnings"));
    }

    void nextAndPreviousProblemCrossGroups()
    {
        TMainWindowFixture f;
        TfrmMain& w = ShowWithReference(
            f, {{"Main", {{"Count", "Dateien"}}}, {"Dialogs", {{"Files", "%d von"}}}});
        TScriptedDialogs dialogs;
        QCOMPARE(w.acNextProblem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F8));
        QCOMPARE(w.acPreviousProblem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F7));
        f.Window->GotoEntry(QStringLiteral("Main"), 0);
        QTest::keyClick(f.Editor(), Qt::Key_F8, Qt::ControlModifier);
        QCOMPARE(CurrentPlace(f), QStringLiteral("Main/Count"));
        QTest::keyClick(f.Editor(), Qt::Key_F8, Qt::ControlModifier);
        QCOMPARE(CurrentPlace(f), QStringLiteral("Dialogs/Files"));
        QTest::keyClick(f.Editor(), Qt::Key_F8, Qt::ControlModifier);
        QCOMPARE(dialogs.Texts(), QStringList{QStringLiteral("No forward problem found.")});
        QCOMPARE(CurrentPlace(f), QStringLiteral("Dialogs/Files"));
        QTest::keyClick(f.Editor(), Qt::Key_F7, Qt::ControlModifier);
        QCOMPARE(CurrentPlace(f), QStringLiteral("Main/Count"));
        QTest::keyClick(f.Editor(), Qt::Key_F7, Qt::ControlModifier);
        QCOMPARE(dialogs.Texts().last(), QStringLiteral("No backward problem found."));
        // The items follow the menu's find items.
        QStringList items;
        for (const QAction* item : w.TranslationMenu()->actions())
            items.append(item->text());
        const qsizetype next = items.indexOf(QRegularExpression(QStringLiteral("^Next P&roblem\t.*")));
        QVERIFY(next > items.indexOf(QRegularExpression(QStringLiteral("^Only &Empty.*"))));
    }

    void switchedOffRuleIsRemembered()
    {
        TMainWindowFixture f;
        {
            TfrmMain& w = ShowWithReference(f, {{"Main", {{"Count", "Dateien"}}}});
            QCOMPARE(w.ProblemsPanel->text(), QStringLiteral("1 error, 0 warnings"));
            QAction* rule = RuleItem(w, QStringLiteral("placeholders"));
            QVERIFY(rule && rule->isChecked());
            rule->trigger();
            f.WaitForChecks();
            QCOMPARE(w.ProblemsPanel->text(), QStringLiteral("0 errors, 0 warnings"));
            QCOMPARE(ErrorMarks(w), (QList<bool>{false, false}));
            w.GotoEntry(QStringLiteral("Main"), 0);
            QCOMPARE(Mark(w, 2), QString());
        }
        delete f.Window;
        f.Window = nullptr;
        TfrmMain& w = ShowWithReference(f, {{"Main", {{"Count", "Dateien"}}}});
        QAction* rule = RuleItem(w, QStringLiteral("placeholders"));
        QVERIFY(rule && !rule->isChecked());
        QCOMPARE(w.ProblemsPanel->text(), QStringLiteral("0 errors, 0 warnings"));
        rule->trigger();
        f.WaitForChecks();
        QCOMPARE(w.ProblemsPanel->text(), QStringLiteral("1 error, 0 warnings"));
    }
};

QTEST_MAIN(TestCheckWindow)
#include "test_check_window.moc"
