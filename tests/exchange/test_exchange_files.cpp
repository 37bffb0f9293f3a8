// XLIFF and PO files: what is written comes back, what tools add is read
// sensibly, broken input fails with a message, and import stores only
// finished texts.
#include "ErrorOf.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "exchange/UExchangeFile.h"
#include "exchange/UImportPlan.h"
#include "exchange/ULanguageTag.h"
#include "exchange/UPoFile.h"
#include "exchange/UXliffFile.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

// The fixed header every export here is written with: the PO header lines checked below take
// Project-Id-Version from the file name and Language from the target "de", and the revision date
// is printed from this UTC time with a +0000 offset.
const TExchangeHeader Header{"en", "de", "Deutsch.xml", QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC)};

// On failure QVERIFY returns from this helper only, so the calling test records the failure but
// goes on running.
void WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The file's texts, as read back.
TImportedFile Read(TExchangeFormat format, const QByteArray& bytes)
{
    // Every format other than Po, Xliff2 included, goes to ReadXliffText; "in" is the name each
    // read error starts with, which brokenInputFails expects as its quoted prefix.
    return format == TExchangeFormat::Po ? ReadPoText(bytes, "in") : ReadXliffText(bytes, "in");
}

// The output and exit code of a program run on args, or a skip when it is not installed.
struct TRun {
    // Stays -1 only if no run happened, since RunProgram fills every field from a finished
    // process.
    int ExitCode = -1;
    QByteArray Out, Err;
};
// Looks the program up on PATH and gives no value when it is absent, so a test can QSKIP instead
// of failing; it waits with no timeout.
std::optional<TRun> RunProgram(const char* name, const QStringList& args)
{
    const QString program = QStandardPaths::findExecutable(QLatin1String(name));
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, args);
    process.waitForFinished(-1);
    return TRun{process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// A PO file of the given messages after a UTF-8 header.
QByteArray Po(const QByteArray& messages, const QByteArray& charset = "UTF-8")
{
    return "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=" + charset + "\\n\"\n\n" + messages;
}

// An XLIFF 1.2 document with the given units in its body.
QByteArray Xliff(const QByteArray& units, const QByteArray& encoding = "UTF-8")
{
    return "<?xml version=\"1.0\" encoding=\"" + encoding +
           "\"?>\n<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">"
           "<file original=\"x\" source-language=\"en\" target-language=\"de\" datatype=\"plaintext\"><body>\n" +
           units + "\n</body></file></xliff>\n";
}

// Pipes UTF-8 text through iconv into the named encoding and returns the converted bytes, so a
// file can be built in UTF-8 and then handed to a reader in the encoding it declares.
QByteArray Encoded(const QByteArray& text, const char* encoding)
{
    QProcess iconv;
    iconv.start("iconv", {"-f", "UTF-8", "-t", encoding});
    iconv.write(text);
    iconv.closeWriteChannel();
    iconv.waitForFinished(-1);
    return iconv.readAllStandardOutput();
}

// Rows given as "Section/Name" (split at the first "/") and text.
void Fill(TStrStrings& table, const QList<std::pair<QString, QString>>& rows)
{
    // section(u'/', 0, 0) is the part before the first slash and section(u'/', 1) all the rest:
    // "Main/New" gives section "Main" and name "New", and a name may keep further slashes, but a
    // section can never hold one, which is why planImport sets "A/B" through SetValue directly.
    for (const auto& [id, text] : rows)
        table.SetValue(id.section(u'/', 0, 0), id.section(u'/', 1), text);
}

} // namespace

// QTest::addColumn and QFETCH need these enums registered as metatypes.
Q_DECLARE_METATYPE(TExchangeFormat)
Q_DECLARE_METATYPE(TUnitState)

class TestExchangeFiles : public QObject {
    Q_OBJECT
private slots:
    void textsComeBack_data()
    {
        QTest::addColumn<TExchangeFormat>("format");
        // The same round trip runs once per format, XLIFF 1.2, XLIFF 2 and PO.
        QTest::newRow("xliff") << TExchangeFormat::Xliff;
        QTest::newRow("xliff2") << TExchangeFormat::Xliff2;
        QTest::newRow("po") << TExchangeFormat::Po;
    }
    void textsComeBack()
    {
        QFETCH(TExchangeFormat, format);
        // Each unit is section, name, source and target; together they cover markup and a CDATA
        // end, CR, LF and CRLF breaks, leading and trailing blanks, an empty target, an empty
        // source, characters beyond the BMP, and a slash or backslash in section or name.
        const std::vector<TExchangeUnit> units{
            {"Main", "Markup", "<b>&amp;\"'</b>", "<b>&amp;\"'</b> ]]>"},
            {"Main", "Breaks", "a\r\nb\rc\n", "x\r\ny\rz\n"},
            {"Main", "Spaces", "  lead\tand trail  ", "  vorn\tund hinten  "},
            {"Main", "Untranslated", "Open", ""},
            {"Main", "NoReference", "", "Nur Übersetzung"},
            {"Other \"quoted\" & <odd>", "ü/𝄞", "Emoji 😀", "Émoji 😀 中文"},
            {"A/B", "C", "slash in the section", "a"},
            {"A", "B/C", "slash in the name", "b"},
            {"C:\\", "x", "backslash", "c"},
        };
        QTemporaryDir dir;
        const QString path = dir.filePath("out");
        // Nothing names the format when reading back, so ReadExchangeFile has to recognise each of
        // the three from the written file itself.
        WriteExchangeFile(path, format, units, Header);
        const TImportedFile read = ReadExchangeFile(path);
        // The single target language comes from the header's "de".
        QCOMPARE(read.TargetLanguages, QStringList{"de"});
        QCOMPARE(read.Units.size(), units.size());
        for (size_t i = 0; i < units.size(); ++i) {
            // The read id is compared with the unit's Id(), the escaped row id that
            // rowIdsAreUnambiguous checks.
            QCOMPARE(read.Units[i].Id, units[i].Id());
            QCOMPARE(read.Units[i].Target, units[i].Target);
            // Even an empty source comes back as a present value, not as a missing one.
            QCOMPARE(read.Units[i].Source, std::optional<QString>(units[i].Source));
            // PO gives no state, so every unit reads as Finished; in XLIFF a unit is Finished only
            // when its target is non-empty, because an empty target is written as
            // needs-translation or initial, as xliffMarksTheState shows.
            QCOMPARE(read.Units[i].State == TUnitState::Finished, format == TExchangeFormat::Po || !units[i].Target.isEmpty());
        }
    }

    // Each part has a backslash doubled and a slash written as backslash-slash, then the parts are
    // joined by a bare slash, so a section "A/B" with name "C" and a section "A" with name "B/C"
    // give different ids.
    void rowIdsAreUnambiguous_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::newRow("plain") << "Main" << "Title" << "Main/Title";
        QTest::newRow("slash in section") << "A/B" << "C" << "A\\/B/C";
        QTest::newRow("slash in name") << "A" << "B/C" << "A/B\\/C";
        QTest::newRow("backslash") << "C:\\x" << "n\\" << "C:\\\\x/n\\\\";
        // Section "/\" escapes to "\/\\", name "\/" escapes to "\\\/", and joined they give the
        // expected "\/\\/\\\/".
        QTest::newRow("both") << "/\\" << "\\/" << "\\/\\\\/\\\\\\/";
        // The escapes here sit beyond the eighth character of each part.
        QTest::newRow("past the first 8 units") << "LongSectionName/x" << "a long name\\"
                                                << "LongSectionName\\/x/a long name\\\\";
    }
    void rowIdsAreUnambiguous()
    {
        QFETCH(QString, section);
        QFETCH(QString, name);
        QFETCH(QString, id);
        // RowId gets section and name apart and builds the id from both.
        QCOMPARE(RowId(section, name), id);
    }

    // Checks the layout rules one unit each: escapes, a text split into one string per line after
    // an empty first string, contexts split the same way, an id standing in for an empty
    // reference, the c-format flag, no wrapping of long lines, and how the file ends.
    void poIsLaidOutAsGettextWritesIt()
    {
        const std::vector<TExchangeUnit> units{
            {"Main", "Escapes", "back\\slash \"quoted\"\ttab\rcr", "x"},
            {"Main", "Lines", "one\ntwo\n", "eins\nzwei"},
            {"Main", "EndsInBreak", "one\n", "\n"},
            {"Main", "Breaks", "\n\n", "a\n\nb"},
            {"Two\nLines", "n", "", "t"},
            {"Main", "Name\nin two lines", "x", ""},
            {"Main", "Name ends in a break\n", "x", ""},
            {"Main", "Format", "%d of %s", "%d von %s"},
            {"Main", "Wide", QString(300, u'w') + " ü 中 😀", ""},
            {"Main", "LongLines", "a first line of text\nand a second, longer line\n", "x"},
        };
        // PoText gives the file's bytes without writing anything, so the layout can be searched
        // directly.
        const QByteArray text = PoText(units, Header);
        // The header msgstr starts empty and puts each field on its own line, each ending in an
        // escaped newline.
        QVERIFY(text.startsWith("msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: Deutsch.xml\\n\"\n"
                                "\"PO-Revision-Date: 2024-05-01 12:00+0000\\n\"\n\"Last-Translator: \\n\"\n"
                                "\"Language-Team: \\n\"\n\"Language: de\\n\"\n"));
        QVERIFY(text.contains("msgctxt \"Main/Escapes\"\nmsgid \"back\\\\slash \\\"quoted\\\"\\ttab\\rcr\"\n"));
        // A text with a break before its end is split: "one\ntwo\n" becomes an empty string then
        // "one\n" and "two\n", and the target "eins\nzwei" is split the same way, its last line
        // without a break.
        QVERIFY(text.contains("msgid \"\"\n\"one\\n\"\n\"two\\n\"\nmsgstr \"\"\n\"eins\\n\"\n\"zwei\"\n"));
        // A single break only at the end keeps the text on one line, on either side.
        QVERIFY(text.contains("msgid \"one\\n\"\nmsgstr \"\\n\"\n"));
        QVERIFY(text.contains("msgid \"\"\n\"\\n\"\n\"\\n\"\nmsgstr \"\"\n\"a\\n\"\n\"\\n\"\n\"b\"\n"));
        // The section holds a break and the reference is empty, so msgctxt and msgid both hold the
        // id "Two\nLines/n", split at its break, under an explanatory comment.
        QVERIFY(text.contains("# The reference text is empty; msgid holds the entry's id instead.\n"
                              "msgctxt \"\"\n\"Two\\n\"\n\"Lines/n\"\nmsgid \"\"\n\"Two\\n\"\n\"Lines/n\"\n"));
        // A break inside the name splits the context over two strings.
        QVERIFY(text.contains("\nmsgctxt \"\"\n\"Main/Name\\n\"\n\"in two lines\"\nmsgid \"x\"\n"));
        // A break only at the end of the name leaves the context on one line.
        QVERIFY(text.contains("\nmsgctxt \"Main/Name ends in a break\\n\"\nmsgid \"x\"\n"));
        // The flag line comes before msgctxt, as gettext places flags.
        QVERIFY(text.contains("\n#, c-format\nmsgctxt \"Main/Format\"\n"));
        // A 300-character line is not wrapped, and its non-ASCII characters are written as raw
        // UTF-8, not escaped.
        QVERIFY(text.contains("msgid \"" + QByteArray(300, 'w') + " ü 中 😀\"\nmsgstr \"\"\n"));
        // The last entry ends the file with no blank line after it.
        QVERIFY(text.endsWith("msgid \"\"\n\"a first line of text\\n\"\n\"and a second, longer line\\n\"\n"
                              "msgstr \"x\"\n"));

        // gettext itself, not wrapping lines, gives the same bytes back.
        QTemporaryDir dir;
        const QString path = dir.filePath("out.po");
        WriteText(path, text);
        // msgcat rewrites the file in its own layout; --no-wrap keeps it from wrapping lines, so
        // equal bytes mean the layout is gettext's own.
        const std::optional<TRun> msgcat = RunProgram("msgcat", {"--no-wrap", path});
        // The layout checks above have already run when gettext is absent; only the comparison
        // with msgcat is skipped.
        if (!msgcat)
            QSKIP("gettext is not installed");
        QCOMPARE(msgcat->Out, text);
    }

    // References gettext checks as C format strings, and those it must not:
    // msgfmt reads every flagged one as a valid format string.
    void poMarksPrintfReferences_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("flagged");
        // Rows with placeholders such as these are expected to get the c-format flag.
        QTest::newRow("%d and %s") << "%d files in %s" << true;
        QTest::newRow("width, precision, length") << "%-10s %5.2f %lld %*d" << true;
        QTest::newRow("numbered") << "%2$s of %1$d" << true;
        QTest::newRow("doubled percent") << "100%% of %s" << true;
        // Rows from here on are expected to get no flag: no placeholder, only a doubled percent, a
        // lone percent sign, Qt or brace placeholders, numbered ones with a gap or mixed with
        // unnumbered ones, or a percent at the very end.
        QTest::newRow("no placeholder") << "Open" << false;
        QTest::newRow("only doubled percent") << "100%%" << false;
        QTest::newRow("space flag") << "50% done" << false;
        QTest::newRow("percent and placeholder") << "100% sure: %s" << false;
        QTest::newRow("Qt style") << "%1 files" << false;
        QTest::newRow("numbered with a gap") << "%1$s %3$s" << false;
        QTest::newRow("numbered and not") << "%1$s %s" << false;
        QTest::newRow("braces") << "{0} files" << false;
        QTest::newRow("trailing percent") << "%d%" << false;
    }
    void poMarksPrintfReferences()
    {
        QFETCH(QString, reference);
        QFETCH(bool, flagged);
        // Source and target are the same text, so msgfmt's format check sees the same placeholders
        // on both sides.
        const QByteArray text = PoText(std::vector<TExchangeUnit>{{"S", "n", reference, reference}}, Header);
        // The search includes the newline, so it finds only the flag line PoText writes.
        QCOMPARE(text.contains("#, c-format\n"), flagged);
        QTemporaryDir dir;
        const QString path = dir.filePath("out.po");
        WriteText(path, text);
        // --check-format makes msgfmt check every entry flagged c-format, and -o /dev/null throws
        // the compiled output away.
        const std::optional<TRun> msgfmt = RunProgram("msgfmt", {"--check-format", "-o", "/dev/null", path});
        if (!msgfmt)
            QSKIP("gettext is not installed");
        // Empty stderr means msgfmt found nothing to warn about, flagged or not.
        QCOMPARE(msgfmt->Err, QByteArray());
    }

    void poRefusesCharactersPoCannotCarry_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("code");
        // The length 3 keeps the text as three units, the NUL in the middle included.
        QTest::newRow("NUL") << QString::fromUtf16(u"a\u0000b", 3) << "U+0000";
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << "U+D800";
    }
    void poRefusesCharactersPoCannotCarry()
    {
        QFETCH(QString, target);
        QFETCH(QString, code);
        QTemporaryDir dir;
        const QString path = dir.filePath("out.po");
        // The export must fail, and the whole message is compared, naming the row id and the
        // character's code point.
        const QString error =
            ErrorOf([&] { WritePoFile(path, std::vector<TExchangeUnit>{{"Main", "Bad", "a", target}}, Header); });
        QCOMPARE(error, QStringLiteral("Cannot export \"Main/Bad\": it holds the character %1, which PO cannot "
                                       "carry.")
                            .arg(code));
        // A failed export leaves no file behind, not even a partial one.
        QVERIFY(!QFile::exists(path));
    }

    // Texts mixing plain ASCII runs with characters to escape and with every
    // UTF-8 length, at every offset of the encoder's 8-unit fast path, in the
    // last 8 units that it looks at again, and across its 4096-unit blocks,
    // come out as Qt encodes them.
    void textsAreEncodedAsQtEncodesThem_data()
    {
        QTest::addColumn<QString>("alphabet");
        // The ASCII alphabet holds every character the two formats escape: &, <, > and CR for XML,
        // and backslash, quote, tab and CR for PO.
        QTest::newRow("ascii") << QStringLiteral("abcdefghijklmnopqrstuvwxyz &<>\"'\\\t\r~");
        // The run of "a" keeps plain ASCII frequent, and the other characters need 2, 3 and 4
        // bytes in UTF-8, the last ones as surrogate pairs.
        QTest::newRow("mixed") << QStringLiteral("aaaaaaaaaaaaaaaaaaaa&<>\"\\ üß中國語Ÿ\u0100\u07FF\u0800\u8000\uFFFD😀𝄞");
    }
    void textsAreEncodedAsQtEncodesThem()
    {
        QFETCH(QString, alphabet);
        // The fixed seed 7 makes the same texts on every run, so a failure can be repeated.
        QRandomGenerator random(7);
        const auto randomText = [&](qsizetype size) {
            QString text;
            while (text.size() < size) {
                // Picks one code unit; landing on the low half of a pair steps back to its high
                // half, and a high half takes two units, so "😀" is added whole whichever half is
                // drawn.
                const qsizetype at = random.bounded(alphabet.size());
                // Keep surrogate pairs whole.
                const qsizetype begin = alphabet[at].isLowSurrogate() ? at - 1 : at;
                text += alphabet.mid(begin, alphabet[begin].isHighSurrogate() ? 2 : 1);
            }
            return text;
        };
        // One 10000-unit text crosses 4096-unit blocks; then come 8 texts of each length from 1 to
        // 40, 320 in all. A length can overshoot by one when a pair is added last.
        QStringList texts{randomText(10000)};
        for (qsizetype size = 1; size <= 40; ++size)
            for (int i = 0; i < 8; ++i)
                texts << randomText(size);
        for (const QString& text : texts) {
            QString xml = text;
            // & is replaced first, so the & of the entities added after it is not escaped again;
            // quotes stay as they are in element text, and CR becomes &#13;.
            xml.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\r", "&#13;");
            // The expected bytes are Qt's own UTF-8 of the escaped text, so any difference in the
            // exporter's encoding of a character fails here; qPrintable(text) shows which text
            // did.
            QVERIFY2(XliffText(std::vector<TExchangeUnit>{{"S", "n", text, ""}}, Header)
                         .contains("<source>" + xml.toUtf8() + "</source>"),
                     qPrintable(text));
            QString po = text;
            // The backslash is replaced first, so the backslashes the later escapes add are not
            // doubled again.
            po.replace("\\", "\\\\").replace("\"", "\\\"").replace("\t", "\\t").replace("\r", "\\r");
            QVERIFY2(PoText(std::vector<TExchangeUnit>{{"S", "n", text, ""}}, Header)
                         .contains("msgid \"" + po.toUtf8() + "\"\n"),
                     qPrintable(text));
        }
    }

    void xliffMarksTheState()
    {
        // One finished unit, one with an empty target, and one in another section whose name holds
        // a slash.
        const std::vector<TExchangeUnit> units{
            {"Main", "A", "Open", "Öffnen"}, {"Main", "B", "Close", ""}, {"Help", "C/D", "About", ""}};
        // The header's language tags are written as given, region included; the empty date plays
        // no part in what is checked.
        const TExchangeHeader header{"en-US", "de-DE", "De.xml", {}};
        const QByteArray xliff = XliffText(units, header);
        QVERIFY(xliff.contains(R"(<file original="De.xml" source-language="en-US" target-language="de-DE")"));
        // Each section is a group named by resname; a trans-unit's id is the escaped row id and
        // resname the bare name; a non-empty target is approved and translated, and an empty one
        // is a self-closed target marked needs-translation with no approved attribute.
        QVERIFY(xliff.contains(R"(<group resname="Main">)"
                               "\n"
                               R"(<trans-unit id="Main/A" resname="A" xml:space="preserve" approved="yes">)"
                               R"(<source>Open</source><target state="translated">Öffnen</target></trans-unit>)"
                               "\n"
                               R"(<trans-unit id="Main/B" resname="B" xml:space="preserve"><source>Close</source>)"
                               R"(<target state="needs-translation"/></trans-unit>)"
                               "\n</group>\n"
                               R"(<group resname="Help">)"
                               "\n"
                               R"(<trans-unit id="Help/C\/D" resname="C/D" xml:space="preserve">)"));
        // XLIFF 2 counts groups g1, g2 and units u1, u2, u3 across the whole file, so the third
        // unit is u3 though it opens the second group.
        const QByteArray xliff2 = Xliff2Text(units, header);
        // In XLIFF 2 the unit's name holds the escaped row id, the segment carries the state, and
        // an empty target is marked initial and written with no target element at all.
        QVERIFY(xliff2.contains(R"(<xliff version="2.0" xmlns="urn:oasis:names:tc:xliff:document:2.0" )"
                                R"(srcLang="en-US" trgLang="de-DE">)"
                                "\n"
                                R"(<file id="f1" original="De.xml">)"
                                "\n"
                                R"(<group id="g1" name="Main">)"
                                "\n"
                                R"(<unit id="u1" name="Main/A" xml:space="preserve"><segment state="translated">)"
                                R"(<source>Open</source><target>Öffnen</target></segment></unit>)"
                                "\n"
                                R"(<unit id="u2" name="Main/B" xml:space="preserve"><segment state="initial">)"
                                R"(<source>Close</source></segment></unit>)"
                                "\n</group>\n"
                                R"(<group id="g2" name="Help">)"
                                "\n"
                                R"(<unit id="u3" name="Help/C\/D" xml:space="preserve">)"));
    }

    // Wherever the character is: alone, in the encoder's fast path, or in the
    // last units of a longer text.
    void xliffRefusesCharactersXmlCannotCarry_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("code");
        // The bell sits at offset 1 here, at offset 8 in the next row, just past the first eight
        // units, and at offset 12 of 15 in the third.
        QTest::newRow("bell") << QString::fromUtf16(u"b\u0007") << "U+0007";
        QTest::newRow("bell in a run") << QString::fromUtf16(u"abcdefgh\u0007ijklmnopqrstu") << "U+0007";
        QTest::newRow("bell near the end") << QString::fromUtf16(u"abcdefghijkl\u0007mn") << "U+0007";
        // A high surrogate with nothing after it and a low one with nothing before it are both
        // refused, each named by its own code point.
        QTest::newRow("lone high surrogate at the end") << QString::fromUtf16(u"abcdefghijk\xD83D", 12) << "U+D83D";
        QTest::newRow("lone low surrogate") << QString::fromUtf16(u"abcdefgh\xDE00ijk", 12) << "U+DE00";
        // U+FFFE is not a character XML allows, though it is a valid code point.
        QTest::newRow("U+FFFE near the end") << QString::fromUtf16(u"abcdefghij\uFFFEk") << "U+FFFE";
    }
    void xliffRefusesCharactersXmlCannotCarry()
    {
        QFETCH(QString, target);
        QFETCH(QString, code);
        QTemporaryDir dir;
        const QString path = dir.filePath("out.xlf");
        // The same whole-message check as for PO, naming the row id and the character.
        const QString error = ErrorOf(
            [&] { WriteXliffFile(path, std::vector<TExchangeUnit>{{"Main", "Bell", "a", target}}, Header); });
        QCOMPARE(error, QStringLiteral("Cannot export \"Main/Bell\": it holds the character %1, which XML "
                                       "cannot carry.")
                            .arg(code));
        // No file is left behind here either.
        QVERIFY(!QFile::exists(path));
    }

    // What each unit of a file is read as: its target and state.
    void unitsAreRead_data()
    {
        QTest::addColumn<TExchangeFormat>("format");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("target");
        QTest::addColumn<TUnitState>("state");
        const auto xliff = TExchangeFormat::Xliff;
        const auto po = TExchangeFormat::Po;
        const auto finished = TUnitState::Finished, draft = TUnitState::Draft;
        // A 1.2 target with no state reads as finished.
        QTest::newRow("1.2 no state") << xliff << Xliff("<trans-unit id='S/n'><target>a</target></trans-unit>")
                                      << "a" << finished;
        // Listed states and an unknown custom one read as finished.
        for (const char* state : {"translated", "signed-off", "final", "x-custom"})
            QTest::addRow("1.2 %s", state) << xliff
                                           << Xliff("<trans-unit id='S/n'><target state='" + QByteArray(state) +
                                                    "'>a</target></trans-unit>")
                                           << "a" << finished;
        // Every new or needs-* state reads as draft, a state-qualifier beside it notwithstanding.
        for (const char* state : {"new", "needs-translation", "needs-adaptation", "needs-l10n",
                                  "needs-review-translation", "needs-review-adaptation", "needs-review-l10n"})
            QTest::addRow("1.2 %s", state) << xliff
                                           << Xliff("<trans-unit id='S/n'><target state='" + QByteArray(state) +
                                                    "' state-qualifier='leveraged-mt'>a</target></trans-unit>")
                                           << "a" << draft;
        // approved='no' makes a unit a draft even when its target says translated.
        QTest::newRow("1.2 approved=no") << xliff
                                         << Xliff("<trans-unit id='S/n' approved='no'><target state='translated'>a"
                                                  "</target></trans-unit>")
                                         << "a" << draft;
        // A file with no namespace is still read, and the alternative target inside alt-trans is
        // ignored in favour of the unit's own.
        QTest::newRow("1.2 without namespace, alt-trans")
            << xliff
            << QByteArray("<xliff version='1.2'><file><body><trans-unit id='S/n'><target>a</target><alt-trans>"
                          "<target>b</target></alt-trans></trans-unit></body></file></xliff>")
            << "a" << finished;
        // Codes with equiv-text are read as that text and g and mrk keep their contents: x and ph
        // give "%d" and "%s", bpt and ept give "[" and "]", which yields "%d %s fett Wort [x]".
        QTest::newRow("1.2 equiv-text, g, mrk")
            << xliff
            << Xliff("<trans-unit id='S/n'><target><x id='1' equiv-text='%d'/> <ph id='2' equiv-text='%s'>&lt;s&gt;"
                     "</ph> <g id='3'>fett</g> <mrk mtype='term'>Wort</mrk> <bpt id='4' equiv-text='['>&lt;b&gt;"
                     "</bpt>x<ept id='4' equiv-text=']'>&lt;/b&gt;</ept></target></trans-unit>")
            << "%d %s fett Wort [x]" << finished;
        // A code with no text equivalent drops out, leaving the text around it, "a" and "b" give
        // "ab", and the unit is marked InlineCode; an element from another namespace counts as
        // such a code.
        for (const char* code : {"<x id='1'/>", "<bx id='1'/>", "<ex id='1'/>", "<ph id='1'>{0}</ph>",
                                 "<bpt id='1'>&lt;b&gt;</bpt>", "<ept id='1'>&lt;/b&gt;</ept>",
                                 "<it id='1' pos='open'>&lt;i&gt;</it>", "<other xmlns='urn:x'>x</other>"})
            QTest::addRow("1.2 %s", code) << xliff
                                          << Xliff("<trans-unit id='S/n'><target>a" + QByteArray(code) +
                                                   "b</target></trans-unit>")
                                          << "ab" << TUnitState::InlineCode;
        // A plural group yields one unit under the group's id, with the first form's target and
        // the state Plural.
        QTest::newRow("1.2 plural group")
            << xliff
            << Xliff("<group restype='x-gettext-plurals' id='S/n'><trans-unit id='S/n[0]'><target>a</target>"
                     "</trans-unit><trans-unit id='S/n[1]'><target>b</target></trans-unit></group>")
            << "a" << TUnitState::Plural;
        // Wraps one unit named "S/n" in an XLIFF document declaring version 2.1, which the reader
        // accepts like 2.0; such files still take the Xliff format, since Read sends every non-PO
        // format to the same reader.
        const auto xliff2 = [](const QByteArray& unit) {
            return "<xliff xmlns='urn:oasis:names:tc:xliff:document:2.0' version='2.1' srcLang='en' trgLang='de'>"
                   "<file id='f'><unit id='u' name='S/n'>" +
                   unit + "</unit></file></xliff>";
        };
        // Translated, reviewed and final read as finished.
        for (const char* state : {"translated", "reviewed", "final"})
            QTest::addRow("2.0 %s", state) << xliff
                                           << xliff2("<segment state='" + QByteArray(state) +
                                                     "'><source>x</source><target>a</target></segment>")
                                           << "a" << finished;
        QTest::newRow("2.0 initial") << xliff
                                     << xliff2("<segment state='initial'><source>x</source><target>a</target>"
                                               "</segment>")
                                     << "a" << draft;
        // A segment with no state counts as initial, so the unit is a draft.
        QTest::newRow("2.0 no state is initial") << xliff
                                                 << xliff2("<segment><source>x</source><target>a</target></segment>")
                                                 << "a" << draft;
        // The segments' targets are joined, "a" and "b" give "ab", and one initial segment makes
        // the whole unit a draft.
        QTest::newRow("2.0 one segment of two initial")
            << xliff
            << xliff2("<segment state='final'><source>x</source><target>a</target></segment>"
                      "<segment state='initial'><source>y</source><target>b</target></segment>")
            << "ab" << draft;
        // An ignorable with no target gives its source, one with a target gives the target: "a", "
        // ", "b" and "!" make "a b!", and the ignorables' state does not count.
        QTest::newRow("2.0 segments and ignorables")
            << xliff
            << xliff2("<segment state='final'><source>x</source><target>a</target></segment>"
                      "<ignorable><source> </source></ignorable><segment state='translated'><source>y</source>"
                      "<target>b</target></segment><ignorable><source>.</source><target>!</target></ignorable>")
            << "a b!" << finished;
        // equiv wins over disp, "%d" not "[n]", and disp serves when there is no equiv; pc and mrk
        // keep their text, cp hex 00A0 becomes that no-break space, and sm and em add nothing.
        QTest::newRow("2.0 equiv, disp, pc, cp, mrk, sm")
            << xliff
            << xliff2("<segment state='final'><source>x</source><target><ph id='1' equiv='%d' disp='[n]'/> "
                      "<ph id='2' disp='%s'/> <pc id='3'>fett</pc><cp hex='00A0'/><mrk id='m'>Wort</mrk>"
                      "<sm id='s'/>x<em startRef='s'/></target></segment>")
            << "%d %s fett\u00A0Wortx" << finished;
        // A code with no text equivalent drops out as in 1.2; cp naming a surrogate, which no text
        // can hold, is treated the same way.
        for (const char* code : {"<ph id='1'/>", "<sc id='1'/>", "<ec startRef='1'/>", "<cp hex='D800'/>"})
            QTest::addRow("2.0 %s", code) << xliff
                                          << xliff2("<segment state='final'><source>x</source><target>a" +
                                                    QByteArray(code) + "b</target></segment>")
                                          << "ab" << TUnitState::InlineCode;
        // PO entries: plain finished, fuzzy draft, and a plural entry with its first msgstr and
        // the state Plural.
        QTest::newRow("po") << po << Po("msgctxt \"S/n\"\nmsgid \"x\"\nmsgstr \"a\"\n") << "a" << finished;
        QTest::newRow("po fuzzy") << po << Po("#, fuzzy\nmsgctxt \"S/n\"\nmsgid \"x\"\nmsgstr \"a\"\n") << "a"
                                  << draft;
        QTest::newRow("po plural")
            << po << Po("msgctxt \"S/n\"\nmsgid \"x\"\nmsgid_plural \"xs\"\nmsgstr[0] \"a\"\nmsgstr[1] \"b\"\n")
            << "a" << TUnitState::Plural;
        // With no msgctxt the id is taken from the "#:" reference line.
        QTest::newRow("po id in a reference")
            << po << Po("#: S/n\nmsgid \"x\"\nmsgstr \"a\"\n") << "a" << finished;
        // The reference is percent-decoded and "+" read as a space: "S/n%5C%2B+" gives "S/n\+ ".
        QTest::newRow("po id in a reference, percent-encoded")
            << po << Po("#: S/n%5C%2B+\nmsgid \"x\"\nmsgstr \"a\"\n") << "a" << finished;
    }
    void unitsAreRead()
    {
        QFETCH(TExchangeFormat, format);
        QFETCH(QByteArray, text);
        QFETCH(QString, target);
        QFETCH(TUnitState, state);
        const TImportedFile file = Read(format, text);
        // Every row holds exactly one unit.
        QCOMPARE(file.Units.size(), size_t(1));
        // As translate-toolkit writes an id with "\\", "+" and a space into a reference.
        QCOMPARE(file.Units[0].Id, QString(QTest::currentDataTag()).endsWith("percent-encoded") ? "S/n\\+ " : "S/n");
        QCOMPARE(file.Units[0].Target, target);
        QCOMPARE(file.Units[0].State, state);
    }

    // Text in the encodings files come in is read as the file means it.
    void encodingsAreRead_data()
    {
        QTest::addColumn<TExchangeFormat>("format");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("target");
        // A file declaring declared, encoded as iconv's encoding, holding target.
        const auto po = [](const char* tag, const QByteArray& declared, const char* encoding, const QString& target) {
            QTest::newRow(tag) << TExchangeFormat::Po
                               << Encoded(Po("msgctxt \"S/n\"\nmsgid \"x\"\nmsgstr \"" + target.toUtf8() + "\"\n",
                                             declared),
                                          encoding)
                               << target;
        };
        const auto xliff = [](const char* tag, const QByteArray& declared, const char* encoding,
                              const QString& target) {
            QTest::newRow(tag) << TExchangeFormat::Xliff
                               << Encoded(Xliff("<trans-unit id='S/n'><target>" + target.toUtf8() +
                                                    "</target></trans-unit>",
                                                declared),
                                          encoding)
                               << target;
        };
        // Each target holds only characters its encodings can carry: all of them needs a Unicode
        // encoding, the euro sign needs ISO-8859-15 or windows-1252, and latin fits ISO-8859-1.
        const QString all = "Übernehmen € Ω 日本", latin = "Übernehmen", euro = "Übernehmen €";
        po("po UTF-8", "UTF-8", "UTF-8", all);
        po("po utf8", "utf8", "UTF-8", all);
        // A header with "CHARSET" left in it reads as UTF-8; "po Latin-1 as CHARSET" below shows
        // non-UTF-8 bytes under it failing.
        po("po CHARSET", "CHARSET", "UTF-8", all);
        po("po ISO-8859-15", "ISO-8859-15", "ISO-8859-15", euro);
        po("po ISO_8859-1", "ISO_8859-1", "ISO-8859-1", latin);
        po("po windows-1252", "windows-1252", "CP1252", euro);
        // "Uebernehmen" because US-ASCII has no Ü.
        po("po US-ASCII", "US-ASCII", "US-ASCII", "Uebernehmen");
        po("po UTF-16 with a byte order mark", "UTF-16", "UTF-16", all);
        xliff("xliff windows-1252", "windows-1252", "CP1252", euro);
        xliff("xliff ISO-8859-15", "ISO-8859-15", "ISO-8859-15", euro);
        xliff("xliff ISO-8859-7", "ISO-8859-7", "ISO-8859-7", "Ω");
        xliff("xliff KOI8-R", "KOI8-R", "KOI8-R", "Привет");
        xliff("xliff Shift_JIS", "Shift_JIS", "SHIFT_JIS", "日本語");
        xliff("xliff EUC-JP", "EUC-JP", "EUC-JP", "日本語");
        xliff("xliff UTF-16", "UTF-16", "UTF-16", all);
        // A bare message with no header entry is read as UTF-8.
        const QByteArray message = "msgctxt \"S/n\"\nmsgid \"x\"\nmsgstr \"" + all.toUtf8() + "\"\n";
        QTest::newRow("po without header") << TExchangeFormat::Po << message << all;
        // The UTF-8 byte order mark is written by hand before the header.
        QTest::newRow("po byte order mark") << TExchangeFormat::Po << "\xEF\xBB\xBF" + Po(message) << all;
        QTest::newRow("po UTF-16, big-endian")
            << TExchangeFormat::Po << "\xFE\xFF" + Encoded(Po(message, "UTF-16"), "UTF-16BE") << all;
    }
    void encodingsAreRead()
    {
        QFETCH(TExchangeFormat, format);
        QFETCH(QByteArray, text);
        QFETCH(QString, target);
        // The format has to be recognised from the raw bytes, in every encoding above, before a
        // reader is chosen.
        QCOMPARE(DetectExchangeFormat(text), format);
        const TImportedFile file = Read(format, text);
        QCOMPARE(file.Units.size(), size_t(1));
        QCOMPARE(file.Units[0].Target, target);
    }

    void brokenInputFails_data()
    {
        QTest::addColumn<TExchangeFormat>("format");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        const auto xliff = TExchangeFormat::Xliff;
        const auto po = TExchangeFormat::Po;
        QTest::newRow("xliff not well-formed") << xliff << QByteArray("<xliff><file><body>\n<trans-unit id='a'></file>")
                                               << "is not an XLIFF file: mismatched tag (line 2)";
        QTest::newRow("xliff other document")
            << xliff << QByteArray("<settings><section name='a'/></settings>")
            << "is not an XLIFF file: the document element is <settings>, not <xliff> (line 1)";
        // A well-formed file of a version that cannot be read names the versions that can.
        QTest::newRow("xliff other version")
            << xliff << QByteArray("<xliff version='3.0'><file/></xliff>")
            << "is XLIFF 3.0, which cannot be read; XLIFF 1.2, 2.0 and 2.1 can";
        // The entity pointing at a system file is refused, not expanded.
        QTest::newRow("xliff external entity")
            << xliff
            << QByteArray("<!DOCTYPE xliff [<!ENTITY secret SYSTEM \"/etc/passwd\">]>\n"
                          "<xliff><file><body><trans-unit id='a'><target>&secret;</target></trans-unit>"
                          "</body></file></xliff>")
            << "is not an XLIFF file: error in processing external entity reference (line 2)";
        QTest::newRow("xliff undeclared entity, external DTD")
            << xliff
            << QByteArray("<!DOCTYPE xliff SYSTEM \"xliff.dtd\">\n<xliff><file><body><trans-unit id='a'>\n"
                          "<target>Preis: 5 &euro; pro &nbsp;Monat</target></trans-unit></body></file></xliff>")
            << "is not an XLIFF file: undefined entity (line 3)";
        // The same holds for an entity inside an attribute value.
        QTest::newRow("xliff undeclared entity in an attribute, external DTD")
            << xliff
            << QByteArray("<!DOCTYPE xliff SYSTEM \"xliff.dtd\">\n<xliff><file><body>\n"
                          "<trans-unit id='a&sect;b'><target>x</target></trans-unit></body></file></xliff>")
            << "is not an XLIFF file: undefined entity (line 3)";
        QTest::newRow("xliff byte the encoding lacks")
            << xliff << Xliff("<trans-unit id='a'><target>\x81</target></trans-unit>", "windows-1252")
            << "is not an XLIFF file: not well-formed (invalid token) (line 3)";
        QTest::newRow("xliff encoding unknown")
            << xliff << Xliff("<trans-unit id='a'><target>x</target></trans-unit>", "x-nothing")
            << "is not an XLIFF file: unknown encoding (line 1)";
        QTest::newRow("po syntax") << po << QByteArray("msgctxt \"a\"\nmsgid \"x\"\nmsgstr \"y\nbroken\n")
                                   << "is not a PO file: line 4: end-of-line within string"; // as msgfmt counts
        // An unknown charset fails by name with no line number.
        QTest::newRow("po charset unknown")
            << po << Po("msgctxt \"a\"\nmsgid \"x\"\nmsgstr \"y\"\n", "x-nothing")
            << "is in the charset \"x-nothing\", which this system does not know";
        QTest::newRow("po Latin-1 without header")
            << po << QByteArray("msgctxt \"a\"\nmsgid \"x\"\nmsgstr \"ok\"\n\nmsgctxt \"b\"\nmsgid \"x\"\n"
                                "msgstr \"\xDC\x62\x65rnehmen\"\n")
            << "is not valid UTF-8 at line 7";
        QTest::newRow("po Latin-1 as CHARSET")
            << po << Po("msgctxt \"a\"\nmsgid \"x\"\nmsgstr \"\xDC\"\n", "CHARSET") << "is not valid UTF-8 at line 6";
        // The octal escape gives the single byte 0xFC, which is not UTF-8 by itself, and this
        // error names the message's context, not a line.
        QTest::newRow("po escape not valid UTF-8")
            << po << Po("msgctxt \"a\"\nmsgid \"x\"\nmsgstr \"\\374\"\n")
            << "holds a text in message \"a\" that is not valid in its charset";
        // A UTF-8 byte order mark contradicts any other declared charset.
        QTest::newRow("po byte order mark against charset")
            << po << "\xEF\xBB\xBF" + Po("msgctxt \"a\"\nmsgid \"x\"\nmsgstr \"y\"\n", "ISO-8859-1")
            << "starts with a byte order mark but declares the charset \"ISO-8859-1\"";
        // A hexadecimal escape takes every hexadecimal digit that follows.
        for (const char* nul : {"\\0", "\\000", "\\x00", "\\x0"})
            QTest::addRow("po NUL as %s", nul)
                << po << Po("msgctxt \"a\"\nmsgid \"x\"\nmsgstr \"ab" + QByteArray(nul) + "zz\"\n")
                << "holds a NUL character at line 6, which no text can hold";
        // The explicit length keeps the bytes after the embedded NUL, where the literal would
        // otherwise be cut off.
        QTest::newRow("po NUL byte") << po << Po(QByteArray("msgctxt \"a\"\nmsgid \"x\"\nmsgstr \"ab\0cd\"\n", 36))
                                     << "holds a NUL character at line 6, which no text can hold";
    }
    void brokenInputFails()
    {
        QFETCH(TExchangeFormat, format);
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        // Read names the input "in", so each expected message begins with that quoted name.
        QCOMPARE(ErrorOf([&] { Read(format, text); }), "\"in\" " + error);
        // The library is usable again after a failure.
        const TImportedFile file =
            Read(format, format == TExchangeFormat::Po ? Po("msgctxt \"S/n\"\nmsgid \"a\"\nmsgstr \"b\"\n")
                                                       : Xliff("<trans-unit id='S/n'><target>b</target></trans-unit>"));
        // The valid file after a failure still yields its one unit, so the failed read left
        // nothing behind that disturbs the next.
        QCOMPARE(file.Units.size(), size_t(1));
        QCOMPARE(file.Units[0].Target, QStringLiteral("b"));
    }

    // Escapes that only look like NUL, and a NUL in a comment, are no NUL.
    void poNulLookalikesAreText()
    {
        // After the replace, the msgstr holds an escaped backslash followed by 0, the octal escape
        // \01, the hex escape \x10 and an escaped quote; with the \0 in the comment, nothing here
        // is a NUL.
        const TImportedFile file =
            ReadPoText(Po("# a \\0 in a comment\nmsgctxt \"a\"\nmsgid \"x\"\nmsgstr \"\\\\0 \\01 \\x10 \\\"\\0\"\n")
                           .replace("\\\"\\0\"", "\\\"\""),
                       "in");
        // The expected text is a backslash and 0, then U+0001, U+0010 and a quote.
        QCOMPARE(file.Units[0].Target, QStringLiteral("\\0 \x01 \x10 \""));
    }

    void nonRegularInputIsRefused()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("pipe");
        // mkfifo creates a named pipe at that path, with no writer on its other end.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Both readers give the same refusal, with the format named by the caller instead of
        // detected.
        for (const auto format : {TExchangeFormat::Po, TExchangeFormat::Xliff})
            QCOMPARE(ErrorOf([&] { ReadExchangeFile(fifo, format); }),
                     QStringLiteral("Cannot open file \"%1\": it is a named pipe, not a regular file").arg(fifo));
    }

    // The core of import: which units are stored, and why the others are not.
    void planImport()
    {
        TStrStrings globalized, reference, to;
        // KeepEmpty keeps the empty values as rows, so every id listed is known to globalized
        // though it has no text.
        globalized.KeepEmpty = true;
        Fill(globalized, {{"Main/New", ""}, {"Main/Same", ""}, {"Main/Kept", ""}, {"Main/Blank", ""},
                          {"Main/Draft", ""}, {"Main/Plural", ""}, {"Main/Code", ""}, {"Main/Moved", ""}});
        globalized.SetValue("A/B", "C", "");
        globalized.SetValue("A", "B/C", "");
        Fill(reference, {{"Main/New", "New"}, {"Main/Same", "Same"}, {"Main/Draft", "Draft"}, {"Main/Moved", "Moved now"}});
        // to already holds translations for Same, Kept and Blank.
        Fill(to, {{"Main/Same", "Gleich"}, {"Main/Kept", "Bleibt"}, {"Main/Blank", "Kein Signal"}});
        // Each imported unit is id, target, state and source; units with no source leave it empty.
        const std::vector<TImportedUnit> units{
            {"Main/New", "Neu", TUnitState::Finished, "New"},
            {"Main/Same", "Gleich", TUnitState::Finished, "Same"},
            {"Main/Kept", "", TUnitState::Finished, {}},
            {"Main/Blank", " \t\n", TUnitState::Finished, {}},
            {"Main/Draft", "Entwurf", TUnitState::Draft, "Draft"},
            {"Main/Plural", "", TUnitState::Plural, {}},
            {"Main/Code", "ab", TUnitState::InlineCode, {}},
            {"Main/Moved", "Verschoben", TUnitState::Finished, "Moved"},
            {"main/New", "Neu", TUnitState::Finished, {}}, // ids match exactly
            {"A\\/B/C", "Abschnitt", TUnitState::Finished, {}},
            {"A/B\\/C", "Name", TUnitState::Finished, {}},
        };
        // Flattens a report into "updates|skipped|unknown ids", each list in the order the units
        // came.
        const auto ids = [](const TImportReport& report) {
            QStringList updated, skipped;
            for (const TImportUpdate& update : report.Updates)
                updated << update.Id + u'=' + update.Text;
            for (const TImportSkipped& skip : report.Skipped)
                skipped << skip.Id + u':' + SkipReason(skip.Reason);
            return updated.join(u' ') + u'|' + skipped.join(u' ') + u'|' + report.UnknownIds.join(u' ');
        };
        // Without options: New, Moved and the two escaped ids are stored, Same equals what is
        // there, and the empty and blank targets of Kept and Blank leave the old text, so those
        // three count as unchanged; Draft, Plural and Code are skipped, and "main/New" is unknown.
        const TImportReport plain = PlanImport(units, globalized, to);
        QCOMPARE(ids(plain), "Main/New=Neu Main/Moved=Verschoben A\\/B/C=Abschnitt A/B\\/C=Name|Main/Draft:draft "
                             "Main/Plural:plural forms Main/Code:inline code without text equivalent|main/New");
        QCOMPARE(plain.Unchanged, 3);
        // The summary gives only the counts that are not zero; none is given for source changes
        // here.
        QCOMPARE(plain.Summary(), "4 updated, 3 unchanged, 1 unknown ids, 1 skipped as drafts, 1 skipped as plural, "
                                  "1 skipped for inline codes");
        // With these options the draft is stored too, and each source is compared with the
        // reference: Moved's "Moved" against "Moved now", and the two escaped ids, which have no
        // source and no reference row, are all skipped as source changed.
        const TImportReport checked = PlanImport(units, globalized, to, {true, &reference});
        QCOMPARE(ids(checked), "Main/New=Neu Main/Draft=Entwurf|Main/Plural:plural forms "
                               "Main/Code:inline code without text equivalent Main/Moved:source changed "
                               "A\\/B/C:source changed A/B\\/C:source changed|main/New");
        // Unchanged stays 3, so the unchanged units are counted before their sources are compared.
        QCOMPARE(checked.Summary(), "2 updated, 3 unchanged, 1 unknown ids, 1 skipped as plural, "
                                    "1 skipped for inline codes, 3 skipped as source changed");

        // NothingMatches holds when no unit's id is known.
        QVERIFY(PlanImport({{"Gone/x", "a"}}, globalized, to).NothingMatches());
        // A known id counts as a match even when its unit is skipped.
        QVERIFY(!PlanImport({{"Main/Draft", "a", TUnitState::Draft}}, globalized, to).NothingMatches());

        // Applying the plan without options stores its updates in to.
        ApplyImport(plain, to);
        QCOMPARE(to.GetValue("Main", "New"), QStringLiteral("Neu"));
        // The blank import left the existing translation in place.
        QCOMPARE(to.GetValue("Main", "Blank"), QStringLiteral("Kein Signal"));
        // The escaped ids land in the section and name that hold the slash.
        QCOMPARE(to.GetValue("A/B", "C"), QStringLiteral("Abschnitt"));
        QCOMPARE(to.GetValue("A", "B/C"), QStringLiteral("Name"));
    }

    void repeatedIdsAreRefused()
    {
        TStrStrings globalized;
        globalized.SetValue("Main", "A", "a");
        // Both ids occur twice; "Gone/x" is refused as repeated although globalized does not know
        // it.
        std::vector<TImportedUnit> units{{"Main/A", "1"}, {"Main/A", "2"}, {"Gone/x", "3"}, {"Gone/x", "4"}};
        // Repeats are listed in the order of their first appearance.
        QCOMPARE(ErrorOf([&] { PlanImport(units, globalized, TStrStrings()); }),
                 QStringLiteral("the file holds these ids more than once: \"Main/A\", \"Gone/x\""));
        // Adds 12 more repeated ids, "0" to "11", making 14: the message names the first ten,
        // Main/A, Gone/x and "0" to "7", and counts the remaining four.
        for (int i = 0; i < 12; ++i)
            units.push_back({QString::number(i), "a"}), units.push_back({QString::number(i), "b"});
        QVERIFY(ErrorOf([&] { PlanImport(units, globalized, TStrStrings()); }).endsWith("\"7\" and 4 more"));
    }

    void languageTags_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("problem");
        // Valid tags give an empty problem: script, region, numeric region, three letters, private
        // use, a variant, and any case.
        for (const char* tag : {"de", "de-DE", "zh-Hant-TW", "sr-Latn-RS", "es-419", "gsw", "x-klingon",
                                "de-CH-1996", "en-US-x-twain", "EN-us"})
            QTest::newRow(tag) << tag << "";
        // A locale name is turned into a tag: the underscore becomes a hyphen, and a charset or
        // "@" modifier is dropped.
        QTest::newRow("locale") << "de_DE"
                                << "\"de_DE\" is not a BCP 47 language tag; write it as \"de-DE\"";
        QTest::newRow("locale with charset") << "de_DE.UTF-8@euro"
                                             << "\"de_DE.UTF-8@euro\" is not a BCP 47 language tag; write it as "
                                                "\"de-DE\"";
        // Text that is no tag at all gets an example instead of a suggestion.
        QTest::newRow("name") << "German (Swiss)"
                              << "\"German (Swiss)\" is not a BCP 47 language tag; for example \"de\" or \"de-DE\"";
        QTest::newRow("empty") << "" << "\"\" is not a BCP 47 language tag; for example \"de\" or \"de-DE\"";
    }
    void languageTags()
    {
        QFETCH(QString, tag);
        QFETCH(QString, problem);
        QCOMPARE(LanguageTagProblem(tag), problem);
    }

    void fileLanguageMatches()
    {
        // A bare language matches its regional form either way round.
        QVERIFY(IsForLanguage(u"de", u"de-DE"));
        QVERIFY(IsForLanguage(u"de-DE", u"de"));
        // A locale form with a charset matches, and case does not count.
        QVERIFY(IsForLanguage(u"de_DE.UTF-8", u"DE-de"));
        // Two different regions never match.
        QVERIFY(!IsForLanguage(u"de-CH", u"de-DE"));
        QVERIFY(!IsForLanguage(u"fr", u"de"));
        // Subtags are compared whole, so "den" does not match "de".
        QVERIFY(!IsForLanguage(u"den", u"de"));
    }

    void languageOfFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tag");
        // A language name in the language itself or in English gives its tag.
        QTest::newRow("native") << "Deutsch" << "de";
        QTest::newRow("english name") << "German" << "de";
        QTest::newRow("case ignored") << "english" << "en";
        QTest::newRow("native with accent") << QStringLiteral("Français") << "fr";
        // A name that is no language, or an empty one, gives an empty tag.
        QTest::newRow("no language") << "Orvo" << "";
        QTest::newRow("empty") << "" << "";
    }

    void languageOfFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, tag);
        QCOMPARE(LanguageTagOfName(name), tag);
    }
};

// The tests show no window, so QTEST_GUILESS_MAIN runs them with a QCoreApplication.
QTEST_GUILESS_MAIN(TestExchangeFiles)
#include "test_exchange_files.moc"
