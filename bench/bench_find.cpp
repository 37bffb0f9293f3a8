// Find and filter on a large translation: 500,000 entries in 2,000 groups of
// 250, each with a reference text and a translation, every tenth translation empty.
#include "Bench.h"
#include "BenchSearchTables.h"

#include "data/UStrStrings.h"
#include "rows/UProgressIndex.h"
#include "find/UEntrySearch.h"
#include "find/UMatchCache.h"
#include "find/URowFilter.h"
#include "find/UTextMatcher.h"

#include <QStringList>
#include <limits>

LINGRID_BENCH("find")
{
    constexpr int Groups = TBenchSearchTables::GroupCount;
    TBenchSearchTables source;
    const TStrStrings& globalized = source.Globalized;
    const TStrStrings& from = source.From;
    TStrStrings& to = source.To;
    const QStringList& groups = source.Groups;
    to.SetValue(groups.last(), QStringLiteral("Entry.1999.248"), QStringLiteral("Die Straße am Ende"));
    TGroupRows rows;
    rows.Build(globalized);
    TProgressIndex progress;
    progress.Build(rows, to);
    // Each figure twice: looking up every row by name, and with the window's
    // progress index, which lets the search scan the tables' entries instead.
    for (const bool indexed : {false, true}) {
        const TSearchTables tables(globalized, from, to, groups, indexed ? &progress : nullptr);
        const QString how = indexed ? QStringLiteral(", indexed") : QStringLiteral(", by lookups");
        const TRowFilter all;

        // The first search tests every row on its way; later ones go over the
        // matches it kept, but for the group that a typed text changed.
        const TTextMatcher nearEnd(TFindOptions{QStringLiteral("STRASSE")});
        TMatchCache matches;
        std::optional<TFoundRow> found;
        const double first = BestMs(5, [&] {
            matches.Invalidate();
            found = FindMatch(tables, all, {0, 0}, TSearchDirection::Forward, matches, nearEnd, fcAll);
        });
        if (!found || found->Row != TRowPos{Groups - 1, 248})
            qFatal("the search missed the entry near the end");
        PrintFigure(QStringLiteral("Find Next, plain text near the end, first search") + how, first,
                    QStringLiteral("ms"));
        const double next = BestMs(5, [&] {
            matches.InvalidateGroup(Groups / 2);
            found = FindMatch(tables, all, {0, 0}, TSearchDirection::Forward, matches, nearEnd, fcAll);
        });
        if (!found || found->Row != TRowPos{Groups - 1, 248})
            qFatal("the search over kept matches missed the entry near the end");
        PrintFigure(QStringLiteral("Find Next, plain text near the end, next step") + how, next,
                    QStringLiteral("ms"));

        const TTextMatcher common(TFindOptions{QStringLiteral("nummer 12")});
        TMatchCounter counter;
        const double count = BestMs(5, [&] {
            counter.Restart();
            matches.Invalidate();
            counter.Step(tables, all, matches, common, fcAll, [] { return true; });
        });
        if (counter.Count() != Groups * 11 - Groups)
            qFatal("wrong count: %d", counter.Count());
        PrintFigure(QStringLiteral("Count all matches of a plain text") + how, count, QStringLiteral("ms"));

        TFindOptions regexOptions{QStringLiteral("Nummer \\d+5 der")};
        regexOptions.RegularExpression = true;
        const TTextMatcher regex(regexOptions);
        const double regexCount = BestMs(3, [&] {
            counter.Restart();
            matches.Invalidate();
            counter.Step(tables, all, matches, regex, fcTo, [] { return true; });
        });
        PrintFigure(QStringLiteral("Count a regular expression over all translations") + how, regexCount,
                    QStringLiteral("ms"));

        TRowFilter filter;
        const double onlyEmpty = BestMs(5, [&] {
            filter.Build(tables, true, nullptr, fcAll);
            filter.Clear();
        });
        PrintFigure(QStringLiteral("Only Empty on and off") + how, onlyEmpty, QStringLiteral("ms"));
    }
}
