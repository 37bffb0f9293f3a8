// lingrid-tool memory and pretranslate, run as the real program, and TMX
// files through xmllint and translate-toolkit.
#include "LanguageTables.h"
#include "TToolRun.h"

#include "memory/UTmxFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

QString Fixture(const char* name)
{
    return QStringLiteral(LINGRID_FIXTURES) + QLatin1String(name);
}

// Runs program with args; its exit code, -1 when it did not run or crashed.
int RunProgram(const QString& program, const QStringList& args, QByteArray* err = nullptr)
{
    // waitForFinished(-1) waits with no timeout. A program that cannot start makes it return
    // false, so "did not run" and "crashed" both give -1.
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    // Standard error is read only after a normal exit, so on -1 the caller's err keeps whatever it
    // held before.
    if (err)
        *err = process.readAllStandardError();
    return process.exitCode();
}

// The Python that runs translate-toolkit's commands: the one po2tmx names.
QString ToolkitPython(const QString& po2tmx)
{
    // Only the script's first line is read. An empty path, as when po2tmx was not found, fails to
    // open and gives an empty result, which the caller takes as "not installed".
    QFile script(po2tmx);
    if (!script.open(QIODevice::ReadOnly))
        return {};
    const QByteArray first = script.readLine().trimmed();
    // For a first line such as "#!/usr/bin/python3 -E", the interpreter is the text after "#!" up
    // to the first space, "/usr/bin/python3". A script without "#!" gives an empty string.
    return first.startsWith("#!") ? QString::fromUtf8(first.mid(2)).section(u' ', 0, 0) : QString();
}

// Source and target of every unit of a TMX file, in order.
QStringList Pairs(const QString& path)
{
    QStringList pairs;
    // Takes variant 0 as the source and variant 1 as the target, so every unit needs at least two
    // variants. Joining them with '=' lets whole files be sorted and compared as string lists.
    for (const TTmxUnit& unit : ReadTmxUnits(path))
        pairs << unit.Variants.at(0).Text + u'=' + unit.Variants.at(1).Text;
    return pairs;
}

// Six entries in two groups. "Lines" carries a line break, '&' and angle brackets that the TMX
// must escape, and Guide/Radio is spelled the same in both languages.
const TEntries English = {{"Main", "Open", "Open file"},
                          {"Main", "Quit", "E&xit"},
                          {"Main", "Found", "%d channels found"},
                          {"Main", "Lines", "Two\nlines & <more>"},
                          {"Guide", "Now", "Now"},
                          {"Guide", "Radio", "Radio"}};
// Matches English entry for entry. From these six entries the tests expect six segments but only
// five English-to-Deutsch pairs and five exported units.
const TEntries Deutsch = {{"Main", "Open", "Datei öffnen"},
                          {"Main", "Quit", "&Beenden"},
                          {"Main", "Found", "%d Sender gefunden"},
                          {"Main", "Lines", "Zwei\nZeilen & <mehr>"},
                          {"Guide", "Now", "Jetzt"},
                          {"Guide", "Radio", "Radio"}};

} // namespace

// init gives every test function a new temporary folder, so no memory database, language file or
// pipe carries over from one test to the next.
class TestMemoryTool : public QObject {
    Q_OBJECT

private slots:
    void init();
    void fillAndStats();
    void exportValidates();
    void toolkitRoundTrip();
    void pretranslate();
    void exitCodes_data();
    void exitCodes();

private:
    // lingrid-tool with the memory of this test's own data folder.
    TToolRun Tool(const QStringList& args, const QString& data = {})
    {
        // XDG_DATA_HOME points the tool at this test's data folder, so the memory lands at
        // <data>/lingrid/memory.sqlite. Passing another folder gives a second, separate memory.
        return RunTool(args, {}, {{QStringLiteral("XDG_DATA_HOME"), data.isEmpty() ? FData : data}});
    }
    // Shared setup for the tests after fillAndStats: writes the English and Deutsch files and
    // fills the memory from English. The tests that call it depend on its expected results, such
    // as Open mapping to "Datei öffnen".
    void Fill()
    {
        WriteLanguageFile(FLang + "English.xml", English);
        WriteLanguageFile(FLang + "Deutsch.xml", Deutsch);
        const TToolRun fill = Tool({"memory", "fill", "--from", FLang + "English.xml"});
        QCOMPARE(fill.ExitCode, 0);
    }

    // Held in a unique_ptr so init can replace it. Destroying the old QTemporaryDir deletes the
    // previous test's folder with everything in it.
    std::unique_ptr<QTemporaryDir> FDir;
    QString FData;
    // Ends in '/', so file names are appended directly, as in FLang + "English.xml".
    QString FLang;
};

void TestMemoryTool::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    FData = FDir->filePath(QStringLiteral("data"));
    FLang = FDir->filePath(QStringLiteral("lang/"));
    // Only the language folder is made here; the data folder is left for the tool to create.
    QDir().mkpath(FLang);
}

void TestMemoryTool::fillAndStats()
{
    WriteLanguageFile(FLang + "English.xml", English);
    WriteLanguageFile(FLang + "Deutsch.xml", Deutsch);
    // Polski holds one entry. The expected counts below (2 files, 6 segments) show the fill
    // neither reads it nor counts it.
    WriteLanguageFile(FLang + "Polski.xml", {{"Main", "Open", "Otwórz plik"}});
    TToolRun fill = Tool({"memory", "fill", "--from", FLang + "English.xml"});
    QCOMPARE(fill.ExitCode, 0);
    // The fill reports its counts on standard error. The six segments are the six English entries.
    QCOMPARE(fill.Err, QByteArray("2 files read, 0 unchanged, 0 removed; 6 segments\n"));
    // A second fill over unchanged files reads nothing and reports both files as unchanged, which
    // shows the memory remembers what it has already read.
    fill = Tool({"memory", "fill", "--from", FLang + "English.xml"});
    QCOMPARE(fill.Err, QByteArray("0 files read, 2 unchanged, 0 removed; 0 segments\n"));

    const TToolRun stats = Tool({"memory", "stats"});
    QCOMPARE(stats.ExitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(stats.Out).object();
    QCOMPARE(json["file"].toString(), FData + "/lingrid/memory.sqlite");
    QCOMPARE(json["segments"].toInt(), 6);
    QCOMPARE(json["languageFiles"].toInt(), 2);
    // One pair per language direction read. The first pair is English into Deutsch with five
    // segments.
    QCOMPARE(json["pairs"].toArray().size(), 2);
    QCOMPARE(json["pairs"][0].toObject(),
             (QJsonObject{{"source", "English"}, {"target", "Deutsch"}, {"segments", 5}}));
    // toInteger reads the size as 64-bit, so a large file would not be cut down to an int.
    QVERIFY(json["bytes"].toInteger() > 0);
    // The memory is the user's alone.
    QCOMPARE(QFile::permissions(FData + "/lingrid/memory.sqlite") & 0x0077, QFileDevice::Permissions());
}

void TestMemoryTool::exportValidates()
{
    Fill();
    const QString out = FDir->filePath("out.tmx");
    // Languages are passed as the codes "en" and "de", not as the file names English and Deutsch.
    const TToolRun run = Tool({"memory", "export", "--source-lang", "en", "--target-lang", "de", out});
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Err, QByteArray("5 units written\n"));
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // Only the validation needs xmllint. The export itself has already been checked when the test
    // skips.
    if (xmllint.isEmpty())
        QSKIP("xmllint is not installed (scripts/install-deps installs it)");
    QByteArray err;
    // --nonet keeps xmllint off the network. --dtdvalid checks the file against the fixture DTD,
    // and both the exit code and the absence of "error" on standard error must hold.
    QCOMPARE(RunProgram(xmllint, {"--noout", "--nonet", "--dtdvalid", Fixture("tmx14-subset.dtd"), out}, &err), 0);
    QVERIFY2(!err.contains("error"), err.constData());
    // The entry with a line break, '&' and '<' must read back character for character, which shows
    // the export escaped it correctly.
    QVERIFY(Pairs(out).contains(QStringLiteral("Two\nlines & <more>=Zwei\nZeilen & <mehr>")));
}

void TestMemoryTool::toolkitRoundTrip()
{
    const QString po2tmx = QStandardPaths::findExecutable(QStringLiteral("po2tmx"));
    // ToolkitPython is called before the emptiness check. With an empty po2tmx it returns empty
    // too, so the one condition covers both cases.
    const QString python = ToolkitPython(po2tmx);
    if (po2tmx.isEmpty() || python.isEmpty())
        QSKIP("translate-toolkit is not installed (scripts/install-deps installs it)");
    Fill();
    // Memory -> TMX -> the toolkit's PO -> the toolkit's TMX -> a new memory -> TMX.
    const QString first = FDir->filePath("first.tmx"), po = FDir->filePath("memory.po");
    const QString toolkit = FDir->filePath("toolkit.tmx"), second = FDir->filePath("second.tmx");
    QCOMPARE(Tool({"memory", "export", "--source-lang", "en", "--target-lang", "de", first}).ExitCode, 0);
    QByteArray err;
    // tmx2po.py runs under the same interpreter named in po2tmx's first line, and any output on
    // standard error fails the test.
    QCOMPARE(RunProgram(python, {Fixture("tmx2po.py"), first, po}, &err), 0);
    QVERIFY2(err.isEmpty(), err.constData());
    // err is reused here, so this call overwrites what tmx2po.py wrote.
    QCOMPARE(RunProgram(po2tmx, {"--progress=none", "-l", "de", "-i", po, "-o", toolkit}, &err), 0);
    const QString otherData = FDir->filePath("other");
    // Importing into a separate data folder means the second export reflects only what came back
    // through the toolkit's files.
    const TToolRun import = Tool({"memory", "import", toolkit}, otherData);
    QCOMPARE(import.ExitCode, 0);
    QCOMPARE(import.Err, QByteArray("5 units read, 5 translations stored, 0 skipped\n"));
    QCOMPARE(Tool({"memory", "export", "--source-lang", "en", "--target-lang", "de", second}, otherData).ExitCode,
             0);
    // Both lists are sorted because the round trip need not keep unit order. Only the set of
    // source=target pairs must match.
    QStringList before = Pairs(first), after = Pairs(second);
    before.sort();
    after.sort();
    QCOMPARE(after, before);
}

void TestMemoryTool::pretranslate()
{
    Fill();
    const QString globalized = FDir->filePath("Globalized.xml");
    // Four rows, each with the text "-". The reference gives Open and Quit the exact English of
    // the memory, OpenAll a text near "Open file", and Kept a text the target already has.
    WriteLanguageFile(globalized, {{"Main", "Open", "-"}, {"Main", "Quit", "-"}, {"Main", "OpenAll", "-"},
                                   {"Main", "Kept", "-"}});
    WriteLanguageFile(FDir->filePath("English.xml"), {{"Main", "Open", "Open file"}, {"Main", "Quit", "E&xit"},
                                                      {"Main", "OpenAll", "Open files"}, {"Main", "Kept", "Now"}});
    const QString other = FDir->filePath("next/Deutsch.xml");
    // The target lives in its own folder, apart from the reference English.xml at the top of the
    // temporary folder.
    QDir().mkpath(FDir->filePath("next"));
    WriteLanguageFile(other, {{"Main", "Kept", "Sofort"}});

    TToolRun run = Tool({"pretranslate", "--globalized", globalized, "--from", FDir->filePath("English.xml"), other});
    QCOMPARE(run.ExitCode, 0);
    // Open and Quit match the memory's English exactly. OpenAll has no exact match at the default
    // score, and Kept already holds "Sofort", so it is left alone even though "Now" is in the
    // memory.
    QCOMPARE(run.Err, QByteArray("2 rows filled (2 same text, 0 similar)\n"));
    TStrStrings result;
    result.LoadFromFile(other);
    QCOMPARE(result.GetValue("Main", "Open"), QStringLiteral("Datei öffnen"));
    QCOMPARE(result.GetValue("Main", "Quit"), QStringLiteral("&Beenden"));
    QCOMPARE(result.GetValue("Main", "Kept"), QStringLiteral("Sofort"));
    QVERIFY(result.GetValue("Main", "OpenAll").isEmpty());

    // With --min-score 60, "Open files" is close enough to "Open file" to take its translation.
    // Open and Quit are already filled, so this run counts only that one similar row.
    run = Tool({"pretranslate", "--globalized", globalized, "--from", FDir->filePath("English.xml"), "--min-score",
                "60", other});
    QCOMPARE(run.Err, QByteArray("1 rows filled (0 same text, 1 similar)\n"));
    result.LoadFromFile(other);
    QCOMPARE(result.GetValue("Main", "OpenAll"), QStringLiteral("Datei öffnen"));
}

void TestMemoryTool::exitCodes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("no memory command") << QStringList{"memory"} << 2 << "Usage: lingrid-tool memory";
    QTest::newRow("import without file") << QStringList{"memory", "import"} << 2 << "Expected 1 file argument";
    QTest::newRow("import missing file") << QStringList{"memory", "import", "@/missing.tmx"} << 3 << "Cannot open";
    QTest::newRow("import a pipe") << QStringList{"memory", "import", "@/pipe"} << 3 << "not a regular file";
    QTest::newRow("import no TMX") << QStringList{"memory", "import", "@/lang/English.xml"} << 3
                                   << "is not a TMX file";
    QTest::newRow("export without language") << QStringList{"memory", "export", "--source-lang", "en", "@/o.tmx"}
                                             << 2 << "Missing option --target-lang";
    QTest::newRow("export to a locale name") << QStringList{"memory", "export", "--source-lang", "en",
                                                            "--target-lang", "de_DE", "@/o.tmx"}
                                             << 2 << "write it as \"de-DE\"";
    QTest::newRow("export of nothing") << QStringList{"memory", "export", "--source-lang", "en", "--target-lang",
                                                      "fr", "@/o.tmx"}
                                       << 1 << "holds no translations from \"en\" into \"fr\"";
    QTest::newRow("fill from missing file") << QStringList{"memory", "fill", "--from", "@/missing.xml"} << 3
                                            << "No such file";
    // "damage" is not passed to the tool. exitCodes strips it and overwrites the memory file
    // before running "memory stats".
    QTest::newRow("stats of a damaged memory") << QStringList{"memory", "stats", "damage"} << 1 << "is damaged";
    QTest::newRow("pretranslate without reference") << QStringList{"pretranslate", "--globalized", "@/g.xml",
                                                                   "@/t.xml"}
                                                    << 2 << "Missing option --from";
    QTest::newRow("pretranslate score too low")
        << QStringList{"pretranslate", "--globalized", "@/g.xml", "--from", "@/lang/English.xml", "--min-score",
                       "50", "@/t.xml"}
        << 2 << "--min-score must be a number from 60 to 100";
    QTest::newRow("pretranslate missing globalized")
        << QStringList{"pretranslate", "--globalized", "@/g.xml", "--from", "@/lang/English.xml", "@/t.xml"} << 3
        << "g.xml";
}

void TestMemoryTool::exitCodes()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    Fill();
    // removeAll returns the number of copies removed, so the marker is detected and stripped in
    // one step, before '@' is replaced.
    if (args.removeAll(QStringLiteral("damage")) > 0) {
        QFile memory(FData + "/lingrid/memory.sqlite");
        // Truncating and writing plain text leaves a memory file that exists but is not a
        // database.
        QVERIFY(memory.open(QIODevice::WriteOnly | QIODevice::Truncate));
        memory.write("no database at all");
    }
    for (QString& arg : args)
        arg.replace(u'@', FDir->path());
    // The pipe is made for every row so "import a pipe" finds one. mkfifo fails on an existing
    // path, but init gives each row a fresh folder.
    QVERIFY(mkfifo(QFile::encodeName(FDir->filePath("pipe")).constData(), 0600) == 0);
    const TToolRun run = Tool(args);
    QCOMPARE(run.ExitCode, code);
    QVERIFY2(QString::fromUtf8(run.Err).contains(message), run.Err.constData());
    // No failing command may leave its output or target file behind.
    QVERIFY(!QFile::exists(FDir->filePath("o.tmx")));
    QVERIFY(!QFile::exists(FDir->filePath("t.xml")));
}

QTEST_GUILESS_MAIN(TestMemoryTool)
#include "test_memory_tool.moc"
