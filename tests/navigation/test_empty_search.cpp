/*
 * Checks TProgressIndex::FindEmpty, which finds the next or previous untranslated entry from a
 * cursor across the globalized groups. Each case builds a globalized table with empty texts and a
 * to-table that uses other letter case, builds TGroupRows from the globalized table, and then
 * builds the index from those rows and the to-table, in that order. The cursor is given as a grid
 * row, one more than the entry index. A large randomized test compares the index with a plain
 * linear scan, including after cells are edited through EntryChanged.
 */
#include "data/UStrStrings.h"
#include "rows/UProgressIndex.h"

#include <QtTest>

// Lets TSearchDirection be used as a QTest data column.
Q_DECLARE_METATYPE(TSearchDirection)

class TestEmptySearch : public QObject {
    Q_OBJECT
private slots:
    void search_data()
    {
        // layout: "Group:Entry,Entry;Group:Entry"; every entry not listed in
        // `empties` has a translation in the to-table.
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("empties");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("row");
        QTest::addColumn<TSearchDirection>("direction");
        QTest::addColumn<QString>("foundGroup"); // empty: nothing found
        QTest::addColumn<int>("foundIndex");

        const QString three = QStringLiteral("First:A1,A2,A3;Middle:B1,B2;Last:C1,C2,C3");
        const auto F = TSearchDirection::Forward;
        const auto B = TSearchDirection::Backward;
        // Cursor row 1 is entry A1 (index 0). Searching forward passes the translated A2 and finds
        // A3 at index 2.
        QTest::newRow("forward in group") << three << QStringList{"A1", "A3"} << 0 << 1 << F << "First" << 2;
        QTest::newRow("forward takes the nearest") << three << QStringList{"C2", "C3"} << 2 << 1 << F << "Last" << 1;
        // A1 is empty, but it is the cursor's own entry and does not count. Nothing else is empty,
        // so nothing is found.
        QTest::newRow("forward skips the cursor entry") << three << QStringList{"A1"} << 0 << 1 << F << "" << -1;
        // From A3 (row 3), B1 in Middle at index 0 is nearer than C1, so the search stops there.
        QTest::newRow("forward into next group") << three << QStringList{"A1", "B1", "C1"} << 0 << 3 << F << "Middle"
                                                 << 0;
        // The search passes the fully translated Middle group to reach C2 at index 1.
        QTest::newRow("forward over a translated group") << three << QStringList{"C2"} << 0 << 1 << F << "Last" << 1;
        QTest::newRow("last row of last group, earlier empties")
            << three << QStringList{"A1", "B2", "C1", "C2"} << 2 << 3 << F << "" << -1;
        // From B1 forward no entry is empty. A1 lies behind the cursor and is not reached by
        // wrapping around.
        QTest::newRow("forward never wraps") << three << QStringList{"A1"} << 1 << 1 << F << "" << -1;
        QTest::newRow("backward in group") << three << QStringList{"C1", "C2"} << 2 << 3 << B << "Last" << 1;
        QTest::newRow("backward skips the cursor entry") << three << QStringList{"A2"} << 0 << 2 << B << "" << -1;
        // From B1 backward, Middle has nothing earlier. First is searched from its end, so A3
        // (index 2) is found before A1.
        QTest::newRow("backward into previous group, from its end")
            << three << QStringList{"A1", "A3", "C2"} << 1 << 1 << B << "First" << 2;
        // From C1 backward the search passes all of Middle and A3, A2 before landing on A1 at
        // index 0.
        QTest::newRow("backward moves up through a group")
            << three << QStringList{"A1"} << 2 << 1 << B << "First" << 0;
        QTest::newRow("row 1 of first group, later empties")
            << three << QStringList{"A3", "B1", "C3"} << 0 << 1 << B << "" << -1;
        QTest::newRow("backward never wraps") << three << QStringList{"C3"} << 1 << 2 << B << "" << -1;
        // With B1 and B2 both empty, the to-table gets no "middle" section at all. A group missing
        // from the to-table still counts as empty entries.
        QTest::newRow("group without to-section") << three << QStringList{"B1", "B2"} << 0 << 3 << F << "Middle"
                                                  << 0;
        QTest::newRow("everything translated") << three << QStringList{} << 0 << 1 << F << "" << -1;
        QTest::newRow("single entry, forward") << "Only:X" << QStringList{"X"} << 0 << 1 << F << "" << -1;
        QTest::newRow("single entry, backward") << "Only:X" << QStringList{"X"} << 0 << 1 << B << "" << -1;
        // From Y (G2, translated) backward, the one-entry group G1 gives X at index 0.
        QTest::newRow("one-entry groups") << "G1:X;G2:Y;G3:Z" << QStringList{"X", "Z"} << 1 << 1 << B << "G1" << 0;
    }
    void search()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, empties);
        QFETCH(int, group);
        QFETCH(int, row);
        QFETCH(TSearchDirection, direction);
        QFETCH(QString, foundGroup);
        QFETCH(int, foundIndex);

        TStrStrings globalized;
        // Set before any SetValue call, because every value written into the globalized table is
        // empty.
        globalized.KeepEmpty = true;
        TStrStrings to;
        for (const QString& part : layout.split(u';')) {
            const QString name = part.section(u':', 0, 0);
            for (const QString& entry : part.section(u':', 1).split(u',')) {
                globalized.SetValue(name, entry, QString()); // the master file gives no texts
                // Names in other letter case still match the globalized ones.
                if (!empties.contains(entry))
                    to.SetValue(name.toLower(), entry.toLower(), QStringLiteral("text of ") + entry);
            }
        }

        // Rows are built from the globalized table only. The index then needs both those rows and
        // the to-table.
        TGroupRows rows;
        rows.Build(globalized);
        TProgressIndex index;
        index.Build(rows, to);
        // Grid row r shows entry r - 1.
        const std::optional<TRowPos> found = index.FindEmpty({group, row - 1}, direction);
        if (foundGroup.isEmpty()) {
            // On an unexpected hit, the failure message names the group and index that were found.
            QVERIFY2(!found, found ? qPrintable(rows.GroupName(found->Group) + u' ' + QString::number(found->Index)) : "");
        } else {
            QVERIFY(found);
            QCOMPARE(rows.GroupName(found->Group), foundGroup);
            QCOMPARE(found->Index, foundIndex);
        }
    }

    // The index's search gives the plain scan's result: from many cursors, both
    // directions, with few empties, a group the to-table lacks and a group
    // without entries, before and after cells are edited.
    void largeSearchAgreesWithPlainScan()
    {
        // With 40 groups of 2500 entries, a linear scan and the index can disagree in ways the
        // small layouts would not show.
        constexpr int Groups = 40;
        constexpr int Entries = 2500;
        TStrStrings globalized;
        globalized.KeepEmpty = true;
        TStrStrings to;
        QStringList groups;
        // A fixed seed makes every run draw the same empties, edits and cursors.
        QRandomGenerator random(7);
        for (int g = 0; g < Groups; ++g) {
            const QString group = QStringLiteral("G%1").arg(g);
            groups.append(group);
            // The comma operator adds the section and then takes its entry list. Group 25 keeps
            // the section but gets no entries.
            TEntryList* names = (globalized.AddSection(group), globalized.GetSection(group));
            if (g == 25)
                continue; // a group without entries
            for (int e = 0; e < Entries; ++e) {
                const QString name = QStringLiteral("E%1").arg(e);
                // An entry written as "name=" has an empty value.
                names->Append(name + u'=');
                // Group 31 is never translated. Elsewhere an entry stays empty with a chance of 1
                // in 20000, so empties are rare.
                if (g != 31 && random.bounded(20000) != 0)
                    to.SetValue(group, name, QStringLiteral("t"));
            }
        }
        // step is 1 forward and -1 backward. row is a grid row, so the cursor's entry is row - 1
        // and is never returned.
        const auto plainScan = [&](int group, int row, int step) -> std::optional<TRowPos> {
            for (int h = group; h >= 0 && h < Groups; h += step) {
                const int count = globalized.EntryCount(groups[h]);
                // In the cursor's group, forward starts at index row, the entry after the cursor.
                // Backward starts at row - 2, the entry before it, but no later than the last
                // entry. Other groups start at their first or last entry. For example, backward
                // from row 1 gives -1, so the cursor's group is skipped.
                int i = h != group ? (step > 0 ? 0 : count - 1) : (step > 0 ? row : std::min(row - 2, count - 1));
                // Raises a forward start to 0 and a backward start to -1; at -1 the inner loop
                // ends at once.
                for (i = std::max(i, step > 0 ? 0 : -1); i >= 0 && i < count; i += step)
                    if (to.GetValue(groups[h], globalized.GetSection(groups[h])->NameAt(i)).isEmpty())
                        return TRowPos{h, i};
            }
            return std::nullopt;
        };
        TGroupRows rows;
        rows.Build(globalized);
        TProgressIndex index;
        index.Build(rows, to);
        for (int query = 0; query < 200; ++query) {
            // Edits happen on queries 10, 30, …, 190. Each edit goes to the to-table and, through
            // EntryChanged, to the index, so the index is checked after incremental updates and
            // not only after Build.
            if (query % 20 == 10) {
                // A few cells edited, emptied or filled, as the grid does it.
                for (int edit = 0; edit < 30; ++edit) {
                    const int g = random.bounded(Groups);
                    const QString name = QStringLiteral("E%1").arg(random.bounded(Entries));
                    // About half the edits empty a cell, and half fill it.
                    to.SetValue(groups[g], name, random.bounded(2) ? QStringLiteral("t") : QString());
                    index.EntryChanged(to, g, name);
                }
            }
            const int group = random.bounded(Groups);
            // Rows run from 0 to Entries + 2. That includes row 0 and rows past a group's last
            // entry, and group 25 has no entries at all.
            const int row = random.bounded(Entries + 3);
            for (const TSearchDirection direction : {TSearchDirection::Forward, TSearchDirection::Backward}) {
                const auto want = plainScan(group, row, direction == TSearchDirection::Forward ? 1 : -1);
                // std::optional's == is true when both are empty, or when both hold equal TRowPos
                // values.
                const auto got = index.FindEmpty({group, row - 1}, direction);
                QVERIFY2(got == want, qPrintable(QStringLiteral("group %1 row %2 direction %3")
                                                     .arg(group)
                                                     .arg(row)
                                                     .arg(int(direction))));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestEmptySearch)
#include "test_empty_search.moc"
