/*
 * Groups grid rows by identical reference text, so that a row's translation can be compared with
 * the translations of its twins. Build walks the globalized table once and chains rows of equal
 * text through an index array. It then keeps only chains of two or more rows, as groups with a map
 * from row to group. Differing reads each group member's translation as it is at query time.
 * BuildConsistencyLater runs Build on the global pool and delivers the index through a future.
 */
#include "memory/UConsistency.h"

#include "data/UStrStrings.h"

#include <QPromise>
#include <QThreadPool>
#include <memory>

QStringView TextAt(const TStrStrings& globalized, const TStrStrings& table, TGridRow row)
{
    // The section is looked up by the globalized section's name; a missing section gives an empty
    // view.
    const TEntryList* section = table.GetSection(globalized.SectionName(row.Section));
    return section ? section->LookupValueOf(globalized.EntriesAt(row.Section), row.Entry) : QStringView();
}

void TConsistencyIndex::Build(const TStrStrings& globalized, const TStrStrings& reference)
{
    Clear();
    // The rows with a reference text in tree order, each linked to the next
    // of its text: most texts are a row's own, and a list or a copy of the
    // text each would cost an allocation per row.
    std::vector<TGridRow> rows;
    std::vector<int> next;
    // The keys are views into the reference table, which stays alive for all of Build.
    QHash<QStringView, std::pair<int, int>> runs; // text (in reference) -> first and last of its rows
    qsizetype count = 0;
    // Counting the entries first lets the vectors and the hash be sized once.
    for (int s = 0; s < globalized.SectionCount(); ++s)
        count += globalized.EntriesAt(s).Count();
    rows.reserve(size_t(count));
    next.reserve(size_t(count));
    runs.reserve(count);
    for (int s = 0; s < globalized.SectionCount(); ++s)
        for (int e = 0; e < globalized.EntriesAt(s).Count(); ++e) {
            const QStringView text = TextAt(globalized, reference, {s, e});
            // Rows without a reference text join no group.
            if (text.isEmpty())
                continue;
            const int row = int(rows.size());
            rows.push_back({s, e});
            next.push_back(-1);
            // Each new row is linked after the run's last row. Rows 0, 3 and 7 of one text end
            // with the run {0, 7} and the links 0→3, 3→7 and 7→−1.
            if (const auto run = runs.find(text); run != runs.end()) {
                next[size_t(run->second)] = row;
                run->second = row;
            } else {
                runs.insert(text, {row, row});
            }
        }
    // QHash order is unspecified, so group numbers follow it; the rows within a group stay in tree
    // order.
    for (const auto& [first, last] : std::as_const(runs)) {
        if (first == last)
            continue;
        std::vector<TGridRow> group;
        for (int row = first; row >= 0; row = next[size_t(row)]) {
            FGroupOf.insert(Key(rows[size_t(row)]), int(FGroups.size()));
            group.push_back(rows[size_t(row)]);
        }
        FGroups.push_back(std::move(group));
    }
}

std::vector<TConsistencyIndex::TDifferent> TConsistencyIndex::Differing(const TStrStrings& globalized,
                                                                        const TStrStrings& translation,
                                                                        TGridRow row) const
{
    std::vector<TDifferent> differing;
    const QStringView own = TextAt(globalized, translation, row);
    const auto group = FGroupOf.constFind(Key(row));
    // A row in no group, or one with no translation of its own, differs from nothing.
    if (own.isEmpty() || group == FGroupOf.constEnd())
        return differing;
    for (const TGridRow& other : FGroups[size_t(*group)]) {
        const QStringView text = TextAt(globalized, translation, other);
        if (!(other == row) && !text.isEmpty() && text != own)
            differing.push_back({other, text.toString()});
    }
    return differing;
}

QFuture<TConsistencyIndex> BuildConsistencyLater(std::shared_ptr<const TStrStrings> globalized,
                                                 std::shared_ptr<const TStrStrings> reference)
{
    // The promise is shared so that the pool task can report after this function returns. The
    // tables' shared pointers keep them alive until Build ends.
    auto promise = std::make_shared<QPromise<TConsistencyIndex>>();
    QFuture<TConsistencyIndex> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, globalized = std::move(globalized),
                                          reference = std::move(reference)] {
        TConsistencyIndex index;
        index.Build(*globalized, *reference);
        promise->addResult(std::move(index));
        promise->finish();
    });
    return future;
}
