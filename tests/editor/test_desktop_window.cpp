// What the window remembers of a target between runs: recent files, the last
// session and the layout; and the Translate To column filling the grid.
#include "TMainWindowFixture.h"
#include "settings/UTargetMemory.h"
#include "settings/UUserFolders.h"
#include "ui/UCellText.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolTip>
#include <QtTest>

namespace {

// The texts of a recent menu as it shows them when opened.
QStringList OpenedMenuTexts(QMenu* menu)
{
    emit menu->aboutToShow();
    QStringList texts;
    for (const QAction* item : menu->actions())
        texts.append(item->text());
    return texts;
}

QAction* OpenedMenuItem(QMenu* menu, const QString& text)
{
    emit menu->aboutToShow();
    for (QAction* item : menu->actions())
        if (item->text() == text)
            return item;
    return nullptr;
}

// Writes lang/<name> for each name, every file with its own Title text.
void WriteTranslations(TMainWindowFixture& f, const QStringList& names)
{
    for (const QString& name : names)
        f.WriteLanguageFile(QStringLiteral("lang/") + name, {{QStringLiteral("Main"), {{"Title", name}}}});
}

// Closes the window as the user does and shows a new one on the same target.
TfrmMain& Restart(TMainWindowFixture& f)
{
    f.Window->close();
    delete f.Window;
    f.Window = nullptr;
    return f.Show();
}

int LastColumnRoom(const TfrmMain& w)
{
    return w.sgMain->viewport()->width() - w.sgMain->columnWidth(0) - w.sgMain->columnWidth(1);
}

}

class TestDesktopWindow : public QObject {
    Q_OBJECT

private slots:
    void withRecentKeepsNewestFirstWithoutCopies_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << QStringList{} << "a" << QStringList{"a"};
        QTest::newRow("moves to the front") << QStringList{"b", "a", "c"} << "a" << QStringList{"a", "b", "c"};
        QTest::newRow("oldest drops out")
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"} << "9"
            << QStringList{"9", "1", "2", "3", "4", "5", "6", "7"};
    }
    void withRecentKeepsNewestFirstWithoutCopies()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, path);
        QTEST(WithRecent(list, path), "expected");
    }

    // The state file of earlier versions moves to its new name once; a
    // target's ini of that name is left alone.
    void stateFileMovesFromItsOldName_data()
    {
        QTest::addColumn<bool>("earlierState");
        QTest::newRow("earlier state") << true;
        QTest::newRow("a target's ini") << false;
    }
    void stateFileMovesFromItsOldName()
    {
        QFETCH(bool, earlierState);
        const QString ini = QStringLiteral("/srv/target/Lingrid.ini");
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/lingrid/");
        QVERIFY(QDir().mkpath(folder));
        QFile::remove(folder + QStringLiteral("editor-state.ini"));
        const QByteArray old = earlierState
            ? "[target-" + TargetKey(ini).toUtf8() + "]\nrecentTranslations=/srv/target/lang/fi.xml\n"
            : QByteArray("[Target0]\nGlobalizedFileName=Globalized.xml\n");
        QFile oldFile(folder + QStringLiteral("lingrid.ini"));
        QVERIFY(oldFile.open(QIODevice::WriteOnly) && oldFile.write(old) == old.size());
        oldFile.close();

        const QStringList recent = TTargetMemory(ini).Recent(TRecentKind::Translations);
        QCOMPARE(recent, earlierState ? QStringList{"/srv/target/lang/fi.xml"} : QStringList{});
        QCOMPARE(oldFile.exists(), !earlierState);
        QVERIFY(QFile::exists(folder + QStringLiteral("editor-state.ini")));
        QFile::remove(oldFile.fileName());
    }

    void recentTranslationsPerTargetNewestFirstLimited()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        QStringList names;
        for (int i = 1; i <= 10; ++i)
            names.append(QStringLiteral("t%1.xml").arg(i));
        WriteTranslations(f, names);
        TfrmMain& w = f.Show();
        QCOMPARE(OpenedMenuTexts(w.RecentTranslationsMenu), QStringList({"", "&Clear List"}));
        for (const QString& name : names)
            w.OpenTranslation(f.Folder() + QStringLiteral("lang/") + name);
        // Opening again moves a file to the front; a reference is listed apart.
        w.OpenTranslation(f.Folder() + QStringLiteral("lang/t5.xml"));
        w.OpenReference(f.Folder() + QStringLiteral("lang/t1.xml"));
        QCOMPARE(OpenedMenuTexts(w.RecentTranslationsMenu),
                 QStringList({"t5.xml", "t10.xml", "t9.xml", "t8.xml", "t7.xml", "t6.xml", "t4.xml", "t3.xml", "",
                              "&Clear List"}));
        QCOMPARE(w.RecentTranslationsMenu->actions().first()->toolTip(), f.Folder() + QStringLiteral("lang"));
        QCOMPARE(OpenedMenuTexts(w.RecentReferencesMenu), QStringList({"t1.xml", "", "&Clear List"}));

        // Another target keeps lists of its own.
        {
            TMainWindowFixture other;
            other.WriteStandardTarget();
            TfrmMain& second = other.Show();
            QCOMPARE(OpenedMenuTexts(second.RecentTranslationsMenu), QStringList({"", "&Clear List"}));
        }
        SetAppFolderForTesting(f.Folder());

        // Kept across runs, until cleared.
        TfrmMain& again = Restart(f);
        QCOMPARE(OpenedMenuTexts(again.RecentTranslationsMenu).first(), QStringLiteral("t5.xml"));
        OpenedMenuItem(again.RecentTranslationsMenu, QStringLiteral("&Clear List"))->trigger();
        QCOMPARE(OpenedMenuTexts(again.RecentTranslationsMenu), QStringList({"", "&Clear List"}));
        QCOMPARE(OpenedMenuTexts(again.RecentReferencesMenu).first(), QStringLiteral("t1.xml"));
    }

    void recentItemOpensAsOpenDoes()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        WriteTranslations(f, {"a.xml", "b.xml", "gone.xml"});
        TfrmMain& w = f.Show();
        for (const char* name : {"gone.xml", "a.xml", "b.xml"})
            w.OpenTranslation(f.Folder() + QStringLiteral("lang/") + QLatin1String(name));
        QFile::remove(f.Folder() + QStringLiteral("lang/gone.xml"));

        // Unsaved changes: the same question as Open, and No keeps the table.
        f.History().resetClean();
        f.Dialogs.Answer(QMessageBox::No);
        OpenedMenuItem(w.RecentTranslationsMenu, QStringLiteral("a.xml"))->trigger();
        QCOMPARE(f.Dialogs.Texts(), QStringList{"Translation not saved! Open new translation anyway?"});
        QCOMPARE(w.sgMain->Cells(2, 0), QStringLiteral("Translate To [b.xml]"));
        f.History().setClean();

        OpenedMenuItem(w.RecentTranslationsMenu, QStringLiteral("a.xml"))->trigger();
        QCOMPARE(w.sgMain->Cells(2, 0), QStringLiteral("Translate To [a.xml]"));
        QCOMPARE(f.To().GetValue(QStringLiteral("Main"), QStringLiteral("Title")), QStringLiteral("a.xml"));
        QVERIFY(!w.acSave->isEnabled());

        // A vanished file: a message, dropped from the list, the table untouched.
        OpenedMenuItem(w.RecentTranslationsMenu, QStringLiteral("gone.xml"))->trigger();
        QCOMPARE(f.Dialogs.Shown.size(), 2);
        QCOMPARE(f.Dialogs.Shown[1].Text, QStringLiteral("File does not exist: ") + f.Folder()
                                              + QStringLiteral("lang/gone.xml\n\nIt was removed from the list."));
        QCOMPARE(OpenedMenuTexts(w.RecentTranslationsMenu), QStringList({"a.xml", "b.xml", "", "&Clear List"}));
        QCOMPARE(w.sgMain->Cells(2, 0), QStringLiteral("Translate To [a.xml]"));
    }

    void reopenLastSessionInOneKeystroke()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        WriteTranslations(f, {"English.xml", "Deutsch.xml"});
        TfrmMain& w = f.Show();
        f.Dialogs.Answer(QMessageBox::Ok);
        QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.Dialogs.Texts(), QStringList{"There is no last session to reopen."});

        w.OpenReference(f.Folder() + QStringLiteral("lang/English.xml"));
        w.OpenTranslation(f.Folder() + QStringLiteral("lang/Deutsch.xml"));
        w.GotoEntry(QStringLiteral("Dialogs"), 2);

        TfrmMain& next = Restart(f);
        // The start stays empty until the user asks.
        QCOMPARE(next.sgMain->Cells(2, 0), QStringLiteral("Translate To [?]"));
        QTest::keyClick(&next, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(next.sgMain->Cells(1, 0), QStringLiteral("Translate From [English.xml]"));
        QCOMPARE(next.sgMain->Cells(2, 0), QStringLiteral("Translate To [Deutsch.xml]"));
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Dialogs"));
        QCOMPARE(next.sgMain->Row(), 3);
        QCOMPARE(next.sgMain->Col(), 2);
        QCOMPARE(f.Dialogs.Shown.size(), 1);
    }

    void layoutRestoredPerTarget()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        w.resize(1000, 600);
        w.Splitter1->setSizes({250, 740});
        const QList<int> splitter = w.Splitter1->sizes();
        // The user drags the ID column; the Translate From column keeps the ini's width.
        w.sgMain->horizontalHeader()->resizeSection(0, 123);

        // A new ini width for the untouched column takes effect; the dragged one stays.
        f.WriteStandardTarget(QStringLiteral("Orvo"), TMainWindowFixture::StandardGroups(),
                              {{"TranslateFromColWidth", "222"}, {"IDColWidth", "150"}});
        TfrmMain& next = Restart(f);
        QCOMPARE(next.size(), QSize(1000, 600));
        QCOMPARE(next.Splitter1->sizes(), splitter);
        QCOMPARE(next.sgMain->columnWidth(0), 123);
        QCOMPARE(next.sgMain->columnWidth(1), 222);

        // Dragged back to the ini's width: the ini rules again.
        next.sgMain->horizontalHeader()->resizeSection(0, 150);
        f.WriteStandardTarget(QStringLiteral("Orvo"), TMainWindowFixture::StandardGroups(), {{"IDColWidth", "140"}});
        TfrmMain& third = Restart(f);
        QCOMPARE(third.sgMain->columnWidth(0), 140);

        // Maximised stays maximised.
        third.showMaximized();
        QTRY_VERIFY(third.isMaximized());
        QVERIFY(Restart(f).isMaximized());
    }

    // A second editor running opens its window beside the first one's, not on it.
    void secondWindowStepsAside()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        f.Show().setGeometry(100, 80, 500, 300);
        TfrmMain& first = Restart(f);
        QCOMPARE(first.geometry(), QRect(100, 80, 500, 300));
        TfrmMain second;
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        QVERIFY(second.x() > first.x() && second.y() > first.y());
        // The first editor's place is free again once it has gone.
        QCOMPARE(Restart(f).geometry(), QRect(100, 80, 500, 300));
    }

    // Rows grow for a multi-line or long text, to 4 lines at most; what does
    // not fit shows in full as the cell's tooltip.
    void longTextsGrowRowsUpToFourLines()
    {
        TMainWindowFixture f;
        const QString longText = QStringLiteral("word ").repeated(400).trimmed();
        const TMainWindowFixture::TSections texts{
            {QStringLiteral("Main"), {{"Short", "short"}, {"Two", "first line\nsecond line"}, {"Long", longText}}}};
        f.WriteStandardTarget(QStringLiteral("Orvo"), texts, {{"IDColWidth", "100"}, {"TranslateFromColWidth", "200"}});
        f.WriteLanguageFile(QStringLiteral("lang/en.xml"), texts);
        TfrmMain& w = f.Show();
        QCOMPARE(w.sgMain->rowHeight(2), w.sgMain->verticalHeader()->defaultSectionSize());
        w.OpenReference(f.Folder() + QStringLiteral("lang/en.xml"));
        const int base = w.sgMain->verticalHeader()->defaultSectionSize();
        const int line = w.sgMain->fontMetrics().lineSpacing();
        QCOMPARE(w.sgMain->rowHeight(0), base);
        QCOMPARE(w.sgMain->rowHeight(1), base + line);
        QCOMPARE(w.sgMain->rowHeight(2), base + 3 * line);

        const QRect cell = w.sgMain->visualRect(w.sgMain->model()->index(2, 1));
        QHelpEvent help(QEvent::ToolTip, cell.center(), w.sgMain->viewport()->mapToGlobal(cell.center()));
        QCoreApplication::sendEvent(w.sgMain->viewport(), &help);
        QCOMPARE(QToolTip::text(), longText);
        QToolTip::hideText();
    }

    // Shift+Enter and Ctrl+Enter type a line break; Enter alone still toggles
    // the selection. The saved file holds the break.
    void lineBreakTypedIntoTheCell_data()
    {
        QTest::addColumn<int>("modifier");
        QTest::newRow("Shift+Enter") << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Enter") << int(Qt::ControlModifier);
    }
    void lineBreakTypedIntoTheCell()
    {
        QFETCH(int, modifier);
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        w.GotoEntry(QStringLiteral("Main"), 0);
        QSignalSpy edits(f.Editor(), &TCellEditor::textEdited);
        QTest::keyClicks(f.Editor(), QStringLiteral("ab"));
        QTest::keyClick(f.Editor(), Qt::Key_Return, Qt::KeyboardModifiers(modifier));
        QTest::keyClicks(f.Editor(), QStringLiteral("cd"));
        QTest::keyClick(f.Editor(), Qt::Key_Return);
        QCOMPARE(edits.size(), 5);
        QCOMPARE(f.To().GetValue(QStringLiteral("Main"), QStringLiteral("Title")), QStringLiteral("ab\ncd"));
        QCOMPARE(f.Editor()->selectedText(), QStringLiteral("ab\ncd"));

        f.SetToFileName(QStringLiteral("out.xml"));
        w.acSaveExecute();
        TStrStrings saved;
        saved.LoadFromFile(f.Folder() + QStringLiteral("lang/out.xml"));
        QCOMPARE(saved.GetValue(QStringLiteral("Main"), QStringLiteral("Title")), QStringLiteral("ab\ncd"));
    }

    // What a read-only cell shows: line breaks as line breaks, long text
    // wrapped, and no more lines than fit with the last one elided.
    void cellTextLines()
    {
        const QFont font;
        QCOMPARE(CellTextLines(font, 400, 4, QStringLiteral("first\nsecond")), QStringList({"first", "second"}));
        QCOMPARE(CellTextLines(font, 400, 1, QStringLiteral("short")), QStringList{"short"});
        const QStringList lines = CellTextLines(font, 100, 4, QStringLiteral("word ").repeated(100));
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines.last().endsWith(QChar(0x2026)), qPrintable(lines.last()));
        const QStringList cut = CellTextLines(font, 400, 2, QStringLiteral("a\nb\nc"));
        QCOMPARE(cut.size(), 2);
        QCOMPARE(cut.first(), QStringLiteral("a"));
    }

    void translateToColumnFillsTheGrid()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget(QStringLiteral("Orvo"), TMainWindowFixture::StandardGroups(),
                              {{"IDColWidth", "100"}, {"TranslateFromColWidth", "100"}, {"TranslateToColWidth", "300"}});
        TfrmMain& w = f.Show();
        w.resize(1200, 500);
        QTRY_COMPARE(w.sgMain->columnWidth(2), LastColumnRoom(w));
        QVERIFY(w.sgMain->columnWidth(2) > 300);
        QCOMPARE(w.sgMain->columnWidth(0), 100);
        QCOMPARE(w.sgMain->columnWidth(1), 100);

        // A wider column beside it takes its room from the last one.
        w.sgMain->horizontalHeader()->resizeSection(1, 200);
        QCOMPARE(w.sgMain->columnWidth(2), LastColumnRoom(w));

        // Never narrower than the ini's width: the grid scrolls instead.
        w.resize(400, 500);
        QTRY_COMPARE(w.sgMain->columnWidth(2), 300);
    }
};

QTEST_MAIN(TestDesktopWindow)
#include "test_desktop_window.moc"
