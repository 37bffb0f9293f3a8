// lingrid [--target INI] [TRANSLATION] [--from REFERENCE]: parsing, and the
// program's answers to help, version and bad usage.
#include "settings/UEditorCommandLine.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the arguments and the expected action and paths. Rows that end in BadUsage
    // still fill the path columns with empty strings, because every row needs every column.
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("reference");
        // The trailing slash lets the relative row build its expectations by plain concatenation,
        // e.g. "lang/de.xml" is expected as the current folder plus "/lang/de.xml".
        const QString cwd = QDir::currentPath() + u'/';
        QTest::newRow("nothing") << QStringList{} << int(TEditorCommandLine::Run) << QString() << QString() << QString();
        QTest::newRow("translation") << QStringList{"/t/de.xml"} << int(TEditorCommandLine::Run) << QString()
                                     << QStringLiteral("/t/de.xml") << QString();
        QTest::newRow("everything") << QStringList{"--target", "/t/L.ini", "/t/de.xml", "--from", "/t/en.xml"}
                                    << int(TEditorCommandLine::Run) << QStringLiteral("/t/L.ini")
                                    << QStringLiteral("/t/de.xml") << QStringLiteral("/t/en.xml");
        // This row uses the "--option=value" spelling, so both that form and the separate-argument
        // form are covered.
        QTest::newRow("relative to the start folder")
            << QStringList{"--target=L.ini", "lang/de.xml", "--from=en.xml"} << int(TEditorCommandLine::Run)
            << cwd + "L.ini" << cwd + "lang/de.xml" << cwd + "en.xml";
        QTest::newRow("help") << QStringList{"--help"} << int(TEditorCommandLine::ShowHelp) << QString() << QString()
                              << QString();
        QTest::newRow("version") << QStringList{"--version"} << int(TEditorCommandLine::ShowVersion) << QString()
                                 << QString() << QString();
        QTest::newRow("unknown option") << QStringList{"--bogus"} << int(TEditorCommandLine::BadUsage) << QString()
                                        << QString() << QString();
        // Only one positional argument is allowed, so a second translation file is bad usage
        // rather than overwriting the first.
        QTest::newRow("two translations") << QStringList{"a.xml", "b.xml"} << int(TEditorCommandLine::BadUsage)
                                          << QString() << QString() << QString();
        QTest::newRow("--from without its file") << QStringList{"a.xml", "--from"}
                                                 << int(TEditorCommandLine::BadUsage) << QString() << QString()
                                                 << QString();
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        // A program name is put in front, because the parser takes the first element as the
        // program and reads options after it.
        const TEditorCommandLine options = ParseEditorCommandLine(QStringList{"lingrid"} + arguments);
        QCOMPARE(int(options.Action), action);
        // For bad usage the paths are not compared. The row's empty path columns go unused, and
        // the output only has to point the user to --help.
        if (action == TEditorCommandLine::BadUsage) {
            QVERIFY(options.Output.contains(QStringLiteral("--help")));
            return;
        }
        QTEST(options.Target, "target");
        QTEST(options.Translation, "translation");
        QTEST(options.Reference, "reference");
    }

    // The program itself: help and version on stdout with exit code 0, bad
    // usage on stderr with exit code 2, and no window in either case.
    void programExitCodes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stdoutHas");
        QTest::addColumn<QString>("stderrHas");
        // The empty stderr expectation means these rows place no demand on stderr. See the
        // contains() checks below.
        QTest::newRow("help") << QStringList{"--help"} << 0 << QStringLiteral("--target <INI>") << QString();
        QTest::newRow("version") << QStringList{"--version"} << 0 << QStringLiteral("0.1.0.1") << QString();
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QString() << QStringLiteral("bogus");
        QTest::newRow("two translations") << QStringList{"a.xml", "b.xml"} << 2 << QString()
                                          << QStringLiteral("Only one translation");
    }
    void programExitCodes()
    {
        QFETCH(QStringList, arguments);
        QProcess program;
        // The built executable's path comes from the LINGRID_EXE macro. The test runs it as a
        // separate process, so any window it opened would not be in this test's process.
        program.start(QStringLiteral(LINGRID_EXE), arguments);
        // A timeout of -1 waits without limit, so a program that never exits hangs this test
        // instead of failing it.
        QVERIFY(program.waitForFinished(-1));
        // This is checked before the exit code, so a crash is reported as a crash and not as a
        // wrong code.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QTEST(program.exitCode(), "exitCode");
        QFETCH(QString, stdoutHas);
        QFETCH(QString, stderrHas);
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString err = QString::fromUtf8(program.readAllStandardError());
        // An empty expected string is contained in any text, so that stream is not checked for the
        // row. On failure, the captured output is printed.
        QVERIFY2(out.contains(stdoutHas), qPrintable(out));
        QVERIFY2(err.contains(stderrHas), qPrintable(err));
    }
};

// No QApplication with widgets is needed, because parsing is pure and the program under test runs
// in its own process.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
