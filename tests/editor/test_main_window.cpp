/*
 * Tests the main translation window through TMainWindowFixture, which writes the ini, the target
 * and language files into a folder, shows the window and records the boxes it would show. Each
 * slot builds its own fixture, usually writes the standard target with the groups Main, Dialogs
 * and Genre, calls Show, and then drives the window with clicks, keys and public methods. It
 * checks the grid sgMain, the group tree tvGroups, the cell editor, the actions, menus and status
 * panels, and the To and From tables the edits land in. Later slots cover a globalized file that
 * fails to parse, one without sections, a missing ini, and the leak report left after a window is
 * destroyed.
 */
#include "TMainWindowFixture.h"
#include "data/ULeakRegistry.h"
#include "data/ULingridError.h"
#include "ui/UStatusPanel.h"
#include "ui/USuggestionsPanel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Keeps only the part before a tab, so any key text after it is ignored: "&New\tCtrl+N" gives
// "&New".
QStringList MenuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* item : menu->actions())
        texts.append(item->text().section(u'\t', 0, 0));
    return texts;
}

// Hidden menus drop out here, which is how the Edit menu's absence for other display names is
// seen.
QStringList VisibleMenus(const TfrmMain& w)
{
    QStringList titles;
    for (const QAction* item : w.ActionMainMenuBar1->actions())
        if (item->isVisible())
            titles.append(item->text());
    return titles;
}

// Clicks the node's visual centre, so the tree's own mouse handling runs, not just a change of its
// current item.
void ClickTreeNode(TfrmMain& w, int index)
{
    const QRect rect = w.tvGroups->visualItemRect(w.tvGroups->topLevelItem(index));
    QTest::mouseClick(w.tvGroups->viewport(), Qt::LeftButton, {}, rect.center());
}

// Row counts as Cells and Row do, with row 0 the header, while the model has no header row: grid
// row 3 is model row 2.
void ClickCell(TfrmMain& w, int col, int row)
{
    const QRect rect = w.sgMain->visualRect(w.sgMain->model()->index(row - 1, col));
    QTest::mouseClick(w.sgMain->viewport(), Qt::LeftButton, {}, rect.center());
}

// A node counts as marked only when its icon has the same cache key as entry 1 of ImageList2, i.e.
// when it was given that very icon.
QStringList MarkedNodes(const TfrmMain& w)
{
    QStringList marked;
    for (int i = 0; i < w.tvGroups->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* node = w.tvGroups->topLevelItem(i);
        if (node->icon(0).cacheKey() == w.ImageList2.value(1).cacheKey())
            marked.append(node->text(0));
    }
    return marked;
}

}

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startUpState()
    {
        TMainWindowFixture f;
        // The ini gives the three column widths, 111, 222 and 333, that the checks below expect.
        f.WriteStandardTarget(QStringLiteral("Orvo"), TMainWindowFixture::StandardGroups(),
                              {{"IDColWidth", "111"}, {"TranslateFromColWidth", "222"}, {"TranslateToColWidth", "333"}});
        TfrmMain& w = f.Show();
        QVERIFY(f.Dialogs.Shown.isEmpty());
        QCOMPARE(w.windowTitle(), QStringLiteral("Lingrid v. 0.1.0.1 - Orvo"));
        QCOMPARE(f.GenreFirst(), 16);
        QCOMPARE(f.GenreLast(), 179);
        QCOMPARE(f.FolderSetting(), QStringLiteral("{app}/lang/"));
        QVERIFY(!w.acSave->isEnabled());
        QCOMPARE(w.sgMain->Cells(0, 0), QStringLiteral("ID"));
        QCOMPARE(w.sgMain->Cells(1, 0), QStringLiteral("Translate From [?]"));
        QCOMPARE(w.sgMain->Cells(2, 0), QStringLiteral("Translate To [?]"));
        QCOMPARE(w.sgMain->columnWidth(0), 111);
        QCOMPARE(w.sgMain->columnWidth(1), 222);
        // The Translate To column fills the grid, never narrower than the ini's width.
        QCOMPARE(w.sgMain->columnWidth(2), std::max(333, w.sgMain->viewport()->width() - 111 - 222));

        QStringList nodes;
        for (int i = 0; i < w.tvGroups->topLevelItemCount(); ++i)
            nodes.append(w.tvGroups->topLevelItem(i)->text(0));
        QCOMPARE(nodes, QStringList({"Main", "Dialogs", "Genre"}));
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Main"));
        QCOMPARE(MarkedNodes(w), QStringList{"Main"});
        // Six rows are the header plus Main's five entries, Title to Close; the progress panel's
        // "Main: 0/5" counts the same five.
        QCOMPARE(w.sgMain->RowCount(), 6);
        QCOMPARE(w.sgMain->Cells(0, 1), QStringLiteral("Title"));
        QCOMPARE(w.sgMain->Cells(0, 5), QStringLiteral("Close"));
        // The cursor starts on the first entry's Translate To cell, the only editable column, with
        // the editor focused.
        QCOMPARE(w.sgMain->Row(), 1);
        QCOMPARE(w.sgMain->Col(), 2);
        QVERIFY(f.Editor());
        QCOMPARE(QApplication::focusWidget(), f.Editor());
        // Only the target was written and no language file opened, so both tables are empty.
        QCOMPARE(f.To().SectionCount(), 0);
        QCOMPARE(f.From().SectionCount(), 0);
        QVERIFY(f.ToFileName().isEmpty());
    }

    void actionsMenusAndBars()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        // The designed client area, with the suggestions panel beside it.
        QCOMPARE(QSize(w.centralWidget()->width(), w.height()), QSize(921, 514));
        // The window's right edge is the suggestions panel's, so that panel is the rightmost part
        // of the window.
        QCOMPARE(w.width(), w.SuggestionsPanel->geometry().right() + 1);

        // One row per action: the caption, the "category" property and the key it must carry.
        struct TExpected {
            QAction* Action;
            const char* Caption;
            const char* Category;
            QKeySequence Shortcut;
        };
        const QList<TExpected> actions{
            {w.acNew, "&New", "File", QKeySequence(Qt::CTRL | Qt::Key_N)},
            {w.acOpen, "Open...", "File", QKeySequence(Qt::CTRL | Qt::Key_O)},
            {w.acSave, "Save", "File", QKeySequence(Qt::CTRL | Qt::Key_S)},
            {w.acSaveAs, "Save As...", "File", QKeySequence(Qt::CTRL | Qt::Key_A)},
            {w.acTranslateFrom, "Translate From...", "File", QKeySequence(Qt::CTRL | Qt::Key_T)},
            {w.acStealOverWrite, "&Import Genre from Telkast (Overwrite all)", "Genre", {}},
            {w.acStealFillIn, "Import Genre from Telkast (Fill in missing)", "Genre", {}},
            {w.acExit, "E&xit", "File", QKeySequence(Qt::CTRL | Qt::Key_X)},
            {w.acHelp, "Help", "", QKeySequence(Qt::Key_F1)},
            {w.acPreviousGroup, "Previous Group", "Edit", QKeySequence(Qt::Key_F5)},
            {w.acNextGroup, "Next Group", "Edit", QKeySequence(Qt::Key_F6)},
            {w.acPreviousEmpty, "Previous Empty", "Edit", QKeySequence(Qt::Key_F7)},
            {w.acNextEmpty, "Next Empty", "Edit", QKeySequence(Qt::Key_F8)},
            {w.acAutoGridFocus, "Auto Grid Focus", "Edit", QKeySequence(Qt::Key_F4)},
            {w.acDeleteOrphants, "Delete Orphants", "Edit", {}},
        };
        for (const TExpected& e : actions) {
            QCOMPARE(e.Action->text(), QString::fromUtf8(e.Caption));
            QCOMPARE(e.Action->property("category").toString(), QString::fromUtf8(e.Category));
            QCOMPARE(e.Action->shortcut(), e.Shortcut);
            // Save is the only action that starts disabled, as nothing has been changed yet.
            QCOMPARE(e.Action->isEnabled(), e.Action != w.acSave);
        }
        QCOMPARE(w.acNew->toolTip(), QStringLiteral("Clears all the Translate To fields"));
        QCOMPARE(w.acSaveAs->toolTip(), QStringLiteral("Saves translation with new filename"));
        QVERIFY(w.acAutoGridFocus->isCheckable() && w.acAutoGridFocus->isChecked());
        QVERIFY(w.acAutoGridFocus->icon().isNull());
        QVERIFY(!w.acOpen->icon().isNull());

        // The menu texts carry their own mnemonics ("&Open..." against acOpen's "Open..."), so
        // these items are separate actions that mirror the ac* ones.
        QCOMPARE(MenuTexts(w.FileMenu),
                 QStringList({"&New", "&Open...", "&Save", "S&ave As...", "&Translate From...",
                              "&Import Translations...", "&Export for Translation Tools...",
                              "&Recent Translations", "Recent Re&ference Files", "Reopen &Last Session",
                              "Restore &Previous Version…", "E&xit"}));
        QCOMPARE(MenuTexts(w.EditMenu), QStringList({"&Previous Group", "&Next Group", "P&revious Empty",
                                                     "N&ext Empty", "&Auto Grid Focus", "&Delete Orphants"}));
        QCOMPARE(MenuTexts(w.GenreMenu), QStringList({"&Import Genre from Telkast (Overwrite all)",
                                                      "I&mport Genre from Telkast (Fill in missing)"}));
        // Menu items follow their actions' state.
        const QAction* saveItem = w.FileMenu->actions().at(2);
        QVERIFY(!saveItem->isEnabled());
        w.acSave->setEnabled(true);
        QVERIFY(saveItem->isEnabled());
        const QAction* autoItem = w.EditMenu->actions().at(4);
        QVERIFY(autoItem->isChecked());
        // Auto Grid Focus is checkable, so triggering it unchecks it, and the mirroring menu item
        // follows.
        w.acAutoGridFocus->trigger();
        QVERIFY(!autoItem->isChecked());

        QStringList buttons;
        for (QAction* action : w.ActionToolBar1->actions()) {
            // A null widget or another button style fails the check, so every toolbar action must
            // show as a button with text beside its icon.
            auto* button = qobject_cast<QToolButton*>(w.ActionToolBar1->widgetForAction(action));
            QVERIFY(button && button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon);
            buttons.append(button->text());
        }
        QCOMPARE(buttons, QStringList({"New", "Open...", "Save", "Save As...", "Translate From...", "Help"}));

        QStringList panels;
        int fixedEnd = 0;
        // The progress, problems, memory, changed and spelling panels are skipped; what remains
        // are the key hints, each at least as wide as its size hint so its text is not cut, with
        // fixedEnd tracking their rightmost pixel.
        for (const QLabel* panel : w.StatusBar1->findChildren<QLabel*>()) {
            if (panel == w.ProgressPanel || panel == w.ProblemsPanel || panel == w.MemoryPanel ||
                panel == w.ChangedPanel || panel->objectName() == "SpellingPanel")
                continue;
            QVERIFY2(panel->width() >= panel->sizeHint().width(), qPrintable(panel->text()));
            panels.append(panel->text());
            fixedEnd = std::max(fixedEnd, panel->geometry().right());
        }
        QCOMPARE(panels, QStringList({"F5: Previous Group", "F6: Next Group", "F7: Previous Empty", "F8: Next Empty",
                                      "F4: Toggle Auto Grid Focus", "F1: Help"}));
        // The progress panel comes seventh, after the fixed ones.
        QVERIFY(w.ProgressPanel->x() > fixedEnd);
        // The checks' counts come eighth, shown only while there are errors or warnings.
        QVERIFY(w.ProblemsPanel->isHidden());
        // The memory's panel comes last, shown only while the memory fills or has something to say.
        QVERIFY(w.MemoryPanel->isHidden());
        // The 11 entries are Main's 5, Dialogs' 3 and Genre's 3, none of them translated yet.
        QCOMPARE(w.ProgressPanel->text(), QStringLiteral("0 of 11 translated (0 %), Main: 0/5"));
    }

    // A narrow window squeezes the status bar: each panel keeps to its own
    // part of the bar, never over its neighbour or past the bar's end.
    void narrowStatusBarPanelsDoNotOverlap_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("600") << 600;
        QTest::newRow("400") << 400;
        QTest::newRow("200") << 200;
    }
    void narrowStatusBarPanelsDoNotOverlap()
    {
        QFETCH(int, width);
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        w.resize(width, w.height());
        // Posted layout events run here, so the panels' geometry reflects the narrower window
        // before it is read.
        QCoreApplication::sendPostedEvents();
        const QList<QLabel*> panels = w.StatusBar1->findChildren<QLabel*>();
        // The sum of the size hints is the width the panels want; the check makes sure the bar is
        // really squeezed below it.
        int designed = 0;
        for (const QLabel* panel : panels)
            designed += panel->sizeHint().width();
        QVERIFY2(w.StatusBar1->width() < designed, "the bar is not narrow");
        int end = 0;
        // Panels are walked in the order findChildren returns them, taken as their order along the
        // bar; hidden or zero-width panels take no room and are skipped.
        for (const QLabel* panel : panels) {
            if (panel->isHidden() || panel->width() == 0)
                continue;
            QVERIFY2(panel->x() >= end, qPrintable(panel->text()));
            end = panel->geometry().right() + 1;
        }
        // The last shown panel must end inside the bar's contents rectangle.
        QVERIFY(end <= w.StatusBar1->contentsRect().right() + 1);
    }

    void editMenuOnlyForOrvo_data()
    {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QStringList>("menus");
        // Only the exact, case-sensitive "Orvo" shows the Edit menu; "orvo", "Orvo TV", another
        // name and an empty name all hide it.
        const QStringList all{"&File", "&Edit", "&Genre", "&Translation"};
        const QStringList noEdit{"&File", "&Genre", "&Translation"};
        QTest::newRow("Orvo") << "Orvo" << all;
        QTest::newRow("lower case") << "orvo" << noEdit;
        QTest::newRow("longer") << "Orvo TV" << noEdit;
        QTest::newRow("other") << "Telkast" << noEdit;
        QTest::newRow("empty") << "" << noEdit;
    }
    void editMenuOnlyForOrvo()
    {
        QFETCH(QString, displayName);
        QFETCH(QStringList, menus);
        TMainWindowFixture f;
        f.WriteStandardTarget(displayName);
        TfrmMain& w = f.Show();
        QCOMPARE(VisibleMenus(w), menus);
    }

    // The keys of the Edit commands work with the menu hidden.
    void functionKeysWithoutEditMenu()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget(QStringLiteral("Other"));
        TfrmMain& w = f.Show();
        const QList<std::pair<Qt::Key, QAction*>> keys{{Qt::Key_F4, w.acAutoGridFocus},
                                                       {Qt::Key_F5, w.acPreviousGroup},
                                                       {Qt::Key_F6, w.acNextGroup},
                                                       {Qt::Key_F7, w.acPreviousEmpty},
                                                       {Qt::Key_F8, w.acNextEmpty}};
        // Each key is spied on its own action, and exactly one trigger must follow, even with the
        // Edit menu hidden for the display name Other.
        for (const auto& [key, action] : keys) {
            QSignalSpy triggered(action, &QAction::triggered);
            // The key goes to whatever has the focus, the cell editor after Show, as a user's key
            // would.
            QTest::keyClick(QApplication::focusWidget(), key);
            QCOMPARE(triggered.count(), 1);
        }
    }

    void treeClickSelectsGroup()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        // Node 1 is Dialogs: its three entries plus the header give four rows, and the cursor goes
        // back to row 1.
        ClickTreeNode(w, 1);
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Dialogs"));
        QCOMPARE(MarkedNodes(w), QStringList{"Dialogs"});
        QCOMPARE(w.sgMain->RowCount(), 4);
        QCOMPARE(w.sgMain->Cells(0, 1), QStringLiteral("OK"));
        QCOMPARE(w.sgMain->Row(), 1);
        QCOMPARE(QApplication::focusWidget(), f.Editor());

        // Without auto grid focus the tree keeps the focus and the grid follows.
        f.AutoGridFocus() = false;
        ClickTreeNode(w, 2);
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Genre"));
        // "16" is the ID of Genre's first entry.
        QCOMPARE(w.sgMain->Cells(0, 1), QStringLiteral("16"));
        QCOMPARE(QApplication::focusWidget(), w.tvGroups);
        // Up arrow in the tree moves to Dialogs; the grid and the mark follow while the focus
        // stays in the tree.
        QTest::keyClick(w.tvGroups, Qt::Key_Up);
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Dialogs"));
        QCOMPARE(MarkedNodes(w), QStringList{"Dialogs"});
        QCOMPARE(QApplication::focusWidget(), w.tvGroups);
    }

    // A click on the group that is already current refills nothing; with auto
    // grid focus it only moves the focus to the grid.
    // Every group's row draws its branch line left of the item, at the root.
    void treeDrawsLinesAtTheRoot()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        // The viewport is grabbed once, and each node's strip from x = 0 to the item's left edge
        // is scanned for any pixel that differs from the Base colour.
        const QImage image = w.tvGroups->viewport()->grab().toImage();
        const QColor base = w.tvGroups->palette().color(QPalette::Base);
        for (int i = 0; i < w.tvGroups->topLevelItemCount(); ++i) {
            const QRect item = w.tvGroups->visualItemRect(w.tvGroups->topLevelItem(i));
            const QRect branch(0, item.top(), item.left(), item.height());
            // An item starting at x = 0 leaves an empty strip, which fails here rather than
            // passing with nothing drawn.
            QVERIFY(!branch.isEmpty());
            int drawn = 0;
            for (int y = branch.top(); y <= branch.bottom(); ++y)
                for (int x = branch.left(); x <= branch.right(); ++x)
                    drawn += image.pixelColor(x, y) != base;
            QVERIFY2(drawn > 0, qPrintable(w.tvGroups->topLevelItem(i)->text(0)));
        }
    }

    void clickOnCurrentGroupKeepsCursor()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        // The cursor is put on row 4 and the tree given the focus before clicking Main, the group
        // already current.
        w.sgMain->FocusCell(2, 4);
        w.tvGroups->setFocus();
        ClickTreeNode(w, 0);
        QCOMPARE(w.sgMain->Row(), 4);
        QCOMPARE(QApplication::focusWidget(), f.Editor());
    }

    // A selection made by the program raises the tree's change event inside
    // SelectGroup; the end state is that of one run.
    void programmaticTreeSelection()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        // Setting the current item from code selects Genre as a click would; its row 3 holds ID
        // "18".
        w.tvGroups->setCurrentItem(w.tvGroups->topLevelItem(2));
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Genre"));
        QCOMPARE(MarkedNodes(w), QStringList{"Genre"});
        QCOMPARE(w.sgMain->Cells(0, 3), QStringLiteral("18"));
        // SelectGroup makes the given node current, marks it and puts the cursor back on row 1.
        w.SelectGroup(w.tvGroups->topLevelItem(1));
        QCOMPARE(w.tvGroups->currentItem(), w.tvGroups->topLevelItem(1));
        QCOMPARE(MarkedNodes(w), QStringList{"Dialogs"});
        QCOMPARE(w.sgMain->Row(), 1);
        // A null node leaves the current group as it was.
        w.SelectGroup(nullptr);
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Dialogs"));
    }

    void gridShowsTablesByNameMatch()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        // Section and key are written in other letter cases than the target's "Main"/"Title", yet
        // both show in row 1, so the lookup ignores case.
        f.From().SetValue(QStringLiteral("main"), QStringLiteral("TITLE"), QStringLiteral("Titel"));
        f.To().SetValue(QStringLiteral("Main"), QStringLiteral("title"), QStringLiteral("Otsikko"));
        // A key the target does not list adds no row: the grid keeps Main's five entries.
        f.To().SetValue(QStringLiteral("Main"), QStringLiteral("Orphan"), QStringLiteral("never shown"));
        w.FillGrid(QStringLiteral("Main"));
        QCOMPARE(w.sgMain->RowCount(), 6);
        QCOMPARE(w.sgMain->Cells(0, 1), QStringLiteral("Title"));
        QCOMPARE(w.sgMain->Cells(1, 1), QStringLiteral("Titel"));
        QCOMPARE(w.sgMain->Cells(2, 1), QStringLiteral("Otsikko"));
        QCOMPARE(w.sgMain->Cells(2, 2), QString());
        // The grid keeps what it was filled with until the next fill.
        f.To().Clear();
        QCOMPARE(w.sgMain->Cells(2, 1), QStringLiteral("Otsikko"));
    }

    void typingStoresEveryKey()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        // Each key is stored at once; the first one already enables Save.
        QTest::keyClick(f.Editor(), Qt::Key_X);
        QCOMPARE(f.To().GetValue(QStringLiteral("Main"), QStringLiteral("Title")), QStringLiteral("x"));
        QVERIFY(w.acSave->isEnabled());
        QTest::keyClicks(f.Editor(), QStringLiteral("yz"));
        QCOMPARE(f.To().GetValue(QStringLiteral("Main"), QStringLiteral("Title")), QStringLiteral("xyz"));

        // Leaving Main and coming back refills the grid from the table, which shows the typed text
        // was stored.
        ClickTreeNode(w, 1);
        ClickTreeNode(w, 0);
        QCOMPARE(w.sgMain->Cells(2, 1), QStringLiteral("xyz"));
        QCOMPARE(f.Editor()->text(), QStringLiteral("xyz"));

        // Emptying the cell removes the entry; Save stays enabled.
        f.Editor()->selectAll();
        QTest::keyClick(f.Editor(), Qt::Key_Delete);
        QCOMPARE(f.To().EntryCount(QStringLiteral("Main")), 0);
        QCOMPARE(w.sgMain->Cells(2, 1), QString());
        QVERIFY(w.acSave->isEnabled());
    }

    // A value the editor shows comes back whole, plus the typed key.
    void editKeepsTheWholeValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("line breaks and tab") << QStringLiteral("line1\nline2\r\n\tindented");
        // 40000 characters is above QLineEdit's default maximum length of 32767, so a default line
        // edit would cut the value.
        QTest::newRow("longer than a line edit's default") << QString(40000, u'w');
    }
    void editKeepsTheWholeValue()
    {
        QFETCH(QString, value);
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        f.To().SetValue(QStringLiteral("Main"), QStringLiteral("Title"), value);
        // The refill loads the new value into the editor; end(false) moves the caret to its end
        // without selecting.
        w.SelectGroupByName(QStringLiteral("Main"));
        f.Editor()->end(false);
        QTest::keyClick(f.Editor(), Qt::Key_X);
        QCOMPARE(f.To().GetValue(QStringLiteral("Main"), QStringLiteral("Title")), value + u'x');
    }

    void onlyRealChangesEnableSave_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        // Pasting the same text changes nothing, while a change in letter case alone counts as a
        // change and enables Save.
        QTest::newRow("same text pasted") << "abc" << false;
        QTest::newRow("letter case only") << "ABC" << true;
        QTest::newRow("other text") << "abd" << true;
    }
    void onlyRealChangesEnableSave()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        f.To().SetValue(QStringLiteral("Main"), QStringLiteral("Title"), QStringLiteral("abc"));
        w.SelectGroupByName(QStringLiteral("Main"));
        QCOMPARE(f.Editor()->text(), QStringLiteral("abc"));
        // One edit over the whole text, as a paste does.
        QGuiApplication::clipboard()->setText(typed);
        f.Editor()->selectAll();
        QTest::keyClick(f.Editor(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.Editor()->text(), typed);
        QCOMPARE(f.To().GetValue(QStringLiteral("Main"), QStringLiteral("Title")), typed);
        QCOMPARE(w.acSave->isEnabled(), enabled);
    }

    // A refill while the editor has the focus (a command key while typing)
    // leaves one editor, on the new current cell, with the focus.
    void refillWhileTyping()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        // Row 3 gets an "x"; the group switch and GotoEntry(Main, 2) then bring the cursor back to
        // the same row, index 2 being row 3.
        w.sgMain->FocusCell(2, 3);
        QTest::keyClick(f.Editor(), Qt::Key_X);
        w.SelectGroup(w.tvGroups->topLevelItem(1));
        w.GotoEntry(QStringLiteral("Main"), 2);
        QList<TCellEditor*> shown;
        // Only visible editors count, so a refill must leave exactly one shown, and it must be the
        // fixture's current editor.
        for (TCellEditor* editor : w.sgMain->viewport()->findChildren<TCellEditor*>())
            if (editor->isVisible())
                shown.append(editor);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0], f.Editor());
        QCOMPARE(w.sgMain->Row(), 3);
        QCOMPARE(f.Editor()->text(), QStringLiteral("x"));
        // Model index (2, 2) is grid row 3 in the Translate To column.
        QCOMPARE(f.Editor()->geometry(), w.sgMain->visualRect(w.sgMain->model()->index(2, 2)));
        QCOMPARE(QApplication::focusWidget(), f.Editor());
    }

    void readOnlyCellsRefuseTheCursor()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        // Clicks on the ID and Translate From columns leave the cursor on row 1, column 2.
        ClickCell(w, 0, 3);
        ClickCell(w, 1, 4);
        QCOMPARE(w.sgMain->Row(), 1);
        QCOMPARE(w.sgMain->Col(), 2);
        ClickCell(w, 2, 3);
        QCOMPARE(w.sgMain->Row(), 3);
        QCOMPARE(w.sgMain->Col(), 2);
        QCOMPARE(QApplication::focusWidget(), f.Editor());
        QCOMPARE(f.Editor()->geometry(), w.sgMain->visualRect(w.sgMain->model()->index(2, 2)));
    }

    void cursorKeys()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        // Each pair is a key and the row it must reach: 1 down to 2 and 3, up to 2, PageDown to
        // the last row 5, PageUp to 1, Tab to 2, Backtab to 1, Backtab again wraps to 5, Tab wraps
        // back to 1.
        const QList<std::pair<Qt::Key, int>> moves{{Qt::Key_Down, 2}, {Qt::Key_Down, 3}, {Qt::Key_Up, 2},
                                                   {Qt::Key_PageDown, 5}, {Qt::Key_PageUp, 1}, {Qt::Key_Tab, 2},
                                                   {Qt::Key_Backtab, 1}, {Qt::Key_Backtab, 5}, {Qt::Key_Tab, 1}};
        for (const auto& [key, row] : moves) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QCOMPARE(w.sgMain->Row(), row);
            QCOMPARE(w.sgMain->Col(), 2);
            QCOMPARE(QApplication::focusWidget(), f.Editor());
        }
        // Left arrow stays inside the editor and never moves to the read-only columns.
        QTest::keyClick(f.Editor(), Qt::Key_Left);
        QCOMPARE(w.sgMain->Col(), 2);
    }

    void enterTogglesSelection()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        QTest::keyClicks(f.Editor(), QStringLiteral("abc"));
        QVERIFY(!f.Editor()->hasSelectedText());
        // Return selects the whole text and keypad Enter clears the selection again; neither moves
        // the row nor changes the stored value.
        QTest::keyClick(f.Editor(), Qt::Key_Return);
        QCOMPARE(f.Editor()->selectedText(), QStringLiteral("abc"));
        QTest::keyClick(f.Editor(), Qt::Key_Enter);
        QVERIFY(!f.Editor()->hasSelectedText());
        QCOMPARE(f.Editor()->text(), QStringLiteral("abc"));
        QCOMPARE(w.sgMain->Row(), 1);
        QCOMPARE(f.To().GetValue(QStringLiteral("Main"), QStringLiteral("Title")), QStringLiteral("abc"));
    }

    // An enabled action's key wins over the cell editor; a disabled one's reaches it.
    void shortcutsBeatTheCellEditor()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        QSignalSpy exit(w.acExit, &QAction::triggered);
        QSignalSpy saveAs(w.acSaveAs, &QAction::triggered);
        QSignalSpy save(w.acSave, &QAction::triggered);
        QTest::keyClicks(f.Editor(), QStringLiteral("abc"));

        // Disabled actions leave their keys to the editor: Ctrl+X cuts.
        w.acSave->setEnabled(false);
        w.acExit->setEnabled(false);
        f.Editor()->selectAll();
        QTest::keyClick(f.Editor(), Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(f.Editor(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(save.count(), 0);
        QCOMPARE(exit.count(), 0);
        QCOMPARE(f.Editor()->text(), QString());
        QCOMPARE(f.To().EntryCount(QStringLiteral("Main")), 0);

        // Enabled, Save As and Exit take Ctrl+A and Ctrl+X from the editor.
        w.acExit->setEnabled(true);
        QTest::keyClicks(f.Editor(), QStringLiteral("abc"));
        w.acSave->setEnabled(false);
        // Only "a" is selected, so an editor select-all or cut would show in the checks below.
        f.Editor()->setSelection(0, 1);
        QTimer closer;
        // Every 20 ms the timer closes whatever modal dialog is open, so the Save As dialog cannot
        // block the key click.
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        closer.start(20);
        // Ctrl+A runs Save As instead of selecting all, so the selection stays "a".
        QTest::keyClick(f.Editor(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(saveAs.count(), 1);
        QCOMPARE(f.Editor()->selectedText(), QStringLiteral("a"));
        // The offscreen platform does not give the focus back after a dialog.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Ctrl+X runs Exit instead of cutting, so the text and the stored value stay "abc".
        QTest::keyClick(f.Editor(), Qt::Key_X, Qt::ControlModifier);
        closer.stop();
        QCOMPARE(exit.count(), 1);
        QCOMPARE(f.Editor()->text(), QStringLiteral("abc"));
        QCOMPARE(f.To().GetValue(QStringLiteral("Main"), QStringLiteral("Title")), QStringLiteral("abc"));
    }

    void gotoEntryAndSelectByName()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        w.sgMain->FocusCell(2, 3);
        // The lookup by name is case-sensitive here: "genre" finds nothing and leaves Main and row
        // 3 as they were.
        w.SelectGroupByName(QStringLiteral("genre"));
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Main"));
        QCOMPARE(w.sgMain->Row(), 3);
        w.SelectGroupByName(QStringLiteral("Genre"));
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Genre"));
        QCOMPARE(w.sgMain->Row(), 1);

        // GotoEntry refills the current group and focuses the grid even without auto focus.
        f.AutoGridFocus() = false;
        w.tvGroups->setFocus();
        // The value is written to the table directly; only the refill in GotoEntry can bring it
        // into the grid.
        f.To().SetValue(QStringLiteral("Genre"), QStringLiteral("18"), QStringLiteral("Seikkailu"));
        w.GotoEntry(QStringLiteral("Genre"), 2);
        QCOMPARE(w.sgMain->Row(), 3);
        QCOMPARE(w.sgMain->Cells(2, 3), QStringLiteral("Seikkailu"));
        QCOMPARE(QApplication::focusWidget(), f.Editor());
        QCOMPARE(f.Editor()->text(), QStringLiteral("Seikkailu"));

        // Genre has three entries, rows 1 to 3, so row 4 is out of range and FocusCell throws.
        QVERIFY_THROWS_EXCEPTION(ELingridError, w.sgMain->FocusCell(2, 4));
    }

    void readOnlyCellColours_data()
    {
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("red") << "$000000FF" << "0" << QColor(255, 0, 0);
        // Empty settings give the default sky blue, (166, 202, 240).
        QTest::newRow("default sky blue") << "" << "" << QColor(166, 202, 240);
        QTest::newRow("system window colour") << "-16777211" << "0"
                                              << QApplication::palette().color(QPalette::Base);
    }
    void readOnlyCellColours()
    {
        QFETCH(QString, background);
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        TMainWindowFixture f;
        f.WriteStandardTarget(QStringLiteral("Orvo"), TMainWindowFixture::StandardGroups(),
                              {{"ReadOnlyColor", background}, {"ReadOnlyTextColor", text}});
        TfrmMain& w = f.Show();
        const QImage image = w.sgMain->viewport()->grab().toImage();
        // Each sample is taken two pixels inside the bottom-right corner of row 1's cell, clear of
        // its text and grid lines; the editable column keeps the Base colour.
        for (int col : {0, 1}) {
            const QRect cell = w.sgMain->visualRect(w.sgMain->model()->index(1, col));
            QCOMPARE(image.pixelColor(cell.bottomRight() - QPoint(2, 2)), expected);
        }
        const QRect translated = w.sgMain->visualRect(w.sgMain->model()->index(1, 2));
        QCOMPARE(image.pixelColor(translated.bottomRight() - QPoint(2, 2)),
                 w.sgMain->palette().color(QPalette::Base));
    }

    void globalizedFileThatFailsToLoad()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget(QStringLiteral("Other"));
        // The XML is cut off inside an open section, so loading the file fails.
        f.WriteFile(QStringLiteral("Globalized.xml"), "<settings><section name=\"Main\">");
        TfrmMain& w = f.Show();
        // One critical box titled "Lingrid" is shown, and the program does not ask to quit.
        QCOMPARE(f.Dialogs.Shown.size(), 1);
        QCOMPARE(f.Dialogs.Shown[0].Title, QStringLiteral("Lingrid"));
        QCOMPARE(f.Dialogs.Shown[0].Icon, QMessageBox::Critical);
        QVERIFY(f.Dialogs.Shown[0].Text.endsWith(u'.'));
        QVERIFY(!w.QuitRequested());
        QCOMPARE(w.tvGroups->topLevelItemCount(), 0);
        QVERIFY(!f.CurrentGroup());
        QCOMPARE(w.sgMain->RowCount(), 1);
        QCOMPARE(w.sgMain->Cells(2, 0), QStringLiteral("Translate To [?]"));
        // All four menus are expected to stay visible here, though the display name is Other.
        QCOMPARE(VisibleMenus(w), QStringList({"&File", "&Edit", "&Genre", "&Translation"}));
        QVERIFY(w.isVisible());
        // Commands that need a group do nothing.
        w.SelectGroupByName(QStringLiteral("Main"));
        // Tab on the window finds no group to move in, and the current group stays null.
        QTest::keyClick(&w, Qt::Key_Tab);
        QVERIFY(!f.CurrentGroup());
    }

    void globalizedFileWithoutSections()
    {
        TMainWindowFixture f;
        // An empty group list gives no tree nodes, a header-only grid and no cell editor, with no
        // box shown.
        f.WriteStandardTarget(QStringLiteral("Orvo"), {});
        TfrmMain& w = f.Show();
        QVERIFY(f.Dialogs.Shown.isEmpty());
        QCOMPARE(w.tvGroups->topLevelItemCount(), 0);
        QCOMPARE(w.sgMain->RowCount(), 1);
        QVERIFY(!f.Editor());
    }

    // No globalized file configured: the one error box (a real one), the title
    // set, and a request to end the program.
    void missingGlobalizedFileNameQuits()
    {
        TMainWindowFixture f;
        f.WriteIni({{"DisplayName", "Orvo"}});
        // With the scripted dialogs removed, the window shows real message boxes; the timer
        // records each one every 20 ms and presses OK so Show can return.
        SetDialogs(nullptr);
        QList<std::tuple<QString, QString, QMessageBox::Icon>> boxes;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.append({box->windowTitle(), box->text(), box->icon()});
                box->button(QMessageBox::Ok)->click();
            }
        });
        closer.start(20);
        TfrmMain& w = f.Show();
        closer.stop();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(std::get<0>(boxes[0]), QStringLiteral("Error"));
        // With no file name the text ends after "File Read Error: ".
        QCOMPARE(std::get<1>(boxes[0]), QStringLiteral("File Read Error: "));
        QCOMPARE(std::get<2>(boxes[0]), QMessageBox::Critical);
        QCOMPARE(w.windowTitle(), QStringLiteral("Lingrid v. 0.1.0.1 - Orvo"));
        QVERIFY(w.QuitRequested());
    }

    void noIniAtAll()
    {
        TMainWindowFixture f;
        TfrmMain& w = f.Show();
        // Without an ini there is no display name, so the title ends in "- ".
        QCOMPARE(w.windowTitle(), QStringLiteral("Lingrid v. 0.1.0.1 - "));
        QCOMPARE(f.Dialogs.Shown.size(), 1);
        QCOMPARE(f.Dialogs.Shown[0].Title, QStringLiteral("Error"));
        // The box names every place the ini was looked for, beside the program first.
        QCOMPARE(f.Dialogs.Shown[0].Text.section(u'\n', 0, 3),
                 QStringLiteral("File Read Error: \n\nNo target settings found. Looked for:\n") + f.Folder()
                     + QStringLiteral("Lingrid.ini"));
        // Further down the text names the ini under XDG_CONFIG_HOME as well.
        QVERIFY(f.Dialogs.Shown[0].Text.contains(qEnvironmentVariable("XDG_CONFIG_HOME")
                                                 + QStringLiteral("/lingrid/Lingrid.ini")));
        QVERIFY(w.QuitRequested());
    }

    void noEditReachesTheTablesAfterDisconnect()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        // After the edit signal is disconnected, typing must reach neither the To table nor the
        // Save action.
        w.DisconnectEditText();
        QTest::keyClick(f.Editor(), Qt::Key_X);
        QCOMPARE(f.To().SectionCount(), 0);
        QVERIFY(!w.acSave->isEnabled());
    }

    // A window that was used and closed leaves nothing to report; a table
    // that nobody freed is reported in one box.
    void leakReport()
    {
        // The registry must be empty beforehand, or leaks from earlier slots would show in this
        // test's report.
        QCOMPARE(LeakRegistry::Report(), QString());
        {
            TMainWindowFixture f;
            f.WriteStandardTarget();
            // The window is built, edited and destroyed inside this block, before the report is
            // asked for.
            f.Show();
            QTest::keyClicks(f.Editor(), QStringLiteral("typed"));
        }
        // TScriptedDialogs records the boxes ReportLeaks would show, so none appear on screen.
        TScriptedDialogs dialogs;
        ReportLeaks();
        QVERIFY(dialogs.Shown.isEmpty());
        // A live TStrStrings is what the second report must name; the unique_ptr frees it when the
        // slot ends.
        auto leaked = std::make_unique<TStrStrings>();
        ReportLeaks();
        QCOMPARE(dialogs.Shown.size(), 1);
        QCOMPARE(dialogs.Shown[0].Title, QStringLiteral("Unexpected Memory Leak"));
        QVERIFY(dialogs.Shown[0].Text.contains(QStringLiteral("TStrStrings")));
    }
};

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
