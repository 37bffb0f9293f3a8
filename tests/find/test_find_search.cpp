#include "data/UStrStrings.h"
#include "editor/UProgressIndex.h"
#include "editor/UEntrySearch.h"
#include "editor/URowFilter.h"
#include "editor/UTextMatcher.h"

#include <QtTest>

Q_DECLARE_METATYPE(TRowPos)

namespace {

// Three groups in tree order; the to-table lacks Dialogs/Cancel and all of Genre.
struct TTables {
    TStrStrings Globalized, From, To;
    QStringList Groups{"Main", "Dialogs", "Genre"};

    TTables()
    {
        Globalized.KeepEmpty = true;
        const QList<std::tuple<QString, QString, QString, QString>> rows = {
            {"Main", "Title", "Recording", "Aufnahme"},
            {"Main", "Street", "Street", "Straße"},
            {"Main", "Word", "Wisdom", "σοφίας"},
            {"Dialogs", "OK", "OK", "OK"},
            {"Dialogs", "Cancel", "Cancel", ""},
            {"Genre", "16", "Recording series", ""},
        };
        for (const auto& [group, name, from, to] : rows) {
            Globalized.SetValue(group, name, QString());
            From.SetValue(group, name, from);
            To.SetValue(group, name, to);
        }
    }

    TSearchTables Search() const { return TSearchTables(Globalized, From, To, Groups); }
};

TFindOptions Options(const QString& text, const QString& flags)
{
    return {text, flags.contains(u'c'), flags.contains(u'w'), flags.contains(u'r')};
}

} // namespace

class TestFindSearch : public QObject {
    Q_OBJECT
private slots:
    // flags: c match case, w whole words, r regular expression.
    void matcher_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("matches");

        QTest::newRow("plain") << "cord" << "" << "Recording" << true;
        QTest::newRow("plain, absent") << "cords" << "" << "Recording" << false;
        QTest::newRow("case off") << "RECORDING" << "" << "Recording" << true;
        QTest::newRow("case on") << "RECORDING" << "c" << "Recording" << false;
        QTest::newRow("case on, same case") << "Rec" << "c" << "Recording" << true;
        QTest::newRow("whole word") << "record" << "w" << "Record it" << true;
        QTest::newRow("whole word, inside a word") << "record" << "w" << "Recording" << false;
        QTest::newRow("whole word, later occurrence") << "in" << "cw" << "within in" << true;
        QTest::newRow("whole word, non-ASCII neighbour") << "stra" << "w" << "straße" << false;
        QTest::newRow("regex") << "^Rec.*ing$" << "r" << "Recording" << true;
        QTest::newRow("regex, case off") << "^rec" << "r" << "Recording" << true;
        QTest::newRow("regex, case on") << "^rec" << "cr" << "Recording" << false;
        QTest::newRow("regex, whole word") << "rec\\w" << "rw" << "Recording" << false;
        QTest::newRow("regex, whole word at word") << "Re\\w+" << "rw" << "a Recording." << true;
        QTest::newRow("invalid regex") << "(Rec" << "r" << "(Recording" << false;
        QTest::newRow("empty text") << "" << "" << "Recording" << false;
        QTest::newRow("sharp s, folded text") << "strasse" << "" << "Straße" << true;
        QTest::newRow("sharp s, upper text") << "STRASSE" << "" << "straße" << true;
        QTest::newRow("sharp s in the text") << "straße" << "" << "STRASSE" << true;
        QTest::newRow("sharp s, case on") << "strasse" << "c" << "Straße" << false;
        QTest::newRow("half of a sharp s") << "stras" << "w" << "Straße" << false;
        QTest::newRow("sharp s as a whole word") << "SS" << "w" << "ß" << true;
        QTest::newRow("ligature") << "file" << "" << "ﬁle" << true;
        QTest::newRow("final sigma") << "ΟΔΟΣ" << "" << "οδος" << true;
        QTest::newRow("final sigma in the text") << "οδος" << "" << "ΟΔΟΣ" << true;
        QTest::newRow("Greek with accent") << "ΣΟΦΊΑΣ" << "" << "σοφίας" << true;
        QTest::newRow("outside the BMP") << QString::fromUtf8("\U00010400") << ""
                                         << QString::fromUtf8("x\U00010428") << true;
    }
    void matcher()
    {
        QFETCH(QString, text);
        QFETCH(QString, flags);
        QFETCH(QString, subject);
        QFETCH(bool, matches);

        const TTextMatcher matcher(Options(text, flags));
        QCOMPARE(matcher.Matches(subject), matches);
        QCOMPARE(matcher.IsValid(), text != QLatin1String("(Rec"));
    }

    // Find Next / Previous over the tables, counting as well.
    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("columns");
        QTest::addColumn<TRowPos>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<TRowPos>("found"); // Index -1: nothing
        QTest::addColumn<bool>("wrapped");
        QTest::addColumn<int>("count");

        QTest::newRow("ID column") << "cancel" << "" << int(fcID) << TRowPos{0, 0} << true << TRowPos{1, 1}
                                   << false << 1;
        QTest::newRow("From column") << "recording" << "" << int(fcFrom) << TRowPos{0, 0} << true
                                     << TRowPos{2, 0} << false << 2;
        QTest::newRow("To column") << "strasse" << "" << int(fcTo) << TRowPos{2, 0} << true << TRowPos{0, 1}
                                   << true << 1;
        QTest::newRow("columns left out") << "strasse" << "" << int(fcID | fcFrom) << TRowPos{0, 0} << true
                                          << TRowPos{0, -1} << false << 0;
        QTest::newRow("before the first row") << "title" << "" << int(fcAll) << TRowPos{0, -1} << true
                                              << TRowPos{0, 0} << false << 1;
        QTest::newRow("wraps to the start row") << "title" << "" << int(fcAll) << TRowPos{0, 0} << true
                                                << TRowPos{0, 0} << true << 1;
        QTest::newRow("previous") << "o" << "" << int(fcAll) << TRowPos{1, 0} << false << TRowPos{0, 2}
                                  << false << 4;
        QTest::newRow("previous wraps") << "recording" << "" << int(fcAll) << TRowPos{0, 0} << false
                                        << TRowPos{2, 0} << true << 2;
        QTest::newRow("final sigma") << "ΣΟΦΊΑΣ" << "" << int(fcAll) << TRowPos{1, 0} << true << TRowPos{0, 2}
                                     << true << 1;
        QTest::newRow("whole word") << "Recording" << "cw" << int(fcAll) << TRowPos{0, 0} << true
                                    << TRowPos{2, 0} << false << 2;
        QTest::newRow("regex") << "^(OK|Cancel)$" << "r" << int(fcAll) << TRowPos{1, 0} << true
                               << TRowPos{1, 1} << false << 2;
        QTest::newRow("no match") << "absent" << "" << int(fcAll) << TRowPos{0, 0} << true << TRowPos{0, -1}
                                  << false << 0;
        QTest::newRow("invalid regex") << "[" << "r" << int(fcAll) << TRowPos{0, 0} << true << TRowPos{0, -1}
                                       << false << 0;
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QString, flags);
        QFETCH(int, columns);
        QFETCH(TRowPos, from);
        QFETCH(bool, forward);
        QFETCH(TRowPos, found);
        QFETCH(bool, wrapped);
        QFETCH(int, count);

        const TTables t;
        const TSearchTables tables = t.Search();
        const TRowFilter all;
        const TTextMatcher matcher(Options(text, flags));
        const auto result = FindMatch(tables, all, from,
                                      forward ? TSearchDirection::Forward : TSearchDirection::Backward, matcher,
                                      columns);
        QCOMPARE(result.has_value(), found.Index >= 0);
        if (result) {
            QCOMPARE(result->Row, found);
            QCOMPARE(result->Wrapped, wrapped);
        }

        // Counting in slices of one row gives what one go gives.
        TMatchCounter whole, sliced;
        QVERIFY(whole.Step(tables, all, matcher, columns, 1000));
        while (!sliced.Step(tables, all, matcher, columns, 1)) {}
        QCOMPARE(whole.Count(), count);
        QCOMPARE(sliced.Count(), count);
        if (result)
            QVERIFY(whole.PlaceOf(result->Row) > 0);
    }

    // Only Empty keeps the rows without translation; Filter keeps matching
    // ones; search, count and Next Empty see only what is kept.
    void filter()
    {
        const TTables t;
        const TSearchTables tables = t.Search();
        TRowFilter filter;
        filter.Build(tables, true, nullptr, fcAll);
        QCOMPARE(filter.ShownCount(tables, 0), 0);
        QCOMPARE(*filter.ShownRows(1), std::vector<int>{1});
        QCOMPARE(*filter.ShownRows(2), std::vector<int>{0});
        QVERIFY(!filter.RowShown(tables, {1, 0}));

        const TTextMatcher recording(Options("recording", ""));
        auto found = FindMatch(tables, filter, {1, 1}, TSearchDirection::Forward, recording, fcAll);
        QVERIFY(found);
        QCOMPARE(found->Row, (TRowPos{2, 0}));
        found = FindMatch(tables, filter, {2, 0}, TSearchDirection::Forward, recording, fcAll);
        QCOMPARE(found->Row, (TRowPos{2, 0})); // Main/Title matches too, but is hidden
        QVERIFY(found->Wrapped);
        TMatchCounter counter;
        counter.Step(tables, filter, recording, fcAll, 100);
        QCOMPARE(counter.Count(), 1);

        const auto empty = FindRow(tables, filter, {1, 1}, TSearchDirection::Forward, false,
                                   [&](TRowPos row) { return tables.TranslationEmpty(row); });
        QCOMPARE(empty->Row, (TRowPos{2, 0}));
        QVERIFY(!FindRow(tables, filter, {2, 0}, TSearchDirection::Forward, false,
                         [&](TRowPos row) { return tables.TranslationEmpty(row); }));

        filter.Build(tables, false, &recording, fcAll);
        QCOMPARE(*filter.ShownRows(0), std::vector<int>{0});
        QCOMPARE(filter.ShownCount(tables, 1), 0);
        filter.Clear();
        QVERIFY(!filter.IsActive());
        QCOMPARE(filter.ShownCount(tables, 0), 3);
    }
};

QTEST_APPLESS_MAIN(TestFindSearch)
#include "test_find_search.moc"
