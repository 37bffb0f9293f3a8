/*
 * Tests for the RTF reader, built with Qt Test. Each test passes an RTF string to ReadRtf, which
 * fills a fresh QTextDocument. The string is either Unicode text or file bytes widened one to one
 * by QString::fromLatin1 and marked TRtfSourceChars::CodePageBytes. The test then reduces the
 * document with the helpers (TextOf for the plain text, StructureOf for the paragraph and table
 * layout, FormatOf for one run's character format) and compares the result with expected values.
 * Each _data slot adds columns and rows, and its same-named slot fetches one row per run. Other
 * slots check formats, undo state, and limits on font families, nesting depth and paragraph
 * length.
 */
#include "ui/UHelpParagraphs.h"
#include "ui/URtfReader.h"

#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

namespace {

// The document's text with its paragraphs joined by "\n"; line breaks stay U+2028.
QString TextOf(const QTextDocument& document)
{
    QStringList blocks;
    // Block iteration also passes through blocks inside table cells, so cell text appears here as
    // separate lines.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        blocks.append(block.text());
    return blocks.join(u'\n');
}

// The document's frame by frame: a paragraph as its text, a table as
// "{a|b;c|d}" (cells of a row by "|", rows by ";", paragraphs in a cell by "/"),
// joined by "\n".
QString StructureOf(const QTextDocument& document)
{
    QStringList items;
    // Only the root frame's direct children are visited, so a table counts as one item however
    // many blocks it holds.
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (it.currentBlock().isValid()) {
            items.append(it.currentBlock().text());
            continue;
        }
        // A child frame that is not a table gives a null pointer, which skips the row loop and
        // yields "{}".
        const auto* table = qobject_cast<const QTextTable*>(it.currentFrame());
        QStringList rows;
        for (int r = 0; table && r < table->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                QStringList blocks;
                for (auto b = cell.begin(); !b.atEnd(); ++b)
                    blocks.append(b.currentBlock().text());
                cells.append(blocks.join(u'/'));
            }
            rows.append(cells.join(u'|'));
        }
        items.append(u'{' + rows.join(u';') + u'}');
    }
    return items.join(u'\n');
}

// The character format of the first fragment holding the text.
QTextCharFormat FormatOf(const QTextDocument& document, const QString& text)
{
    // Matching is per fragment, so a run split over two fragments with different formats is not
    // found.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat();
    // When nothing matches, a default format is returned, with no bold, family or colour set.
    return {};
}

}

class TestRtfReader : public QObject {
    Q_OBJECT
private slots:
    void text_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("text");
        QTest::newRow("paragraphs, last without an empty line") << R"({\rtf1\ansi Hello\par World\par})"
                                                                << "Hello\nWorld";
        // The first space after \b0 ends the control word and the second is text, and "d" after
        // the closing brace is dropped, giving "ab c".
        QTest::newRow("control word delimiters") << R"({\rtf1 a\b b\b0  c\i0}d)" << "ab c";
        QTest::newRow("escaped symbols") << R"({\rtf1 \{x\} \\ y\~z\_w})"
                                         << QString::fromUtf8("{x} \\ y\u00A0z\u2011w");
        // Raw CR and LF in the source are not text, so "a" and "b" join.
        QTest::newRow("source line ends ignored") << "{\\rtf1 a\r\nb\n}" << "ab";
        // A backslash followed by a newline acts as a paragraph mark.
        QTest::newRow("backslash line end is a paragraph") << "{\\rtf1 a\\\nb}" << "a\nb";
        QTest::newRow("line and tab") << R"({\rtf1 a\line b\tab c})" << QString::fromUtf8("a\u2028b\tc");
        QTest::newRow("special characters") << R"({\rtf1 \ldblquote x\rdblquote\emdash\bullet\lquote})"
                                            << QString::fromUtf8("\u201Cx\u201D\u2014\u2022\u2018");
        // With no \ansicpg, hex escapes decode in code page 1252.
        QTest::newRow("hex in 1252 by default") << R"({\rtf1\ansi caf\'e9 \'80\'93})"
                                                << QString::fromUtf8("caf\u00E9 \u20AC\u201C");
        QTest::newRow("hex in ansicpg") << R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})"
                                        << QString::fromUtf8("\u041F\u0440\u0438");
        QTest::newRow("hex in font charset")
            << R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial CYR;}}\f1\'cf\f0\'e9})"
            << QString::fromUtf8("\u041F\u00E9");
        // A font with \fcharset0 decodes in 1252 even though the document declares \ansicpg1251.
        QTest::newRow("ANSI charset is 1252 whatever the document's code page")
            << R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset0 Arial;}}\f0 caf\'e9})" << QString::fromUtf8("caf\u00E9");
        QTest::newRow("font without charset in the document's code page")
            << R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0 Arial;}}\f0 \'cf})" << QString::fromUtf8("\u041F");
        QTest::newRow("default charset in the document's code page")
            << R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset1 Arial;}}\f0 \'cf})" << QString::fromUtf8("\u041F");
        // Two hex escapes together form one double-byte character in code page 932.
        QTest::newRow("double-byte code page") << R"({\rtf1\ansi\ansicpg932 \'93\'fa})" << QString::fromUtf8("\u65E5");
        QTest::newRow("unknown code page reads as Latin-1") << R"({\rtf1\ansi\ansicpg99999 \'e9})"
                                                            << QString::fromUtf8("\u00E9");
        QTest::newRow("unicode with fallback") << R"({\rtf1 \u8364?x})" << QString::fromUtf8("\u20ACx");
        QTest::newRow("uc2 skips two bytes") << R"({\rtf1\uc2\u26085\'93\'fax})" << QString::fromUtf8("\u65E5x");
        QTest::newRow("uc0 skips nothing") << R"({\rtf1\uc0\u8364 x})" << QString::fromUtf8("\u20ACx");
        QTest::newRow("negative unicode") << R"({\rtf1 \u-255?})" << QString::fromUtf8("\uFF01");
        // -10179 and -8704 wrap to 0xD83D and 0xDE00. These form a surrogate pair that joins into
        // U+1F600.
        QTest::newRow("surrogate pair") << R"({\rtf1 \u-10179?\u-8704?})" << QString::fromUtf8("\U0001F600");
        // The fallback count is two, but the group closes after one character, and the count does
        // not carry past the brace.
        QTest::newRow("fallback ends with the group") << R"({\rtf1\uc2 {\u8364?}xy})" << QString::fromUtf8("\u20ACxy");
        QTest::newRow("fallback skips into the text") << R"({\rtf1\uc3\u8364 abcd})" << QString::fromUtf8("\u20ACd");
        // The CR LF pair is not counted as fallback, so the two skipped characters are "a" and
        // "b".
        QTest::newRow("fallback skips over a line end")
            << "{\\rtf1\\uc2\\u8364 a\r\nbc}" << QString::fromUtf8("\u20ACc");
        QTest::newRow("star destination skipped") << R"({\rtf1 a{\*\generator Foo 1.0;}b})" << "ab";
        QTest::newRow("unknown star destination with groups") << R"({\rtf1 a{\*\whatever {x{y}}z}b})" << "ab";
        QTest::newRow("picture skipped") << R"({\rtf1 a{\pict\pngblip\picw10 89504e470d0a}b})" << "ab";
        // \bin3 takes the three bytes "}{}" as data, so their braces do not nest. The next brace
        // closes the picture group.
        QTest::newRow("binary data skipped") << "{\\rtf1 a{\\pict\\bin3 }{}}b}" << "ab";
        // Only the \fldrslt part of a field is shown, and the \fldinst hyperlink text is not.
        QTest::newRow("field shows its result")
            << R"({\rtf1 see {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt {\ul link}}} now})" << "see link now";
        QTest::newRow("tables of the header skipped")
            << R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red1\green2\blue3;}{\stylesheet{\s0 Normal;}}{\info{\title T}}x})"
            << "x";
        // \v hides text both in a group and up to \v0.
        QTest::newRow("hidden text") << R"({\rtf1 a{\v hidden}b\v c\v0 d})" << "abd";
        // The \'b7 byte in a \fcharset2 font is expected as U+2022, a bullet.
        QTest::newRow("symbol font bullet")
            << R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}{\pntext\f1\'b7\tab}Item})"
            << QString::fromUtf8("\u2022\tItem");
        QTest::newRow("text after the document ignored") << R"({\rtf1 a}junk)" << "a";
        QTest::newRow("extra closing braces") << R"({\rtf1 a}}}})" << "a";
        // Input cut off inside a group still succeeds and keeps the text read so far.
        QTest::newRow("truncated shows what was read") << R"({\rtf1 {\b bold)" << "bold";
        QTest::newRow("lone backslash at the end") << "{\\rtf1 a\\" << "a";
        // An incomplete hex escape leaves its digit as plain text.
        QTest::newRow("cut hex escape") << R"({\rtf1 a\'4)" << "a4";
        // A \bin length larger than the rest of the input takes all of it, so nothing after "a"
        // appears.
        QTest::newRow("huge binary length") << R"({\rtf1 a\bin999999999999 xyz})" << "a";
        QTest::newRow("huge numbers saturate")
            << R"({\rtf1{\fs99999999999999999999 \li-99999999999\uc99999999999 \u99999999999 abc}x\u65?y})" << "xAy";
        // The literal is split so that "b" is not read as part of the \x7f escape. The expected
        // text drops 0x01 but keeps 0x7F.
        QTest::newRow("control characters dropped") << QString::fromUtf8("{\\rtf1 a\x01\x7f" "b}")
                                                    << QString::fromUtf8("a\x7f" "b");
    }
    void text()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, text);
        QTextDocument document;
        QVERIFY(ReadRtf(rtf, TRtfSourceChars::Unicode, document));
        QCOMPARE(TextOf(document), text);
    }

    void rawBytesUseTheCodePage()
    {
        // A file without a byte-order mark reaches the reader byte for byte.
        const QByteArray file = "{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0\xe8 \\'e8}";
        QTextDocument document;
        // fromLatin1 turns each byte into the character of the same value. Under CodePageBytes the
        // reader decodes those in \ansicpg1251, like the \'e8 escape.
        QVERIFY(ReadRtf(QString::fromLatin1(file), TRtfSourceChars::CodePageBytes, document));
        QCOMPARE(TextOf(document), QString::fromUtf8("\u041F\u0440\u0438 \u0438"));
    }

    void rawBytesAmidText_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        // Split literal again, so "b" stays out of the \xf0 escape.
        QTest::newRow("bytes between letters") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 a\xcf\xf0" "b\xe8}")
                                               << QString::fromUtf8("a\u041F\u0440b\u0438");
        // The raw lead byte 0x93 and the escaped trail byte 'fa combine into one code page 932
        // character.
        QTest::newRow("raw and escaped bytes make one character")
            << QByteArray("{\\rtf1\\ansi\\ansicpg932 x\x93\\'fay}") << QString::fromUtf8("x\u65E5y");
        QTest::newRow("fallback skips raw bytes") << QByteArray("{\\rtf1\\ansi\\ansicpg1251\\uc2\\u1055 \xcf\xf0\xe8x}")
                                                  << QString::fromUtf8("\u041F\u0438x");
    }
    void rawBytesAmidText()
    {
        QFETCH(QByteArray, file);
        QTextDocument document;
        QVERIFY(ReadRtf(QString::fromLatin1(file), TRtfSourceChars::CodePageBytes, document));
        QTEST(TextOf(document), "text");
    }

    void tables_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("structure");
        QTest::newRow("row between paragraphs")
            << R"({\rtf1 before\par\trowd\cellx1000\cellx2000 a\cell b\cell\row after\par})" << "before\n{a|b}\nafter";
        QTest::newRow("rows of one table")
            << R"({\rtf1\pard x\par\trowd\cellx1000\cellx2000\pard\intbl a\cell b\cell\row)"
               R"(\trowd\cellx1000\cellx2000\pard\intbl c\cell d\cell\row\pard y\par})"
            << "x\n{a|b;c|d}\ny";
        // Here the \trowd and \cellx properties appear after the cells they describe, inside their
        // own group, and the row still forms one table.
        QTest::newRow("row properties after the cells")
            << R"({\rtf1 x\par\pard\intbl a\cell b\cell\pard\intbl{\trowd\cellx1000\cellx2000\row}\pard after\par})"
            << "x\n{a|b}\nafter";
        // A \par inside each cell before \cell does not add an empty second paragraph to the cell.
        QTest::newRow("paragraph mark before each cell")
            << R"({\rtf1 x\par{\trowd\trgaph120\cellx4320\cellx8640\trkeep\intbl{{\intbl {\pard\ql\b A\par}\cell})"
               R"({\intbl {\pard\ql B\par}\cell}}\intbl\row}{\pard\ql after\par}})"
            << "x\n{A|B}\nafter";
        // A \par inside a cell starts another paragraph in that cell, shown as "/".
        QTest::newRow("paragraphs in a cell") << R"({\rtf1 x\par\trowd a\par b\cell c\cell\row y})" << "x\n{a/b|c}\ny";
        // The one-cell row is padded to two columns, so its second cell is empty.
        QTest::newRow("rows of different lengths") << R"({\rtf1 x\par\trowd a\cell\row\trowd b\cell c\cell\row y})"
                                                   << "x\n{a|;b|c}\ny";
        QTest::newRow("tables apart") << R"({\rtf1 x\par\trowd a\cell\row y\par\trowd b\cell\row z})"
                                      << "x\n{a}\ny\n{b}\nz";
        // A table at the very start is expected with an empty paragraph before it, and a table at
        // the end with one after it.
        QTest::newRow("table first") << R"({\rtf1\trowd a\cell\row x})" << "\n{a}\nx";
        QTest::newRow("table last") << R"({\rtf1 x\par\trowd a\cell\row})" << "x\n{a}\n";
        // A paragraph holding only a picture leaves no empty line, while a picture beside text
        // keeps its paragraph.
        QTest::newRow("picture paragraph leaves no line") << R"({\rtf1 a\par{\pict\pngblip 89}\par b\par})" << "a\nb";
        QTest::newRow("shape picture paragraph leaves no line")
            << R"({\rtf1 a\par{\*\shppict{\pict\pngblip 89}}{\nonshppict{\pict 00}}\par b\par})" << "a\nb";
        QTest::newRow("picture beside text keeps the paragraph") << R"({\rtf1 a{\pict 89}\par b\par})" << "a\nb";
    }
    void tables()
    {
        QFETCH(QString, rtf);
        QTextDocument document;
        QVERIFY(ReadRtf(rtf, TRtfSourceChars::Unicode, document));
        QTEST(StructureOf(document), "structure");
    }

    void longParagraphGoesOnInBlocks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("words") << QStringLiteral("word ").repeated(10000);
        QTest::newRow("no spaces") << QString::fromUtf8("x\U0001F600").repeated(20000);
    }
    void longParagraphGoesOnInBlocks()
    {
        // Qt lays a block out in one piece; a long paragraph in one block would hold the window.
        QFETCH(QString, text);
        QTextDocument document;
        // \fi300 and \sa200 are in twips. At 15 per pixel they give an indent of 20 and a bottom
        // margin of about 13.33.
        QVERIFY(ReadRtf(R"({\rtf1\pard\fi300\sb100\sa200 )" + text + R"(\par next\par})", TRtfSourceChars::Unicode,
                        document));
        QString joined;
        QTextBlock block = document.begin();
        for (; block.text() != u"next"; block = block.next()) {
            // length() counts the block's separator, hence the minus one.
            QVERIFY(block.length() - 1 <= TParagraphWriter::MaxParagraphChars);
            // A split may not fall between the halves of a surrogate pair. The second row makes
            // every third unit a high surrogate.
            QVERIFY(!block.text().isEmpty() && !block.text().back().isHighSurrogate());
            const bool first = block == document.begin();
            // Each piece after the first is marked as carrying on the paragraph before it.
            QCOMPARE(ContinuesParagraph(block), !first);
            // The first-line indent applies only to the first piece, and the space after only to
            // the last piece.
            QCOMPARE(block.blockFormat().textIndent(), first ? 20.0 : 0.0);
            QCOMPARE(block.blockFormat().bottomMargin(), block.next().text() == u"next" ? 200 / 15.0 : 0.0);
            joined += block.text();
        }
        // The pieces join back to the exact text, so no spaces or characters are lost or added at
        // the splits.
        QCOMPARE(joined, text);
        QVERIFY(document.blockCount() > 3);
        // The paragraph after the split one is not marked as a continuation.
        QVERIFY(!ContinuesParagraph(block));
    }

    void tableColumnsFollowTheCellEdges()
    {
        QTextDocument document;
        QVERIFY(ReadRtf(QStringLiteral(R"({\rtf1\trowd\cellx1170\cellx4680 a\cell b\cell\row})"), TRtfSourceChars::Unicode,
                        document));
        const auto* table = qobject_cast<QTextTable*>(document.rootFrame()->childFrames().value(0));
        QVERIFY(table);
        const QTextTableFormat format = table->format();
        QCOMPARE(format.width(), QTextLength(QTextLength::PercentageLength, 50)); // half a page wide
        // The edges at 1170 and 4680 twips make the first column 1170/4680 = 25% of the table and
        // the second 3510/4680 = 75%.
        QCOMPARE(format.columnWidthConstraints(),
                 (QList<QTextLength>{QTextLength(QTextLength::PercentageLength, 25),
                                     QTextLength(QTextLength::PercentageLength, 75)}));
    }

    void readingLeavesNothingToUndo()
    {
        QTextDocument document;
        QVERIFY(ReadRtf(QStringLiteral(R"({\rtf1 a\par b})"), TRtfSourceChars::Unicode, document));
        // Undo stays enabled, but loading leaves the undo stack empty.
        QVERIFY(!document.isUndoAvailable());
        QVERIFY(document.isUndoRedoEnabled());
    }

    void laterRowsWiderThanTheCellEdges()
    {
        // The first row has one cell edge for three cells; the second row adds a fourth.
        QTextDocument document;
        QVERIFY(ReadRtf(QStringLiteral(R"({\rtf1\trowd\cellx1000 a\cell b\cell c\cell\row)"
                                       R"(\trowd\cellx1000 d\cell e\cell f\cell g\cell\row})"),
                        TRtfSourceChars::Unicode, document));
        // The first row is padded with an empty fourth cell to match the four-cell second row.
        QCOMPARE(StructureOf(document), "\n{a|b|c|;d|e|f|g}\n");
        const auto* table = qobject_cast<QTextTable*>(document.rootFrame()->childFrames().value(0));
        QVERIFY(table);
        const QList<QTextLength> widths = table->format().columnWidthConstraints();
        QCOMPARE(widths.size(), table->columns());
        // The only edge belongs to column 0, so column 0 is expected to take the full 100%.
        QCOMPARE(widths.first(), QTextLength(QTextLength::PercentageLength, 100));
    }

    void characterFormat_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("run");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("color");
        const QString doc = R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman\fcharset0 Times New Roman;}})"
                            R"({\colortbl ;\red255\green0\blue0;\red0\green0\blue255;})";
        // With no size or font given, the run is expected at 12 points in Arial, which is the
        // \deff0 font.
        QTest::newRow("defaults") << doc + R"(plain})" << "plain" << false << false << false << 12.0 << "Arial" << "";
        QTest::newRow("bold group") << doc + R"(a{\b bold}c})" << "bold" << true << false << false << 12.0 << "Arial"
                                    << "";
        QTest::newRow("bold ends with group") << doc + R"(a{\b bold}after})" << "after" << false << false << false
                                              << 12.0 << "Arial" << "";
        QTest::newRow("b0 and i") << doc + R"(\b\i x\b0 y})" << "y" << false << true << false << 12.0 << "Arial" << "";
        QTest::newRow("underline variants") << doc + R"(\uldb dbl\ulnone no})" << "dbl" << false << false << true
                                            << 12.0 << "Arial" << "";
        // \plain clears bold, italic, underline, size, font and colour back to those defaults.
        QTest::newRow("plain resets") << doc + R"(\b\i\ul\fs40\f1\cf1 x\plain y})" << "y" << false << false << false
                                      << 12.0 << "Arial" << "";
        // \fs counts half-points, so \fs28 gives 14 points.
        QTest::newRow("size and font") << doc + R"(\f1\fs28 big})" << "big" << false << false << false << 14.0
                                       << "Times New Roman" << "";
        // \cf1 is the first real colour-table entry. The empty entry before it is index 0, which
        // leaves the foreground unset.
        QTest::newRow("colour") << doc + R"(\cf1 red\cf0 auto})" << "red" << false << false << false << 12.0 << "Arial"
                                << "#ff0000";
        // An index past the colour table leaves the colour unset rather than failing.
        QTest::newRow("colour index out of table") << doc + R"(\cf9 x})" << "x" << false << false << false << 12.0
                                                   << "Arial" << "";
    }
    void characterFormat()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, run);
        QTextDocument document;
        QVERIFY(ReadRtf(rtf, TRtfSourceChars::Unicode, document));
        const QTextCharFormat format = FormatOf(document, run);
        QTEST(format.fontWeight() == QFont::Bold, "bold");
        QTEST(format.fontItalic(), "italic");
        QTEST(format.fontUnderline(), "underline");
        QTEST(format.fontPointSize(), "points");
        QTEST(format.fontFamilies().toStringList().value(0), "family");
        QTEST(format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color().name() : QString(),
              "color");
    }

    void paragraphFormat()
    {
        QTextDocument document;
        QVERIFY(ReadRtf(QStringLiteral(R"({\rtf1\pard\qc\sa200 Title\par\pard\li720\fi-360 item\par\pard plain\par})"),
                        TRtfSourceChars::Unicode, document));
        QCOMPARE(document.blockCount(), 3);
        const QTextBlockFormat title = document.findBlockByNumber(0).blockFormat();
        QCOMPARE(title.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        // \sa200 twips at 15 per pixel gives a bottom margin of 13.33.
        QCOMPARE(title.bottomMargin(), 200 / 15.0);
        const QTextBlockFormat item = document.findBlockByNumber(1).blockFormat();
        // \li720 gives 720 / 15 = 48 and \fi-360 gives -24, so the first line starts at 24.
        QCOMPARE(item.leftMargin(), 48.0);
        QCOMPARE(item.textIndent(), -24.0);
        QCOMPARE(item.tabPositions().value(0).position, 48.0); // the bullet's tab reaches the indent
        const QTextBlockFormat plain = document.findBlockByNumber(2).blockFormat();
        QCOMPARE(plain.leftMargin(), 0.0);
        QCOMPARE(plain.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    }

    void fontFamiliesAreBounded()
    {
        // Each family a document uses makes Qt's format lookup slower; past a cap the default font serves.
        QString rtf = QStringLiteral("{\\rtf1{\\fonttbl");
        for (int i = 0; i < 1000; ++i)
            rtf += QStringLiteral("{\\f%1 Family %1;}").arg(i);
        rtf += u'}';
        for (int i = 0; i < 1000; ++i)
            rtf += QStringLiteral("{\\f%1\\b%2 x%1}").arg(i).arg(i % 2);
        rtf += u'}';
        QTextDocument document;
        QVERIFY(ReadRtf(rtf, TRtfSourceChars::Unicode, document));
        QSet<QString> families;
        for (const QTextFormat& format : document.allFormats())
            for (const QVariant& family : format.toCharFormat().fontFamilies().toList())
                families.insert(family.toString());
        // The count of distinct families across all formats stays within 64.
        QVERIFY2(families.size() <= 64, qPrintable(QString::number(families.size())));
        QCOMPARE(FormatOf(document, "x0").fontFamilies().toStringList(), QStringList{"Family 0"});
        const QTextCharFormat late = FormatOf(document, "x999");
        // Fonts past the cap lose only their family, and the default font serves in its place.
        QVERIFY(!late.hasProperty(QTextFormat::FontFamilies));
        QVERIFY(late.fontWeight() == QFont::Bold); // the rest of the format stays
    }

    void notRtf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain text") << "Hello";
        QTest::newRow("leading blank") << " {\\rtf1 x}";
        QTest::newRow("other group") << "{\\rt x}";
        QTest::newRow("empty") << "";
    }
    void notRtf()
    {
        QFETCH(QString, text);
        QTextDocument document;
        QVERIFY(!IsRtf(text));
        QVERIFY(!ReadRtf(text, TRtfSourceChars::Unicode, document));
    }

    void nestingIsBounded()
    {
        QTextDocument deep;
        // Plain truncation still reads successfully, so a false result here comes from the depth
        // of 100000 open groups.
        QVERIFY(!ReadRtf(QStringLiteral("{\\rtf1 ") + QString(100000, u'{') + u'x', TRtfSourceChars::Unicode, deep));

        // Nesting as deep as real documents go is read.
        QTextDocument nested;
        // 151 closing braces match the 150 opened groups plus the \rtf1 group.
        QVERIFY(ReadRtf(QStringLiteral("{\\rtf1 ") + QString(150, u'{') + u'x' + QString(151, u'}'),
                        TRtfSourceChars::Unicode, nested));
        QCOMPARE(TextOf(nested), QStringLiteral("x"));
    }

    void junkEnds()
    {
        // Random bytes after a valid start, fed as a file without a byte-order mark would be.
        QRandomGenerator random(7);
        // The fixed seed makes the twenty rounds the same on every run.
        for (int round = 0; round < 20; ++round) {
            QByteArray junk("{\\rtf1 ");
            for (int i = 0; i < 20000; ++i) {
                static const char alphabet[] = "{}\\'*uc0123456789-abfinpr;\x80\xff\x00 ";
                // One character in four comes from the alphabet, and the rest are any byte. sizeof
                // minus one leaves out the literal's terminating NUL.
                junk.append(random.bounded(4) == 0 ? alphabet[random.bounded(int(sizeof alphabet - 1))]
                                                   : char(random.bounded(256)));
            }
            QTextDocument document;
            // The result is not checked. The test only needs the reader to return without
            // crashing.
            ReadRtf(QString::fromLatin1(junk), TRtfSourceChars::CodePageBytes, document);
            // characterCount includes the final paragraph separator, so the output may be at most
            // one character longer than the input.
            QVERIFY(document.characterCount() <= junk.size() + 1);
        }
    }
};

QTEST_MAIN(TestRtfReader)
#include "test_rtfreader.moc"
