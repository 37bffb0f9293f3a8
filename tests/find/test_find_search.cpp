/*
 * Tests the find machinery without a window: the text matcher's folding, whole-word and regex
 * rules, FindMatch going forward and backward with wrapping, the match counter working in budgeted
 * slices, the kept-match cache and its invalidation, and the row filter for Only Empty and Filter.
 * Two fixtures build small string tables. TSearchTables views them either by looking up each row
 * or through a progress index built from the rows and the to-table, and the search and filter
 * tests run both ways and must agree. A TMatchCache handed from a search to a counter carries kept
 * matches between them, so reused and fresh caches are checked to count alike.
 */
#include "data/UStrStrings.h"
#include "rows/UProgressIndex.h"
#include "find/UEntrySearch.h"
#include "find/UMatchCache.h"
#include "find/URowFilter.h"
#include "find/UTextMatcher.h"

#include <QtTest>

// Lets TRowPos, a group index then a row index within it, be a column of QTest data tables and be
// read back with QFETCH.
Q_DECLARE_METATYPE(TRowPos)

namespace {

// Three groups in tree order; the to-table lacks Dialogs/Cancel and all of Genre.
struct TTables {
    // Each table holds the same group and name pairs; the globalized one gives the rows, while
    // From and To give the values of the From and To columns.
    TStrStrings Globalized, From, To;
    QStringList Groups{"Main", "Dialogs", "Genre"};

    TTables()
    {
        // Every globalized value set below is empty, so KeepEmpty is set first so that those
        // entries stay in the table.
        Globalized.KeepEmpty = true;
        const QList<std::tuple<QString, QString, QString, QString>> rows = {
            {"Main", "Title", "Recording", "Aufnahme"},
            {"Main", "Street", "Street", "Straße"},
            {"Main", "Word", "Wisdom", "σοφίας"},
            {"Dialogs", "OK", "OK", "OK"},
            {"Dialogs", "Cancel", "Cancel", ""},
            {"Genre", "16", "Recording series", ""},
        };
        // This order gives the positions the tests use: Main/Title is {0, 0}, Dialogs/Cancel is
        // {1, 1} and Genre/16 is {2, 0}.
        for (const auto& [group, name, from, to] : rows) {
            Globalized.SetValue(group, name, QString());
            From.SetValue(group, name, from);
            To.SetValue(group, name, to);
        }
    }

    // With the progress index the window keeps, or looking up every row.
    TSearchTables Search(bool indexed = false)
    {
        // The progress index is built from the rows and the to-table, so the rows must be built
        // first; without indexed, a null index leaves TSearchTables to look up each row.
        if (indexed) {
            Rows.Build(Globalized);
            Progress.Build(Rows, To);
        }
        return TSearchTables(Globalized, From, To, Groups, indexed ? &Progress : nullptr);
    }

    TGroupRows Rows;
    TProgressIndex Progress;
};

// One group whose rows test how values reach rows: names that repeat in
// other letter case, a to-entry behind an earlier one of the same name, a
// to-entry no row has, rows without a name or with the empty name (both look
// up the empty name), and rows the from- or the to-table lacks.
struct TAwkwardTables {
    TStrStrings Globalized, From, To;
    TGroupRows Rows;
    TProgressIndex Progress;

    TAwkwardTables()
    {
        // Appends raw "name=value" entries to one section G, so entries without "=" or with an
        // empty name reach the table exactly as written.
        const auto fill = [](TStrStrings& table, const QStringList& entries) {
            table.AddSection("G");
            for (const QString& entry : entries)
                table.GetSection("G")->Append(entry);
        };
        fill(Globalized, {"Title=", "Plain", "TITLE=", "=", "Other=", "Missing="});
        fill(From, {"title=Recording one", "Other=Recording two", "=Recording without a name"});
        fill(To, {"Title=Aufnahme", "TITLE=Aufnahme behind", "Plain recording", "Stray=Aufnahme stray", "Other="});
        // Progress takes the rows built from Globalized, so it has to come after them.
        Rows.Build(Globalized);
        Progress.Build(Rows, To);
    }
};

// Maps flag letters to the options in the order text, match case, whole words, regex; "cw", for
// example, sets case and whole words but not regex.
TFindOptions Options(const QString& text, const QString& flags)
{
    return {text, flags.contains(u'c'), flags.contains(u'w'), flags.contains(u'r')};
}

// Checks one search in both ways a caller uses it: Find Next or Previous from a start row, and a
// full count. A found value with Index -1 means no match is expected, and count is the number of
// matching rows over all groups.
void SearchAndCount(const TSearchTables& tables, const TFindOptions& options, int columns, TRowPos from,
                    bool forward, TRowPos found, bool wrapped, int count)
{
    const TRowFilter all;
    const TTextMatcher matcher(options);
    TMatchCache matches;
    // A second search over the matches kept from the first finds the same.
    for (int pass = 0; pass < 2; ++pass) {
        const auto result = FindMatch(tables, all, from,
                                      forward ? TSearchDirection::Forward : TSearchDirection::Backward, matches,
                                      matcher, columns);
        QCOMPARE(result.has_value(), found.Index >= 0);
        if (result) {
            QCOMPARE(result->Row, found);
            QCOMPARE(result->Wrapped, wrapped);
        }
    }

    // Counting in slices of one row, with or without the kept matches, gives what one go gives.
    TMatchCounter whole, sliced, slicedKept;
    // fresh is a cache no search has filled, so sliced counts from nothing while slicedKept starts
    // from the matches the two searches left behind.
    TMatchCache fresh;
    // A budget that always allows more lets Step finish in one call, which must then report that
    // it is done.
    QVERIFY(whole.Step(tables, all, matches, matcher, columns, [] { return true; }));
    // A budget that never allows more still gives one row per call, so these loops end after one
    // call per row.
    while (!sliced.Step(tables, all, fresh, matcher, columns, [] { return false; })) {}
    while (!slicedKept.Step(tables, all, matches, matcher, columns, [] { return false; })) {}
    QCOMPARE(whole.Count(), count);
    QCOMPARE(sliced.Count(), count);
    QCOMPARE(slicedKept.Count(), count);
    // A found row must have a place in the count, and places are above zero.
    if (found.Index >= 0)
        QVERIFY(whole.PlaceOf(found) > 0);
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
        // ß counts as a word letter here, so "stra" lies inside a word.
        QTest::newRow("whole word, non-ASCII neighbour") << "stra" << "w" << "straße" << false;
        QTest::newRow("regex") << "^Rec.*ing$" << "r" << "Recording" << true;
        QTest::newRow("regex, case off") << "^rec" << "r" << "Recording" << true;
        QTest::newRow("regex, case on") << "^rec" << "cr" << "Recording" << false;
        // With case off, "rec\w" matches "Reco", which ends inside "Recording", so the whole-word
        // rule turns it down.
        QTest::newRow("regex, whole word") << "rec\\w" << "rw" << "Recording" << false;
        // "Re\w+" matches all of "Recording", bounded by a space and a dot.
        QTest::newRow("regex, whole word at word") << "Re\\w+" << "rw" << "a Recording." << true;
        QTest::newRow("invalid regex") << "(Rec" << "r" << "(Recording" << false;
        QTest::newRow("empty text") << "" << "" << "Recording" << false;
        QTest::newRow("sharp s, folded text") << "strasse" << "" << "Straße" << true;
        QTest::newRow("sharp s, upper text") << "STRASSE" << "" << "straße" << true;
        QTest::newRow("sharp s in the text") << "straße" << "" << "STRASSE" << true;
        QTest::newRow("sharp s, case on") << "strasse" << "c" << "Straße" << false;
        // Folded, "Straße" reads "strasse", and "stras" ends halfway through the folded ß, so it
        // is no whole word.
        QTest::newRow("half of a sharp s") << "stras" << "w" << "Straße" << false;
        // The folded ß is "ss", and "SS" covers both of its letters, so it counts as a whole word.
        QTest::newRow("sharp s as a whole word") << "SS" << "w" << "ß" << true;
        QTest::newRow("ligature") << "file" << "" << "ﬁle" << true;
        QTest::newRow("final sigma") << "ΟΔΟΣ" << "" << "οδος" << true;
        QTest::newRow("final sigma in the text") << "οδος" << "" << "ΟΔΟΣ" << true;
        QTest::newRow("Greek with accent") << "ΣΟΦΊΑΣ" << "" << "σοφίας" << true;
        // Texts longer than the blocks of eight units plain ASCII is passed over in.
        QTest::newRow("long text, match in the last block") << "gruppe" << "" << "Reference text number 12 of the GRUPPE"
                                                        << true;
        QTest::newRow("long text, sharp s late") << "strasse" << "" << "Reference text number twelve: Straße" << true;
        QTest::newRow("long text, no match") << "strasse" << "" << "Reference text number twelve of the strass"
                                             << false;
        QTest::newRow("long text, Greek late") << "σοφία" << "" << "Reference text number twelve: ΣΟΦΊΑ" << true;
        // Text and subject differ only in letter case and lie outside the BMP, so each is a
        // surrogate pair in a QString.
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
        // IsValid is false only for the one invalid pattern; the empty text counts as valid, yet
        // it matches nothing.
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
        // Main/Title's "Recording" matches too, but the start row is passed over, so Genre/16
        // comes next without wrapping; both rows count.
        QTest::newRow("From column") << "recording" << "" << int(fcFrom) << TRowPos{0, 0} << true
                                     << TRowPos{2, 0} << false << 2;
        // Only Main/Street's "Straße" folds to "strasse"; going forward from Genre, the last
        // group, the search wraps round to it.
        QTest::newRow("To column") << "strasse" << "" << int(fcTo) << TRowPos{2, 0} << true << TRowPos{0, 1}
                                   << true << 1;
        // Street's ID and From are both "Street", which does not fold to "strasse", so with To
        // left out nothing matches.
        QTest::newRow("columns left out") << "strasse" << "" << int(fcID | fcFrom) << TRowPos{0, 0} << true
                                          << TRowPos{0, -1} << false << 0;
        // Index -1 stands before a group's first row, so Main/Title itself is tried first and is
        // found without wrapping.
        QTest::newRow("before the first row") << "title" << "" << int(fcAll) << TRowPos{0, -1} << true
                                              << TRowPos{0, 0} << false << 1;
        // The start row is tried last, after wrapping, so when it is the only match it is found
        // with Wrapped set.
        QTest::newRow("wraps to the start row") << "title" << "" << int(fcAll) << TRowPos{0, 0} << true
                                                << TRowPos{0, 0} << true << 1;
        // The count of 4 is Main/Title and Genre/16 by "Recording", Main/Word by its ID and
        // "Wisdom", and Dialogs/OK by "OK" with case off; going back from Dialogs/OK, the nearest
        // of these is Main/Word.
        QTest::newRow("previous") << "o" << "" << int(fcAll) << TRowPos{1, 0} << false << TRowPos{0, 2}
                                  << false << 4;
        QTest::newRow("previous wraps") << "recording" << "" << int(fcAll) << TRowPos{0, 0} << false
                                        << TRowPos{2, 0} << true << 2;
        // Σ folds alike in either position and Ί folds to ί, so only Main/Word's "σοφίας" matches,
        // reached by wrapping from Dialogs.
        QTest::newRow("final sigma") << "ΣΟΦΊΑΣ" << "" << int(fcAll) << TRowPos{1, 0} << true << TRowPos{0, 2}
                                     << true << 1;
        QTest::newRow("whole word") << "Recording" << "cw" << int(fcAll) << TRowPos{0, 0} << true
                                    << TRowPos{2, 0} << false << 2;
        // Anchored at both ends, the pattern matches whole values only: Dialogs/OK and
        // Dialogs/Cancel, by ID or From.
        QTest::newRow("regex") << "^(OK|Cancel)$" << "r" << int(fcAll) << TRowPos{1, 0} << true
                               << TRowPos{1, 1} << false << 2;
        QTest::newRow("no match") << "absent" << "" << int(fcAll) << TRowPos{0, 0} << true << TRowPos{0, -1}
                                  << false << 0;
        // An invalid pattern finds and counts no row.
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

        // A fresh TTables for each pass, so the index built in one pass plays no part in the
        // lookup pass.
        for (const bool indexed : {false, true}) {
            TTables t;
            const TSearchTables tables = t.Search(indexed);
            SearchAndCount(tables, Options(text, flags), columns, from, forward, found, wrapped, count);
            // QCOMPARE inside the helper returns only from the helper; this check ends the test on
            // a failure and names which way of reading the tables failed.
            QVERIFY2(!QTest::currentTestFailed(), indexed ? "with the index" : "by lookups");
        }
    }

    // The rows the index finds from the tables' entries are the rows that
    // match one by one.
    void indexed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("columns");

        QTest::newRow("names repeating, from") << "recording" << "" << int(fcFrom);
        QTest::newRow("names repeating, to") << "aufnahme" << "" << int(fcTo);
        QTest::newRow("entry behind another") << "behind" << "" << int(fcTo);
        QTest::newRow("entry without a row") << "stray" << "" << int(fcTo);
        QTest::newRow("entry without a name") << "plain" << "" << int(fcTo);
        QTest::newRow("empty name") << "without a name" << "" << int(fcFrom);
        QTest::newRow("all columns") << "o" << "" << int(fcAll);
        // "^$" matches empty or missing values, so the index and the lookups must read a missing
        // entry alike.
        QTest::newRow("regex matching empty values") << "^$" << "r" << int(fcFrom | fcTo);
        QTest::newRow("regex") << "^Auf" << "rc" << int(fcAll);
    }
    void indexed()
    {
        QFETCH(QString, text);
        QFETCH(QString, flags);
        QFETCH(int, columns);

        const TAwkwardTables t;
        const QStringList groups{"G"};
        const TSearchTables lookups(t.Globalized, t.From, t.To, groups);
        const TSearchTables indexed(t.Globalized, t.From, t.To, groups, &t.Progress);
        const TTextMatcher matcher(Options(text, flags));
        std::vector<bool> expected;
        // expected holds one flag per entry of group 0, taken by asking each row on its own;
        // MatchingRows must give the same flags with and without the index.
        for (int i = 0; i < lookups.EntryCount(0); ++i) {
            expected.push_back(lookups.RowMatches({0, i}, matcher, columns));
            QCOMPARE(indexed.TranslationEmpty({0, i}), lookups.TranslationEmpty({0, i}));
        }
        QCOMPARE(indexed.MatchingRows(0, matcher, columns), expected);
        QCOMPARE(lookups.MatchingRows(0, matcher, columns), expected);
    }

    // Kept matches hold until the search changes or a change of the group's
    // rows is reported; other groups keep theirs.
    void keptMatches()
    {
        TTables t;
        const TSearchTables tables = t.Search();
        TMatchCache matches;
        const TTextMatcher strasse(Options("strasse", ""));
        // At first only Main/Street's to-value "Straße" matches, and Dialogs has no match.
        QCOMPARE(matches.Rows(tables, 0, strasse, fcAll), std::vector<int>{1});
        QCOMPARE(matches.Rows(tables, 1, strasse, fcAll), std::vector<int>{});

        t.To.SetValue("Dialogs", "Cancel", "Strasse");
        t.To.SetValue("Main", "Title", "Strasse");
        matches.InvalidateGroup(1);
        QCOMPARE(matches.Rows(tables, 1, strasse, fcAll), std::vector<int>{1});
        QCOMPARE(matches.Rows(tables, 0, strasse, fcAll), std::vector<int>{1}); // no change reported yet
        matches.Invalidate();
        // After Invalidate, Main/Title's new "Strasse" is seen as well.
        QCOMPARE(matches.Rows(tables, 0, strasse, fcAll), (std::vector<int>{0, 1}));

        // A new column set, case option or text each searches anew rather than reusing the kept
        // rows: ID alone finds nothing, case on finds only Title's exact "Strasse" and not
        // "Straße", and "title" finds Title by its ID.
        QCOMPARE(matches.Rows(tables, 0, strasse, fcID), std::vector<int>{});
        QCOMPARE(matches.Rows(tables, 0, TTextMatcher(Options("Strasse", "c")), fcAll), std::vector<int>{0});
        QCOMPARE(matches.Rows(tables, 0, TTextMatcher(Options("title", "")), fcAll), std::vector<int>{0});
    }

    // Only Empty keeps the rows without translation; Filter keeps matching
    // ones; search, count and Next Empty see only what is kept.
    // A slice ends when its budget does, never inside a row and never before
    // one row: the budget is asked before each further row.
    void slicesFollowTheBudget()
    {
        TTables t;
        const TSearchTables tables = t.Search();
        const TRowFilter all;
        const TTextMatcher matcher(Options("o", ""));
        TMatchCache matches;
        const struct {
            int RowsPerSlice;
            int Slices;
        } cases[] = {{1, 6}, {2, 3}, {4, 2}, {6, 1}, {100, 1}};
        for (const auto& c : cases) {
            TMatchCounter counter;
            int slices = 0;
            bool done = false;
            while (!done) {
                // asked starts anew for each slice, since the budget belongs to a single call.
                int asked = 0;
                done = counter.Step(tables, all, matches, matcher, fcFrom, [&] { return ++asked < c.RowsPerSlice; });
                ++slices;
                QVERIFY(asked <= c.RowsPerSlice);
            }
            QCOMPARE(slices, c.Slices);
            QCOMPARE(counter.Count(), 4); // "Street" and "Cancel" lack an "o"
        }
    }

    // A pattern that runs into the library's match limit on a short text gives
    // up the search at once, instead of going on with every further row.
    void costlyPatternStops()
    {
        TStrStrings globalized, from, to;
        globalized.KeepEmpty = true;
        // Fifty rows whose From value is thirty a's ending in "!", the same text the pattern tries
        // and fails at its end.
        for (int i = 0; i < 50; ++i) {
            globalized.SetValue(QStringLiteral("Main"), QString::number(i), QString());
            from.SetValue(QStringLiteral("Main"), QString::number(i), QString(30, u'a') + u'!');
        }
        const TSearchTables tables(globalized, from, to, {QStringLiteral("Main")});
        const TTextMatcher costly(Options(R"((\w+\s?)+$)", "r"));
        QVERIFY(costly.IsValid());
        TMatchCounter counter;
        TMatchCache matches;
        // rows counts budget questions starting from 1; its staying at 1 shows Step ended after
        // the first row without asking to go on, and still reported done.
        int rows = 1;
        QVERIFY(counter.Step(tables, TRowFilter(), matches, costly, fcFrom, [&] { return ++rows > 0; }));
        QVERIFY(costly.TooCostly());
        QCOMPARE(rows, 1);
        QCOMPARE(counter.Count(), 0);
        // Once it is too costly, the matcher matches nothing, even a short text the pattern would
        // match.
        QVERIFY(!costly.Matches(QStringLiteral("plain")));
        // The same pattern on a text it settles fast.
        const TTextMatcher fine(Options(R"((\w+\s?)+$)", "r"));
        QVERIFY(fine.Matches(QStringLiteral("a few words")));
        QVERIFY(!fine.TooCostly());
    }

    void filter_data()
    {
        QTest::addColumn<bool>("indexed");
        QTest::newRow("by lookups") << false;
        QTest::newRow("indexed") << true;
    }
    void filter()
    {
        QFETCH(bool, indexed);
        TTables t;
        const TSearchTables tables = t.Search(indexed);
        TRowFilter filter;
        // Only Empty with no text: Main is all translated, so it shows nothing, Dialogs shows only
        // Cancel and Genre shows its one row.
        filter.Build(tables, true, nullptr, fcAll);
        QCOMPARE(filter.ShownCount(tables, 0), 0);
        QCOMPARE(*filter.ShownRows(1), std::vector<int>{1});
        QCOMPARE(*filter.ShownRows(2), std::vector<int>{0});
        QVERIFY(!filter.RowShown(tables, {1, 0}));

        const TTextMatcher recording(Options("recording", ""));
        TMatchCache matches;
        // Going forward from Dialogs/Cancel, the next shown match of "recording" is Genre/16.
        auto found = FindMatch(tables, filter, {1, 1}, TSearchDirection::Forward, matches, recording, fcAll);
        QVERIFY(found);
        QCOMPARE(found->Row, (TRowPos{2, 0}));
        found = FindMatch(tables, filter, {2, 0}, TSearchDirection::Forward, matches, recording, fcAll);
        QCOMPARE(found->Row, (TRowPos{2, 0})); // Main/Title matches too, but is hidden
        QVERIFY(found->Wrapped);
        found = FindMatch(tables, filter, {2, 0}, TSearchDirection::Backward, matches, recording, fcAll);
        QCOMPARE(found->Row, (TRowPos{2, 0}));
        QVERIFY(found->Wrapped);
        TMatchCounter counter;
        counter.Step(tables, filter, matches, recording, fcAll, [] { return true; });
        QCOMPARE(counter.Count(), 1);

        // From Dialogs/Cancel, the next shown row with an empty translation is Genre/16.
        const auto empty = FindRow(tables, filter, {1, 1}, TSearchDirection::Forward, false,
                                   [&](TRowPos row) { return tables.TranslationEmpty(row); });
        QCOMPARE(empty->Row, (TRowPos{2, 0}));
        // From Genre/16 the only other shown empty row, Dialogs/Cancel, lies behind the start, and
        // with false passed FindRow finds nothing rather than coming round to it.
        QVERIFY(!FindRow(tables, filter, {2, 0}, TSearchDirection::Forward, false,
                         [&](TRowPos row) { return tables.TranslationEmpty(row); }));

        // A text filter without Only Empty: in Main only Title's "Recording" is shown, and no
        // Dialogs row matches.
        filter.Build(tables, false, &recording, fcAll);
        QCOMPARE(*filter.ShownRows(0), std::vector<int>{0});
        QCOMPARE(filter.ShownCount(tables, 1), 0);
        filter.Clear();
        QVERIFY(!filter.IsActive());
        // Once cleared, the filter shows all three of Main's rows again.
        QCOMPARE(filter.ShownCount(tables, 0), 3);
    }
};

// Runs without an application object, since these tests create no widgets.
QTEST_APPLESS_MAIN(TestFindSearch)
#include "test_find_search.moc"
