// The editor's problem index over the 500,000-entry bench file with a
// reference of the same size: the pass after Open, and one row as the user types.
#include "Bench.h"

#include "check/UProblemIndex.h"
#include "data/UStrStrings.h"

#include <QTemporaryDir>

LINGRID_BENCH("problem index")
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.xml"));
    WriteLargeFile(path);
    TStrStrings globalized, reference, translation;
    LoadTranslatedLargeFile(path, globalized, reference, translation, false);

    TGroupRows rows;
    rows.Build(globalized);
    TProblemIndex index;
    const double buildMs = BestMs(3, [&] { index.Build(rows, reference, translation, {}); });
    PrintFigure(QStringLiteral("problems found in 500,000 rows"),
                double(index.Counts().Errors + index.Counts().Warnings + index.Counts().Notes),
                QStringLiteral("problems"));
    PrintFigure(QStringLiteral("Build, every row"), buildMs, QStringLiteral("ms"));

    // One keystroke: the cell's value stored, then the index told; the texts
    // alternate so that the row gains and loses a problem.
    const int group = 1000;
    const QString section = globalized.SectionName(group);
    const QString name = globalized.EntriesAt(group).NameAt(125);
    const QString base = translation.GetValue(section, name);
    const QString texts[] = {base + QStringLiteral(" %d"), base};
    constexpr int Repeats = 100000;
    const double rowMs = BestMs(3, [&] {
        for (int i = 0; i < Repeats; ++i) {
            translation.SetValue(section, name, texts[i % 2]);
            index.EntryChanged(reference, translation, group, name);
        }
    });
    PrintFigure(QStringLiteral("one row typed: SetValue and EntryChanged (target <= 0.05)"), rowMs / Repeats,
                QStringLiteral("ms"));
    PrintFigure(QStringLiteral("Next Problem from the first row, FindProblem"),
                BestMs(3, [&] {
                    for (int i = 0; i < Repeats; ++i)
                        index.FindProblem({0, -1}, TSearchDirection::Forward);
                }) / Repeats,
                QStringLiteral("ms"));
}
