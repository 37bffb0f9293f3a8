// lingrid-tool export and import, run as the real program on files that
// translation tools write.
#include "TChildSetup.h"
#include "TToolEntries.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

// Builds a path by plain concatenation onto the LINGRID_EXCHANGE string, so that string must end
// in a separator for names like "fixtures/reference.xml" to land inside the folder; every fixture,
// sample and schema path in these tests is made here.
QString Exchange(const QString& name)
{
    return QStringLiteral(LINGRID_EXCHANGE) + name;
}

// Built once at static initialisation: the globalized file goes to every run as --globalized, the
// reference as --from, and the translation is both the file that imports start from and the bytes
// that refused imports are compared against.
const QString Globalized = Exchange("fixtures/globalized.xml");
const QString Reference = Exchange("fixtures/reference.xml");
const QString Translation = Exchange("fixtures/translation.xml");

// Yields an empty array when the file cannot be opened, so a missing file and an empty file read
// the same here.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns only from this helper on failure; the failure is recorded, but the calling test
// goes on. The QFile closes when it goes out of scope, so the bytes are on disk before the tool is
// started.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A program found on PATH, run on args in folder; none when it is not installed.
std::optional<TToolRun> RunProgram(const char* name, const QStringList& args, const QString& folder = {})
{
    // findExecutable searches PATH; an empty result is the only case that gives nullopt, and
    // callers turn that into QSKIP rather than a failure.
    const QString program = QStandardPaths::findExecutable(QLatin1String(name));
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    // An empty folder leaves QProcess in the test's own working directory.
    process.setWorkingDirectory(folder);
    process.start(program, args);
    // -1 means no timeout, so a checker that never ends holds the test until the test runner stops
    // it.
    process.waitForFinished(-1);
    return TToolRun{process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// The fixtures' translation (or the one at translation) exported in format to out.
TToolRun Export(const QString& format, const QString& out, const QString& translation = Translation)
{
    // Languages are fixed to en and de and the output path is the last, positional argument;
    // passing a copy as translation lets a test export exactly the file it later imports into.
    return RunTool({"export", "--globalized", Globalized, "--from", Reference, "--to", translation, "--format", format,
                    "--source-lang", "en", "--target-lang", "de", out});
}

// Imports in into a copy of the fixtures' translation at path, with options.
TToolRun Import(const QString& in, const QString& path, const QStringList& options = {})
{
    // Copies only when nothing is at path, so a test may prepare path itself. Options sit between
    // --globalized and the two positional files, with the input first and the translation second.
    if (!QFile::exists(path))
        QFile::copy(Translation, path);
    return RunTool(QStringList{"import", "--globalized", Globalized} + options + QStringList{in, path});
}

using TEntries = QMap<QString, QString>;

} // namespace

// Each slot works in a fresh QTemporaryDir, runs lingrid-tool as a child process and checks its
// stderr byte for byte, its exit code, and the entries of the resulting translation as a QMap, so
// the order in which entries are stored does not matter.
class TestExchangeTool : public QObject {
    Q_OBJECT
private slots:
    // Files as translation tools write them (made by samples/make-samples.sh,
    // or by hand in their shapes): exactly the finished texts are stored.
    void samplesImportTheirFinishedTexts_data()
    {
        // Columns: the sample's name under samples/, extra import options, the expected exit code,
        // the exact stderr, and the entries the import must change on top of the fixture
        // translation.
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("err"); // "IN" stands for the sample's path
        QTest::addColumn<TEntries>("changes");
        const TEntries shotAndApply{{"Main/Shot", "Bildschirmfoto"}, {"Main/Apply", "Übernehmen"}};
        // Counts cover every unit: 2 updated + 9 unchanged + 1 draft = 12, the same 12 units an
        // export reports.
        QTest::newRow("msgmerge --previous")
            << "msgmerge-previous.po" << QStringList() << 0
            << QByteArray("IN: skipped \"Main/Open\": draft\n"
                          "2 updated, 9 unchanged, 0 unknown ids, 1 skipped as drafts\n")
            << shotAndApply;
        QTest::newRow("msgcat of two files")
            << "msgcat-conflict.po" << QStringList() << 0
            << QByteArray("IN: skipped \"Main/Quit\": draft\n"
                          "2 updated, 9 unchanged, 0 unknown ids, 1 skipped as drafts\n")
            << shotAndApply;
        QTest::newRow("msgattrib --set-fuzzy")
            << "msgattrib-set-fuzzy.po" << QStringList() << 0
            << QByteArray("IN: skipped \"Main/Apply\": draft\n"
                          "1 updated, 10 unchanged, 0 unknown ids, 1 skipped as drafts\n")
            << TEntries{{"Main/Shot", "Bildschirmfoto"}};
        // With --include-drafts the fuzzy Main/Apply is imported too: 1 updated becomes 2, the
        // "skipped as drafts" part of the line disappears, and the total stays 2 + 10 = 12.
        QTest::newRow("msgattrib --set-fuzzy, drafts included")
            << "msgattrib-set-fuzzy.po" << QStringList{"--include-drafts"} << 0
            << QByteArray("2 updated, 10 unchanged, 0 unknown ids\n") << shotAndApply;
        QTest::newRow("msgconv to Latin-9") << "msgconv-latin9.po" << QStringList() << 0
                                            << QByteArray("2 updated, 10 unchanged, 0 unknown ids\n") << shotAndApply;
        QTest::newRow("xliff2po") << "xliff2po.po" << QStringList() << 0
                                  << QByteArray("2 updated, 10 unchanged, 0 unknown ids\n") << shotAndApply;
        // A changed reference makes Main/Shot's source differ, so its finished text is skipped as
        // "source changed": 1 + 10 + 1 = 12.
        QTest::newRow("xliff2po, sources checked")
            << "xliff2po.po" << QStringList{"--from", Exchange("fixtures/reference-changed.xml")} << 0
            << QByteArray("IN: skipped \"Main/Shot\": source changed\n"
                          "1 updated, 10 unchanged, 0 unknown ids, 1 skipped as source changed\n")
            << TEntries{{"Main/Apply", "Übernehmen"}};
        QTest::newRow("po2xliff")
            << "po2xliff.xlf" << QStringList() << 0
            << QByteArray("IN: skipped \"Main/Apply\": draft\n"
                          "1 updated, 10 unchanged, 0 unknown ids, 1 skipped as drafts\n")
            << TEntries{{"Main/Shot", "Bildschirmfoto"}};
        // Here the counts add up to only 4 (2 updated, 1 draft, 1 plural), and a unit with plural
        // forms is skipped rather than given a single text.
        QTest::newRow("lconvert")
            << "lconvert.xlf" << QStringList() << 0
            << QByteArray("IN: skipped \"Main/Apply\": draft\nIN: skipped \"Main/Price\": plural forms\n"
                          "2 updated, 0 unchanged, 0 unknown ids, 1 skipped as drafts, 1 skipped as plural\n")
            << TEntries{{"Main/Shot", "Bildschirmfoto"}, {"Help/About", "Über {app}:"}};
        // "A/B\\/C" is the C++ spelling of an id that holds a literal backslash before the second
        // slash.
        const TEntries finished{{"Main/Shot", "Bildschirmfoto"},
                                {"Help/About", "Über {app}:"},
                                {"A/B\\/C", "Schrägstrich im Namen"}};
        // The same stderr serves two rows: 3 updated + 1 unchanged + 4 drafts = 8 units.
        const QByteArray statesErr("IN: skipped \"Main/Apply\": draft\nIN: skipped \"Main/Price\": draft\n"
                                   "IN: skipped \"Main/Quit\": draft\nIN: skipped \"Main/Open\": draft\n"
                                   "3 updated, 1 unchanged, 0 unknown ids, 4 skipped as drafts\n");
        QTest::newRow("states") << "states.xlf" << QStringList() << 0 << statesErr << finished;
        // The next row shows that the file declares de-DE; a bare "de" is still accepted, while
        // "fr" is refused.
        QTest::newRow("states, language checked")
            << "states.xlf" << QStringList{"--target-lang", "de"} << 0 << statesErr << finished;
        // Adds the four draft texts, so 3 finished + 4 drafts gives the "7 updated" of the next
        // row.
        TEntries all = finished;
        all.insert({{"Main/Apply", "Anwenden"}, {"Main/Price", "Preis"}, {"Main/Quit", "B&eenden"},
                    {"Main/Open", "Öffnen"}});
        QTest::newRow("states, drafts included") << "states.xlf" << QStringList{"--include-drafts"} << 0
                                                 << QByteArray("7 updated, 1 unchanged, 0 unknown ids\n") << all;
        // A language mismatch refuses the whole file with exit 1 before anything is counted, and
        // no entry changes.
        QTest::newRow("states, other language")
            << "states.xlf" << QStringList{"--target-lang", "fr"} << 1
            << QByteArray("lingrid-tool: \"IN\" is for the language \"de-DE\", not \"fr\"; nothing imported\n")
            << TEntries();
        // Units whose inline codes have no text equivalent are skipped whole; Main/Count keeps its
        // %d and %s placeholders.
        QTest::newRow("inline codes")
            << "inline-codes.xlf" << QStringList() << 0
            << QByteArray("IN: skipped \"Main/Shot\": inline code without text equivalent\n"
                          "IN: skipped \"Help/About\": inline code without text equivalent\n"
                          "IN: skipped \"Main/Price\": inline code without text equivalent\n"
                          "2 updated, 0 unchanged, 0 unknown ids, 3 skipped for inline codes\n")
            << TEntries{{"Main/Count", "%d Datei(en) in %s"}, {"Main/Apply", "Übernehmen"}};
        // The segments of a unit end up as one text: "Preis: 5 € pro Monat" is stored whole.
        QTest::newRow("segmented") << "segmented.xlf" << QStringList() << 0
                                   << QByteArray("2 updated, 1 unchanged, 0 unknown ids\n")
                                   << TEntries{{"Help/About", "Über {app}:"}, {"Main/Price", "Preis: 5 € pro Monat"}};
        QTest::newRow("two files") << "two-files.xlf" << QStringList() << 0
                                   << QByteArray("2 updated, 0 unchanged, 0 unknown ids\n")
                                   << TEntries{{"Main/Shot", "Bildschirmfoto"}, {"Help/About", "Über {app}:"}};
        // The file is encoded in windows-1252; the euro sign and umlaut must arrive as the same
        // Unicode text as in the UTF-8 samples.
        QTest::newRow("windows-1252") << "windows-1252.xlf" << QStringList() << 0
                                      << QByteArray("2 updated, 0 unchanged, 0 unknown ids\n")
                                      << TEntries{{"Main/Price", "Preis: 5 € pro Monat"}, {"Main/Apply", "Übernehmen"}};
        // Main/Signal's expected text holds U+00A0, so a no-break space that is turned into a
        // plain space fails the comparison.
        QTest::newRow("XLIFF 2.0")
            << "xliff2.xlf" << QStringList() << 0
            << QByteArray("IN: skipped \"Main/Apply\": draft\nIN: skipped \"Main/Quit\": draft\n"
                          "IN: skipped \"Main/Open\": inline code without text equivalent\n"
                          "5 updated, 0 unchanged, 0 unknown ids, 2 skipped as drafts, 1 skipped for inline codes\n")
            << TEntries{{"Main/Shot", "Bildschirmfoto"},
                        {"Help/About", "Über {app}:"},
                        {"Main/Price", "Preis: 5 € pro Monat"},
                        {"A/B\\/C", "Schrägstrich im Namen"},
                        {"Main/Signal", "Kein\u00A0Signal"}};
    }
    void samplesImportTheirFinishedTexts()
    {
        QFETCH(QString, sample);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, err);
        QFETCH(TEntries, changes);
        QTemporaryDir dir;
        const QString path = dir.filePath("t.xml");
        const QString in = Exchange("samples/" + sample);
        // Starts from the translation's own entries; QMap::insert of a map replaces the keys that
        // are already there, so only the listed changes differ.
        TEntries expected = ToolEntries(Translation);
        expected.insert(changes);
        const TToolRun run = Import(in, path, options);
        // replace rewrites err in place and returns it, turning each "IN" into the sample's path.
        // Err is checked before the exit code, so a failing run shows the tool's message first.
        QCOMPARE(run.Err, err.replace("IN", in.toUtf8()));
        QCOMPARE(run.ExitCode, exitCode);
        QCOMPARE(ToolEntries(path), expected);
    }

    // A refused file changes nothing: the translation keeps its bytes.
    void refusedFilesChangeNothing_data()
    {
        // The input is written to a file named "in" with no extension, and no row passes --format,
        // so the tool takes the format from the bytes themselves.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("err"); // "IN" stands for the input's path
        // Each row below copies twoFiles before calling replace, because replace changes the array
        // in place; without the copy, the second row would start from the first row's edits.
        const QByteArray twoFiles = ReadAll(Exchange("samples/two-files.xlf"));
        // Exit code 3 marks files the tool cannot accept as input at all, such as duplicate ids or
        // broken syntax; 1 marks files that are read but yield nothing to import.
        QTest::newRow("same id in two files")
            << QByteArray(twoFiles).replace("Help/About", "Main/Shot") << QStringList() << 3
            << QByteArray("lingrid-tool: the file holds these ids more than once: \"Main/Shot\"\n");
        QTest::newRow("same id twice in a PO")
            << QByteArray("msgctxt \"Main/Shot\"\nmsgid \"a\"\nmsgstr \"x\"\n\n"
                          "msgctxt \"Main/Shot\"\nmsgid \"b\"\nmsgstr \"y\"\n")
            << QStringList() << 3
            << QByteArray("lingrid-tool: the file holds these ids more than once: \"Main/Shot\"\n");
        // Both ids are renamed to ids the globalized file lacks: the counts line is still printed,
        // and then the whole import is refused.
        QTest::newRow("no unit matches")
            << QByteArray(twoFiles).replace("Main/Shot", "Gone/a").replace("Help/About", "Gone/b") << QStringList()
            << 1
            << QByteArray("IN: unknown id \"Gone/a\"\nIN: unknown id \"Gone/b\"\n0 updated, 0 unchanged, 2 unknown ids\n"
                          "lingrid-tool: IN: no unit matches the globalized file; nothing imported\n");
        QTest::newRow("XLIFF 2.0 of other ids")
            << QByteArray("<xliff xmlns='urn:oasis:names:tc:xliff:document:2.0' version='2.0' srcLang='en'>"
                          "<file id='f'><unit id='u1'><segment state='final'><source>a</source><target>b</target>"
                          "</segment></unit></file></xliff>")
            << QStringList() << 1
            << QByteArray("IN: unknown id \"u1\"\n0 updated, 0 unchanged, 1 unknown ids\n"
                          "lingrid-tool: IN: no unit matches the globalized file; nothing imported\n");
        // Empty input is read as a PO file with zero units, which counts as no match.
        QTest::newRow("empty PO") << QByteArray() << QStringList() << 1
                                  << QByteArray("0 updated, 0 unchanged, 0 unknown ids\n"
                                                "lingrid-tool: IN: no unit matches the globalized file; nothing "
                                                "imported\n");
        // The PO header names fr_FR; the message quotes the header's spelling, underscore
        // included, next to the option's de-DE.
        QTest::newRow("PO for another language")
            << QByteArray("msgid \"\"\nmsgstr \"Language: fr_FR\\n\"\n\nmsgctxt \"Main/Shot\"\nmsgid \"a\"\n"
                          "msgstr \"x\"\n")
            << QStringList{"--target-lang", "de-DE"} << 1
            << QByteArray("lingrid-tool: \"IN\" is for the language \"fr_FR\", not \"de-DE\"; nothing imported\n");
        QTest::newRow("not a PO file") << QByteArray("msgctxt \"Main/Quit\"\nmsgid \"x\"\nmsgstr \"unterminated\n")
                                       << QStringList() << 3
                                       << QByteArray("lingrid-tool: \"IN\" is not a PO file: line 4: end-of-line "
                                                     "within string\n"); // as msgfmt counts
        QTest::newRow("undeclared entity")
            << QByteArray("<!DOCTYPE xliff SYSTEM 'xliff.dtd'>\n<xliff version='1.2'><file><body>"
                          "<trans-unit id='Main/Price'><target>Preis: 5 &euro; pro &nbsp;Monat</target></trans-unit>"
                          "</body></file></xliff>")
            << QStringList() << 3
            << QByteArray("lingrid-tool: \"IN\" is not an XLIFF file: undefined entity (line 2)\n");
    }
    void refusedFilesChangeNothing()
    {
        QFETCH(QByteArray, input);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, err);
        QTemporaryDir dir;
        const QString in = dir.filePath("in");
        WriteAll(in, input);
        const QString path = dir.filePath("t.xml");
        // Import first copies the fixture translation to path, so the byte comparison below proves
        // a refused file left it untouched.
        const TToolRun run = Import(in, path, options);
        QCOMPARE(run.Err, err.replace("IN", in.toUtf8()));
        QCOMPARE(run.ExitCode, exitCode);
        QCOMPARE(ReadAll(path), ReadAll(Translation));
        // Nor is a translation made where there was none.
        QVERIFY(QFile::remove(path));
        // RunTool is called directly here, because Import would copy the translation back in
        // first.
        QCOMPARE(RunTool(QStringList{"import", "--globalized", Globalized} + options + QStringList{in, path}).ExitCode,
                 exitCode);
        QVERIFY(!QFile::exists(path));
    }

    void importCreatesTheTranslation()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath("in.xlf");
        // &amp; decodes to a single ampersand, so the stored text is "&Ende". The unknown Nope/x
        // is reported but still leaves exit 0, because one unit matched.
        WriteAll(in, "<xliff version='1.2' xmlns='urn:oasis:names:tc:xliff:document:1.2'><file><body>"
                     "<trans-unit id='Main/Quit'><source>E&amp;xit</source><target>&amp;Ende</target></trans-unit>"
                     "<trans-unit id='Nope/x'><source>a</source><target>b</target></trans-unit>"
                     "</body></file></xliff>");
        const QString path = dir.filePath("new.xml");
        // No translation exists at path yet, and --format is given explicitly.
        const TToolRun run = RunTool({"import", "--globalized", Globalized, "--format", "xliff", in, path});
        QCOMPARE(run.Err, in.toUtf8() + ": unknown id \"Nope/x\"\n1 updated, 0 unchanged, 1 unknown ids\n");
        QCOMPARE(run.ExitCode, 0);
        // A newly created translation holds only the imported entry, nothing from the fixture
        // translation.
        QCOMPARE(ToolEntries(path), (TEntries{{"Main/Quit", "&Ende"}}));
    }

    // A named pipe as input must not hang the import.
    void importRefusesWhatIsNoRegularFile()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("pipe.po");
        // Opening a FIFO for reading blocks until a writer appears; nothing writes to this one, so
        // a tool that opened it would never finish.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString path = dir.filePath("t.xml");
        const TToolRun run = Import(fifo, path);
        QCOMPARE(run.Err, "lingrid-tool: Cannot open file \"" + fifo.toUtf8() +
                              "\": it is a named pipe, not a regular file\n");
        QCOMPARE(run.ExitCode, 3);
    }

    void importOfAnEditedExportChangesExactlyTheEdits_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QList<QByteArray>>("edits"); // pairs: what the export holds, what a tool makes of it
        // The first pair adds an accelerator ampersand to an existing text; the second fills
        // About's empty target and marks it translated, so it is not skipped as a draft.
        QTest::newRow("xliff") << "xliff"
                               << QList<QByteArray>{
                                      "<target state=\"translated\">Öffnen...</target>",
                                      "<target state=\"translated\">&amp;Öffnen...</target>",
                                      "<source>About {app}:</source><target state=\"needs-translation\"/>",
                                      "<source>About {app}:</source><target state=\"translated\">Über {app}:</target>"};
        // In XLIFF 2.0 the state sits on the segment, so the edit turns "initial" into
        // "translated" and adds the target.
        QTest::newRow("xliff2")
            << "xliff2"
            << QList<QByteArray>{"<target>Öffnen...</target>", "<target>&amp;Öffnen...</target>",
                                 "<segment state=\"initial\"><source>About {app}:</source>",
                                 "<segment state=\"translated\"><source>About {app}:</source><target>Über {app}:</target>"};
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
        // Exporting from the copy at path means the import below goes back into the same file the
        // export was made from.
        QCOMPARE(Export(format, exported, path).ExitCode, 0);
        QByteArray text = ReadAll(exported);
        // edits must hold an even number of items. Each "before" text must occur exactly once, so
        // the replace touches one unit and not others.
        for (qsizetype i = 0; i < edits.size(); i += 2) {
            QCOMPARE(text.count(edits[i]), 1);
            text.replace(edits[i], edits[i + 1]);
        }
        WriteAll(exported, text);

        TEntries expected = ToolEntries(path);
        expected["Main/Open"] = "&Öffnen...";
        expected["Help/About"] = "Über {app}:";
        // --from makes the import check that sources are unchanged; --target-lang de matches the
        // export's language. The result is 2 updated + 10 unchanged = 12.
        const TToolRun run = Import(exported, path, {"--from", Reference, "--target-lang", "de"});
        QCOMPARE(run.Err, QByteArray("2 updated, 10 unchanged, 0 unknown ids\n"));
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(ToolEntries(path), expected);
    }

    // Every export passes the readers of its format: the schemas (copied
    // into schemas/, which a clean clone has), and gettext's checks.
    void exportsPassTheirFormatsChecks_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        // --nonet lets xmllint fetch nothing from the network, so the schema and what it imports
        // must resolve from local files; --noout keeps the document off stdout.
        QTest::newRow("xliff") << "xliff" << "xmllint"
                               << QStringList{"--nonet", "--noout", "--schema",
                                              Exchange("schemas/xliff-core-1.2-strict.xsd")};
        QTest::newRow("xliff2") << "xliff2" << "xmllint"
                                << QStringList{"--nonet", "--noout", "--schema", Exchange("schemas/xliff-core-2.0.xsd")};
        // --check validates, and writing to /dev/null keeps no compiled catalog.
        QTest::newRow("po") << "po" << "msgfmt" << QStringList{"--check", "-o", "/dev/null"};
    }
    void exportsPassTheirFormatsChecks()
    {
        QFETCH(QString, format);
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        const QString out = dir.filePath("out." + format);
        const TToolRun run = Export(format, out);
        // The export reports its unit count on stderr: 12, the same total the import counts add up
        // to.
        QCOMPARE(run.Err, out.toUtf8() + ": 12 units\n");
        QCOMPARE(run.ExitCode, 0);
        // The checker gets no folder, so it runs in the test's working directory; out is appended
        // to the fetched copy of args.
        const std::optional<TToolRun> check = RunProgram(program.toUtf8().constData(), args << out);
        if (!check)
            QSKIP("the format's checker is not installed");
        QCOMPARE(check->ExitCode, 0);
        QCOMPARE(check->Err, program == QLatin1String("xmllint") ? out.toUtf8() + " validates\n" : QByteArray());
    }

    // The reference's printf placeholders make msgfmt --check-format compare the translation's.
    void exportedPoLetsMsgfmtCheckPlaceholders()
    {
        QTemporaryDir dir;
        const QString translation = dir.filePath("t.xml");
        // "%d Dateien in %s" has two specifiers and "%d Dateien" has one, which gives the mismatch
        // expected below. If the text were not found, replace would do nothing and no error would
        // appear.
        WriteAll(translation, ReadAll(Translation).replace("%d Dateien in %s", "%d Dateien"));
        const QString po = dir.filePath("de.po");
        QCOMPARE(Export("po", po, translation).ExitCode, 0);
        const std::optional<TToolRun> msgfmt = RunProgram("msgfmt", {"--check-format", "-o", "/dev/null", po});
        if (!msgfmt)
            QSKIP("gettext is not installed");
        // The ":24:" position ties this test to the layout of the exported PO: another header line
        // or a different entry order moves it.
        QVERIFY2(msgfmt->Err.startsWith(po.toUtf8() + ":24: number of format specifications in 'msgid' and 'msgstr' "
                                                       "does not match\n"),
                 msgfmt->Err.constData());
        // Exactly one fatal error, so no other entry's placeholders disagree.
        QVERIFY(msgfmt->Err.endsWith("msgfmt: found 1 fatal error\n"));
    }

    // Through the tools and back, a translator's edit in between: exactly
    // the edit is imported. gettext merges the PO export with its own
    // template, catenates it and converts it to Latin-9; translate-toolkit
    // makes a PO of the XLIFF export.
    void roundTrips_data()
    {
        // Each step is a program and its arguments. The anchored patterns replace an argument only
        // when it equals the placeholder exactly.
        QTest::addColumn<QString>("format");
        QTest::addColumn<QList<QStringList>>("steps"); // "EXPORT", "POT" and "PO" stand for the files
        // msgmerge merges the export with the template into PO; msgcat and msgconv then rewrite PO
        // in place.
        QTest::newRow("gettext") << "po"
                                 << QList<QStringList>{{"msgmerge", "--previous", "-o", "PO", "EXPORT", "POT"},
                                                       {"msgcat", "-o", "PO", "PO"},
                                                       {"msgconv", "--to-code=ISO-8859-15", "-o", "PO", "PO"}};
        QTest::newRow("translate-toolkit") << "xliff"
                                           << QList<QStringList>{{"xliff2po", "--progress=none", "EXPORT", "PO"}};
    }
    void roundTrips()
    {
        QFETCH(QString, format);
        QFETCH(QList<QStringList>, steps);
        QTemporaryDir dir;
        const QString exported = dir.filePath("de." + format), pot = dir.filePath("de.pot"), po = dir.filePath("de.po");
        QCOMPARE(Export(format, exported).ExitCode, 0);
        // The template is the same kind of export without --to, so no translation goes into it.
        QCOMPARE(RunTool({"export", "--globalized", Globalized, "--from", Reference, "--format", "po",
                          "--source-lang", "en", "--target-lang", "de", pot})
                     .ExitCode,
                 0);
        // step is taken by value, so replacing placeholders leaves the data row unchanged.
        for (QStringList step : steps) {
            step.replaceInStrings(QRegularExpression("^EXPORT$"), exported)
                .replaceInStrings(QRegularExpression("^POT$"), pot)
                .replaceInStrings(QRegularExpression("^PO$"), po);
            const std::optional<TToolRun> run = RunProgram(step[0].toUtf8().constData(), step.mid(1));
            // Skips at the first missing program; the steps before it may already have written
            // files in dir.
            if (!run)
                QSKIP("the tools are not installed");
            QVERIFY2(run->ExitCode == 0, run->Err.constData());
        }
        // The fixture leaves "Screenshot" untranslated, so this fills in exactly one msgstr. If a
        // tool reformatted that pair, nothing would be edited and the counts below would not
        // match.
        WriteAll(po, ReadAll(po).replace("msgid \"Screenshot\"\nmsgstr \"\"", "msgid \"Screenshot\"\nmsgstr \"Foto\""));
        TEntries expected = ToolEntries(Translation);
        expected["Main/Shot"] = "Foto";
        const QString path = dir.filePath("t.xml");
        const TToolRun run = Import(po, path, {"--from", Reference});
        // 1 updated + 11 unchanged = 12: only the edit goes in, whatever the tools rewrote in
        // between.
        QCOMPARE(run.Err, QByteArray("1 updated, 11 unchanged, 0 unknown ids\n"));
        QCOMPARE(ToolEntries(path), expected);
    }

    // export writes through the store of every document: what is not a
    // regular file is refused, an existing file keeps its permissions.
    void exportKeepsTheFileAndRefusesPipes()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("pipe.xlf");
        // Opening a FIFO for writing blocks until a reader appears, so the tool must refuse it
        // without opening it. Export refuses with exit 1 where import uses 3.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const TToolRun refused = Export("xliff", fifo);
        QCOMPARE(refused.Err, "lingrid-tool: Cannot write file \"" + fifo.toUtf8() +
                                  "\": it is a named pipe, not a regular file\n");
        QCOMPARE(refused.ExitCode, 1);
        // The pipe is still there and has not been replaced by a regular file.
        QVERIFY(QFileInfo(fifo).isFile() == false && QFileInfo::exists(fifo));

        const QString out = dir.filePath("de.po");
        const QByteArray outName = QFile::encodeName(out);
        WriteAll(out, "old");
        // Sets the mode explicitly, so the umask does not decide what is compared after the
        // export.
        QCOMPARE(::chmod(outName.constData(), 0640), 0);
        QCOMPARE(Export("po", out).ExitCode, 0);
        struct stat info;
        QCOMPARE(::stat(outName.constData(), &info), 0);
        // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        QVERIFY(ReadAll(out).startsWith("msgid \"\""));
    }

    // A full disk is named as write names it; the old file stays.
    void exportOnAFullDiskSaysSo()
    {
        // A reference of 100 KB, and a file system of 32 KiB for the export.
        QTemporaryDir inputs, full;
        const QString globalized = inputs.filePath("g.xml"), reference = inputs.filePath("r.xml");
        QByteArray entries;
        // 1000 entries of 100 'x' each make 100,000 bytes of text, over three times the 32 KiB the
        // export may use.
        for (int i = 0; i < 1000; ++i)
            entries += "<entry name=\"e" + QByteArray::number(i) + "\">" + QByteArray(100, 'x') + "</entry>";
        // replace runs on a copy, so entries keeps its texts for the reference below; the
        // globalized file gets the same names with empty texts.
        WriteAll(globalized, "<settings><section name=\"A\">" + QByteArray(entries).replace(QByteArray(100, 'x'), "") +
                                 "</section></settings>");
        WriteAll(reference, "<settings><section name=\"A\">" + entries + "</section></settings>");
        const QString out = full.filePath("de.xlf");
        const QByteArray dirName = QFile::encodeName(full.path());
        // The lambda hands the output folder and "size=32k" to MountTmpfs; dirName is captured by
        // reference and lives until the run has returned.
        const TToolRun run = RunTool({"export", "--globalized", globalized, "--from", reference, "--format", "xliff",
                                      "--source-lang", "en", "--target-lang", "de", out},
                                     {}, {}, [&] { MountTmpfs(dirName.constData(), "size=32k"); });
        if (run.ExitCode == CannotSetUp)
            QSKIP("this machine cannot give the process its own file system");
        // The exact text is the system's message for a full device, appended to the file name.
        QCOMPARE(run.Err, "lingrid-tool: Cannot write file \"" + out.toUtf8() + "\": No space left on device\n");
        QCOMPARE(run.ExitCode, 1);
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("reason");
        // Holds everything but the languages; rows add them, so a faulty language is the only
        // reason for refusal.
        const QStringList exportArgs{"export", "--globalized", "g", "--from", "r", "--format", "xliff", "out"};
        // Lists every argument in full, so the unknown format is the only reason for refusal.
        QTest::newRow("export unknown format")
            << QStringList{"export", "--globalized", "g", "--from", "r", "--format", "tmx", "--source-lang", "en",
                           "--target-lang", "de", "out"}
            << QByteArray("unknown format \"tmx\"; use xliff, xliff2 or po");
        // A locale name with an underscore gets a hint to write a hyphen, while a name with a
        // space gets examples instead.
        QTest::newRow("export locale name")
            << exportArgs + QStringList{"--source-lang", "en", "--target-lang", "de_DE"}
            << QByteArray("--target-lang: \"de_DE\" is not a BCP 47 language tag; write it as \"de-DE\"");
        QTest::newRow("export language name")
            << exportArgs + QStringList{"--source-lang", "en US", "--target-lang", "de"}
            << QByteArray("--source-lang: \"en US\" is not a BCP 47 language tag; for example \"de\" or \"de-DE\"");
        QTest::newRow("import locale name")
            << QStringList{"import", "--globalized", "g", "--target-lang", "de_DE", "in", "t"}
            << QByteArray("--target-lang: \"de_DE\" is not a BCP 47 language tag; write it as \"de-DE\"");
        // import takes exactly two positional files, the input and the translation.
        QTest::newRow("import one file") << QStringList{"import", "--globalized", "g", "--format", "po", "in"}
                                         << QByteArray("Expected 2 file argument(s), got 1.");
    }
    void badUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, reason);
        const TToolRun run = RunTool(args);
        // startsWith allows more usage text after the reason; nothing may reach stdout, and usage
        // errors always end with exit 2.
        QVERIFY2(run.Err.startsWith("lingrid-tool: " + reason + "\n"), run.Err.constData());
        QCOMPARE(run.Out, QByteArray());
        QCOMPARE(run.ExitCode, 2);
    }
};

// Runs the tests under a QCoreApplication without a GUI; the moc include is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestExchangeTool)
#include "test_exchange_tool.moc"
