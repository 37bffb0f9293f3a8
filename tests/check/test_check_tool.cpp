// lingrid-tool check, orphans, export and import, run as the real program.
#include "TToolRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString Fixture(const char* name)
{
    return QStringLiteral(LINGRID_FIXTURES) + QLatin1String(name);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every entry of a language file as "Section/Name" -> text, through dump.
QMap<QString, QString> Entries(const QString& path)
{
    QMap<QString, QString> entries;
    const TToolRun dump = RunTool({"dump", path});
    for (const QJsonValue& section : QJsonDocument::fromJson(dump.Out).array())
        for (const QJsonValue& entry : section[QStringLiteral("entries")].toArray())
            entries.insert(section[QStringLiteral("name")].toString() + u'/' + entry[0].toString(),
                           entry[1].toString());
    return entries;
}

// A runnable program found on PATH, or empty.
QString Program(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

const QString Globalized = Fixture("globalized.xml");
const QString Reference = Fixture("reference.xml");
const QString Translation = Fixture("translation.xml");

// The fixtures' translation (or the one at translation) exported in format to out.
TToolRun Export(const QString& format, const QString& out, const QString& translation = Translation)
{
    return RunTool({"export", "--globalized", Globalized, "--from", Reference, "--to", translation, "--format", format,
                    "--source-lang", "en", "--target-lang", "de", out});
}

} // namespace

class TestCheckTool : public QObject {
    Q_OBJECT
private slots:
    void check_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out"); // "T" stands for the translation's path
        QTest::addColumn<QByteArray>("err");
        const QByteArray all = "T: Main/Title: note: same-as-reference: same text as the reference; not translated?\n"
                               "T: Main/Open: warning: accelerator: missing accelerator \"&\"\n"
                               "T: Main/Count: error: placeholders: placeholders differ: missing %s\n";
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
        QTest::newRow("json")
            << QStringList{"--json", "--skip", "accelerator,same-as-reference"} << Translation << 1
            << QByteArray(R"([{"id":"placeholders","message":"placeholders differ: missing %s","name":"Count",)"
                          R"("section":"Main","severity":"error"}])"
                          "\n")
            << QByteArray("T: 1 error, 0 warnings, 0 notes\n");
        QTest::newRow("unknown check") << QStringList{"--skip", "spelling"} << Translation << 2 << QByteArray()
                                       << QByteArray("lingrid-tool: unknown check \"spelling\" in --skip\n");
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
        const TToolRun run = RunTool(QStringList{"check", "--globalized", Globalized, "--from", Reference} + options +
                                     QStringList{translation});
        QCOMPARE(run.Out, out.replace("T: ", translation.toUtf8() + ": "));
        if (exitCode == 3)
            QVERIFY2(run.Err.startsWith(translation.toUtf8() + ":"), run.Err.constData());
        else
            QCOMPARE(run.Err, err.replace("T: ", translation.toUtf8() + ": "));
        QCOMPARE(run.ExitCode, exitCode);
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("check without --from") << QStringList{"check", "--globalized", "g", "t"}
                                              << QByteArray("Missing option --from.");
        QTest::newRow("check without file") << QStringList{"check", "--globalized", "g", "--from", "r"}
                                            << QByteArray("Expected 1 file argument(s), got 0.");
        QTest::newRow("orphans unknown option") << QStringList{"orphans", "--globalized", "g", "--purge", "t"}
                                                << QByteArray("Unknown option 'purge'.");
        QTest::newRow("export unknown format")
            << QStringList{"export", "--globalized", "g", "--from", "r", "--format", "tmx",
                           "--source-lang", "en", "--target-lang", "de", "out"}
            << QByteArray("unknown format \"tmx\"; use xliff or po");
        QTest::newRow("import one file") << QStringList{"import", "--globalized", "g", "--format", "po", "in"}
                                         << QByteArray("Expected 2 file argument(s), got 1.");
    }
    void badUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, reason);
        const TToolRun run = RunTool(args);
        QVERIFY2(run.Err.startsWith("lingrid-tool: " + reason + "\n"), run.Err.constData());
        QCOMPARE(run.Out, QByteArray());
        QCOMPARE(run.ExitCode, 2);
    }

    void orphansAreListedAndDeleted()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.xml");
        QVERIFY(QFile::copy(Translation, path));
        const QByteArray before = ReadAll(path);

        const TToolRun list = RunTool({"orphans", "--globalized", Globalized, path});
        QCOMPARE(list.Out, QByteArray("Old/Gone\nMain/Stale\n"));
        QCOMPARE(list.Err, path.toUtf8() + ": 2 orphans\n");
        QCOMPARE(list.ExitCode, 0);
        QCOMPARE(ReadAll(path), before);

        QMap<QString, QString> expected = Entries(path);
        expected.remove("Old/Gone");
        expected.remove("Main/Stale");
        const TToolRun deleted = RunTool({"orphans", "--delete", "--globalized", Globalized, path});
        QCOMPARE(deleted.Out, QByteArray("Old/Gone\nMain/Stale\n"));
        QCOMPARE(deleted.Err, path.toUtf8() + ": 2 orphans deleted\n");
        QCOMPARE(deleted.ExitCode, 0);
        QCOMPARE(Entries(path), expected);
    }

    void exportedPoPassesMsgfmt()
    {
        const QString msgfmt = Program("msgfmt");
        if (msgfmt.isEmpty())
            QSKIP("msgfmt (gettext) is not installed");
        QTemporaryDir dir;
        const QString po = dir.filePath("de.po");
        const TToolRun run = Export("po", po);
        QCOMPARE(run.Err, po.toUtf8() + ": 6 units\n");
        QCOMPARE(run.ExitCode, 0);
        QProcess check;
        check.start(msgfmt, {"--check-format", "-o", "/dev/null", po});
        QVERIFY(check.waitForFinished(-1));
        QCOMPARE(check.readAllStandardError(), QByteArray());
        QCOMPARE(check.exitCode(), 0);
    }

    void exportedXliffIsReadByPocount()
    {
        const QString pocount = Program("pocount");
        if (pocount.isEmpty())
            QSKIP("pocount (translate-toolkit) is not installed");
        QTemporaryDir dir;
        const QString xliff = dir.filePath("de.xlf");
        const TToolRun run = Export("xliff", xliff);
        QCOMPARE(run.ExitCode, 0);
        QProcess count;
        count.start(pocount, {"--short", "--no-color", xliff});
        QVERIFY(count.waitForFinished(-1));
        QCOMPARE(count.readAllStandardError(), QByteArray());
        // Title, Open, Count, Quit and Web are translated; About is not.
        QVERIFY2(count.readAllStandardOutput().startsWith(xliff.toUtf8() + " strings: total: 6\t| 5t\t0f\t1u\t|"),
                 "pocount read something else");
    }

    void importOfAnEditedExportChangesExactlyTheEdits_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QList<QByteArray>>("edits"); // pairs: what the export holds, what a tool makes of it
        QTest::newRow("xliff") << "xliff"
                               << QList<QByteArray>{
                                      "<target state=\"translated\">Öffnen...</target>",
                                      "<target state=\"translated\">&amp;Öffnen...</target>",
                                      "<source>About {app}:</source><target state=\"needs-translation\"/>",
                                      "<source>About {app}:</source><target state=\"translated\">Über {app}:</target>"};
        QTest::newRow("po") << "po"
                            << QList<QByteArray>{"msgstr \"Öffnen...\"", "msgstr \"&Öffnen...\"",
                                                 "msgid \"About {app}:\"\nmsgstr \"\"",
                                                 "msgid \"About {app}:\"\nmsgstr \"Über {app}:\""};
    }
    void importOfAnEditedExportChangesExactlyTheEdits()
    {
        QFETCH(QString, format);
        QFETCH(QList<QByteArray>, edits);
        QTemporaryDir dir;
        const QString path = dir.filePath("t.xml");
        const QString exported = dir.filePath("exported");
        QVERIFY(QFile::copy(Translation, path));
        QCOMPARE(Export(format, exported, path).ExitCode, 0);
        QByteArray text = ReadAll(exported);
        for (qsizetype i = 0; i < edits.size(); i += 2) {
            QCOMPARE(text.count(edits[i]), 1);
            text.replace(edits[i], edits[i + 1]);
        }
        WriteAll(exported, text);

        QMap<QString, QString> expected = Entries(path);
        expected["Main/Open"] = "&Öffnen...";
        expected["Help/About"] = "Über {app}:";
        const TToolRun run = RunTool({"import", "--globalized", Globalized, "--format", format, exported, path});
        QCOMPARE(run.Err, QByteArray("2 updated, 4 unchanged, 0 unknown ids\n"));
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(Entries(path), expected);
    }

    void importCreatesTheTranslationAndReportsUnknownIds()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath("in.xlf");
        WriteAll(in, "<xliff version='1.2' xmlns='urn:oasis:names:tc:xliff:document:1.2'><file><body>"
                     "<trans-unit id='Main/Quit'><source>E&amp;xit</source><target>&amp;Ende</target></trans-unit>"
                     "<trans-unit id='Nope/x'><source>a</source><target>b</target></trans-unit>"
                     "</body></file></xliff>");
        const QString path = dir.filePath("new.xml");
        const TToolRun run = RunTool({"import", "--globalized", Globalized, "--format", "xliff", in, path});
        QCOMPARE(run.Err, in.toUtf8() + ": unknown id \"Nope/x\"\n1 updated, 0 unchanged, 1 unknown ids\n");
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(Entries(path), (QMap<QString, QString>{{"Main/Quit", "&Ende"}}));
    }

    void importLeavesTheTranslationAloneOnBadInput()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath("in.po");
        WriteAll(in, "msgctxt \"Main/Quit\"\nmsgid \"x\"\nmsgstr \"unterminated\n");
        const QString path = dir.filePath("t.xml");
        QVERIFY(QFile::copy(Translation, path));
        const QByteArray before = ReadAll(path);
        const TToolRun run = RunTool({"import", "--globalized", Globalized, "--format", "po", in, path});
        QVERIFY(run.Err.startsWith("lingrid-tool: \"" + in.toUtf8() + "\" is not a PO file: "));
        QCOMPARE(run.ExitCode, 3);
        QCOMPARE(ReadAll(path), before);
    }
};

QTEST_GUILESS_MAIN(TestCheckTool)
#include "test_check_tool.moc"
