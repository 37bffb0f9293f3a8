// The main window's progress display: empty counts and check marks in the
// group tree, the translated share in the status bar.
#include "TMainWindowFixture.h"
#include "TScriptedFileDialogs.h"
#include "ui/UStatusPanel.h"

#include <QAction>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QSplitter>
#include <QTreeWidget>
#include <QtTest>

namespace {

// What the tree shows after each group's name: its empty count, or "done"
// for the check mark.
QStringList Counts(const TfrmMain& w)
{
    QStringList counts;
    for (int i = 0; i < w.tvGroups->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = w.tvGroups->topLevelItem(i);
        const bool checked = !item->icon(1).isNull();
        counts.append(checked ? (item->text(1).isEmpty() ? QStringLiteral("done") : QStringLiteral("both"))
                              : item->text(1));
    }
    return counts;
}

// Types into the Translate To cell of an entry, replacing its text.
void TypeInto(TMainWindowFixture& f, const QString& group, int index, const QString& text)
{
    f.Window->GotoEntry(group, index);
    f.Editor()->selectAll();
    if (text.isEmpty())
        QTest::keyClick(f.Editor(), Qt::Key_Delete);
    else
        QTest::keyClicks(f.Editor(), text);
}

// The tool tip the widget shows when the mouse rests on it; empty for none.
QString ToolTipOf(QWidget* widget)
{
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("(an earlier tool tip stays)");
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(widget, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The width the widest cell of the tree's column needs to show whole.
int ColumnNeeds(const QTreeWidget& tree, int column)
{
    int widest = 0;
    for (int row = 0; row < tree.topLevelItemCount(); ++row)
        widest = std::max(widest, tree.sizeHintForIndex(tree.model()->index(row, column)).width());
    return widest;
}

} // namespace

class TestProgressWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale::c()); }

    // Standard groups: Main 5 entries, Dialogs 3, Genre 3.
    void typingMovesTheCounts()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        QCOMPARE(Counts(w), (QStringList{"5", "3", "3"}));
        QCOMPARE(w.ProgressPanel->text(), QStringLiteral("0 of 11 translated (0 %), Main: 0/5"));

        TypeInto(f, QStringLiteral("Main"), 1, QStringLiteral("Lopeta"));
        QCOMPARE(Counts(w), (QStringList{"4", "3", "3"}));
        QCOMPARE(w.ProgressPanel->text(), QStringLiteral("1 of 11 translated (9 %), Main: 1/5"));

        TypeInto(f, QStringLiteral("Main"), 1, QString());
        QCOMPARE(Counts(w), (QStringList{"5", "3", "3"}));
        QCOMPARE(w.ProgressPanel->text(), QStringLiteral("0 of 11 translated (0 %), Main: 0/5"));

        for (int i = 0; i < 3; ++i)
            TypeInto(f, QStringLiteral("Dialogs"), i, QStringLiteral("ok"));
        QCOMPARE(Counts(w), (QStringList{"5", "done", "3"}));
        QCOMPARE(w.ProgressPanel->text(), QStringLiteral("3 of 11 translated (27 %), Dialogs: 3/3"));
        TypeInto(f, QStringLiteral("Dialogs"), 2, QString());
        QCOMPARE(Counts(w), (QStringList{"5", "1", "3"}));
        // The group's name stays the caption.
        QCOMPARE(w.tvGroups->topLevelItem(1)->text(0), QStringLiteral("Dialogs"));
    }

    // Long names that differ only at the end: the name column takes what the
    // count leaves, and the full name is the item's tooltip.
    void longGroupNamesStayTellable()
    {
        TMainWindowFixture f;
        const QString stem = QStringLiteral("GroupWithAVeryLongCommonBeginning");
        f.WriteStandardTarget(QStringLiteral("Orvo"), {{stem + u'1', {{"a", "A"}}}, {stem + u'2', {{"b", "B"}}}});
        TfrmMain& w = f.Show();
        QCoreApplication::processEvents();
        const QHeaderView* header = w.tvGroups->header();
        QVERIFY(header->sectionSize(1) < w.tvGroups->viewport()->width() / 3);
        QCOMPARE(header->sectionSize(0) + header->sectionSize(1), w.tvGroups->viewport()->width());
        for (int i = 0; i < 2; ++i) {
            QTreeWidgetItem* item = w.tvGroups->topLevelItem(i);
            QCOMPARE(item->toolTip(0), stem + QString::number(i + 1));
            const QPoint at = w.tvGroups->visualItemRect(item).center();
            QHelpEvent help(QEvent::ToolTip, at, w.tvGroups->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(w.tvGroups->viewport(), &help);
            QCOMPARE(QToolTip::text(), stem + QString::number(i + 1));
        }
    }

    // Thirty groups with rows changed in the reference and empty ones: the
    // tree grows by the changed count's column in its default width, so the
    // names keep their room beside both counts.
    void namesKeepTheirRoomBesideBothCounts()
    {
        TMainWindowFixture f;
        TMainWindowFixture::TSections groups, reference, older, translation;
        for (int g = 1; g <= 30; ++g) {
            const QString name = QStringLiteral("Menu %1").arg(g);
            TMainWindowFixture::TEntries rows, texts, oldTexts, translated;
            for (int r = 0; r < 120; ++r) {
                const QString id = QString::number(r);
                rows.append({id, QString()});
                texts.append({id, QStringLiteral("Text %1").arg(r)});
                oldTexts.append({id, QStringLiteral("Old text %1").arg(r)});
                if (r < 100)
                    translated.append({id, QStringLiteral("Teksti %1").arg(r)});
            }
            groups.append({name, rows});
            reference.append({name, texts});
            older.append({name, oldTexts});
            translation.append({name, translated});
        }
        f.WriteStandardTarget(QStringLiteral("Orvo"), groups);
        f.WriteLanguageFile(QStringLiteral("lang/English.xml"), reference);
        f.WriteLanguageFile(QStringLiteral("lang/old.xml"), older);
        f.WriteLanguageFile(QStringLiteral("lang/Suomi.xml"), translation);
        TfrmMain& w = f.Show();
        w.OpenReference(f.Folder() + QStringLiteral("lang/English.xml"));
        w.OpenTranslation(f.Folder() + QStringLiteral("lang/Suomi.xml"));
        QCoreApplication::processEvents();
        const QTreeWidget* tree = w.tvGroups;
        const QHeaderView* header = tree->header();
        QVERIFY(tree->isColumnHidden(2));
        const int nameWidth = header->sectionSize(0);
        const int treeWidth = w.Splitter1->sizes().at(0);
        QVERIFY2(nameWidth >= ColumnNeeds(*tree, 0) + tree->indentation(), qPrintable(QString::number(nameWidth)));

        TScriptedFileDialogs files;
        files.Choose(f.Folder() + QStringLiteral("lang/old.xml"));
        w.acCompareReference->trigger();
        QCoreApplication::processEvents();
        QVERIFY(!tree->isColumnHidden(2));
        QCOMPARE(tree->topLevelItem(29)->text(1), QStringLiteral("20"));
        QCOMPARE(tree->topLevelItem(29)->text(2), QStringLiteral("100"));
        QCOMPARE(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2), tree->viewport()->width());
        QCOMPARE(header->sectionSize(0), nameWidth);
        QVERIFY(header->sectionSize(2) >= ColumnNeeds(*tree, 2));
        QCOMPARE(w.Splitter1->sizes().at(0), treeWidth + header->sectionSize(2));
    }

    // Open, a failed Open, Delete Orphants and New each leave the counts of
    // the translation the window then holds.
    void fileCommandsMoveTheCounts()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        f.WriteLanguageFile(QStringLiteral("lang/fi.xml"),
                            {{"MAIN", {{"title", "Otsikko"}, {"Quit", "Lopeta"}}},
                             {"Dialogs", {{"OK", "OK"}, {"Cancel", "Peru"}, {"Yes", "Kyllä"}, {"Gone", "x"}}}});
        f.WriteFile(QStringLiteral("lang/broken.xml"), "<settings><section name=\"Main\"><entry");
        TScriptedFileDialogs files;
        TfrmMain& w = f.Show();

        files.Choose(f.Folder() + QStringLiteral("lang/fi.xml"));
        w.acOpen->trigger();
        QCOMPARE(Counts(w), (QStringList{"3", "done", "3"}));
        QCOMPARE(w.ProgressPanel->text(), QStringLiteral("5 of 11 translated (45 %), Main: 2/5"));

        files.Choose(f.Folder() + QStringLiteral("lang/broken.xml"));
        w.acOpen->trigger();
        QCOMPARE(Counts(w), (QStringList{"3", "done", "3"}));

        w.acDeleteOrphants->trigger();
        QCOMPARE(f.Dialogs.Texts().last(), QStringLiteral("1 Orphant(s) deleted."));
        QCOMPARE(Counts(w), (QStringList{"3", "done", "3"}));

        f.Dialogs.Answer(QMessageBox::Yes); // clear the unsaved translation
        w.acNew->trigger();
        QCOMPARE(Counts(w), (QStringList{"5", "3", "3"}));
        QCOMPARE(w.ProgressPanel->text(), QStringLiteral("0 of 11 translated (0 %), Main: 0/5"));
    }

    // The panel takes what the six fixed panels leave and shows the longest
    // form of its text that fits, the whole text as the tool tip; it never gets
    // narrower than the shortest form.
    void panelShowsTheLongestFormThatFits()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        TStatusPanel* panel = w.ProgressPanel;
        const QString full = panel->text();
        QCOMPARE(full, QStringLiteral("0 of 11 translated (0 %), Main: 0/5"));
        auto room = [panel] { return panel->contentsRect().width() - 2 * panel->margin(); };
        for (const QString& form : {full, QStringLiteral("0 of 11 translated (0 %)"),
                                   QStringLiteral("0 % translated"), QStringLiteral("0 %")}) {
            const int wanted = panel->fontMetrics().horizontalAdvance(form);
            w.resize(w.width() + wanted - room(), w.height());
            QTRY_VERIFY(qAbs(room() - wanted) <= 1);
            QCOMPARE(panel->ShownText(), form);
            QCOMPARE(ToolTipOf(panel), form == full ? QString() : full);
        }
        w.resize(w.width() - 200, w.height());
        QTest::qWait(50);
        QCOMPARE(panel->ShownText(), QStringLiteral("0 %"));
        w.resize(1600, w.height());
        QTRY_COMPARE(panel->ShownText(), full);
    }

    // Counts and the status bar group digits as the user's locale does.
    void numbersFollowTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TMainWindowFixture::TEntries entries;
        for (int i = 0; i < 1500; ++i)
            entries.append({QStringLiteral("E%1").arg(i), QString()});
        TMainWindowFixture f;
        f.WriteStandardTarget(QStringLiteral("Orvo"), {{QStringLiteral("Big"), entries}});
        TfrmMain& w = f.Show();
        TypeInto(f, QStringLiteral("Big"), 0, QStringLiteral("eins"));
        QCOMPARE(Counts(w), QStringList{"1.499"});
        QCOMPARE(w.ProgressPanel->text(), QStringLiteral("1 of 1.500 translated (0 %), Big: 1/1.500"));
    }
};

QTEST_MAIN(TestProgressWindow)
#include "test_progress_window.moc"
