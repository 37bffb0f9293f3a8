/*
 * Tests TStrStrings, a table of named sections, each holding a TEntryList of raw "name=value"
 * strings. Names and sections are matched without regard to letter case. Most tests fill a table
 * through SetValue and compare TableText, which renders each section as "Name{a=1|b=2}" with
 * sections joined by spaces. Other tests check lookups, how stored text splits into name and
 * value, the errors that out-of-range indexes raise, and edits and deletions when names repeat.
 * The last tests check that NameKey, NameHash and NamesEqual agree with Qt's case-insensitive
 * QString::compare.
 */
#include "ErrorOf.h"
#include "TableText.h"

#include "data/ULingridError.h"
#include "data/UNameIndex.h"
#include "data/UStrStrings.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <functional>

namespace {

using TTriples = QList<QStringList>;

// Triples are applied in order, so a later triple can replace or remove what an earlier one set.
void Fill(TStrStrings& table, const TTriples& triples)
{
    for (const QStringList& t : triples)
        table.SetValue(t[0], t[1], t[2]);
}


// Builds the string from a UTF-16 literal, for names beyond ASCII and for lone surrogates.
QString U(const char16_t* text)
{
    return QString::fromUtf16(text);
}

} // namespace

class TestStrStrings : public QObject {
    Q_OBJECT
private slots:
    void setValue_data()
    {
        QTest::addColumn<bool>("keepEmpty");
        QTest::addColumn<TTriples>("triples");
        QTest::addColumn<QString>("table");

        QTest::newRow("creates section and entry") << false << TTriples{{"Main", "Title", "File"}}
                                                   << "Main{Title=File}";
        // A replaced entry keeps its position but takes the name's case from the latest call. The
        // section keeps the case it was created with.
        QTest::newRow("replace in place takes new case")
            << false << TTriples{{"Main", "title", "File"}, {"Main", "Quit", "Exit"}, {"MAIN", "TITLE", "Datei"}}
            << "Main{TITLE=Datei|Quit=Exit}";
        // With KeepEmpty false, an empty value deletes the entry, here matching "a" through "A".
        QTest::newRow("empty value removes entry")
            << false << TTriples{{"Main", "a", "1"}, {"Main", "b", "2"}, {"Main", "A", ""}} << "Main{b=2}";
        // The section is still created even though no entry is stored in it.
        QTest::newRow("empty value into missing section")
            << false << TTriples{{"New", "X", ""}, {"Main", "a", "1"}} << "New{} Main{a=1}";
        // With KeepEmpty true, empty values are stored, and "QUIT" replaces "Quit" in place.
        QTest::newRow("keep empty appends and replaces")
            << true << TTriples{{"Main", "Title", ""}, {"Main", "Quit", "Exit"}, {"main", "QUIT", ""}}
            << "Main{Title=|QUIT=}";
        // An empty section or name makes the call do nothing, so no section appears even with
        // KeepEmpty.
        QTest::newRow("empty names ignored")
            << true << TTriples{{"", "a", "1"}, {"Main", "", "1"}, {"", "", ""}} << "";
        // A stored entry splits at its first '=', so "a=b=c" reads as name "a". A later "a=b"
        // never finds it and is appended again.
        QTest::newRow("name with = is never found again")
            << false << TTriples{{"Main", "a=b", "c"}, {"Main", "a=b", "c"}} << "Main{a=b=c|a=b=c}";
        // Spaces are part of the name and are not trimmed.
        QTest::newRow("spaces count") << false << TTriples{{"Main", "a", "1"}, {"Main", " a", "2"}, {"Main", "a ", "3"}}
                                      << "Main{a=1| a=2|a =3}";
        // Both sections and entries keep creation order. "a"/"Y" updates section B's neighbour A
        // and its entry y.
        QTest::newRow("order of creation kept")
            << false << TTriples{{"B", "z", "1"}, {"A", "y", "2"}, {"B", "a", "3"}, {"a", "Y", "4"}}
            << "B{z=1|a=3} A{Y=4}";
        QTest::newRow("Unicode case folding")
            << false
            << TTriples{{U(u"Σίσυφος"), U(u"ΣΟΦΊΑ"), "1"}, {U(u"σίσυφοσ"), U(u"σοφία"), "2"},
                        {"Straße", "ß", "3"}, {"STRASSE", "ss", "4"}, {"Straße", U(u"ẞ"), "5"},
                        {"I", U(u"İ"), "6"}, {"I", "i", "7"}, {"I", U(u"ı"), "8"}, {"I", "I", "9"},
                        {U(u"𐐀"), U(u"𐐨x"), "10"}, {U(u"𐐨"), U(u"𐐀X"), "11"}}
            << U(u"Σίσυφος{σοφία=2} Straße{ẞ=5} STRASSE{ss=4} I{İ=6|I=9|ı=8} 𐐀{𐐀X=11}");
        // The value is everything after the first '=', including further '=', spaces and CRLF.
        QTest::newRow("values kept whole")
            << false << TTriples{{"Main", "x", "y=z"}, {"Main", "nl", " two\r\nlines "}}
            << "Main{x=y=z|nl= two\r\nlines }";
    }
    void setValue()
    {
        QFETCH(bool, keepEmpty);
        QFETCH(TTriples, triples);
        QFETCH(QString, table);
        TStrStrings t;
        // KeepEmpty must be set before filling, since it decides what each SetValue stores.
        t.KeepEmpty = keepEmpty;
        Fill(t, triples);
        QCOMPARE(TableText(t), table);
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("entryCount");
        QTest::newRow("other case") << "MAIN" << "title" << "File" << 4;
        QTest::newRow("name with =") << "Main" << "a=b" << "" << 4;
        QTest::newRow("prefix of name with =") << "main" << "A" << "b=c" << 4;
        QTest::newRow("kept empty") << "Main" << "Empty" << "" << 4;
        QTest::newRow("missing entry") << "Main" << "Nope" << "" << 4;
        QTest::newRow("missing section") << "Nope" << "Title" << "" << 0;
        QTest::newRow("empty names") << "" << "" << "" << 0;
        QTest::newRow("empty section") << "Hollow" << "x" << "" << 0;
    }
    void lookups()
    {
        QFETCH(QString, section);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(int, entryCount);
        TStrStrings t;
        // KeepEmpty is set so that "Empty" is stored and Main has 4 entries.
        t.KeepEmpty = true;
        Fill(t, {{"Main", "Title", "File"}, {"Main", "a=b", "c"}, {"Main", "Empty", ""}, {"Main", "x", "y"}});
        // Hollow exists with no entries, which the "empty section" row needs.
        t.AddSection(QStringLiteral("Hollow"));
        // Rows with "prefix of name with =" find "a=b=c" under name "a", value "b=c". The "name
        // with =" row finds nothing and gets an empty string.
        QCOMPARE(t.GetValue(section, name), value);
        QCOMPARE(t.EntryCount(section), entryCount);
        // For every row, HasSection must agree with whether GetSection returns a list.
        QCOMPARE(t.HasSection(section), t.GetSection(section) != nullptr);
    }

    void entryParts()
    {
        TStrStrings t;
        t.SetValue(QStringLiteral("Main"), QStringLiteral("a=b"), QStringLiteral("c"));
        TEntryList* list = t.GetSection(QStringLiteral("main"));
        // Append stores raw text without parsing it. A leading '=' yields an empty name, and text
        // with no '=' has no name at all.
        list->Append(QStringLiteral("=orphan"));
        list->Append(QStringLiteral("no equals sign"));
        const QStringList names{list->NameAt(0), list->NameAt(1), list->NameAt(2)};
        // A negative index to ValueAt returns an empty string instead of raising an error.
        const QStringList values{list->ValueAt(0), list->ValueAt(1), list->ValueAt(2), list->ValueAt(-1)};
        QCOMPARE(names, (QStringList{"a", "", ""}));
        QCOMPARE(values, (QStringList{"b=c", "", "", ""}));
        // The empty name matches "=orphan" at index 1 but not the entry with no '=' at index 2.
        QCOMPARE(list->FindEntry(QString()), 1);
        // FindEntry looks up names, so whole text with no '=' is not found.
        QCOMPARE(list->FindEntry(QStringLiteral("no equals sign")), -1);
    }

    // Rows with an empty error expect no error, only the empty result that the lambda checks.
    void indexErrors_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("error");
        // The enum order must match the order of the ops array, which op indexes.
        enum { SectionName, NameAt, ValueAt, DeleteAt, DeleteSection };
        const QString oob = QStringLiteral("List index out of bounds (%1)");
        QTest::newRow("SectionName -1") << int(SectionName) << -1 << oob.arg(-1);
        // Both the table and section A hold 2 items, so index 2 is one past the end for every op.
        // SectionName returns an empty string there, and ValueAt does the same for -1.
        QTest::newRow("SectionName = count") << int(SectionName) << 2 << "";
        QTest::newRow("NameAt -1") << int(NameAt) << -1 << oob.arg(-1);
        QTest::newRow("NameAt = count") << int(NameAt) << 2 << oob.arg(2);
        QTest::newRow("ValueAt -1") << int(ValueAt) << -1 << "";
        QTest::newRow("ValueAt = count") << int(ValueAt) << 2 << oob.arg(2);
        QTest::newRow("DeleteAt -1") << int(DeleteAt) << -1 << oob.arg(-1);
        QTest::newRow("DeleteAt = count") << int(DeleteAt) << 2 << oob.arg(2);
        // Deleting a missing section reports the index -1 from its failed lookup.
        QTest::newRow("DeleteSection of missing") << int(DeleteSection) << 0 << oob.arg(-1);
    }
    void indexErrors()
    {
        QFETCH(int, op);
        QFETCH(int, index);
        QFETCH(QString, error);
        TStrStrings t;
        // The table must read the same after every row, so failed calls change nothing.
        Fill(t, {{"A", "x", "1"}, {"A", "y", "2"}, {"B", "z", "3"}});
        TEntryList* list = t.GetSection(QStringLiteral("A"));
        const std::function<void()> ops[] = {
            [&] { QCOMPARE(t.SectionName(index), QString()); },
            [&] { list->NameAt(index); },
            [&] { QCOMPARE(list->ValueAt(index), QString()); },
            [&] { list->DeleteAt(index); },
            [&] { t.DeleteSection(QStringLiteral("Missing")); },
        };
        QCOMPARE(ErrorOf(ops[op]), error);
        QCOMPARE(TableText(t), QStringLiteral("A{x=1|y=2} B{z=3}"));
    }

    // The first match wins, also once the first one is gone.
    void firstMatchAfterRemoval()
    {
        TStrStrings t;
        t.AddSection(QStringLiteral("Dup"));
        t.AddSection(QStringLiteral("Other"));
        // AddSection allows a second section whose name differs from Dup only in case.
        t.AddSection(QStringLiteral("DUP"));
        t.GetSection(QStringLiteral("Dup"))->SetEntry(QStringLiteral("first"), QStringLiteral("1"));
        // Only the first match, at index 0, is deleted, and its entry "first" goes with it. DUP
        // moves to index 1.
        t.DeleteSection(QStringLiteral("dup"));
        QCOMPARE(t.SectionName(1), QStringLiteral("DUP"));
        // The name now finds DUP, which is empty.
        QCOMPARE(t.EntryCount(QStringLiteral("Dup")), 0);
        // SetValue writes into DUP, and the section keeps its case.
        t.SetValue(QStringLiteral("dup"), QStringLiteral("x"), QStringLiteral("y"));
        QCOMPARE(TableText(t), QStringLiteral("Other{} DUP{x=y}"));

        TEntryList* list = t.GetSection(QStringLiteral("Other"));
        for (const char* text : {"k=1", "K=2", "x=3", "k=4"})
            list->Append(QString::fromLatin1(text));
        // After deleting k=1, the first match for k is K=2.
        list->DeleteAt(0);
        QCOMPARE(list->LookupValue(QStringLiteral("k")), QStringLiteral("2"));
        // The list now reads other=2, x=3, k=4, so K is found at index 2. Lookups must follow each
        // DeleteAt and ReplaceAt.
        list->ReplaceAt(0, QStringLiteral("other=2"));
        QCOMPARE(list->FindEntry(QStringLiteral("K")), 2);
        list->ReplaceAt(1, QStringLiteral("K=3"));
        QCOMPARE(list->FindEntry(QStringLiteral("k")), 1);
        // Clear drops every section, and lookups must no longer find them.
        t.Clear();
        QCOMPARE(t.SectionCount(), 0);
        QVERIFY(!t.HasSection(QStringLiteral("Other")));
    }

    // The index hashes names by NameKey; it must split names exactly as the
    // case-insensitive comparison does, for every code point and lone surrogate.
    void nameKeyAgreesWithComparison()
    {
        QList<QString> all;
        all.reserve(0x110000);
        // Every code point is used: BMP values as single units, which includes lone surrogates,
        // and higher ones as surrogate pairs.
        for (char32_t c = 0; c < 0x110000; ++c)
            all.append(c < 0x10000 ? QString(QChar(char16_t(c))) : QString::fromUcs4(&c, 1));
        // Sorting by the case-insensitive comparison places strings that compare equal next to
        // each other, so each run is one class.
        std::sort(all.begin(), all.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        QHash<QString, QString> classOfKey;
        int classes = 0;
        for (qsizetype i = 0; i < all.size(); ++i) {
            const QString key = NameKey(all[i]);
            const bool sameAsPrevious = i > 0 && QString::compare(all[i - 1], all[i], Qt::CaseInsensitive) == 0;
            if (!sameAsPrevious) {
                ++classes;
                // The first string of each class must get a key that no earlier class has.
                QVERIFY2(!classOfKey.contains(key), qPrintable(all[i]));
                classOfKey.insert(key, all[i]);
            } else {
                QCOMPARE(key, NameKey(all[i - 1]));
                QCOMPARE(NameHash(all[i]), NameHash(all[i - 1]));
            }
        }
        // More than 1000 code points must have merged into other classes.
        QVERIFY(classes < 0x110000 - 1000); // folding did merge letters
        // NameKey folds case without expanding ß.
        QCOMPARE(NameKey(U(u"Straße")), U(u"straße"));
        // A high surrogate followed by a low one is folded as one code point.
        QVERIFY(NameKey(U(u"\xD801\xDC00x")) == NameKey(U(u"\xD801\xDC28X")));
        // A low surrogate followed by a high one is not a pair, so neither unit is folded and the
        // keys differ.
        QVERIFY(NameKey(U(u"\xDC00\xD801")) != NameKey(U(u"\xDC28\xD801")));
    }

    // The hash folds names a word of four units at a time; names that match
    // must hash alike whatever their length and wherever a letter beyond ASCII
    // or a surrogate pair (split across two words included) sits.
    void nameHashAgreesAcrossWords()
    {
        const QList<std::pair<QString, QString>> partners = {
            {U(u"k"), U(u"\x212A")}, {U(u"\x00DF"), U(u"\x1E9E")}, {U(u"\xD801\xDC00"), U(u"\xD801\xDC28")}};
        for (int length = 0; length <= 20; ++length) {
            // Lengths 0 to 20 give full and partial four-unit words. Inserting the two-unit pair
            // at positions such as 3 splits it across a word boundary.
            const QString base = QStringLiteral("FormCaptionLabelText").left(length);
            QCOMPARE(NameHash(base), NameHash(base.toUpper()));
            for (const auto& [lower, other] : partners)
                for (int at = 0; at <= length; ++at) {
                    const QString a = QString(base).insert(at, lower);
                    const QString b = base.toUpper().insert(at, other);
                    // Each pair is first shown to match, so a hash mismatch can only be a hashing
                    // fault.
                    QVERIFY2(QString::compare(a, b, Qt::CaseInsensitive) == 0, qPrintable(a + u'|' + b));
                    QVERIFY2(NameHash(a) == NameHash(b), qPrintable(a + u'|' + b));
                }
        }
        // A trailing NUL must change the hash, so a partial last word cannot hash like one padded
        // with zeros.
        QVERIFY(NameHash(U(u"ab")) != NameHash(U(u"ab") + QChar(0)));
    }

    // Names chosen to share the low bits of their hash under a known seed
    // must spread under the seed of this process, or a file could be made of
    // such names to turn every lookup into a scan.
    void nameHashIsKeyedByProcessSeed()
    {
        if (qEnvironmentVariableIsSet("QT_HASH_SEED"))
            QSKIP("QT_HASH_SEED fixes the process seed");
        // The low 12 bits: about one name in 4096 has them all zero under seed 0.
        constexpr quint32 Bits = 0xFFF;
        QStringList crafted;
        // Names "n0", "n1" and so on are tried until 16 share zero low bits under seed 0.
        for (int n = 0; crafted.size() < 16; ++n)
            if (const QString name = QStringLiteral("n%1").arg(n); (NameHash(name, 0) & Bits) == 0)
                crafted.append(name);
        QSet<quint32> lowBits;
        for (const QString& name : crafted)
            lowBits.insert(NameHash(name) & Bits);
        // Under the process seed, the same 16 names must fall into more than 8 distinct low-bit
        // values.
        QVERIFY2(lowBits.size() > 8, "the index hash does not depend on the process seed");
    }

    // NamesEqual decides ASCII names word by word and must agree with the full
    // comparison at every length, at every position of a difference, and when
    // a unit beyond ASCII (one that folds to ASCII included) sits anywhere.
    void namesEqualAgreesWithComparison()
    {
        // '@', '[', '`' and '{' lie just outside A–Z and a–z and differ by 0x20, as letter cases
        // do. The Kelvin sign and long s fold to k and s, while ß and İ do not fold to ASCII.
        const QList<QChar> units = {u'a', u'A', u'z', u'Z', u'@', u'[', u'`', u'{', u'=', u'.', u'0',
                                    QChar(0x212A), QChar(0x017F), QChar(0x00DF), QChar(0x0130), u'k', u's'};
        for (int length = 0; length <= 10; ++length) {
            const QString base = QStringLiteral("DialogItem").left(length);
            QCOMPARE(NamesEqual(base, base.toLower()), true);
            for (int at = 0; at < length; ++at)
                for (const QChar x : units)
                    for (const QChar y : units) {
                        QString a = base;
                        // The difference is placed at the same position in a lower-case and an
                        // upper-case copy, and the expected result comes from QString::compare.
                        QString b = base.toUpper();
                        a[at] = x;
                        b[at] = y;
                        const bool expected = QString::compare(a, b, Qt::CaseInsensitive) == 0;
                        QVERIFY2(NamesEqual(a, b) == expected, qPrintable(a + u'|' + b));
                    }
        }
        // Names of different lengths never match, even when one is a prefix of the other.
        QVERIFY(!NamesEqual(u"abc", u"abcd"));
    }
};

QTEST_GUILESS_MAIN(TestStrStrings)
#include "test_str_strings.moc"
