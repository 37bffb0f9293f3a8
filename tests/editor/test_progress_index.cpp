/*
 * Checks the progress index, which holds each group's row count and empty-translation count,
 * against a direct recount of the globalized and translated tables. agreesWithRecount applies
 * random cell edits, group imports, clears and replacements of the to-table, then calls the
 * matching index update (EntryChanged, RebuildGroup or Build) and compares the index through
 * Disagreement. rowsSharingAName covers rows whose names differ only in letter case. The
 * data-driven pair covers TranslatedPercent's edge values.
 */
#include "data/UStrStrings.h"
#include "rows/UProgressIndex.h"

#include <QtTest>

namespace {

// Compares the index with a plain recount of both tables; empty when they agree.
QString Disagreement(const TProgressIndex& index, const TStrStrings& globalized, const TStrStrings& to)
{
    // The group counts are compared first because the loop below indexes the index by the
    // globalized section number.
    if (index.GroupCount() != globalized.SectionCount())
        return QStringLiteral("group count %1, want %2").arg(index.GroupCount()).arg(globalized.SectionCount());
    qint64 total = 0;
    qint64 empty = 0;
    for (int g = 0; g < globalized.SectionCount(); ++g) {
        const QString group = globalized.SectionName(g);
        const TEntryList* names = globalized.GetSection(group);
        int groupEmpty = 0;
        for (int row = 0; row < names->Count(); ++row) {
            // A row is expected empty whenever the to-table yields an empty value for its group
            // and name, whether the group is missing, the name is missing or the stored value is
            // empty.
            const bool want = to.GetValue(group, names->NameAt(row)).isEmpty();
            groupEmpty += want;
            // Rows are checked before the group figures, so the first disagreeing row is what gets
            // reported.
            if (index.IsEmptyAt(g, row) != want)
                return QStringLiteral("group %1 row %2: empty %3").arg(g).arg(row).arg(!want);
        }
        // The group name is compared as well, so the index must keep the globalized section order.
        if (index.GroupName(g) != group || index.GroupTotal(g) != names->Count()
            || index.GroupEmpty(g) != groupEmpty)
            return QStringLiteral("group %1: %2 of %3 empty, want %4 of %5")
                .arg(g)
                .arg(index.GroupEmpty(g))
                .arg(index.GroupTotal(g))
                .arg(groupEmpty)
                .arg(names->Count());
        total += names->Count();
        empty += groupEmpty;
    }
    // The file totals are the sums of the group figures, kept in qint64 like the totals they are
    // compared with.
    if (index.Total() != total || index.Empty() != empty)
        return QStringLiteral("file: %1 of %2 empty, want %3 of %4")
            .arg(index.Empty())
            .arg(index.Total())
            .arg(empty)
            .arg(total);
    return {};
}

// Names from a small pool, in any letter case, so that they collide often.
QString RandomName(QRandomGenerator& random)
{
    // The pool holds thirty names, and one draw in three is upper-cased, so "n7" and "N7" both
    // occur.
    QString name = QStringLiteral("n%1").arg(random.bounded(30));
    return random.bounded(3) == 0 ? name.toUpper() : name;
}

// Writes 25 random names with the value "t" into each group under its lower-cased name, so group
// names in the translation differ in case from the globalized ones.
void FillTranslation(TStrStrings& to, const TStrStrings& globalized, QRandomGenerator& random)
{
    for (int g = 0; g < globalized.SectionCount(); ++g) {
        if (random.bounded(6) == 0)
            continue; // a group the translation lacks
        for (int i = 0; i < 25; ++i)
            to.SetValue(globalized.SectionName(g).toLower(), RandomName(random), QStringLiteral("t"));
    }
}

} // namespace

class TestProgressIndex : public QObject {
    Q_OBJECT
private slots:
    // Random cell edits, genre-like imports into one group, New and Open; after
    // each the index must equal a recount. The globalized table has names that
    // repeat within a group, an entry without a name, a group without entries
    // and two groups whose names match.
    void agreesWithRecount()
    {
        // The fixed seed replays the same sequence of operations, so a failing step can be
        // reproduced.
        QRandomGenerator random(12);
        TStrStrings globalized;
        globalized.KeepEmpty = true;
        // "Empty" gets no entries, and "Dup" and "DUP" differ only in case.
        for (const char* group : {"Main", "Dialogs", "Empty", "Genre", "Dup", "DUP", "Last"}) {
            globalized.AddSection(QString::fromLatin1(group));
            if (qstrcmp(group, "Empty") == 0)
                continue;
            TEntryList& entries = *globalized.GetSection(QString::fromLatin1(group));
            for (int i = 0; i < 40; ++i)
                entries.Append(RandomName(random) + u'=');
            entries.Append(QStringLiteral("no name"));
        }
        auto to = std::make_unique<TStrStrings>();
        FillTranslation(*to, globalized, random);
        TGroupRows rows;
        // The rows are built once, since the globalized table never changes; New and Open reuse
        // them.
        rows.Build(globalized);
        TProgressIndex index;
        index.Build(rows, *to);
        QCOMPARE(Disagreement(index, globalized, *to), QString());

        // Operations are split about 75 % edits, 15 % imports, 5 % New and 5 % Open.
        for (int step = 0; step < 400; ++step) {
            const int op = random.bounded(100);
            QString what;
            if (op < 75) {
                // A cell edit: the grid stores the row's name into the current group.
                const int g = random.bounded(globalized.SectionCount());
                const QString group = globalized.SectionName(g);
                const TEntryList* names = globalized.GetSection(group);
                // The group without entries gives nothing to edit, so this step skips the recount
                // as well.
                if (names->Count() == 0)
                    continue;
                const QString name = names->NameAt(random.bounded(names->Count()));
                // A value of "x" or empty, chosen at random, makes rows flip in both directions.
                to->SetValue(group, name, random.bounded(2) ? QStringLiteral("x") : QString());
                // The index is given the group and the name, not the row, so it must update every
                // row that shares that name.
                index.EntryChanged(*to, g, name);
                what = QStringLiteral("edit of %1 in %2").arg(name, group);
            } else if (op < 90) {
                // The group name is upper-cased, so "Dup" and "DUP" both become "DUP" and
                // RebuildGroup must cope with a name that matches two groups.
                const QString group = globalized.SectionName(random.bounded(globalized.SectionCount())).toUpper();
                for (int i = 0; i < 10; ++i)
                    to->SetValue(group, RandomName(random), random.bounded(3) ? QStringLiteral("g") : QString());
                index.RebuildGroup(*to, group);
                what = QStringLiteral("import into ") + group;
            } else if (op < 95) {
                to->Clear();
                index.Build(rows, *to);
                what = QStringLiteral("new");
            } else {
                // Open replaces the whole to-table object, and Build then runs against the new
                // one.
                auto opened = std::make_unique<TStrStrings>();
                FillTranslation(*opened, globalized, random);
                to = std::move(opened);
                index.Build(rows, *to);
                what = QStringLiteral("open");
            }
            const QString disagreement = Disagreement(index, globalized, *to);
            QVERIFY2(disagreement.isEmpty(), qPrintable(QStringLiteral("step %1, %2: ").arg(step).arg(what)
                                                        + disagreement));
        }
    }

    // Rows of one name follow the to-table's first match of it, whichever row
    // is edited; a second entry of that name in the to-table takes over once
    // the first is removed.
    void rowsSharingAName()
    {
        TStrStrings globalized;
        globalized.KeepEmpty = true;
        globalized.AddSection(QStringLiteral("Main"));
        // Three of the four rows spell "title" in different cases; Quit is row 1.
        for (const char* text : {"Title=", "Quit=", "TITLE=", "title="})
            globalized.GetSection(QStringLiteral("Main"))->Append(QString::fromLatin1(text));
        TStrStrings to;
        // A single entry named "title" fills all three title rows, so only Quit counts as empty.
        to.SetValue(QStringLiteral("Main"), QStringLiteral("title"), QStringLiteral("Otsikko"));
        TGroupRows rows;
        rows.Build(globalized);
        TProgressIndex index;
        index.Build(rows, to);
        QCOMPARE(index.GroupEmpty(0), 1);
        QVERIFY(index.IsEmptyAt(0, 1));

        // Storing an empty value removes the first match, so all three title rows turn empty: 4 of
        // 4.
        to.SetValue(QStringLiteral("Main"), QStringLiteral("TITLE"), QString());
        index.EntryChanged(to, 0, QStringLiteral("TITLE"));
        QCOMPARE(index.GroupEmpty(0), 4);
        QCOMPARE(index.Empty(), 4);

        TEntryList& translations = *to.GetSection(QStringLiteral("Main"));
        // Appending directly bypasses SetValue, so the first match for any case of "title" is now
        // "Title=first".
        translations.Append(QStringLiteral("Title=first"));
        translations.Append(QStringLiteral("TITLE=second"));
        index.EntryChanged(to, 0, QStringLiteral("title"));
        QCOMPARE(index.GroupEmpty(0), 1);
        // Removing "Title=first" makes "TITLE=second" the first match, as the GetValue check
        // confirms; the title rows stay filled.
        to.SetValue(QStringLiteral("Main"), QStringLiteral("Title"), QString());
        index.EntryChanged(to, 0, QStringLiteral("Title"));
        QCOMPARE(to.GetValue(QStringLiteral("Main"), QStringLiteral("title")), QStringLiteral("second"));
        QCOMPARE(index.GroupEmpty(0), 1);
        QCOMPARE(Disagreement(index, globalized, to), QString());
    }

    // With nothing to translate the result counts as 100, and results round down: 2/3 gives 66 and
    // 999/1000 gives 99.
    void translatedPercent_data()
    {
        QTest::addColumn<qint64>("translated");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("percent");
        QTest::newRow("nothing to translate") << qint64(0) << qint64(0) << 100;
        QTest::newRow("none") << qint64(0) << qint64(7) << 0;
        QTest::newRow("two thirds, rounded down") << qint64(2) << qint64(3) << 66;
        QTest::newRow("one short of done") << qint64(999) << qint64(1000) << 99;
        QTest::newRow("done") << qint64(500000) << qint64(500000) << 100;
    }
    void translatedPercent()
    {
        QFETCH(qint64, translated);
        QFETCH(qint64, total);
        QFETCH(int, percent);
        QCOMPARE(TranslatedPercent(translated, total), percent);
    }
};

// The test runs without a GUI because it creates no widgets.
QTEST_GUILESS_MAIN(TestProgressIndex)
#include "test_progress_index.moc"
