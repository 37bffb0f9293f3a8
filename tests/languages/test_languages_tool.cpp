// lingrid-tool check --languages and overview, run as the real program.
#include "TToolRun.h"
#include "basis/UReferenceBasis.h"
#include "data/UStrStrings.h"
#include "storage/UBasisFile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString Fixture(const QString& name)
{
    return QStringLiteral(LINGRID_FIXTURES) + name;
}

// The globalized fixture is read in place and never copied.
const QString Globalized = Fixture("languages-globalized.xml");
// Every copied file gets this fixed modification time, so the overview's last-saved column is
// predictable.
const QDateTime Saved(QDate(2024, 5, 1), QTime(12, 0));

// A copy of the fixture folder, every file saved at Saved.
class TLanguageCopy {
public:
    TLanguageCopy()
    {
        // QTemporaryDir creates only its own root, so the lang subfolder has to be made.
        QDir().mkpath(Folder());
        for (const QString& name : QDir(Fixture("lang")).entryList(QDir::Files))
            Add(name, ReadFixture(name));
    }
    QString Folder() const { return FDir.path() + QStringLiteral("/lang/"); }
    QString File(const QString& name) const { return Folder() + name; }
    void Add(const QString& name, const QByteArray& content) const
    {
        QFile file(File(name));
        // A failed QVERIFY returns only from Add, not from the test that called it.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Data is flushed before the time is set, so no later write on close moves the
        // modification time away from Saved.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(Saved, QFileDevice::FileModificationTime));
    }

private:
    static QByteArray ReadFixture(const QString& name)
    {
        QFile file(Fixture("lang/" + name));
        // A fixture that cannot be opened is copied as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Removed with its contents when the copy is destroyed.
    QTemporaryDir FDir;
};

// The record the editor keeps of Nederlands, saved when English's Save read
// otherwise: one row changed since. Gives the record's path.
QString RecordDutch(const TLanguageCopy& copy, const QString& ini)
{
    TStrStrings globalized, older, dutch;
    globalized.KeepEmpty = true;
    globalized.LoadFromFile(Globalized);
    older.LoadFromFile(copy.File("English.xml"));
    // Save gets another text, so the record holds a reference that has since changed at one row.
    older.SetValue("Main", "Save", "Save the document.");
    dutch.LoadFromFile(copy.File("Nederlands.xml"));
    TGroupRows rows;
    rows.Build(globalized);
    TReferenceBasis basis;
    basis.TakeFrom(rows, older, dutch);
    // The tool run with --target must derive this same path from the ini, translation and
    // reference to find the record.
    const QString record = BasisFilePath(ini, copy.File("Nederlands.xml"), copy.File("English.xml"));
    SaveBasis(basis, older, record);
    return record;
}

} // namespace

class TestLanguagesTool : public QObject {
    Q_OBJECT
private slots:
    void check_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out"); // "T" stands for the translation's path
        QTest::addColumn<QByteArray>("err");
        // With the folder given, the vote problems follow the plain ones at each row, and the
        // summary goes to stderr.
        const QByteArray dutch =
            "T: Main/Save: warning: punctuation: ends with none; the reference with .\n"
            "T: Main/Save: warning: disagrees-with-languages: unlike most other languages and the reference: "
            "final punctuation none, 3 of 3 other languages \".\"\n"
            "T: Main/Open: warning: punctuation: ends with .; the reference with none\n"
            "T: Main/Open: note: reference-suspect: the reference is unlike most languages: "
            "final punctuation \".\" as in 3 of 3 other languages, the reference none\n";
        QTest::newRow("one language unlike the rest")
            << "Nederlands.xml" << QStringList{} << 0 << dutch << QByteArray("T: 0 errors, 3 warnings, 1 note\n");
        QTest::newRow("strict") << "Nederlands.xml" << QStringList{"--strict"} << 1 << dutch
                                << QByteArray("T: 0 errors, 3 warnings, 1 note\n");
        // A lost placeholder is an error and gives exit code 1. The Size text at 5.0 times the
        // reference is over the default factor.
        QTest::newRow("lost placeholder, too wide")
            << "Espanol.xml" << QStringList{} << 1
            << QByteArray("T: Main/Count: error: placeholders: placeholders differ: missing %d\n"
                          "T: Main/Count: warning: disagrees-with-languages: unlike most other languages and the "
                          "reference: placeholders none, 3 of 3 other languages \"%d\"\n"
                          "T: Main/Open: warning: punctuation: ends with .; the reference with none\n"
                          "T: Main/Open: note: reference-suspect: the reference is unlike most languages: "
                          "final punctuation \".\" as in 3 of 3 other languages, the reference none\n"
                          "T: Main/Size: note: too-wide: wider than every other language and 5.0 times as wide as "
                          "the reference\n")
            << QByteArray("T: 1 error, 2 warnings, 2 notes\n");
        // At a factor of 5, 5.0 is not too wide, and --skip drops the placeholder and punctuation
        // lines, so with no error left the exit code is 0.
        QTest::newRow("wide factor")
            << "Espanol.xml" << QStringList{"--wide-factor", "5", "--skip", "placeholders,punctuation"} << 0
            << QByteArray("T: Main/Count: warning: disagrees-with-languages: unlike most other languages and the "
                          "reference: placeholders none, 3 of 3 other languages \"%d\"\n"
                          "T: Main/Open: note: reference-suspect: the reference is unlike most languages: "
                          "final punctuation \".\" as in 3 of 3 other languages, the reference none\n")
            << QByteArray("T: 0 errors, 1 warning, 1 note\n");
        // --json prints one array of problems on stdout, while the summary stays on stderr.
        QTest::newRow("accelerator clash")
            << "Deutsch.xml" << QStringList{"--skip", "reference-suspect,punctuation", "--json"} << 0
            << QByteArray("[{\"id\":\"accelerator-clash\",\"message\":\"accelerator \\\"b\\\" also in View; "
                          "letters free in the group: e, a, r, i, t, n\",\"name\":\"Edit\",\"section\":\"Menu\","
                          "\"severity\":\"warning\"},"
                          "{\"id\":\"accelerator-clash\",\"message\":\"accelerator \\\"b\\\" also in Edit; "
                          "letters free in the group: i, l, s, c, h, r, m\",\"name\":\"View\",\"section\":\"Menu\","
                          "\"severity\":\"warning\"}]\n")
            << QByteArray("T: 0 errors, 2 warnings, 0 notes\n");
    }
    void check()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const TLanguageCopy copy;
        const QString path = copy.File(language);
        const TToolRun run =
            RunTool(QStringList{"check", "--globalized", Globalized, "--from", copy.File("English.xml"),
                                "--languages", copy.Folder()} +
                    options + QStringList{path});
        // The expected text is edited in place so that every "T: " becomes the translation's path.
        QCOMPARE(run.Out, out.replace("T: ", path.toUtf8() + ": "));
        QCOMPARE(run.Err, err.replace("T: ", path.toUtf8() + ": "));
        QCOMPARE(run.ExitCode, exitCode);

        // Without the folder only the reference is checked against.
        const TToolRun alone = RunTool(
            QStringList{"check", "--globalized", Globalized, "--from", copy.File("English.xml"), path} + options);
        for (const char* rule : {"disagrees-with-languages", "reference-suspect", "accelerator-clash", "too-wide"})
            QVERIFY(!alone.Out.contains(rule));
    }

    void checkFailures_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("broken"); // the folder holds a broken file
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("err");
        // Problems with files or folders give exit code 3, and bad options give 2. Nothing is
        // printed on stdout in any row.
        QTest::newRow("no such folder") << QStringList{"--languages", "/no/such/folder"} << false << 3
                                        << QByteArray("/no/such/folder: no such folder\n");
        // An unreadable file in the folder is reported by name and line.
        QTest::newRow("broken language file") << QStringList{} << true << 3 << QByteArray("Broken.xml:1:");
        QTest::newRow("bad factor") << QStringList{"--wide-factor", "0.5"} << false << 2
                                    << QByteArray("lingrid-tool: --wide-factor wants a number of at least 1, not "
                                                  "\"0.5\"\n");
        QTest::newRow("unknown rule") << QStringList{"--skip", "too-narrow"} << false << 2
                                      << QByteArray("lingrid-tool: unknown check \"too-narrow\" in --skip\n");
    }
    void checkFailures()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, broken);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, err);
        const TLanguageCopy copy;
        if (broken)
            copy.Add("Broken.xml", "<settings><section>");
        const TToolRun run = RunTool(QStringList{"check", "--globalized", Globalized, "--from",
                                                 copy.File("English.xml"), "--languages", copy.Folder()} +
                                     options + QStringList{copy.File("Deutsch.xml")});
        QCOMPARE(run.ExitCode, exitCode);
        QVERIFY2(run.Err.contains(err), run.Err.constData());
        QCOMPARE(run.Out, QByteArray());
    }

    void overviewTable()
    {
        const TLanguageCopy copy;
        // The ini only needs a path beside the lang folder; the record path is derived from it.
        const QString ini = copy.Folder() + "../Lingrid.ini";
        const QString record = RecordDutch(copy, ini);
        const QStringList args{"overview", "--globalized", Globalized, "--from", copy.File("English.xml"),
                               "--target", ini, copy.Folder()};
        const TToolRun run = RunTool(args);
        QCOMPARE(run.Err, QByteArray());
        QCOMPARE(run.ExitCode, 0);
        // Only Dutch has a record, so only its Changed column has a number. The reference row
        // shows no counts, and 6 of 7 rows rounds down to 85%.
        QCOMPARE(run.Out,
                 QByteArray("Language  File            Translated  Errors  Warnings  Changed  Last saved\n"
                            "German    Deutsch.xml           100%       0         3        -  2024-05-01T12:00:00\n"
                            "English   English.xml           100%       -         -        -  2024-05-01T12:00:00  "
                            "(reference)\n"
                            "Spanish   Espanol.xml           100%       1         2        -  2024-05-01T12:00:00\n"
                            "French    Francais.xml          100%       0         1        -  2024-05-01T12:00:00\n"
                            "Dutch     Nederlands.xml         85%       0         3        1  2024-05-01T12:00:00\n"));

        // A damaged record is named, its changed rows unknown.
        QFile damaged(record);
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Damaging the record makes the run exit with 3 and name the file. The Dutch row is still
        // printed, its changed count shown as "-".
        damaged.write("not a record");
        damaged.close();
        const TToolRun again = RunTool(args);
        QVERIFY2(again.Err.contains(record.toUtf8() + "\" is damaged"), again.Err.constData());
        QCOMPARE(again.ExitCode, 3);
        QVERIFY(again.Out.endsWith("0         3        -  2024-05-01T12:00:00\n"));
    }

    void overviewJsonAndSvg()
    {
        const TLanguageCopy copy;
        QTemporaryDir out;
        const QString svg = out.filePath("languages.svg");
        const QString ini = copy.Folder() + "../Lingrid.ini";
        RecordDutch(copy, ini);
        const TToolRun run = RunTool({"overview", "--globalized", Globalized, "--from", copy.File("English.xml"),
                                      "--target", ini, "--json", "--svg", svg, copy.Folder()});
        QCOMPARE(run.Err, QByteArray());
        QCOMPARE(run.ExitCode, 0);
        // stdout holds only the JSON array.
        const QJsonArray rows = QJsonDocument::fromJson(run.Out).array();
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[4].toObject(), QJsonObject({{"file", "Nederlands.xml"},
                                                  {"language", "Nederlands"},
                                                  {"name", "Dutch"},
                                                  {"reference", false},
                                                  {"lastSaved", "2024-05-01T12:00:00"},
                                                  {"total", 7},
                                                  {"translated", 6},
                                                  {"percent", 85},
                                                  {"errors", 0},
                                                  {"warnings", 3},
                                                  {"notes", 1},
                                                  {"changed", 1}}));
        QCOMPARE(rows[1].toObject().value("reference"), QJsonValue(true));
        // A language whose changed rows are unknown has no "changed" key at all.
        QVERIFY(!rows[0].toObject().contains("changed"));

        QProcess lint;
        // Needs xmllint installed. Any message on stderr or a nonzero exit code means invalid XML.
        lint.start("xmllint", {"--noout", svg});
        QVERIFY(lint.waitForFinished());
        QCOMPARE(lint.readAllStandardError(), QByteArray());
        QCOMPARE(lint.exitCode(), 0);
        QProcess bars;
        // local-name() matches the rects whatever namespace the SVG declares.
        bars.start("xmllint", {"--xpath", "count(//*[local-name()='rect'][@class='bar'])", svg});
        QVERIFY(bars.waitForFinished());
        QCOMPARE(bars.readAllStandardOutput().trimmed(), QByteArray("5"));
    }

    void overviewFailures_data()
    {
        QTest::addColumn<QStringList>("args"); // "DIR" stands for the folder, "OUT" for a file in a missing folder
        QTest::addColumn<bool>("broken");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<int>("rows"); // lines on stdout
        // The broken file adds a row, so stdout has the header, the five languages and Broken.xml,
        // seven lines.
        QTest::newRow("broken file is listed")
            << QStringList{"DIR"} << true << 3 << QByteArray("Broken.xml:1:") << 7;
        QTest::newRow("no such folder") << QStringList{"/no/such/folder"} << false << 3
                                        << QByteArray("/no/such/folder: no such folder\n") << 0;
        // A failed SVG write gives exit code 1 after the table of header and five rows has been
        // printed.
        QTest::newRow("svg not written") << QStringList{"--svg", "/no/such/folder/x.svg", "DIR"} << false << 1
                                         << QByteArray("/no/such/folder/x.svg: ") << 6;
        QTest::newRow("no folder given") << QStringList{} << false << 2
                                         << QByteArray("lingrid-tool: Expected 1 file argument(s), got 0.\n") << 0;
    }
    void overviewFailures()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, broken);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, err);
        QFETCH(int, rows);
        const TLanguageCopy copy;
        if (broken)
            copy.Add("Broken.xml", "<settings><section>");
        // The anchored pattern replaces only an argument that is exactly "DIR".
        args.replaceInStrings(QRegularExpression("^DIR$"), copy.Folder());
        const TToolRun run = RunTool(QStringList{"overview", "--globalized", Globalized} + args);
        QCOMPARE(run.ExitCode, exitCode);
        QVERIFY2(run.Err.contains(err), run.Err.constData());
        // Lines on stdout are counted by their newline characters.
        QCOMPARE(run.Out.count('\n'), rows);
        if (broken)
            QVERIFY(run.Out.contains("unreadable"));
    }
};

QTEST_GUILESS_MAIN(TestLanguagesTool)
#include "test_languages_tool.moc"
