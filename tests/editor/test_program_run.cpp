// Whole runs of the editor, as its entry point makes them: start, the event
// loop, the end with its leak report. Each run is driven by steps queued into
// the event loop; a step may open a modal dialog that the step queued before
// it answers.
#include "TMainWindowFixture.h"
#include "settings/UEditorCommandLine.h"
#include "editor/UProgram.h"
#include "settings/UTargetIni.h"
#include "ui/UHelp.h"
#include "ui/UIcons.h"
#include "ui/UMyHelp.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

void Later(std::function<void()> step)
{
    QTimer::singleShot(0, qApp, std::move(step));
}

TfrmMain* MainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<TfrmMain*>(w))
            return main;
    return nullptr;
}

// The main window as a user finds it after start: shown and active.
TfrmMain& ActiveMainWindow()
{
    TfrmMain* w = MainWindow();
    Q_ASSERT(w);
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("main window not active");
    return *w;
}

// Whether the application was asked to quit, seen as Qt delivers the request.
class TQuitWatch : public QObject {
public:
    TQuitWatch() { qApp->installEventFilter(this); }
    bool Seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::Quit)
            Seen = true;
        return false;
    }
};

}

class TestProgramRun : public QObject {
    Q_OBJECT
private slots:
    // A name typed into the real open dialog, then Exit: the program ends
    // cleanly, with nothing leaked. Freeing windows that others own (the
    // dialog's completer popup) crashed about every second run, so it runs
    // several times.
    void exitAfterTypingIntoTheOpenDialog_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("header");
        for (int run = 1; run <= 6; ++run) {
            QTest::addRow("Open %d", run) << int(Qt::Key_O) << QStringLiteral("Translate To [Deutsch.xml]");
            QTest::addRow("Translate From %d", run) << int(Qt::Key_T) << QStringLiteral("Translate From [Deutsch.xml]");
        }
    }
    void exitAfterTypingIntoTheOpenDialog()
    {
        QFETCH(int, key);
        QFETCH(QString, header);
        TMainWindowFixture f;
        f.WriteStandardTarget();
        f.WriteLanguageFile(QStringLiteral("lang/Deutsch.xml"), {{"Main", {{"Title", "Titel"}}}});
        QStringList headers;
        bool listLeftOpen = false;
        Later([&] {
            TfrmMain& w = ActiveMainWindow();
            Later([] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                QVERIFY(QTest::qWaitForWindowActive(dialog));
                // Keys go through the window system, so that the completion
                // list gets them once it shows, as a user's keys do.
                QWindow* window = dialog->windowHandle();
                for (const char c : QByteArray("Deutsch.xml"))
                    QTest::keyClick(window, c);
                // A first Enter may go to the completion list.
                while (dialog->isVisible())
                    QTest::keyClick(window, Qt::Key_Return);
            });
            QTest::keyClick(&w, Qt::Key(key), Qt::ControlModifier);
            // The name's completion list must go with the dialog; one left
            // open would take the keys, so it is closed for the run to end.
            listLeftOpen = QApplication::activePopupWidget();
            if (listLeftOpen)
                QApplication::activePopupWidget()->close();
            headers = QStringList{w.sgMain->Cells(1, 0), w.sgMain->Cells(2, 0)};
            QTest::keyClick(&ActiveMainWindow(), Qt::Key_X, Qt::ControlModifier);
        });
        QCOMPARE(RunEditor(), 0);
        QVERIFY(headers.contains(header));
        QVERIFY(!listLeftOpen);
        QCOMPARE(f.Dialogs.Texts(), QStringList());
        QVERIFY(!MainWindow());
    }

    // Exit with a help window open ends the program; the help window goes
    // with it.
    void exitWithHelpOpen()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        f.WriteFile(QStringLiteral("Help.rtf"), R"({\rtf1 Help.\par})");
        TQuitWatch quit;
        bool helpShown = false;
        bool quitWithMainWindow = false;
        QPointer<TfrmHelp> help;
        Later([&] {
            QTest::keyClick(&ActiveMainWindow(), Qt::Key_F1);
            help = HelpWindowsManager.Window(0);
            helpShown = help && help->isVisible();
            // Back to the main window, as by a click on it, and Exit.
            QTest::keyClick(&ActiveMainWindow(), Qt::Key_X, Qt::ControlModifier);
            // Runs after whatever the close asked of the event loop.
            Later([&] {
                quitWithMainWindow = quit.Seen;
                if (!quit.Seen && help)
                    help->close();
            });
        });
        QCOMPARE(RunEditor(), 0);
        QVERIFY(helpShown);
        QVERIFY(quitWithMainWindow);
        QVERIFY(!help);
        QVERIFY(!HelpWindowsManager.HasWindow(0));
        QCOMPARE(f.Dialogs.Texts(), QStringList());
    }

    // The main window and a help window show the program's icon.
    void everyWindowShowsTheProgramIcon()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        f.WriteFile(QStringLiteral("Help.rtf"), R"({\rtf1 Help.\par})");
        QList<QImage> icons;
        Later([&] {
            TfrmMain* w = MainWindow();
            w->acHelp->trigger();
            icons.append(w->windowIcon().pixmap(32).toImage());
            if (TfrmHelp* help = HelpWindowsManager.Window(0))
                icons.append(help->windowIcon().pixmap(32).toImage());
            w->close();
        });
        QCOMPARE(RunEditor(), 0);
        const QImage expected = ApplicationIcon().pixmap(32).toImage();
        QVERIFY(!expected.isNull());
        QCOMPARE(icons, QList<QImage>({expected, expected}));
    }

    // No usable Lingrid.ini: one box, and the program ends without running
    // its event loop.
    // The files named on the command line are open when the window shows; a
    // target named with --target is read from its own folder.
    void commandLineOpensFiles_data()
    {
        QTest::addColumn<bool>("targetElsewhere");
        QTest::newRow("ini beside the program") << false;
        QTest::newRow("--target") << true;
    }
    void commandLineOpensFiles()
    {
        QFETCH(bool, targetElsewhere);
        TMainWindowFixture f;
        f.WriteStandardTarget();
        for (const char* name : {"English.xml", "Deutsch.xml"})
            f.WriteLanguageFile(QStringLiteral("lang/") + QLatin1String(name),
                                {{QStringLiteral("Main"), {{"Title", QString::fromLatin1(name)}}}});
        TEditorCommandLine options;
        options.Translation = f.Folder() + QStringLiteral("lang/Deutsch.xml");
        options.Reference = f.Folder() + QStringLiteral("lang/English.xml");
        QTemporaryDir program;
        if (targetElsewhere) {
            options.Target = f.Folder() + QStringLiteral("Lingrid.ini");
            SetAppFolderForTesting(program.path() + u'/');
        }
        QStringList headers;
        QString title;
        Later([&] {
            TfrmMain& w = ActiveMainWindow();
            headers = QStringList{w.sgMain->Cells(1, 0), w.sgMain->Cells(2, 0)};
            title = w.sgMain->Cells(2, 1);
            w.close();
        });
        QCOMPARE(RunEditor(options), 0);
        QCOMPARE(f.Dialogs.Texts(), QStringList());
        QCOMPARE(headers, QStringList({"Translate From [English.xml]", "Translate To [Deutsch.xml]"}));
        QCOMPARE(title, QStringLiteral("Deutsch.xml"));
        // Back to the ini beside the program for the tests that follow.
        SetAppFolderForTesting(f.Folder());
        UseTargetIni(f.Folder() + QStringLiteral("Lingrid.ini"));
    }

    // Both files named fail, though read at the same time: each its own box,
    // the reference's first, and the window as it was without them.
    void commandLineFilesThatFailAreReportedInTurn()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        f.WriteFile(QStringLiteral("lang/Deutsch.xml"), "<settings><section name=\"Main\">");
        TEditorCommandLine options;
        options.Translation = f.Folder() + QStringLiteral("lang/Deutsch.xml");
        options.Reference = f.Folder() + QStringLiteral("lang/English.xml");
        QStringList headers;
        Later([&] {
            TfrmMain& w = ActiveMainWindow();
            headers = QStringList{w.sgMain->Cells(1, 0), w.sgMain->Cells(2, 0)};
            w.close();
        });
        QCOMPARE(RunEditor(options), 0);
        const QStringList texts = f.Dialogs.Texts();
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts[0].startsWith(QStringLiteral("File does not exist: ") + options.Reference), qPrintable(texts[0]));
        QVERIFY2(texts[1].contains(options.Translation), qPrintable(texts[1]));
        QCOMPARE(headers, QStringList({"Translate From [?]", "Translate To [?]"}));
    }

    void noUsableIniShowsOneBoxAndEnds_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("message");
        QTest::newRow("no ini") << QByteArray()
                                << QStringLiteral("File Read Error: \n\nNo target settings found. Looked for:");
        QTest::newRow("no globalized file name") << QByteArray("[Target0]\nDisplayName=Orvo\n")
                                                 << QStringLiteral("File Read Error: ");
    }
    void noUsableIniShowsOneBoxAndEnds()
    {
        QFETCH(QByteArray, ini);
        TMainWindowFixture f;
        if (!ini.isEmpty())
            f.WriteFile(QStringLiteral("Lingrid.ini"), ini);
        bool loopRan = false;
        QObject step; // a step still queued goes with it
        QTimer::singleShot(0, &step, [&] {
            loopRan = true;
            if (TfrmMain* w = MainWindow())
                w->close();
        });
        QCOMPARE(RunEditor(), 1);
        QFETCH(QString, message);
        QCOMPARE(f.Dialogs.Texts().size(), 1);
        QCOMPARE(f.Dialogs.Texts()[0].section(u'\n', 0, 2), message);
        QVERIFY(!loopRan);
    }
};

QTEST_MAIN(TestProgramRun)
#include "test_program_run.moc"
