/*
 * Drives the help command through the main window. F1 or acHelp opens the file named by the
 * target's HelpFile in slot 0 of HelpWindowsManager, and a second request brings the same window
 * forward. An empty HelpFile gives one error box while the window still opens. A last test reads
 * the demo target's help and requires each shortcut of the window's actions, plus Shift+Enter, to
 * appear there as a whole key name. cleanup deletes the slot's window, so each test starts with
 * none.
 */
#include "TMainWindowFixture.h"
#include "ui/UHelp.h"
#include "ui/UMyHelp.h"
#include "ui/URtfReader.h"

#include <QAction>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

class TestHelpCommand : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Without this, the next test would find the window still in slot 0 and merely raise it.
        delete HelpWindowsManager.Window(0);
    }

    void f1ShowsTheConfiguredHelpFile()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        f.WriteFile(QStringLiteral("Help.rtf"), R"({\rtf1 {\b F8} finds the next empty text.\par})");
        TfrmMain& w = f.Show();
        // F1 is pressed in the cell editor, not on the action, so the key must reach the help
        // command from there.
        QTest::keyClick(f.Editor(), Qt::Key_F1);
        TfrmHelp* help = HelpWindowsManager.Window(0);
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->windowTitle(), QStringLiteral("Help.rtf"));
        // RTF bold markup leaves only its text in the plain view.
        QCOMPARE(help->reHelp->toPlainText(), QStringLiteral("F8 finds the next empty text."));

        // Help again while it is open: the same window comes to the front.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.acHelp->trigger();
        QCOMPARE(HelpWindowsManager.Window(0), help);
        QVERIFY(QTest::qWaitForWindowActive(help));
        QVERIFY(f.Dialogs.Shown.isEmpty());
    }

    void emptyHelpFile()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget(QStringLiteral("Orvo"), TMainWindowFixture::StandardGroups(), {{"HelpFile", ""}});
        TfrmMain& w = f.Show();
        w.acHelp->trigger();
        QCOMPARE(f.Dialogs.Texts(), QStringList{"Cannot open file \"\". No file name specified."});
        TfrmHelp* help = HelpWindowsManager.Window(0);
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->windowTitle(), QString());
        // The placeholder text "reHelp" stays when nothing was loaded, and the caption is empty
        // because the file name is.
        QCOMPARE(help->reHelp->toPlainText(), QStringLiteral("reHelp"));
    }

    // The demo target's help names every key of the window's commands, and
    // the keys of the cell editor.
    void demoHelpNamesEveryKey()
    {
        QFile file(QStringLiteral(LINGRID_DEMO "Help.rtf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTextDocument document;
        // The file's bytes are taken one per character and decoded by the code page the RTF
        // declares.
        QVERIFY(ReadRtf(QString::fromLatin1(file.readAll()), TRtfSourceChars::CodePageBytes, document));
        const QString help = document.toPlainText();

        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        // Shift+Enter belongs to the cell editor and has no action, so it is added by hand.
        QStringList keys{QStringLiteral("Shift+Enter")};
        for (const QAction* action : w.actions())
            for (const QKeySequence& key : action->shortcuts())
                keys.append(key.toString(QKeySequence::NativeText));
        // Guards against an empty action list, which would let the loop below pass with nothing
        // checked.
        QVERIFY(keys.size() > 20);
        for (const QString& key : keys) {
            // The key must stand alone, with neither a word character nor '+' touching it, so "F8"
            // is not found inside "Shift+F8" or "F80".
            const QRegularExpression named(QStringLiteral("(^|[^\\w+])") + QRegularExpression::escape(key)
                                           + QStringLiteral("($|[^\\w+])"));
            QVERIFY2(help.contains(named), qPrintable(key));
        }
    }
};

QTEST_MAIN(TestHelpCommand)
#include "test_help_command.moc"
