// XLIFF and PO files: what is written comes back, what tools add is read
// sensibly, and broken input fails with a message.
#include "ErrorOf.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "exchange/UExchangeUnits.h"
#include "exchange/UPoFile.h"
#include "exchange/UXliffFile.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

enum class TFormat { Xliff, Po };

void Write(TFormat format, const QString& path, const std::vector<TExchangeUnit>& units)
{
    const TExchangeHeader header{"en", "de", "Deutsch.xml"};
    if (format == TFormat::Xliff)
        WriteXliffFile(path, units, header);
    else
        WritePoFile(path, units, header);
}

std::vector<TImportedUnit> Read(TFormat format, const QString& path)
{
    // Each TImportedUnit carries only the Id and Target that the tests compare. The reference text
    // is not read back.
    return format == TFormat::Xliff ? ReadXliffFile(path) : ReadPoFile(path);
}

// QVERIFY returns only from this helper when the open fails. The calling test still records the
// failure and goes on to a read that fails as well.
void WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// An unreadable file gives an empty array, so the contains checks that follow fail rather than
// crash.
QByteArray ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}


} // namespace

// The metatype is needed for addColumn<TFormat> and QFETCH in the data-driven tests.
Q_DECLARE_METATYPE(TFormat)

class TestExchangeFiles : public QObject {
    Q_OBJECT
private slots:
    // Each row runs the same units through the writer and reader of one format.
    void textsComeBack_data()
    {
        QTest::addColumn<TFormat>("format");
        QTest::newRow("xliff") << TFormat::Xliff;
        QTest::newRow("po") << TFormat::Po;
    }
    void textsComeBack()
    {
        QFETCH(TFormat, format);
        // Units are {group, name, reference, target}. The rows probe markup and "]]>", every CR/LF
        // mix, leading and trailing blanks and tabs, an empty target, an empty reference, and
        // characters beyond U+FFFF in names, groups and texts.
        const std::vector<TExchangeUnit> units{
            {"Main", "Markup", "<b>&amp;\"'</b>", "<b>&amp;\"'</b> ]]>"},
            {"Main", "Breaks", "a\r\nb\rc\n", "x\r\ny\rz\n"},
            {"Main", "Spaces", "  lead\tand trail  ", "  vorn\tund hinten  "},
            {"Main", "Untranslated", "Open", ""},
            {"Main", "NoReference", "", "Nur Übersetzung"},
            {"Other \"quoted\" & <odd>", "ü/𝄞", "Emoji 😀", "Émoji 😀 中文"},
        };
        QTemporaryDir dir;
        const QString path = dir.filePath("out");
        Write(format, path, units);
        const std::vector<TImportedUnit> read = Read(format, path);
        // Units are compared by index, so the reader must keep the written order and drop no unit,
        // not even one with an empty target.
        QCOMPARE(read.size(), units.size());
        for (size_t i = 0; i < units.size(); ++i) {
            QCOMPARE(read[i].Id, units[i].Id());
            QCOMPARE(read[i].Target, units[i].Target);
        }
    }

    // In gettext an empty msgid is the header entry. An empty reference therefore cannot be
    // written as msgid "", and the writer puts the id there with an explaining comment.
    void poMessageWithoutReferenceUsesTheId()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.po");
        WritePoFile(path, std::vector<TExchangeUnit>{{"Main", "Title", "", "Titel"}}, {"en", "de", "x.xml"});
        const QByteArray text = ReadText(path);
        QVERIFY(text.contains("# The reference text is empty; msgid holds the entry's id instead.\n"
                              "msgctxt \"Main/Title\"\nmsgid \"Main/Title\"\nmsgstr \"Titel\"\n"));
        QVERIFY(text.contains("\"Content-Type: text/plain; charset=UTF-8\\n\"\n"));
        QVERIFY(text.contains("\"Language: de\\n\"\n"));
    }

    void poIsLaidOutAsGettextWritesIt()
    {
        const std::vector<TExchangeUnit> units{
            {"Main", "Escapes", "back\\slash \"quoted\"\ttab\rcr", "x"},
            {"Main", "Lines", "one\ntwo\n", "eins\nzwei"},
            {"Main", "EndsInBreak", "one\n", "\n"},
            {"Main", "Breaks", "\n\n", "a\n\nb"},
            {"Two\nLines", "n", "", "t"},
            {"Main", "Wide", QString(300, u'w') + " ü 中 😀", ""},
            {"Main", "LongLines", "a first line of text\nand a second, longer line\n", "x"},
        };
        // PoText gives the PO text in memory, with no file involved.
        const QByteArray text = PoText(units, {"en", "de", "x.xml"});
        QVERIFY(text.contains("msgctxt \"Main/Escapes\"\nmsgid \"back\\\\slash \\\"quoted\\\"\\ttab\\rcr\"\n"));
        // A text with a line break before its end is split after each "\n" into continuation
        // strings, below an empty first string.
        QVERIFY(text.contains("msgid \"\"\n\"one\\n\"\n\"two\\n\"\nmsgstr \"\"\n\"eins\\n\"\n\"zwei\"\n"));
        // A text whose only break is its last character stays on the keyword's line.
        QVERIFY(text.contains("msgid \"one\\n\"\nmsgstr \"\\n\"\n"));
        QVERIFY(text.contains("msgid \"\"\n\"\\n\"\n\"\\n\"\nmsgstr \"\"\n\"a\\n\"\n\"\\n\"\n\"b\"\n"));
        // The same split applies to msgctxt. Here the reference is empty, so msgid repeats the id,
        // break included.
        QVERIFY(text.contains("msgctxt \"\"\n\"Two\\n\"\n\"Lines/n\"\nmsgid \"\"\n\"Two\\n\"\n\"Lines/n\"\n"));
        // A single-line text is never wrapped, even at 300 characters plus wide ones.
        QVERIFY(text.contains("msgid \"" + QByteArray(300, 'w') + " ü 中 😀\"\nmsgstr \"\"\n"));
        // The last unit ends the file, with no blank line or other text after it.
        QVERIFY(text.endsWith("msgid \"\"\n\"a first line of text\\n\"\n\"and a second, longer line\\n\"\nmsgstr \"x\"\n"));

        // gettext itself, not wrapping lines, gives the same bytes back.
        const QString msgcat = QStandardPaths::findExecutable("msgcat");
        // The in-memory checks above have already run when the test skips.
        if (msgcat.isEmpty())
            QSKIP("msgcat (gettext) is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath("out.po");
        WriteText(path, text);
        QProcess process;
        // msgcat rereads the file and writes it again. --no-wrap matches the writer, which does
        // not wrap, so identical bytes show that the layout is gettext's own.
        process.start(msgcat, {"--no-wrap", path});
        // Passing -1 waits with no timeout.
        QVERIFY(process.waitForFinished(-1));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardOutput(), text);
    }

    void poRefusesCharactersPoCannotCarry_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("code");
        // The length 3 keeps the NUL inside the text, since a terminated literal would end at it.
        QTest::newRow("NUL") << QString::fromUtf16(u"a\u0000b", 3) << "U+0000";
        // A high surrogate with no low surrogate after it.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << "U+D800";
    }
    void poRefusesCharactersPoCannotCarry()
    {
        QFETCH(QString, target);
        QFETCH(QString, code);
        QTemporaryDir dir;
        const QString path = dir.filePath("out.po");
        const QString error = ErrorOf(
            [&] { WritePoFile(path, std::vector<TExchangeUnit>{{"Main", "Bad", "a", target}}, {"en", "de", "x"}); });
        QCOMPARE(error, QStringLiteral("Cannot export \"Main/Bad\": it holds the character %1, which PO cannot "
                                       "carry.")
                            .arg(code));
        // A refused export leaves no file at all at the path.
        QVERIFY(!QFile::exists(path));
    }

    // Long texts mixing plain ASCII runs with characters to escape and with
    // every UTF-8 length, at every offset of the encoder's 8-unit fast path
    // and across its 4096-unit blocks, come out as Qt encodes them.
    void textsAreEncodedAsQtEncodesThem_data()
    {
        QTest::addColumn<QString>("alphabet");
        QTest::newRow("ascii") << QStringLiteral("abcdefghijklmnopqrstuvwxyz &<>\"'\\\t\r~");
        QTest::newRow("mixed") << QStringLiteral("aaaaaaaaaaaaaaaaaaaa&<>\"\\ üß中國語Ÿ\u0100\u07FF\u0800\u8000\uFFFD😀𝄞");
    }
    void textsAreEncodedAsQtEncodesThem()
    {
        QFETCH(QString, alphabet);
        // The fixed seed makes every run build the same text.
        QRandomGenerator random(7);
        QString text;
        // At least 10000 units cover two full 4096-unit blocks and a 1808-unit rest.
        while (text.size() < 10000) {
            const qsizetype at = random.bounded(alphabet.size());
            // Keep surrogate pairs whole.
            const qsizetype begin = alphabet[at].isLowSurrogate() ? at - 1 : at;
            text += alphabet.mid(begin, alphabet[begin].isHighSurrogate() ? 2 : 1);
        }
        QString xml = text;
        // Ampersands are replaced first so the later entities are not escaped again. A CR becomes
        // "&#13;" because XML parsers turn a literal CR into LF. Quotes stay literal in element
        // content.
        xml.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\r", "&#13;");
        QVERIFY(XliffText(std::vector<TExchangeUnit>{{"S", "n", text, ""}}, {"en", "de", "x"})
                    .contains("<source>" + xml.toUtf8() + "</source>"));
        QString po = text;
        // Backslashes are doubled first, for the same reason as the ampersands above. No alphabet
        // holds "\n", so msgid stays on one line.
        po.replace("\\", "\\\\").replace("\"", "\\\"").replace("\t", "\\t").replace("\r", "\\r");
        QVERIFY(PoText(std::vector<TExchangeUnit>{{"S", "n", text, ""}}, {"en", "de", "x"})
                    .contains("msgid \"" + po.toUtf8() + "\"\n"));
    }

    // A unit with a target gets approved="yes" and state "translated". An empty target becomes an
    // empty element with state "needs-translation". Units sit in one group per section, in the
    // order given.
    void xliffMarksTheState()
    {
        const QByteArray text = XliffText(std::vector<TExchangeUnit>{{"Main", "A", "Open", "Öffnen"},
                                                                   {"Main", "B", "Close", ""},
                                                                   {"Help", "C", "About", ""}},
                                          {"en-US", "de-DE", "De.xml"});
        QVERIFY(text.contains(R"(<file original="De.xml" source-language="en-US" target-language="de-DE")"));
        QVERIFY(text.contains(R"(<group resname="Main" xml:space="preserve">)"
                              "\n"
                              R"(<trans-unit id="Main/A" approved="yes"><source>Open</source>)"
                              R"(<target state="translated">Öffnen</target></trans-unit>)"
                              "\n"
                              R"(<trans-unit id="Main/B"><source>Close</source>)"
                              R"(<target state="needs-translation"/></trans-unit>)"
                              "\n</group>\n"
                              R"(<group resname="Help" xml:space="preserve">)"));
    }

    // U+0007 is not allowed in XML 1.0, not even as a character reference, so the writer refuses
    // it by code point and creates no file.
    void xliffRefusesCharactersXmlCannotCarry()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.xlf");
        const QString error = ErrorOf(
            [&] {
                WriteXliffFile(path, std::vector<TExchangeUnit>{{"Main", "Bell", "a", QString::fromUtf16(u"b\u0007")}},
                               {"en", "de", "x"});
            });
        QCOMPARE(error, QStringLiteral("Cannot export \"Main/Bell\": it holds the character U+0007, which XML "
                                       "cannot carry."));
        QVERIFY(!QFile::exists(path));
    }

    void xliffFromToolsIsRead()
    {
        // No namespace, inline markup in a target, a suggestion in alt-trans,
        // a unit without target.
        QTemporaryDir dir;
        const QString path = dir.filePath("in.xlf");
        WriteText(path, R"(<?xml version="1.0"?>
<xliff version="1.2"><file source-language="en" target-language="de" datatype="plaintext" original="x"><body>
<trans-unit id="Main/A"><source>Open %s</source><target>Öffnen <g id="1">%s</g> jetzt</target>
  <alt-trans><target>Vorschlag</target></alt-trans></trans-unit>
<trans-unit id="Main/B"><source>Close</source><alt-trans><target>Schließen?</target></alt-trans></trans-unit>
</body></file></xliff>)");
        const std::vector<TImportedUnit> units = ReadXliffFile(path);
        QCOMPARE(units.size(), size_t(2));
        QCOMPARE(units[0].Id, QStringLiteral("Main/A"));
        // The inline <g> element is dropped but its text is kept.
        QCOMPARE(units[0].Target, QStringLiteral("Öffnen %s jetzt"));
        QCOMPARE(units[1].Id, QStringLiteral("Main/B"));
        // A suggestion in alt-trans is never taken as the target, so a unit without its own target
        // reads as empty.
        QCOMPARE(units[1].Target, QString());
    }

    void brokenInputFails_data()
    {
        QTest::addColumn<TFormat>("format");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("xliff not well-formed")
            << TFormat::Xliff << QByteArray("<xliff><file><body>\n<trans-unit id='a'></file>")
            << "is not an XLIFF file: mismatched tag (line 2)";
        QTest::newRow("xliff other document")
            << TFormat::Xliff << QByteArray("<settings><section name='a'/></settings>")
            << "is not an XLIFF file: the document element is <settings>, not <xliff> (line 1)";
        // An entity declared in a DOCTYPE and pointing outside the document makes the read fail
        // instead of filling the target.
        QTest::newRow("xliff external entity")
            << TFormat::Xliff
            << QByteArray("<!DOCTYPE xliff [<!ENTITY secret SYSTEM \"/etc/passwd\">]>\n"
                          "<xliff><file><body><trans-unit id='a'><target>&secret;</target></trans-unit>"
                          "</body></file></xliff>")
            << "is not an XLIFF file: error in processing external entity reference (line 2)";
        QTest::newRow("po syntax") << TFormat::Po << QByteArray("msgctxt \"a\"\nmsgid \"x\"\nmsgstr \"y\nbroken\n")
                                   << "is not a PO file: line 4: end-of-line within string"; // as msgfmt counts
        // The header declares a charset other than UTF-8 and the text holds a byte that is not
        // valid UTF-8. The reader refuses the file rather than converting it.
        QTest::newRow("po charset")
            << TFormat::Po
            << QByteArray("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
                          "msgctxt \"a\"\nmsgid \"x\"\nmsgstr \"\xFC\"\n")
            << "is not in UTF-8; convert it first, for example with msgconv --to-code=UTF-8.";
    }
    void brokenInputFails()
    {
        QFETCH(TFormat, format);
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath("in");
        WriteText(path, text);
        // The expected message is the path in quotes, a space, then the row's error text.
        QCOMPARE(ErrorOf([&] { Read(format, path); }), QStringLiteral("\"%1\" ").arg(path) + error);
        // The library is usable again after a failure.
        WriteText(path, format == TFormat::Po ? QByteArray("msgctxt \"S/n\"\nmsgid \"a\"\nmsgstr \"b\"\n")
                                              : QByteArray("<xliff><trans-unit id='S/n'><target>b</target>"
                                                           "</trans-unit></xliff>"));
        const std::vector<TImportedUnit> units = Read(format, path);
        QCOMPARE(units.size(), size_t(1));
        QCOMPARE(units[0].Target, QStringLiteral("b"));
    }

    // ImportUnits takes (id, target) pairs and looks each id up among the globalized entries. Only
    // targets that are known, non-empty and different are written into `to`.
    void importCountsAndStores()
    {
        TStrStrings globalized, to;
        // This is set before the empty SetValue calls, so these entries stay as known ids although
        // their texts are empty.
        globalized.KeepEmpty = true;
        globalized.SetValue("Main", "Title", "");
        globalized.SetValue("Main", "Open", "");
        globalized.SetValue("Main", "Quit", "");
        to.SetValue("Main", "Title", "Titel");
        to.SetValue("Main", "Quit", "Ende");
        const TImportCounts counts = ImportUnits({{"Main/Title", "Titel"},  // unchanged
                                                  {"Main/Open", "Öffnen"},  // new
                                                  {"Main/Quit", ""},        // untranslated: left alone
                                                  {"main/Title", "Kopf"},   // ids match exactly
                                                  {"Gone/x", "weg"}},
                                                 globalized, to);
        // Only Main/Open is updated. Main/Title equals its stored value and Main/Quit has an empty
        // target, which leaves "Ende" untouched, so both count as unchanged.
        QCOMPARE(counts.Updated, 1);
        QCOMPARE(counts.Unchanged, 2);
        // Unknown ids are listed in input order. Matching is case-sensitive, so "main/Title" is
        // unknown.
        QCOMPARE(counts.UnknownIds, QStringList({"main/Title", "Gone/x"}));
        QCOMPARE(to.GetValue("Main", "Title"), QStringLiteral("Titel"));
        QCOMPARE(to.GetValue("Main", "Open"), QStringLiteral("Öffnen"));
        QCOMPARE(to.GetValue("Main", "Quit"), QStringLiteral("Ende"));
        // An unknown id does not create its section in the translation.
        QVERIFY(!to.HasSection("Gone"));
    }
};

QTEST_GUILESS_MAIN(TestExchangeFiles)
#include "test_exchange_files.moc"
