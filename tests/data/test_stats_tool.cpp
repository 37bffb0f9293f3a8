// lingrid-tool stats, run as the real program.
#include "TToolRun.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// The macro is pasted in front of the name with no separator, so it must end in one itself.
QString Fixture(const char* name)
{
    return QStringLiteral(LINGRID_FIXTURES) + QLatin1String(name);
}

// The fixtures: Main (Title, Quit, Open), Dialogs (OK, Cancel) and Genre (16);
// the translation names Main in another letter case, lacks Main/Quit and
// Genre, and has three entries the globalized file does not know.
const QStringList Files{Fixture("stats-globalized.xml"), Fixture("stats-translation.xml")};

} // namespace

class TestStatsTool : public QObject {
    Q_OBJECT
private slots:
    // The totals add up over the groups: 3+2+1 = 6 entries and 2+2+0 = 4 translated, which leaves
    // 6-4 = 2 empty. Main counts 2 of 3 because the group is still matched when the translation
    // spells it in another case and lacks only Quit.
    void json()
    {
        const TToolRun run = RunTool(QStringList{"stats"} + Files);
        // A successful run writes nothing to stderr.
        QCOMPARE(run.Err, QByteArray());
        QCOMPARE(run.ExitCode, 0);
        const QJsonDocument want = QJsonDocument::fromJson(R"({
            "total": 6, "translated": 4, "empty": 2, "orphans": 3,
            "groups": [{"name": "Main", "total": 3, "translated": 2},
                       {"name": "Dialogs", "total": 2, "translated": 2},
                       {"name": "Genre", "total": 1, "translated": 0}]})");
        // The output is compared as parsed JSON, so key order and whitespace in the tool's output
        // do not matter.
        QCOMPARE(QJsonDocument::fromJson(run.Out), want);
    }

    void text()
    {
        const TToolRun run = RunTool(QStringList{"stats"} + Files + QStringList{"--text"});
        QCOMPARE(run.ExitCode, 0);
        // The percentage is truncated, not rounded: 2 of 3 gives 66.67, shown as 66, and the 4 of
        // 6 total gives the same.
        QCOMPARE(run.Out, QByteArray("Group       Translated  Total    %\n"
                                     "Main                 2      3   66\n"
                                     "Dialogs              2      2  100\n"
                                     "Genre                0      1    0\n"
                                     "All groups           4      6   66\n"
                                     "Empty: 2  Orphans: 3\n"));
    }

    // File and parse errors exit with 1 and name the file, a parse error adding line and column.
    // Wrong argument lists exit with 2 and print the usage line.
    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("err");
        const QByteArray usage("Usage: lingrid-tool stats GLOBALIZED TRANSLATION [--text]\n");
        QTest::newRow("missing translation")
            << QStringList{Files[0], Fixture("no-such-file.xml")} << 1
            << (Fixture("no-such-file.xml") + ": No such file or directory\n").toUtf8();
        QTest::newRow("broken globalized file")
            << QStringList{Fixture("missing-end-tag.xml"), Files[1]} << 1
            << (Fixture("missing-end-tag.xml") + ":3:40: mismatched tag\n").toUtf8();
        // One file is too few, a third file is too many, and a repeated --text is refused rather
        // than ignored.
        QTest::newRow("one file") << QStringList{Files[0]} << 2 << usage;
        QTest::newRow("three files") << Files + QStringList{Files[0]} << 2 << usage;
        QTest::newRow("--text twice") << Files + QStringList{"--text", "--text"} << 2 << usage;
    }
    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, err);
        const TToolRun run = RunTool(QStringList{"stats"} + args);
        QCOMPARE(run.ExitCode, exitCode);
        // Only the start of stderr is fixed, so the tool may add more text after it. On failure
        // the whole stderr is printed.
        QVERIFY2(run.Err.startsWith(err), run.Err.constData());
        // No error run may write partial statistics to stdout.
        QCOMPARE(run.Out, QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestStatsTool)
#include "test_stats_tool.moc"
