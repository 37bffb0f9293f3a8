// The JSON form of a table that lingrid-tool dump writes and write reads.
#include "TableJsonSample.h"
#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "tool/ToolTableJson.h"

#include <QtTest>

namespace {

QByteArray ToJson(const TStrStrings& table)
{
    QByteArray json;
    // Every chunk the writer hands to the callback is appended, so the result is the whole
    // document.
    WriteTableJson(table, [&json](QByteArrayView bytes) { json += bytes; });
    return json;
}

// JSON written with ' for ", to keep the tables readable.
QByteArray Json(const char* text)
{
    // Every single quote becomes a double quote, so a fixture cannot hold a literal '; a \' in the
    // text becomes the JSON escape \".
    return QByteArray(text).replace('\'', '"');
}

} // namespace

class TestTableJson : public QObject {
    Q_OBJECT
private slots:
    void writesTheGoldenBytes()
    {
        TStrStrings table;
        FillJsonSample(table);
        QFile golden(QStringLiteral(LINGRID_FIXTURES "sample-table.json"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        // Compared byte for byte against the fixture file.
        QCOMPARE(ToJson(table), golden.readAll());
    }

    // Every named entry reads back the same, lone surrogates and U+FEFF included.
    void readsBackWhatItWrites()
    {
        TStrStrings table;
        FillJsonSample(table);
        TStrStrings read;
        // KeepEmpty on the reader keeps entries whose value is empty instead of treating them as
        // deletions.
        read.KeepEmpty = true;
        TableFromJson(ToJson(table), read);
        QCOMPARE(read.SectionCount(), table.SectionCount());
        for (int s = 0; s < table.SectionCount(); ++s) {
            const TEntryList& list = table.EntriesAt(s);
            // Entries without a name are skipped, since GetValue cannot address them.
            for (int i = 0; i < list.Count(); ++i)
                if (!list.NameAt(i).isEmpty())
                    QCOMPARE(read.GetValue(table.SectionName(s), list.NameAt(i)), list.ValueAt(i));
        }
        // A low surrogate followed by a high one, which is not a pair and must survive as two lone
        // units.
        QCOMPARE(read.GetValue(QStringLiteral("Surrogates"), QStringLiteral("lone low")),
                 QString(QChar(0xDD1E)) + QChar(0xD834));
    }

    // Texts longer than the output buffer pass through whole.
    void writesLongTexts()
    {
        TStrStrings table;
        // 300000 copies of U+00E9, two bytes each in UTF-8, so 600000 bytes for this value alone.
        const QString longText(300000, u'\u00E9');
        table.SetValue(QStringLiteral("S"), QStringLiteral("n"), longText);
        table.SetValue(QStringLiteral("S"), QStringLiteral("m"), QStringLiteral("after"));
        TStrStrings read;
        TableFromJson(ToJson(table), read);
        QCOMPARE(read.GetValue(QStringLiteral("S"), QStringLiteral("n")), longText);
        QCOMPARE(read.GetValue(QStringLiteral("S"), QStringLiteral("m")), QStringLiteral("after"));
    }

    void readsEscapesAndKeys_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("value"); // of entry x of section A
        QTest::newRow("escapes") << Json("[{'name':'A','entries':[['x','\\'\\\\\\/\\b\\f\\n\\r\\t\\u00E9\\ud834\\udd1e']]}]")
                                 << QStringLiteral("\"\\/\b\f\n\r\t\u00E9\U0001D11E");
        // The second pass finds each string's end past escaped quotes and backslashes.
        QTest::newRow("escaped quotes and backslashes at string ends")
            << Json("[{'name':'A','entries':[['x','\\\\\\\\\\'\\\\'],['a','\\'],[\\'x\\',\\'wrong\\']']]}]")
            << QStringLiteral("\\\\\"\\");
        // A mark before the document is skipped, while the same bytes inside a string stay as
        // U+FEFF.
        QTest::newRow("leading mark of the input skipped, others kept")
            << Json("\xEF\xBB\xBF[{'name':'A','entries':[['x','\xEF\xBB\xBFv']]}]") << QStringLiteral("\uFEFFv");
        // Within one section object the last name and the last entries win, and an unknown key is
        // ignored whatever its value.
        QTest::newRow("last of repeated keys counts")
            << Json("[{'name':'B','entries':[['x','1']],'name':'A','entries':[['x','2']],'other':[1,{}]}]")
            << QStringLiteral("2");
        // Whitespace around every token and a trailing newline are accepted; the unknown keys n
        // and z are skipped.
        QTest::newRow("space and numbers elsewhere")
            << Json(" [ { 'n' : -1.5e+3 , 'entries' : [ [ 'x' , 'v' ] ] , 'name' : 'A' , 'z' : [true,false,null,0] } ] \n")
            << QStringLiteral("v");
    }
    void readsEscapesAndKeys()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, value);
        TStrStrings table;
        TableFromJson(json, table);
        QCOMPARE(table.GetValue(QStringLiteral("A"), QStringLiteral("x")), value);
    }

    void rejectsBadInput_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        // Messages are matched as prefixes, so a row giving only this prefix accepts any detail
        // after it.
        const QString notJson = QStringLiteral("input is not JSON: ");
        const QString section = QStringLiteral("invalid input: section 2 must be an object");
        const QString pair = QStringLiteral("invalid input: entry 2 of section 1 must be a pair");
        const QByteArray good = Json("[{'name':'A','entries':[['x','1'],['y','2']]}]");
        // Cuts of 1, 6, 11 and so on bytes, each shorter than the whole document.
        for (qsizetype cut = 1; cut < good.size(); cut += 5)
            QTest::addRow("truncated to %d bytes", int(cut)) << good.left(cut) << notJson;
        QTest::newRow("empty") << QByteArray() << notJson + "illegal value at offset 0";
        QTest::newRow("only space") << QByteArray(" \n") << notJson;
        QTest::newRow("scalar") << Json("'x'") << notJson + "illegal value at offset 1";
        // The offset is the size of good, where the extra ']' starts.
        QTest::newRow("garbage after") << good + "]" << notJson + "garbage at the end of the document at offset "
                                                               + QString::number(good.size());
        // The first section is a number, yet the syntax error is what gets reported.
        QTest::newRow("syntax error wins over shape")
            << Json("[1,{'name':'A','entries':[]} x]") << notJson;
        QTest::newRow("missing colon") << Json("[{'name' 'A'}]") << notJson + "missing name separator";
        QTest::newRow("missing comma") << Json("[{'name':'A' 'entries':[]}]") << notJson;
        QTest::newRow("trailing comma") << Json("[{'name':'A','entries':[],}]") << notJson;
        QTest::newRow("bad literal") << Json("[{'name':'A','entries':[],'x':tru}]") << notJson;
        QTest::newRow("bad number") << Json("[{'name':'A','entries':[],'x':01}]") << notJson;
        QTest::newRow("number without digits") << Json("[{'name':'A','entries':[],'x':-}]") << notJson;
        QTest::newRow("unknown escape") << Json("[{'name':'\\q','entries':[]}]") << notJson + "invalid escape sequence";
        QTest::newRow("short unicode escape") << Json("[{'name':'\\u12G4','entries':[]}]")
                                              << notJson + "invalid escape sequence";
        QTest::newRow("unterminated string") << Json("[{'name':'A") << notJson;
        // The ten bytes [{"name":" come first, so 0xFF is at offset 10.
        QTest::newRow("invalid UTF-8 byte") << Json("[{'name':'\xFF','entries':[]}]")
                                            << notJson + "invalid UTF8 string at offset 10";
        QTest::newRow("overlong UTF-8") << Json("[{'name':'\xC0\xAF','entries':[]}]") << notJson + "invalid UTF8 string";
        QTest::newRow("UTF-8 surrogate") << Json("[{'name':'\xED\xA0\x80','entries':[]}]")
                                         << notJson + "invalid UTF8 string";
        QTest::newRow("UTF-8 above U+10FFFF") << Json("[{'name':'\xF4\x90\x80\x80','entries':[]}]")
                                              << notJson + "invalid UTF8 string";
        QTest::newRow("UTF-8 cut short") << Json("[{'name':'\xE2\x82','entries':[]}]") << notJson + "invalid UTF8 string";
        // Balanced brackets 2000 deep still count as not JSON.
        QTest::newRow("nesting too deep") << QByteArray(2000, '[') + QByteArray(2000, ']') << notJson;
        // Depth in a key the reader otherwise ignores fails in the same way, at 1100 levels.
        QTest::newRow("deep nesting in an ignored key")
            << Json("[{'name':'A','entries':[],'x':") + QByteArray(1100, '[') + QByteArray(1100, ']') + "}]"
            << notJson;
        // Valid JSON, but the top level must be an array.
        QTest::newRow("object") << Json("{'name':'A','entries':[]}")
                                << QStringLiteral("invalid input: the input must be an array of sections");
        // Sections are counted from 1, so the faulty second one is section 2.
        QTest::newRow("section a string") << Json("[{'name':'A','entries':[]},'B']") << section;
        QTest::newRow("name not a string") << Json("[{'name':'A','entries':[]},{'name':null,'entries':[]}]")
                                           << section;
        // With a repeated name key the last value decides, and 2 is not a string.
        QTest::newRow("last name not a string")
            << Json("[{'name':'A','entries':[]},{'name':'B','name':2,'entries':[]}]") << section;
        QTest::newRow("entries an object") << Json("[{'name':'A','entries':[]},{'name':'B','entries':{}}]")
                                           << section;
        // A section without a name is reported before the single-element entry inside it.
        QTest::newRow("section fault before its entries' fault")
            << Json("[{'name':'A','entries':[]},{'entries':[['x']]}]") << section;
        // Key order does not matter: entries before name still gives entry 2 of section 1.
        QTest::newRow("entry of three strings") << Json("[{'entries':[['x','1'],['y','2','3']],'name':'A'}]") << pair;
        QTest::newRow("entry with a number") << Json("[{'name':'A','entries':[['x','1'],['y',2]]}]") << pair;
        QTest::newRow("entry a string") << Json("[{'name':'A','entries':[['x','1'],'y']}]") << pair;
        QTest::newRow("empty entry") << Json("[{'name':'A','entries':[['x','1'],[]]}]") << pair;
    }
    void rejectsBadInput()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        TStrStrings table;
        try {
            TableFromJson(json, table);
            QFAIL("no error");
        } catch (const ELingridError& e) {
            QVERIFY2(e.Message().startsWith(error), qPrintable(e.Message()));
        }
        // A failed read leaves no sections behind, not even those parsed before the fault.
        QCOMPARE(table.SectionCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTableJson)
#include "test_table_json.moc"
