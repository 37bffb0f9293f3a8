// lingrid-tool check, changed and orphans, run as the real program.
#include "TToolEntries.h"

#include "basis/UReferenceBasis.h"
#include "data/UStrStrings.h"
#include "storage/UBasisFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Plain concatenation, so LINGRID_FIXTURES must end with a separator. The "FIXTURES/" substitution
// in changed relies on the same form.
QString Fixture(const char* name)
{
    return QStringLiteral(LINGRID_FIXTURES) + QLatin1String(name);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array instead of failing on the spot.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString Globalized = Fixture("globalized.xml");
const QString Reference = Fixture("reference.xml");
const QString Translation = Fixture("translation.xml");
const QString OlderReference = Fixture("reference-old.xml");

} // namespace

// Runs the check, changed and orphans commands as the real program and compares standard output,
// standard error and exit code byte for byte.
class TestCheckTool : public QObject {
    Q_OBJECT
private slots:
    // Each row gives extra options, the translation file, the exit code and both outputs. Every
    // "T: " in the expectations becomes the translation's path before comparing.
    void check_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out"); // "T" stands for the translation's path
        QTest::addColumn<QByteArray>("err");
        // Each problem prints on one line as path, section/name, severity, rule id and message.
        // The summary of counts goes to standard error.
        const QByteArray all = "T: Main/Title: note: same-as-reference: same text as the reference; not translated?\n"
                               "T: Main/Open: warning: accelerator: missing accelerator \"&\"\n"
                               "T: Main/Count: error: placeholders: placeholders differ: missing %s\n";
        // Exit codes in these rows: 1 for an error, for a warning under --strict, or for a missing
        // dictionary; 0 when only warnings or notes remain; 2 for bad usage; 3 when the
        // translation cannot be read.
        QTest::newRow("errors fail") << QStringList{} << Translation << 1 << all
                                     << QByteArray("T: 1 error, 1 warning, 1 note\n");
        QTest::newRow("warnings pass")
            << QStringList{"--skip", "placeholders"} << Translation << 0
            << QByteArray("T: Main/Title: note: same-as-reference: same text as the reference; not translated?\n"
                          "T: Main/Open: warning: accelerator: missing accelerator \"&\"\n")
            << QByteArray("T: 0 errors, 1 warning, 1 note\n");
        QTest::newRow("strict fails on warnings")
            << QStringList{"--skip", "placeholders", "--strict"} << Translation << 1
            << QByteArray("T: Main/Title: note: same-as-reference: same text as the reference; not translated?\n"
                          "T: Main/Open: warning: accelerator: missing accelerator \"&\"\n")
            << QByteArray("T: 0 errors, 1 warning, 1 note\n");
        QTest::newRow("strict passes on notes")
            << QStringList{"--strict", "--skip=placeholders,accelerator"} << Translation << 0
            << QByteArray("T: Main/Title: note: same-as-reference: same text as the reference; not translated?\n")
            << QByteArray("T: 0 errors, 0 warnings, 1 note\n");
        // JSON output is one array on one line, with keys in alphabetical order and a final
        // newline. The summary still goes to standard error.
        QTest::newRow("json")
            << QStringList{"--json", "--skip", "accelerator,same-as-reference"} << Translation << 1
            << QByteArray(R"([{"id":"placeholders","message":"placeholders differ: missing %s","name":"Count",)"
                          R"("section":"Main","severity":"error"}])"
                          "\n")
            << QByteArray("T: 1 error, 0 warnings, 0 notes\n");
        // An unknown id given to --skip is a usage error: exit code 2, nothing on standard output,
        // and a message prefixed with the program name, not the path.
        QTest::newRow("unknown check") << QStringList{"--skip", "grammar"} << Translation << 2 << QByteArray()
                                       << QByteArray("lingrid-tool: unknown check \"grammar\" in --skip\n");
        // Spelling: the language from the file's name (Deutsch), or as given.
        const QString german = Fixture("Deutsch.xml");
        const QByteArray fernshen = "T: Main/Quit: note: spelling: unknown word \"Fernshen\" (Fernsehen?)\n";
        // Without --spelling-lang the language is taken from the file's name, Deutsch. Spelling
        // findings are notes with a suggested word in parentheses.
        QTest::newRow("spelling")
            << QStringList{"--spelling", "--skip", "same-as-reference"} << german << 0
            << "T: Main/Title: note: spelling: unknown word \"Lingrid\" (Ingrid?)\n" + fernshen
            << QByteArray("T: 0 errors, 0 warnings, 2 notes\n");
        // With the project word list "Lingrid" is no longer reported. Since same-as-reference is
        // not skipped here, the Title row shows its same-text note instead.
        QTest::newRow("spelling with a project word list")
            << QStringList{"--spelling", "--words", Fixture("words.txt"), "--spelling-lang", "de_DE"} << german << 0
            << "T: Main/Title: note: same-as-reference: same text as the reference; not translated?\n" + fernshen
            << QByteArray("T: 0 errors, 0 warnings, 2 notes\n");
        // Spelling runs only with --spelling, and "spelling" can be skipped like any other rule
        // id.
        QTest::newRow("spelling only when asked") << QStringList{"--skip", "same-as-reference"} << german << 0
                                                  << QByteArray() << QByteArray("T: 0 errors, 0 warnings, 0 notes\n");
        QTest::newRow("spelling skipped") << QStringList{"--spelling", "--skip", "same-as-reference,spelling"}
                                          << german << 0 << QByteArray()
                                          << QByteArray("T: 0 errors, 0 warnings, 0 notes\n");
        // This message begins with the translation's path, so it goes through the "T: "
        // substitution, unlike the messages from lingrid-tool.
        QTest::newRow("spelling without a language")
            << QStringList{"--spelling"} << Translation << 2 << QByteArray()
            << QByteArray("T: the file's name names no language; give one with --spelling-lang\n");
        // A missing dictionary gives exit code 1, not the usage code 2.
        QTest::newRow("spelling without a dictionary")
            << QStringList{"--spelling", "--spelling-lang", "xx"} << german << 1 << QByteArray()
            << QByteArray("lingrid-tool: no spelling dictionary for \"xx\" on this system\n");
        QTest::newRow("word list without spelling")
            << QStringList{"--words", Fixture("words.txt")} << german << 2 << QByteArray()
            << QByteArray("lingrid-tool: --spelling-lang and --words go with --spelling\n");
        // For a missing or broken translation the message text is not fixed. Any standard error
        // starting with the path and a colon is accepted.
        QTest::newRow("missing translation file")
            << QStringList{} << Fixture("missing.xml") << 3 << QByteArray() << QByteArray();
        QTest::newRow("broken translation file")
            << QStringList{} << Fixture("broken.xml") << 3 << QByteArray() << QByteArray();
    }
    void check()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, translation);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        // The fixed options come first, then the row's options, with the translation path last.
        const TToolRun run = RunTool(QStringList{"check", "--globalized", Globalized, "--from", Reference} + options +
                                     QStringList{translation});
        // replace rewrites the fetched expectation in place, turning each "T: " into the path
        // followed by ": ".
        QCOMPARE(run.Out, out.replace("T: ", translation.toUtf8() + ": "));
        if (exitCode == 3)
            QVERIFY2(run.Err.startsWith(translation.toUtf8() + ":"), run.Err.constData());
        else
            QCOMPARE(run.Err, err.replace("T: ", translation.toUtf8() + ": "));
        QCOMPARE(run.ExitCode, exitCode);
    }

    // The fixtures' translation was made against the older reference.
    void changed_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out"); // "T" stands for the translation's path
        QTest::addColumn<QByteArray>("err");
        // Each row whose reference text differs between the older and the current reference is a
        // note showing both texts. The number of changed rows goes to standard error.
        const QByteArray lines
            = "T: Main/Open: note: reference-changed: reference text changed from \"&Open\" to \"&Open...\"\n"
              "T: Main/Count: note: reference-changed: reference text changed from \"%d files\" to "
              "\"%d files in %s\"\n";
        const QByteArray summary = "T: 2 rows changed in the reference\n";
        QTest::newRow("older file") << QStringList{"--basis", OlderReference} << 0 << lines << summary;
        // Under --strict any changed row gives exit code 1, while no changes still give 0.
        QTest::newRow("strict") << QStringList{"--basis", OlderReference, "--strict"} << 1 << lines << summary;
        QTest::newRow("strict, nothing changed")
            << QStringList{"--basis", Reference, "--strict"} << 0 << QByteArray()
            << QByteArray("T: 0 rows changed in the reference\n");
        // In JSON each object also carries the basis text and the current reference text, and the
        // quotes inside the message are escaped.
        QTest::newRow("json")
            << QStringList{"--basis", OlderReference, "--json"} << 0
            << QByteArray("[{\"basis\":\"&Open\",\"id\":\"reference-changed\",\"message\":\"reference text "
                          "changed from \\\"&Open\\\" to \\\"&Open...\\\"\",\"name\":\"Open\",\"reference\":"
                          "\"&Open...\",\"section\":\"Main\",\"severity\":\"note\"},{\"basis\":\"%d files\",\"id\":"
                          "\"reference-changed\",\"message\":\"reference text changed from \\\"%d files\\\" to "
                          "\\\"%d files in %s\\\"\",\"name\":\"Count\",\"reference\":\"%d files in %s\",\"section\":"
                          "\"Main\",\"severity\":\"note\"}]\n")
            << summary;
        // An unreadable basis gives exit code 3. Its message begins with the fixture path, written
        // here as "FIXTURES/" and substituted before comparing.
        QTest::newRow("older file unreadable")
            << QStringList{"--basis", Fixture("missing.xml")} << 3 << QByteArray()
            << QByteArray("FIXTURES/missing.xml: No such file or directory\n");
    }
    void changed()
    {
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const TToolRun run = RunTool(QStringList{"changed", "--globalized", Globalized, "--from", Reference}
                                     + options + QStringList{Translation});
        QCOMPARE(run.Out, out.replace("T: ", Translation.toUtf8() + ": "));
        // Both the "T: " and the "FIXTURES/" substitutions apply to standard error.
        QCOMPARE(run.Err, err.replace("T: ", Translation.toUtf8() + ": ").replace("FIXTURES/", LINGRID_FIXTURES));
        QCOMPARE(run.ExitCode, exitCode);
    }

    // Without --basis the record the editor keeps for the target is read.
    void changedFromTheRecord()
    {
        // BasisFilePath derives the record's path from the ini path, the translation and the
        // reference. The record is removed first, so the first run finds none.
        QTemporaryDir dir;
        const QString ini = dir.filePath("Lingrid.ini");
        const QString record = BasisFilePath(ini, Translation, Reference);
        QFile::remove(record);
        const QStringList args{"changed", "--globalized", Globalized, "--from", Reference, "--target", ini,
                               Translation};
        // With --target and no record, the tool names the record path it looked for and exits with
        // 3, writing nothing to standard output.
        const TToolRun none = RunTool(args);
        QCOMPARE(none.Out, QByteArray());
        QCOMPARE(none.Err, Translation.toUtf8() + ": no record of the reference texts it was translated against ("
                               + record.toUtf8() + "); the editor makes one when it saves the translation with "
                               "that reference; or give --basis OLD_REF\n");
        QCOMPARE(none.ExitCode, 3);

        // As the editor would have recorded it, saving against the older reference.
        TStrStrings globalized, older, to;
        // Builds the record from the globalized rows, the older reference and the translation, and
        // saves it to the path the tool will read.
        globalized.KeepEmpty = true;
        globalized.LoadFromFile(Globalized);
        older.LoadFromFile(OlderReference);
        to.LoadFromFile(Translation);
        TGroupRows rows;
        rows.Build(globalized);
        TReferenceBasis basis;
        basis.TakeFrom(rows, older, to);
        SaveBasis(basis, older, record);
        // Reading the record must give the same standard output as naming the older reference with
        // --basis: the two changed rows.
        const TToolRun run = RunTool(args);
        QCOMPARE(run.Out, RunTool(QStringList{"changed", "--globalized", Globalized, "--from", Reference, "--basis",
                                              OlderReference, Translation})
                              .Out);
        QCOMPARE(run.Out.count('\n'), 2);
        QCOMPARE(run.ExitCode, 0);

        // Truncating the record to zero bytes leaves a file that the tool reports as damaged, with
        // exit code 3.
        QFile damaged(record);
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.close();
        const TToolRun broken = RunTool(args);
        QCOMPARE(broken.Err, "lingrid-tool: The record of reference texts \"" + record.toUtf8()
                                 + "\" is damaged: it is no record of reference texts\n");
        QCOMPARE(broken.ExitCode, 3);
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("reason");
        // Each row is an argument list the tool must reject with exit code 2 and the given reason.
        QTest::newRow("check without --from") << QStringList{"check", "--globalized", "g", "t"}
                                              << QByteArray("Missing option --from.");
        QTest::newRow("check without file") << QStringList{"check", "--globalized", "g", "--from", "r"}
                                            << QByteArray("Expected 1 file argument(s), got 0.");
        QTest::newRow("changed with both --basis and --target")
            << QStringList{"changed", "--globalized", "g", "--from", "r", "--basis", "b", "--target", "i", "t"}
            << QByteArray("--basis and --target exclude each other");
        QTest::newRow("orphans unknown option") << QStringList{"orphans", "--globalized", "g", "--purge", "t"}
                                                << QByteArray("Unknown option 'purge'.");
    }
    void badUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, reason);
        const TToolRun run = RunTool(args);
        // Only the first line of standard error is fixed, as the reason after "lingrid-tool: ".
        // Whatever follows it is not compared.
        QVERIFY2(run.Err.startsWith("lingrid-tool: " + reason + "\n"), run.Err.constData());
        QCOMPARE(run.Out, QByteArray());
        QCOMPARE(run.ExitCode, 2);
    }

    void spellingWordListUnreadable()
    {
        // An unreadable --words list fails with exit code 3 and a message naming its path, and
        // nothing goes to standard output.
        const QString missing = Fixture("missing-words.txt");
        const TToolRun run = RunTool({"check", "--globalized", Globalized, "--from", Reference, "--spelling", "--words",
                                      missing, Fixture("Deutsch.xml")});
        QVERIFY2(run.Err.startsWith("lingrid-tool: ") && run.Err.contains(missing.toUtf8()), run.Err.constData());
        QCOMPARE(run.Out, QByteArray());
        QCOMPARE(run.ExitCode, 3);
    }

    void orphansAreListedAndDeleted()
    {
        // Works on a copy in a temporary directory, so --delete leaves the fixture unchanged.
        QTemporaryDir dir;
        const QString path = dir.filePath("t.xml");
        QVERIFY(QFile::copy(Translation, path));
        const QByteArray before = ReadAll(path);

        const TToolRun list = RunTool({"orphans", "--globalized", Globalized, path});
        // Orphans print to standard output one per line as section/name, and their count goes to
        // standard error.
        QCOMPARE(list.Out, QByteArray("Old/Gone\nMain/Stale\n"));
        QCOMPARE(list.Err, path.toUtf8() + ": 2 orphans\n");
        QCOMPARE(list.ExitCode, 0);
        // Listing without --delete must leave the file byte for byte unchanged.
        QCOMPARE(ReadAll(path), before);

        // After --delete the file, read back by ToolEntries, must hold exactly its old entries
        // minus the two orphans.
        QMap<QString, QString> expected = ToolEntries(path);
        expected.remove("Old/Gone");
        expected.remove("Main/Stale");
        const TToolRun deleted = RunTool({"orphans", "--delete", "--globalized", Globalized, path});
        QCOMPARE(deleted.Out, QByteArray("Old/Gone\nMain/Stale\n"));
        QCOMPARE(deleted.Err, path.toUtf8() + ": 2 orphans deleted\n");
        QCOMPARE(deleted.ExitCode, 0);
        QCOMPARE(ToolEntries(path), expected);
    }
};

QTEST_GUILESS_MAIN(TestCheckTool)
#include "test_check_tool.moc"
