/*
 * Runs the lingrid-tool program as a child process through RunTool and checks its exit code,
 * standard output and standard error for the subcommands settings, expand and folders, and for
 * wrong argument counts. The settings slots write fixture bytes into a temporary Lingrid.ini, or
 * point at a missing file, a directory, a device or standard input, and read the printed JSON
 * object through ParseObject. expand and folders run with XDG_DATA_DIRS set, so that {appdata} and
 * commonAppData have a known value, while {app} is compared with the folder that holds the tool
 * binary.
 */
#include "TToolRun.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs lingrid-tool with XDG_DATA_DIRS set to dataDirs.
TToolRun RunWithDataDirs(const QStringList& args, const QString& dataDirs)
{
    // The empty second argument means nothing is written to the tool's standard input; only the
    // environment differs from a plain RunTool call.
    return RunTool(args, {}, {{QStringLiteral("XDG_DATA_DIRS"), dataDirs}});
}

// On bad JSON this only warns and returns an empty object, so the slot fails on its size or value
// checks instead of stopping at the parse.
QJsonObject ParseObject(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // QJsonDocument::object() gives an empty object for a document that is not an object, so no
    // separate return is needed here.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        qWarning("not a JSON object: %s", json.constData());
    return doc.object();
}

// Every fixture is named Lingrid.ini inside the given temporary folder, so a slot can call this
// only once per folder.
QString WriteFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("Lingrid.ini"));
    QFile file(path);
    // A short write counts as a failure too; qFatal ends the whole test run rather than letting a
    // slot test a truncated fixture.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

// The folder of the built tool, which is what {app} and the folders command must report.
const QString ToolFolder = QFileInfo(QStringLiteral(LINGRID_TOOL)).absolutePath();

} // namespace

class TestSettingsTool : public QObject {
    Q_OBJECT
private slots:
    void settingsOfAFile()
    {
        QTemporaryDir dir;
        // The fixture has a leading byte-order mark, hex and dollar-prefixed numbers, UTF-8 text
        // and a backslash path, so one run covers each way a value is read.
        const TToolRun run = RunTool({QStringLiteral("settings"),
                                  WriteFile(dir, "\xEF\xBB\xBF[Target0]\nGlobalizedFileName=Master.xml\n"
                                                 "ReadOnlyColor=$FFFFFFFF\nIDColWidth=0x100\n"
                                                 "DisplayName=Caf\xC3\xA9\nFolder={app}\\Lang\n")});
        QCOMPARE(run.ExitCode, 0);
        const QJsonObject json = ParseObject(run.Out);
        // 11 is the full set of keys the tool prints, whether or not the file sets them; keys
        // absent here, such as TranslateToColWidth, keep their defaults (300).
        QCOMPARE(json.size(), 11);
        QCOMPARE(json.value("GlobalizedFileName").toString(), QStringLiteral("Master.xml"));
        QVERIFY(json.value("ReadOnlyColor").isDouble());
        // "$FFFFFFFF" sets all 32 bits, which the tool prints as the signed value -1 and not as
        // 4294967295.
        QCOMPARE(json.value("ReadOnlyColor").toInt(), -1);
        QCOMPARE(json.value("IDColWidth").toInt(), 256);
        QCOMPARE(json.value("TranslateToColWidth").toInt(), 300);
        QCOMPARE(json.value("Folder").toString(), QStringLiteral("{app}\\Lang"));
        // The title is built from the DisplayName, so this shows the UTF-8 bytes "Caf\xC3\xA9"
        // were decoded to é.
        QCOMPARE(json.value("Title").toString(), QStringLiteral("Lingrid v. 0.1.0.1 - Caf\u00E9"));
        QVERIFY(run.Err.isEmpty());
    }

    // Whatever the file holds, the answer is the defaults or parsed values, never a crash.
    void settingsOfAnyFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        // A fixed seed makes each run see the same garbage, so a failing row can be reproduced.
        QRandomGenerator random(20240611);
        QByteArray garbage(64 * 1024, '\0');
        // 64 KiB filled 4 bytes at a time: 65536 / 4 = 16384 random 32-bit values.
        random.fillRange(reinterpret_cast<quint32*>(garbage.data()), garbage.size() / 4);
        QByteArray ascii = garbage;
        for (char& c : ascii)
            c = "[]=;\r\n\t Target0x$-9"[uchar(c) % 18];
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("binary garbage") << garbage << true;
        QTest::newRow("ini-like garbage") << ascii << true;
        // Two bytes 0xFF 0xFE followed by "[T" in 16-bit units, a file the tool cannot read as its
        // own text.
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE[\0T\0", 6) << true;
    }
    void settingsOfAnyFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        // For the missing row the name lies in the temporary folder but is never created.
        const QString path = exists ? WriteFile(dir, content) : dir.filePath(QStringLiteral("none.ini"));
        const TToolRun run = RunTool({QStringLiteral("settings"), path});
        QCOMPARE(run.ExitCode, 0);
        const QJsonObject json = ParseObject(run.Out);
        QCOMPARE(json.size(), 11);
        QVERIFY(json.value("ReadOnlyColor").isDouble());
        QVERIFY(json.value("Title").toString().startsWith(QStringLiteral("Lingrid v. 0.1.0.1 - ")));
        // Only rows whose values cannot be parsed must yield the default colour 15780518: a
        // missing or empty file, or one starting with the 0xFF byte; random garbage may set the
        // colour, so there only its type is checked.
        if (content.isEmpty() || content.startsWith('\xFF') || !exists)
            QCOMPARE(json.value("ReadOnlyColor").toInt(), 15780518);
        // Only a missing file is worth a word: the defaults may come from a typo.
        QCOMPARE(run.Err, exists ? QByteArray()
                                 : "lingrid-tool: " + path.toUtf8() + " does not exist; these are the defaults\n");
    }

    void unreadableSettings()
    {
        QTemporaryDir dir;
        // A folder path exists but cannot be read as a file, which the tool must report with exit
        // code 1 and no JSON.
        const TToolRun run = RunTool({QStringLiteral("settings"), dir.path()});
        QCOMPARE(run.ExitCode, 1);
        QVERIFY(run.Out.isEmpty());
        QVERIFY2(run.Err.contains(dir.path().toUtf8()) && run.Err.contains("Is a directory"), run.Err);
    }

    // Devices and pipes are read up to the size cap, never without end.
    void settingsFromDevicesAndPipes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("err");
        // A cap of 1 MiB: reading must stop there, or /dev/zero would never end.
        const QByteArray tooLarge = ". It is larger than 1 MiB, far more than a settings file holds\n";
        QTest::newRow("endless device") << "/dev/zero" << QByteArray()
                                        << "lingrid-tool: Cannot read file \"/dev/zero\"" + tooLarge;
        // 2 << 20 is 2 MiB of semicolons on standard input, twice the cap.
        QTest::newRow("pipe past the cap") << "/dev/stdin" << QByteArray(2 << 20, ';')
                                           << "lingrid-tool: Cannot read file \"/dev/stdin\"" + tooLarge;
        QTest::newRow("pipe") << "/dev/stdin" << QByteArray("[Target0]\nDisplayName=Orvo\n") << QByteArray();
    }
    void settingsFromDevicesAndPipes()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, err);
        const TToolRun run = RunTool({QStringLiteral("settings"), path}, input);
        QCOMPARE(run.Err, err);
        // Exit code 1 goes with every error row and 0 with the row that reads normally.
        QCOMPARE(run.ExitCode, err.isEmpty() ? 0 : 1);
        if (err.isEmpty())
            QCOMPARE(ParseObject(run.Out).value("DisplayName").toString(), QStringLiteral("Orvo"));
    }

    void expand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("app") << "{app}\\Lang" << ToolFolder + "\\Lang";
        // {appdata} takes the first entry of XDG_DATA_DIRS without its trailing slash; the "{app}"
        // after it stays as written, so only the leading placeholder is expanded.
        QTest::newRow("appdata") << "{appdata}{app}" << "/srv/lingrid-data{app}";
        // A placeholder not at the start, a Windows path, leading spaces and characters outside
        // the Basic Multilingual Plane pass through unchanged.
        QTest::newRow("no placeholder") << "  C:\\x\\{app} \u00E9\U0001F600" << "  C:\\x\\{app} \u00E9\U0001F600";
        QTest::newRow("empty") << "" << "";
    }
    void expand()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const TToolRun run = RunWithDataDirs({QStringLiteral("expand"), text}, QStringLiteral("/srv/lingrid-data/:/usr/share"));
        QCOMPARE(run.ExitCode, 0);
        // The tool ends the expanded text with one newline.
        QCOMPARE(QString::fromUtf8(run.Out), expected + u'\n');
    }

    void folders()
    {
        const TToolRun run = RunWithDataDirs({QStringLiteral("folders")}, QStringLiteral("/srv/lingrid-data"));
        QCOMPARE(run.ExitCode, 0);
        const QJsonObject json = ParseObject(run.Out);
        // app carries a trailing slash and appNoSlash does not; both name the folder of the tool
        // binary.
        QCOMPARE(json.value("app").toString(), ToolFolder + u'/');
        QCOMPARE(json.value("appNoSlash").toString(), ToolFolder);
        QCOMPARE(json.value("commonAppData").toString(), QStringLiteral("/srv/lingrid-data"));
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("settings without file") << QStringList{"settings"};
        QTest::newRow("settings with two files") << QStringList{"settings", "a", "b"};
        QTest::newRow("expand without text") << QStringList{"expand"};
        QTest::newRow("folders with argument") << QStringList{"folders", "x"};
    }
    void badUsage()
    {
        QFETCH(QStringList, args);
        const TToolRun run = RunTool(args);
        // Wrong argument counts end with exit code 2, distinct from the 1 of a read error.
        QCOMPARE(run.ExitCode, 2);
        QVERIFY(run.Out.isEmpty());
        // The usage text names the subcommand that was misused.
        QVERIFY(run.Err.startsWith("Usage: lingrid-tool " + args.first().toUtf8()));
    }
};

// The tests run the tool as a separate process and need no GUI application object.
QTEST_GUILESS_MAIN(TestSettingsTool)
#include "test_settings_tool.moc"
