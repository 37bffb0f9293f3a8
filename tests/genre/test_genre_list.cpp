/*
 * Checks the genre list import: SplitGenreLines cuts raw viewer text into lines, CleanGenreName
 * strips characters that are not text, and ApplyGenreLines writes the lines of an index range into
 * the genre section of a TStrStrings table, each under its line number. The helpers build a
 * numbered list whose line n reads "g<n>" and read the section's entry names back in order, so
 * each entry can be checked as name n holding "g<n>". The tests fix the range rule (the final line
 * is never written), fill-in against overwrite, removal by empty lines, the returned count of
 * cleaned lines and when the section is created.
 */
#include "ErrorOf.h"
#include "data/UStrStrings.h"
#include "data/UGenreList.h"

#include <QTemporaryDir>
#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// "g0\n" ... a list of count lines in which line n is "g<n>".
QString NumberedList(int count, const QString& lineBreak = QStringLiteral("\r\n"))
{
    // The break follows every line, the last one included, so NumberedList(3) is
    // "g0\r\ng1\r\ng2\r\n" and splits into exactly three lines.
    QString text;
    for (int n = 0; n < count; ++n)
        text += u'g' + QString::number(n) + lineBreak;
    return text;
}

QStringList GenreNames(const TStrStrings& table)
{
    QStringList names;
    // GetSection gives null when ApplyGenreLines never created the section; the list is then empty
    // rather than an error.
    if (const TEntryList* genre = table.GetSection(GenreSection))
        for (int i = 0; i < genre->Count(); ++i)
            names.append(genre->NameAt(i));
    return names;
}

}

class TestGenreList : public QObject {
    Q_OBJECT

private slots:
    void SplitsLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // A break only ends its line, so a trailing break adds no empty last line. LF, CR and CR
        // LF each count as one break, while LF CR and CR CR count as two.
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("no break") << "a" << QStringList{"a"};
        QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("lone LF") << "a\nb\n" << QStringList{"a", "b"};
        QTest::newRow("lone CR") << "a\rb\r" << QStringList{"a", "b"};
        QTest::newRow("LF CR ends a line, then an empty one") << "a\n\rb" << QStringList{"a", "", "b"};
        QTest::newRow("CR CR ends a line, then an empty one") << "a\r\rb" << QStringList{"a", "", "b"};
        // CR followed by CR LF gives two breaks, so one empty line lies between "a" and "b".
        QTest::newRow("CR CR LF") << "a\r\r\nb" << QStringList{"a", "", "b"};
        QTest::newRow("blank lines kept") << "a\n\n\nb" << QStringList{"a", "", "", "b"};
        // A text of just one break yields one empty line, not none.
        QTest::newRow("only a break") << "\n" << QStringList{""};
        // Spaces, tabs and non-ASCII letters stay, because splitting trims nothing.
        QTest::newRow("text kept as it is") << " a = b \t\r\n\u00e9\u4e2d " << QStringList{" a = b \t", "\u00e9\u4e2d "};
        // Everything from the first NUL on is dropped, so "c" and "d" never appear and "b" ends
        // without a break.
        QTest::newRow("NUL ends the text") << QString::fromUtf16(u"a\nb\0c\nd", 7) << QStringList{"a", "b"};
        QTest::newRow("NUL first") << QString::fromUtf16(u"\0a", 2) << QStringList();
    }
    void SplitsLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(SplitGenreLines(text), lines);
    }

    // The last line is never used: a list of count lines fills 16 .. count - 2.
    void WritesRangeBelowLastLine_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("written");
        QTest::newRow("181 lines") << 181 << 164;
        QTest::newRow("300 lines") << 300 << 164;
        QTest::newRow("180 lines") << 180 << 163;
        QTest::newRow("100 lines") << 100 << 83;
        QTest::newRow("18 lines") << 18 << 1;
        QTest::newRow("17 lines") << 17 << 0;
        QTest::newRow("1 line") << 1 << 0;
    }
    void WritesRangeBelowLastLine()
    {
        QFETCH(int, count);
        QFETCH(int, written);
        TStrStrings to;
        // Overwrite is on, so every line in range replaces whatever the empty table held.
        ApplyGenreLines(to, SplitGenreLines(NumberedList(count)), 16, 179, true);
        const QStringList names = GenreNames(to);
        QCOMPARE(names.size(), written);
        for (int i = 0; i < written; ++i) {
            // Entry names are the decimal line indices in ascending order, and each value is that
            // line's text.
            QCOMPARE(names[i], QString::number(16 + i));
            QCOMPARE(to.GetValue(GenreSection, names[i]), u'g' + names[i]);
        }
        // The section appears only when at least one line lies inside the usable range, so 17
        // lines leave it uncreated.
        QVERIFY(to.HasSection(GenreSection) == (count > 17));
    }

    void LineBreaksGiveSameEntries()
    {
        QStringList results;
        // The same 40 lines must produce identical name=value dumps whichever kind of break
        // separates them.
        for (const QString& lineBreak : {u"\r\n"_s, u"\n"_s, u"\r"_s}) {
            TStrStrings to;
            ApplyGenreLines(to, SplitGenreLines(NumberedList(40, lineBreak)), 16, 179, true);
            QString dump;
            for (const QString& name : GenreNames(to))
                dump += name + u'=' + to.GetValue(GenreSection, name) + u';';
            results.append(dump);
        }
        QCOMPARE(results[1], results[0]);
        QCOMPARE(results[2], results[0]);
        QVERIFY(results[0].startsWith(u"16=g16;17=g17;"));
    }

    void FillInKeepsTextsOverwriteReplaces()
    {
        const QStringList lines = SplitGenreLines(NumberedList(30));
        TStrStrings fillIn;
        // The literal "GENRE" is set here but read back through GenreSection, and SectionCount
        // must stay 1, so both name the same section.
        fillIn.SetValue(u"GENRE"_s, u"16"_s, u"mine"_s);
        // Fill-in (last argument false) writes only where the entry has no text. Entry 16 keeps
        // "mine", while 17, absent before, receives "g17".
        ApplyGenreLines(fillIn, lines, 16, 179, false);
        QCOMPARE(fillIn.GetValue(GenreSection, u"16"_s), u"mine"_s);
        QCOMPARE(fillIn.GetValue(GenreSection, u"17"_s), u"g17"_s);
        QCOMPARE(fillIn.SectionCount(), 1);

        TStrStrings overwrite;
        overwrite.SetValue(GenreSection, u"16"_s, u"mine"_s);
        // With overwrite, the existing text of 16 gives way to the line's text.
        ApplyGenreLines(overwrite, lines, 16, 179, true);
        QCOMPARE(overwrite.GetValue(GenreSection, u"16"_s), u"g16"_s);
    }

    void EmptyLineRemovesEntry()
    {
        QStringList lines = SplitGenreLines(NumberedList(30));
        lines[20].clear();
        TStrStrings to;
        to.SetValue(GenreSection, u"20"_s, u"old"_s);
        ApplyGenreLines(to, lines, 16, 179, true);
        QVERIFY(!GenreNames(to).contains(u"20"_s));
        QCOMPARE(GenreNames(to).size(), 12);

        // Fill-in writes into an empty entry, so an empty line there removes nothing and adds nothing.
        TStrStrings fillIn;
        fillIn.SetValue(GenreSection, u"20"_s, u"old"_s);
        ApplyGenreLines(fillIn, lines, 16, 179, false);
        QCOMPARE(fillIn.GetValue(GenreSection, u"20"_s), u"old"_s);
    }

    // The viewer's names lose what is no text; the rest stays as it is.
    void CleansNames_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << u" Film noir "_s << u" Film noir "_s;
        // C0 controls, DEL and C1 controls are removed, while the spaces around the text are kept.
        QTest::newRow("C0 controls") << u"\u0001Sp\u0007ort\u001F"_s << u"Sport"_s;
        QTest::newRow("tab and delete") << u"a\tb\u007F"_s << u"ab"_s;
        QTest::newRow("C1 control") << u"x\u0085y"_s << u"xy"_s;
        // Lone surrogates are dropped, but a valid pair forming one character is kept whole.
        QTest::newRow("lone surrogates") << QString::fromUtf16(u"a\xD800" u"b\xDC00") << u"ab"_s;
        QTest::newRow("pair kept") << u"\U0001D11E"_s << u"\U0001D11E"_s;
        QTest::newRow("noncharacters") << u"\uFFFEn\uFFFF"_s << u"n"_s;
        // A line made only of controls cleans to an empty name.
        QTest::newRow("only controls") << u"\u0002\u0003"_s << QString();
    }
    void CleansNames()
    {
        QFETCH(QString, line);
        QFETCH(QString, name);
        QCOMPARE(CleanGenreName(line), name);
        // Twenty empty lines with only index 16 set, so just one line in the usable range 16..18
        // carries text.
        QStringList lines(20);
        lines[16] = line;
        TStrStrings to;
        // ApplyGenreLines returns how many lines it had to clean. It gives 1 when cleaning changed
        // the line, and 0 for "plain" and "pair kept".
        QCOMPARE(ApplyGenreLines(to, lines, 16, 179, true), int(name != line));
        // The stored value is the cleaned text. For "only controls" it is empty, and the entry
        // then reads as empty.
        QCOMPARE(to.GetValue(GenreSection, u"16"_s), name);
        const QTemporaryDir dir;
        // ErrorOf gives an empty string when the call raises nothing, so the table holding the
        // cleaned text must save without error.
        QCOMPARE(ErrorOf([&] { to.SaveToFile(dir.filePath(u"fi.xml"_s)); }), QString());
    }

    // A list of half a million lines, some with control characters, is split
    // and applied whole; only the target's range is written.
    void LongListWithControlCharacters()
    {
        QString text;
        for (int n = 0; n < 500000; ++n)
            text += u'g' + QString::number(n) + (n % 7 == 0 ? u"\u0001\r\n"_s : u"\r\n"_s);
        const QStringList lines = SplitGenreLines(text);
        QCOMPARE(lines.size(), 500000);
        TStrStrings to;
        // The returned 23 counts the cleaned lines in 16..179. These are the multiples of 7 from
        // 21 to 175: (175 - 21) / 7 + 1 = 23.
        QCOMPARE(ApplyGenreLines(to, lines, 16, 179, true), 23);
        QCOMPARE(to.EntryCount(GenreSection), 164);
        QCOMPARE(to.GetValue(GenreSection, u"21"_s), u"g21"_s);
        // An unbounded range writes every line but the last, indices 0..499998, which is 499999
        // entries.
        ApplyGenreLines(to, lines, 0, std::numeric_limits<int>::max(), true);
        QCOMPARE(to.EntryCount(GenreSection), 499999);
        QCOMPARE(to.GetValue(GenreSection, u"499998"_s), u"g499998"_s);
    }

    void EmptyLinesStillCreateSection()
    {
        TStrStrings to;
        to.SetValue(u"Other"_s, u"a"_s, u"b"_s);
        ApplyGenreLines(to, SplitGenreLines(QString(19, u'\n')), 16, 179, true);
        QCOMPARE(to.SectionCount(), 2);
        QCOMPARE(to.SectionName(1), GenreSection);
        QCOMPARE(to.EntryCount(GenreSection), 0);
    }
};

// No application object is created; these tests need neither widgets nor an event loop.
QTEST_APPLESS_MAIN(TestGenreList)
#include "test_genre_list.moc"
