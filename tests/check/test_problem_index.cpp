// The problem index: built in one pass, kept per cell, searched without a scan.
#include "check/UProblemIndex.h"
#include "data/UStrStrings.h"

#include <QtTest>

namespace {

using TSections = QList<std::pair<QString, QStringList>>; // group -> "name=value" entries

void Fill(TStrStrings& table, const TSections& sections)
{
    for (const auto& [section, entries] : sections) {
        table.AddSection(section);
        for (const QString& entry : entries)
            table.SetValue(section, entry.section(u'=', 0, 0), entry.section(u'=', 1));
    }
}

// The rows with problems, as "group:row:severity" of each row's worst problem.
QStringList Rows(const TProblemIndex& index, const TStrStrings& globalized)
{
    QStringList rows;
    for (int g = 0; g < index.GroupCount(); ++g)
        for (int r = 0; r < globalized.EntriesAt(g).Count(); ++r)
            if (const auto* problems = index.ProblemsAt(g, r))
                rows.append(QStringLiteral("%1:%2:%3").arg(g).arg(r).arg(CheckSeverityName(problems->front().Severity)));
    return rows;
}

// A - B - C, B holding a duplicate name; the reference has the texts, the
// translation breaks a placeholder in A and B and an accelerator in C.
struct TTables {
    TStrStrings Globalized, From, To;
    TGroupRows Rows;

    TTables()
    {
        Globalized.KeepEmpty = true;
        Fill(Globalized, {{"A", {"one=", "two="}}, {"B", {"x=", "y=", "z="}}, {"C", {"m="}}});
        // A second "y" row in B, as a globalized file may hold.
        Globalized.GetSection(QStringLiteral("B"))->Append(QStringLiteral("y="));
        Fill(From, {{"A", {"one=%d files", "two=Two"}},
                    {"B", {"x=%s here", "y=Why", "z=Zed"}},
                    {"C", {"m=&Menu"}}});
        Fill(To, {{"A", {"one=Dateien", "two=Zwei"}}, {"B", {"x=hier", "y=Warum", "z=Zett"}}, {"C", {"m=Menü"}}});
        Rows.Build(Globalized);
    }
};

} // namespace

class TestProblemIndex : public QObject {
    Q_OBJECT
private slots:
    void buildMatchesCheckFile()
    {
        TTables t;
        TProblemIndex index;
        index.Build(t.Rows, t.From, t.To, {});
        QCOMPARE(Rows(index, t.Globalized), (QStringList{"0:0:error", "1:0:error", "2:0:warning"}));
        QCOMPARE(index.Counts(), CountProblems(CheckFile(t.Globalized, t.From, t.To)));
        QCOMPARE(index.GroupCounts(1).Errors, 1);
        QCOMPARE(index.GroupCounts(2).Warnings, 1);

        TDisabledRules placeholders;
        placeholders.set(size_t(TCheckRule::Placeholders));
        index.Build(t.Rows, t.From, t.To, placeholders);
        QCOMPARE(Rows(index, t.Globalized), (QStringList{"2:0:warning"}));
    }

    // A cell change re-checks every row of that name and keeps the counts
    // equal to a check of the whole file.
    void entryChangeFollowsTheTables()
    {
        TTables t;
        TProblemIndex index;
        index.Build(t.Rows, t.From, t.To, {});
        const auto change = [&](TStrStrings& table, const char* group, const char* name, const char* value) {
            table.SetValue(QString::fromLatin1(group), QString::fromLatin1(name), QString::fromUtf8(value));
            const int g = group[0] - 'A';
            index.EntryChanged(t.From, t.To, g, QString::fromLatin1(name));
            QCOMPARE(index.Counts(), CountProblems(CheckFile(t.Globalized, t.From, t.To)));
        };
        change(t.To, "A", "one", "%d Dateien");
        QCOMPARE(Rows(index, t.Globalized), (QStringList{"1:0:error", "2:0:warning"}));
        // Both rows named "y" take the problem, and both lose it.
        change(t.To, "B", "y", "Warum %d");
        QCOMPARE(Rows(index, t.Globalized), (QStringList{"1:0:error", "1:1:error", "1:3:error", "2:0:warning"}));
        change(t.To, "B", "y", "Warum");
        QCOMPARE(Rows(index, t.Globalized), (QStringList{"1:0:error", "2:0:warning"}));
        // A change of the reference counts as well.
        change(t.From, "C", "m", "Menu");
        QCOMPARE(Rows(index, t.Globalized), (QStringList{"1:0:error"}));
        change(t.To, "B", "x", "");
        QCOMPARE(Rows(index, t.Globalized), QStringList());
    }

    void findProblem_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("row"); // grid row: row r shows entry r - 1
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("found"); // "group:entry" or empty

        const int fwd = int(TSearchDirection::Forward), back = int(TSearchDirection::Backward);
        QTest::newRow("forward from the top") << 0 << 0 << fwd << "0:0";
        QTest::newRow("forward skips the cursor's row") << 0 << 1 << fwd << "1:0";
        QTest::newRow("forward across groups") << 1 << 1 << fwd << "2:0";
        QTest::newRow("forward at the end") << 2 << 1 << fwd << "";
        QTest::newRow("backward across groups") << 2 << 1 << back << "1:0";
        QTest::newRow("backward within a group") << 1 << 3 << back << "1:0";
        QTest::newRow("backward at the start") << 0 << 1 << back << "";
    }

    void findProblem()
    {
        QFETCH(int, group);
        QFETCH(int, row);
        QFETCH(int, direction);
        QFETCH(QString, found);
        TTables t;
        TProblemIndex index;
        index.Build(t.Rows, t.From, t.To, {});
        // Grid row r shows entry r - 1.
        const auto position = index.FindProblem({group, row - 1}, TSearchDirection(direction));
        QCOMPARE(position ? QStringLiteral("%1:%2").arg(position->Group).arg(position->Index) : QString(), found);
    }
};

QTEST_GUILESS_MAIN(TestProblemIndex)
#include "test_problem_index.moc"
