// Replace All's preview on a large translation: 500,000 rows in 2,000 groups
// of 250, every tenth translation empty, the progress index kept as the window
// keeps it. Target: <= 300 ms for a preview. Then the preview's dialog over
// the rows of the last one, until shown and painted (wall).
#include "Bench.h"
#include "BenchSearchTables.h"

#include "data/UStrStrings.h"
#include "find/UReplacePreview.h"
#include "find/URowFilter.h"
#include "rows/UProgressIndex.h"
#include "ui/UReplacePreviewDialog.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>

LINGRID_BENCH("replace")
{
    constexpr int Groups = TBenchSearchTables::GroupCount;
    constexpr int EntriesPerGroup = TBenchSearchTables::EntriesPerGroup;
    TBenchSearchTables source(QStringLiteral("."));
    const TStrStrings& globalized = source.Globalized;
    const TStrStrings& from = source.From;
    const TStrStrings& to = source.To;
    const QStringList& groups = source.Groups;
    TGroupRows rows;
    rows.Build(globalized);
    TProgressIndex progress;
    progress.Build(rows, to);
    const TSearchTables tables(globalized, from, to, groups, &progress);
    const TRowFilter all;

    std::vector<TReplaceRow> preview;
    const auto figure = [&](const QString& label, const TFindOptions& options, const QString& replacement,
                            size_t rows) {
        const TTextReplacer replacer(options, replacement);
        double ms = 1e300;
        for (int run = 0; run < 3; ++run) {
            // Freeing a preview is not part of making the next one.
            preview.clear();
            preview.shrink_to_fit();
            ms = std::min(ms, BestMs(1, [&] { preview = PreviewReplaceAll(tables, all, replacer); }));
            if (preview.size() != rows)
                qFatal("the preview lists %zu rows, not %zu", preview.size(), rows);
        }
        PrintFigure(label + QStringLiteral(" (target <= 300)"), ms, QStringLiteral("ms"));
    };
    constexpr size_t Translated = size_t(Groups) * EntriesPerGroup * 9 / 10;
    figure(QStringLiteral("preview, a word of every translation"), TFindOptions{QStringLiteral("gruppe")},
           QStringLiteral("Abteilung"), Translated);
    figure(QStringLiteral("preview, a word of few translations"), TFindOptions{QStringLiteral("Nummer 123 der")},
           QStringLiteral("Nr. 123 der"), Groups);
    TFindOptions captures{QStringLiteral("Nummer (\\d+) der Gruppe (\\d+)\\.")};
    captures.RegularExpression = true;
    figure(QStringLiteral("preview, captures in every translation, each breaking a check"), captures,
           QStringLiteral("\\2/\\1"), Translated);

    QElapsedTimer timer;
    timer.start();
    TReplacePreviewDialog dialog(preview, [&](TRowPos row) { return groups[row.Group] + u'/' + QString::number(row.Index); },
                                 TTextReplacer(captures, QStringLiteral("\\2/\\1")));
    dialog.show();
    QApplication::processEvents();
    PrintFigure(QStringLiteral("the preview's dialog over those rows, until shown (wall)"),
                double(timer.nsecsElapsed()) / 1e6, QStringLiteral("ms"));
}
