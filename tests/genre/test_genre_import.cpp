/*
 * Drives the main window's two genre imports, fill-in and overwrite, against the fake viewer
 * program on the test's session bus, and checks the Genre section of the to-table, the grid,
 * message boxes, undo and the Save action. Each test starts its own viewer with a list, builds the
 * window through TMainWindowFixture, triggers an action and inspects the result; TFakeViewer's
 * destructor stops the viewer when the test ends. The helpers build numbered lists of "g<n>" lines
 * and the matching "n=g<n>" entries, and the data rows vary list length, line breaks and
 * overwrite.
 */
#include "ErrorOf.h"
#include "TFakeViewer.h"
#include "TMainWindowFixture.h"
#include "data/UGenreList.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A list of count lines in which line n is "g<n>".
QString NumberedList(int count, const QString& lineBreak = u"\r\n"_s)
{
    // Every line, the last included, ends with the break: count 3 gives "g0\r\ng1\r\ng2\r\n".
    QString text;
    for (int n = 0; n < count; ++n)
        text += u'g' + QString::number(n) + lineBreak;
    return text;
}

// The genre entries of the to-table as "name=value" texts, in table order.
QStringList GenreEntries(TMainWindowFixture& f)
{
    QStringList entries;
    // A table without a Genre section yields an empty list.
    if (const TEntryList* genre = f.To().GetSection(GenreSection))
        for (int i = 0; i < genre->Count(); ++i)
            entries.append(genre->NameAt(i) + u'=' + genre->ValueAt(i));
    return entries;
}

// For example, 16 to 18 gives "16=g16", "17=g17", "18=g18".
QStringList NumberedEntries(int first, int last)
{
    QStringList entries;
    for (int n = first; n <= last; ++n)
        entries.append(QString::number(n) + u"=g"_s + QString::number(n));
    return entries;
}

}

// The two genre commands of the real window, against the fake viewer.
class TestGenreImport : public QObject {
    Q_OBJECT

private slots:
    void ImportsRange_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QStringList>("entries");
        // 181 lines cover numbers 0 to 180, so every number from 16 to 179 gets its line and the
        // rest go unused.
        QTest::newRow("181 lines") << NumberedList(181) << true << NumberedEntries(16, 179);
        // Fill-in over an empty table writes the same as overwrite.
        QTest::newRow("250 lines, fill in") << NumberedList(250) << false << NumberedEntries(16, 179);
        // The list's last line is not used, so 100 lines, g0 to g99, fill 16 to 98.
        QTest::newRow("100 lines") << NumberedList(100) << true << NumberedEntries(16, 98);
        QTest::newRow("100 lines, LF only") << NumberedList(100, u"\n"_s) << true << NumberedEntries(16, 98);
        QTest::newRow("100 lines, CR only") << NumberedList(100, u"\r"_s) << true << NumberedEntries(16, 98);
        // 17 lines end with g16, the unused last line, so nothing is written.
        QTest::newRow("17 lines") << NumberedList(17) << true << QStringList();
    }
    // Also: before any file is open, with the viewer left running and never told to quit.
    void ImportsRange()
    {
        QFETCH(QString, list);
        QFETCH(bool, overwrite);
        QFETCH(QStringList, entries);
        TFakeViewer viewer;
        viewer.Start({"--list", list});
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        // The prepared Yes answers the confirmation box, which only overwrite shows, hence one box
        // or none below.
        f.Dialogs.Answer(QMessageBox::Yes);
        (overwrite ? w.acStealOverWrite : w.acStealFillIn)->trigger();

        QCOMPARE(f.Dialogs.Texts().size(), overwrite ? 1 : 0);
        QCOMPARE(GenreEntries(f), entries);
        QCOMPARE(f.CurrentGroupName(), u"Genre"_s);
        QVERIFY(w.acSave->isEnabled());
        QVERIFY(f.ToFileName().isEmpty());
        const bool written = !entries.isEmpty();
        // With the Genre group shown, grid rows 1 and 3 hold entries 16 and 18.
        QCOMPARE(w.sgMain->Cells(2, 1), written ? u"g16"_s : QString());
        QCOMPARE(w.sgMain->Cells(2, 3), written ? u"g18"_s : QString());
        // The import leaves the viewer running and never calls Quit.
        QVERIFY(viewer.Running());
        QVERIFY(viewer.Calls().filter(u"Quit"_s).isEmpty());
    }

    // Half a million lines from the viewer, some names with control
    // characters: the range is written without them, with one warning, and saves.
    void LongListWithControlCharacters()
    {
        QString list;
        for (int n = 0; n < 500000; ++n)
            list += u'g' + QString::number(n) + (n % 50 == 0 ? u"\u0001\t\r\n"_s : u"\r\n"_s);
        QTemporaryDir dir;
        QFile file(dir.filePath(u"genres.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(list.toUtf8());
        file.close();
        TFakeViewer viewer;
        viewer.Start({"--list-file", file.fileName()});
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        w.acStealFillIn->trigger();
        QCOMPARE(GenreEntries(f), NumberedEntries(16, 179));
        QCOMPARE(f.Dialogs.Texts(),
                 QStringList{u"3 genre name(s) from Telkast held control characters; they were left out."_s});
        QCOMPARE(f.Dialogs.Shown[0].Icon, QMessageBox::Warning);
        // ErrorOf gives an empty message when the save throws nothing.
        QCOMPARE(ErrorOf([&] { f.To().SaveToFile(dir.filePath(u"fi.xml"_s)); }), QString());
    }

    void OverwriteAsksFirst()
    {
        TFakeViewer viewer;
        viewer.Start({"--list", NumberedList(181)});
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        // Answering No stops the import before the viewer is contacted, as the empty call list
        // below shows.
        f.Dialogs.Answer(QMessageBox::No);
        w.acStealOverWrite->trigger();

        QCOMPARE(f.Dialogs.Shown.size(), 1);
        const TScriptedDialogs::TShown& box = f.Dialogs.Shown[0];
        QCOMPARE(box.Text, u"This will overwrite all Genre definitions. Are you Sure?"_s);
        QCOMPARE(box.Title, u"Warning"_s);
        QCOMPARE(box.Icon, QMessageBox::Warning);
        QCOMPARE(box.Buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.Default, QMessageBox::No);
        QVERIFY(viewer.Calls().isEmpty());
        QCOMPARE(f.To().SectionCount(), 0);
        QCOMPARE(f.CurrentGroupName(), u"Main"_s);
        QVERIFY(!w.acSave->isEnabled());
    }

    // A text typed before the import stays with fill-in; overwrite replaces it,
    // and an empty line removes the entry it stands for.
    void FillInKeepsTextsOverwriteRemovesEmpty()
    {
        QStringList lines = NumberedList(40).split(u"\r\n"_s);
        lines[17].clear();
        TFakeViewer viewer;
        viewer.Start({"--list", lines.join(u"\r\n"_s)});
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        w.SelectGroupByName(u"Genre"_s);
        // Cell (2, 1) is entry 16 and cell (2, 2) entry 17.
        w.sgMain->FocusCell(2, 1);
        QTest::keyClicks(f.Editor(), u"mine"_s);
        w.sgMain->FocusCell(2, 2);
        QTest::keyClicks(f.Editor(), u"typed"_s);
        QCOMPARE(f.To().GetValue(GenreSection, u"16"_s), u"mine"_s);
        QCOMPARE(f.To().GetValue(GenreSection, u"17"_s), u"typed"_s);

        // Fill-in keeps the typed 16 and 17 and fills in only numbers without text, such as 18.
        w.acStealFillIn->trigger();
        QCOMPARE(f.To().GetValue(GenreSection, u"16"_s), u"mine"_s);
        QCOMPARE(f.To().GetValue(GenreSection, u"17"_s), u"typed"_s);
        QCOMPARE(f.To().GetValue(GenreSection, u"18"_s), u"g18"_s);
        QCOMPARE(w.sgMain->Cells(2, 1), u"mine"_s);
        QVERIFY(!w.tvGroups->topLevelItem(2)->icon(1).isNull()); // the group's check mark

        f.Dialogs.Answer(QMessageBox::Yes);
        w.acStealOverWrite->trigger();
        QCOMPARE(f.To().GetValue(GenreSection, u"16"_s), u"g16"_s);
        QVERIFY(!GenreEntries(f).join(u';').contains(u";17="_s));
        QCOMPARE(f.To().EntryCount(GenreSection), 22);
        QCOMPARE(w.sgMain->Cells(2, 2), QString());
        QCOMPARE(w.tvGroups->topLevelItem(2)->text(1), u"1"_s);
        QVERIFY(f.Dialogs.Texts() == QStringList{u"This will overwrite all Genre definitions. Are you Sure?"_s});
    }

    // Each import is one step: undone, the typed texts come back and Save
    // follows; redone, the imported list is back.
    void ImportsAreUndoneOneByOne()
    {
        TFakeViewer viewer;
        viewer.Start({"--list", NumberedList(40)});
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        w.SelectGroupByName(u"Genre"_s);
        QTest::keyClicks(f.Editor(), u"mine"_s);
        w.acStealFillIn->trigger();
        f.Dialogs.Answer(QMessageBox::Yes);
        w.acStealOverWrite->trigger();
        const QStringList overwritten = GenreEntries(f);
        QCOMPARE(f.To().GetValue(GenreSection, u"16"_s), u"g16"_s);
        QCOMPARE(w.acUndo->text(), u"&Undo Import Genre"_s);

        w.SelectGroupByName(u"Main"_s);
        w.tvGroups->setFocus();
        // Undo is triggered from another group with the group tree focused, and still returns to
        // Genre.
        w.acUndo->trigger();
        QCOMPARE(f.CurrentGroupName(), u"Genre"_s);
        QCOMPARE(f.To().GetValue(GenreSection, u"16"_s), u"mine"_s);
        // The first undo reverts only the overwrite, back to the fill-in state.
        QCOMPARE(f.To().GetValue(GenreSection, u"17"_s), u"g17"_s);
        w.acUndo->trigger();
        QCOMPARE(GenreEntries(f), QStringList{u"16=mine"_s});
        QCOMPARE(w.sgMain->Cells(2, 1), u"mine"_s);
        QVERIFY(w.acSave->isEnabled());
        // The third undo removes the typed text, the first change, so Save turns off again.
        w.acUndo->trigger();
        QVERIFY(GenreEntries(f).isEmpty());
        QVERIFY(!w.acSave->isEnabled());
        // Three redos replay the typing, the fill-in and the overwrite.
        for (int i = 0; i < 3; ++i)
            w.acRedo->trigger();
        QCOMPARE(GenreEntries(f), overwritten);
        QVERIFY(w.acSave->isEnabled());
        // One GetValueReader call per import: redo replays the stored result without asking the
        // viewer again.
        QCOMPARE(viewer.Calls().filter(u"GetValueReader"_s).size(), 2);
    }

    // No list (an empty answer, or no viewer, after its box) changes nothing.
    void NoListChangesNothing_data()
    {
        QTest::addColumn<QStringList>("viewerArguments");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("empty list") << QStringList{"--list", ""} << QStringList();
        QTest::newRow("no viewer") << QStringList() << QStringList{u"Telkast must be running!"_s};
    }
    void NoListChangesNothing()
    {
        QFETCH(QStringList, viewerArguments);
        QFETCH(QStringList, boxes);
        TFakeViewer viewer;
        if (!viewerArguments.isEmpty())
            viewer.Start(viewerArguments);
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        w.acStealFillIn->trigger();
        QCOMPARE(f.Dialogs.Texts(), boxes);
        QCOMPARE(f.To().SectionCount(), 0);
        QCOMPARE(f.CurrentGroupName(), u"Main"_s);
        QVERIFY(!w.acSave->isEnabled());
    }

    // The group is found by its exact name only; the entries are written all the same.
    void OtherLetterCaseGroupNotSelected()
    {
        TFakeViewer viewer;
        viewer.Start({"--list", NumberedList(20)});
        TMainWindowFixture f;
        // The target names its group "GENRE"; 20 lines fill 16 to 18, since the last line goes
        // unused.
        f.WriteStandardTarget(u"Orvo"_s, {{u"Main"_s, {{"Title", "Lingrid"}}}, {u"GENRE"_s, {{"16", "Movie"}}}});
        TfrmMain& w = f.Show();
        w.acStealFillIn->trigger();
        QCOMPARE(f.CurrentGroupName(), u"Main"_s);
        QCOMPARE(GenreEntries(f), NumberedEntries(16, 18));
        QVERIFY(w.acSave->isEnabled());
        // Its only entry, 16, is now translated.
        QVERIFY(!w.tvGroups->topLevelItem(1)->icon(1).isNull());
    }
};

int main(int argc, char** argv)
{
    // A QApplication is required, as the test shows real widgets.
    QApplication app(argc, argv);
    TestGenreImport test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_genre_import.moc"
