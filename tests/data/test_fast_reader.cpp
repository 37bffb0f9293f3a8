// The fast reader against the full one: a plain file gives the same table
// however the reads split it, and every other file is handed over.
#include "ErrorOf.h"
#include "TableText.h"

#include "data/UFastLanguageFileReader.h"
#include "data/ULanguageFileReader.h"
#include "data/UStrStrings.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Chunk sizes that split every item of a small file somewhere, and the default.
const qsizetype ChunkSizes[] = {1, 2, 3, 5, 8, 13, 64, 1 << 18};

// The outcome of one load: Table is the table in TableText's one-line form, and Error is the
// string ErrorOf returned for that load, so rows compare plain strings.
struct TLoad {
    QString Table;
    QString Error;
};

// Writes xml to a file in a fresh temporary folder and loads it through ReadLanguageFile with the
// chosen reader, so Full and Fastest read exactly the same file. The table text is taken even when
// the load raised, so a comparison also covers what a failing load leaves behind.
TLoad LoadFile(const QByteArray& xml, bool keepEmpty, TLanguageReader reader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.xml"));
    QFile file(path);
    // A short or failed write would leave a truncated file behind every later comparison, so any
    // failure stops the run at once.
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
        qFatal("cannot write the file");
    file.close();
    TStrStrings table;
    table.KeepEmpty = keepEmpty;
    // TReadable::RegularFile suits the temporary file, which is always a regular file.
    const QString error = ErrorOf([&] { ReadLanguageFile(path, table, TReadable::RegularFile, reader); });
    return {TableText(table), error};
}

// The table the fast reader gives, or nothing when it hands the file over.
std::optional<QString> ReadFast(const QByteArray& xml, bool keepEmpty, qsizetype chunkSize)
{
    // Reads from memory rather than a file, so chunkSize alone decides where the bytes split. When
    // ReadPlainLanguageFile returns false, whatever it put into the table is dropped and the
    // caller only learns that the file was handed over.
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    TStrStrings table;
    table.KeepEmpty = keepEmpty;
    if (!ReadPlainLanguageFile(buffer, table, chunkSize))
        return std::nullopt;
    return TableText(table);
}

// Wraps the given sections in the settings document element.
QByteArray Settings(const QByteArray& sections)
{
    return "<settings>" + sections + "</settings>";
}

// Puts content as the text of entry e in section S, so a row tests one piece of entry content
// inside an otherwise plain file.
QByteArray Entry(const QByteArray& content)
{
    return Settings("<section name=\"S\"><entry name=\"e\">" + content + "</entry></section>");
}

} // namespace

// plainFiles checks that the fast reader accepts each file and gives the full reader's table at
// every chunk size and for both KeepEmpty settings. otherFiles checks that each file is refused
// and that Fastest then ends exactly like Full.
class TestFastReader : public QObject {
    Q_OBJECT
private slots:
    void plainFiles_data()
    {
        QTest::addColumn<QByteArray>("xml");
        // Two entries in one section, the common body for the rows about what surrounds the
        // document element.
        const QByteArray two = "<section name=\"A\"><entry name=\"x\">1</entry><entry name=\"y\">2</entry></section>";
        QTest::newRow("declaration") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + Settings(two);
        QTest::newRow("no declaration") << Settings(two);
        // A byte-order mark, plus a declaration with single quotes, spaces around '=', a tab and
        // standalone, must still count as plain UTF-8.
        QTest::newRow("byte-order mark, declaration in other forms")
            << "\xEF\xBB\xBF<?xml  version = '1.0'\tencoding='utf-8' standalone=\"yes\" ?>" + Settings(two);
        // Carriage returns inside the text, alone and before LF, test line-end handling in texts
        // against the full reader. It also checks white space inside end tags.
        QTest::newRow("indented, CR LF")
            << QByteArray("<?xml version=\"1.0\"?>\r\n<settings>\r\n\t<section name=\"A\">\r\n\t\t<entry name=\"x\">a\r\nb\rc"
               "</entry >\r\n\t</section\t>\r\n</settings>\r\n");
        QTest::newRow("comments and processing instructions outside the document element")
            << "<?xml version=\"1.0\"?><!-- a - b --><?app data ?>\n<?p?>" + Settings(two)
                   + "<!----><?xml-x <&>?>\n";
        QTest::newRow("processing instruction first") << "<?xml-stylesheet href='a'?>" + Settings(two);
        // Each predefined entity, decimal and hex references (one with leading zeros), a reference
        // beyond 16 bits, and references to CR, LF and tab, which a literal line end in the file
        // could not give.
        QTest::newRow("references")
            << Entry("&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&#0067;&#x1D11E;&#13;&#10;&#9;");
        // Literal tab, LF, CR LF and CR in an attribute value are normalised by XML to spaces,
        // while &#9;, &#10; and &#13; keep their characters. The fast reader must tell the two
        // kinds apart. '>' and ']]>' are allowed in attribute values.
        QTest::newRow("attribute values normalised")
            << Settings("<section name=\"a\tb\nc\r\nd\re&#9;&#10;&#13;&lt;&amp;&quot;'>]]>\">"
                        "<entry name='q\"&apos;'>1</entry></section>");
        // White space around a single CDATA section, and ']]' forms that do not end it, must come
        // out as the full reader makes them.
        QTest::newRow("CDATA with white space around")
            << Entry(" \r\n <![CDATA[<b>&amp;]]b]>c] ]>\r x\r\ny]]]>\n ");
        QTest::newRow("empty CDATA") << Entry("<![CDATA[]]>");
        QTest::newRow("white space only") << Entry(" \t\r\n ");
        // ']' and '>' are allowed in text as long as ']]>' never occurs.
        QTest::newRow("brackets in text") << Entry("a]b]]c] ]>d>");
        QTest::newRow("empty elements")
            << Settings("<section name=\"A\"><entry name=\"x\"/><entry name=\"y\" /><entry name=\"z\"></entry>"
                        "</section><section name=\"E\"/>");
        QTest::newRow("empty document element") << QByteArray("<settings/>");
        // Valid UTF-8 sequences of every length, which the fast reader's own decoding must accept
        // just as the full reader does.
        QTest::newRow("characters of every length")
            << Entry("\xC2\xA0\xC3\xBC\xDF\xBF\xE0\xA0\x80\xE2\x82\xAC\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD"
                     "\xF0\x90\x80\x80\xF0\x9D\x84\x9E\xF4\x8F\xBF\xBF\x7F\xC2\x85");
        QTest::newRow("U+FEFF leading names and texts")
            << Settings("<section name=\"\xEF\xBB\xBFS\"><entry name=\"\xEF\xBB\xBFx\">\xEF\xBB\xBFv</entry>"
                        "</section>");
        // Element and attribute names other than section, entry and name, including a prefix with
        // a colon. The full reader's table is the reference, so the fast reader must match
        // whatever it makes of them.
        QTest::newRow("other names and attributes")
            << Settings("<sec:tion id='1' name=\"A\" x-y.z_='2'><e_1 a=\"\" name=\"x\"\n>1</e_1></sec:tion>");
        QTest::newRow("empty names") << Settings("<section name=\"\"><entry name=\"x\">1</entry></section>"
                                                 "<section name=\"B\"><entry name=\"\">2</entry></section>");
        // A and a are matched, and so are x and X, under the table's own rules. y is set again to
        // an empty value, which is read under both KeepEmpty settings. The name z=w keeps its '='.
        QTest::newRow("sections merge, entries replace, empty values")
            << Settings("<section name=\"A\"><entry name=\"x\">1</entry><entry name=\"y\">2</entry></section>"
                        "<section name=\"a\"><entry name=\"X\">3</entry><entry name=\"y\"></entry>"
                        "<entry name=\"z=w\">4</entry></section>");
        // About 20000 entries plus one 300000-byte text, so items are split across many chunk
        // boundaries.
        QByteArray large;
        for (int i = 0; i < 20000; ++i)
            large += "<entry name=\"e" + QByteArray::number(i) + "\">Wert " + QByteArray::number(i)
                     + " &amp; \xC3\xBC</entry>\n";
        QTest::newRow("large") << Settings("<section name=\"L\">" + large + "<entry name=\"long\">"
                                           + QByteArray(300000, 'x') + "</entry></section>");
    }
    void plainFiles()
    {
        QFETCH(QByteArray, xml);
        // Any row over 100000 bytes counts as large; of the rows here, only the last one is.
        const bool large = xml.size() > 100000;
        for (const bool keepEmpty : {false, true}) {
            // The full reader's table is the reference and must load without error. Each chunk
            // size then has to give exactly the same table text.
            const TLoad full = LoadFile(xml, keepEmpty, TLanguageReader::Full);
            QCOMPARE(full.Error, QString());
            for (const qsizetype chunkSize : ChunkSizes) {
                // Chunks of 1 to 13 bytes over the large row would mean hundreds of thousands of
                // reads for each pass, so that row uses only 64 bytes and the default size.
                if (large && chunkSize < 64)
                    continue;
                const std::optional<QString> fast = ReadFast(xml, keepEmpty, chunkSize);
                // A plain file that the fast reader hands over at any chunk size fails here,
                // naming that size.
                QVERIFY2(fast, qPrintable(QStringLiteral("handed over with chunks of %1").arg(chunkSize)));
                QCOMPARE(*fast, full.Table);
            }
        }
    }

    // Each file has one thing the fast reader leaves to the full one, which
    // then gives its own table or message as if it had read the file alone.
    void otherFiles_data()
    {
        QTest::addColumn<QByteArray>("xml");
        const QByteArray one = "<section name=\"A\"><entry name=\"x\">1</entry></section>";
        QTest::newRow("document type") << "<!DOCTYPE settings>" + Settings(one);
        QTest::newRow("declared entity")
            << "<!DOCTYPE s [<!ENTITY e \"v\">]>" + Settings("<section name=\"A\"><entry name=\"x\">&e;</entry>"
                                                             "</section>");
        QTest::newRow("other encoding") << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Settings(one);
        // The length is given because the bytes hold zeros, which would end a C string early.
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE<\0s\0/\0>\0", 10);
        QTest::newRow("version 1.1") << "<?xml version=\"1.1\"?>" + Settings(one);
        // The declaration only counts as one at the very start of the file, so a leading space
        // changes how everything after it is read.
        QTest::newRow("declaration not first") << " <?xml version=\"1.0\"?>" + Settings(one);
        // A processing-instruction target that differs from xml only in letter case.
        QTest::newRow("reserved target") << "<?XmL x?>" + Settings(one);
        QTest::newRow("non-ASCII element name") << Settings("<s\xC3\xA9 name=\"A\"></s\xC3\xA9>");
        // Each reference row holds one reference that is undefined, malformed or names a character
        // XML does not allow.
        QTest::newRow("undefined entity") << Entry("&nbsp;");
        QTest::newRow("reference to NUL") << Entry("&#0;");
        QTest::newRow("reference to a surrogate") << Entry("&#xD800;");
        QTest::newRow("reference to U+FFFE") << Entry("&#xFFFE;");
        QTest::newRow("reference beyond Unicode") << Entry("&#x110000;");
        QTest::newRow("reference without digits") << Entry("&#x;");
        QTest::newRow("reference without semicolon") << Entry("&amp");
        QTest::newRow("CDATA end in text") << Entry("a]]>b");
        // Malformed UTF-8, together with well-formed sequences for code points that XML does not
        // allow, which the fast reader must detect rather than decode.
        QTest::newRow("overlong UTF-8") << Entry("\xC0\xAF");
        QTest::newRow("encoded surrogate") << Entry("\xED\xA0\x80");
        QTest::newRow("U+FFFF") << Entry("\xEF\xBF\xBF");
        QTest::newRow("beyond U+10FFFF") << Entry("\xF4\x90\x80\x80");
        QTest::newRow("lone continuation byte") << Entry("a\x80");
        QTest::newRow("truncated sequence") << Entry("\xE2\x82");
        QTest::newRow("control character") << Entry("a\x01");
        QTest::newRow("NUL byte") << Entry(QByteArray("a\0b", 3));
        QTest::newRow("control character in a comment") << "<!--\x1B-->" + Settings(one);
        QTest::newRow("double hyphen in a comment") << "<!-- a -- b -->" + Settings(one);
        // Comments, text, references and CDATA in places where only sections or entries are
        // expected.
        QTest::newRow("comment between entries")
            << Settings("<section name=\"A\"><!-- c --><entry name=\"x\">1</entry></section>");
        QTest::newRow("text between sections") << Settings("x" + one);
        QTest::newRow("reference between sections") << Settings("&#32;" + one);
        QTest::newRow("CDATA between entries") << Settings("<section name=\"A\"><![CDATA[]]></section>");
        QTest::newRow("element in entry") << Entry("<b>x</b>");
        QTest::newRow("text and CDATA") << Entry("a<![CDATA[b]]>");
        QTest::newRow("CDATA and text") << Entry("<![CDATA[b]]>a");
        QTest::newRow("two CDATA sections") << Entry("<![CDATA[a]]><![CDATA[b]]>");
        QTest::newRow("comment in entry") << Entry("<!--c-->");
        QTest::newRow("section without name") << Settings("<section><entry name=\"x\">1</entry></section>");
        QTest::newRow("entry without name") << Settings("<section name=\"A\"><entry>1</entry></section>");
        QTest::newRow("name attribute in other case") << Settings("<section Name=\"A\"></section>");
        QTest::newRow("mismatched tag") << Settings("<section name=\"A\"><entry name=\"x\">1</entr></section>");
        // The end tag starts with the start tag's name, so comparing only a prefix would wrongly
        // accept it.
        QTest::newRow("end tag longer than start tag")
            << Settings("<section name=\"A\"><entry name=\"x\">1</entryx></section>");
        QTest::newRow("unclosed document element") << "<settings>" + one;
        QTest::newRow("no document element") << QByteArray("<!-- only -->");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("second document element") << Settings(one) + "<settings/>";
        QTest::newRow("text after document element") << Settings(one) + "x";
        QTest::newRow("repeated attribute") << Settings("<section name=\"A\" name=\"B\"></section>");
        QTest::newRow("attributes without space") << Settings("<section a=\"1\"name=\"A\"></section>");
        QTest::newRow("unquoted attribute") << Settings("<section name=A></section>");
        QTest::newRow("'<' in attribute") << Settings("<section name=\"<\"></section>");
        QTest::newRow("'&' alone in attribute") << Settings("<section name=\"a & b\"></section>");
        // Twenty empty attributes before name on one element.
        QByteArray many;
        for (int i = 0; i < 20; ++i)
            many += " a" + QByteArray::number(i) + "=\"\"";
        QTest::newRow("many attributes") << Settings("<section" + many + " name=\"A\"></section>");
    }
    // Every row must be refused at every chunk size, checked with KeepEmpty false only. Then
    // Fastest must give the same message and the same table as Full under both KeepEmpty settings,
    // so handing over adds no trace of the fast reader's partial read.
    void otherFiles()
    {
        QFETCH(QByteArray, xml);
        for (const qsizetype chunkSize : ChunkSizes)
            QVERIFY2(!ReadFast(xml, false, chunkSize),
                     qPrintable(QStringLiteral("read with chunks of %1").arg(chunkSize)));
        for (const bool keepEmpty : {false, true}) {
            const TLoad full = LoadFile(xml, keepEmpty, TLanguageReader::Full);
            const TLoad fastest = LoadFile(xml, keepEmpty, TLanguageReader::Fastest);
            QCOMPARE(fastest.Error, full.Error);
            QCOMPARE(fastest.Table, full.Table);
        }
    }
};

QTEST_GUILESS_MAIN(TestFastReader)
#include "test_fast_reader.moc"
