// What changed in the reference, over the 500,000-entry bench file: reading
// the record of reference texts and finding the changed rows, against the
// open of the translation it is part of.
#include "Bench.h"

#include "basis/UReferenceBasis.h"
#include "check/UProblemIndex.h"
#include "data/UStrStrings.h"
#include "rows/UProgressIndex.h"
#include "storage/UBasisFile.h"

#include <QFileInfo>
#include <QTemporaryDir>

LINGRID_BENCH("reference basis")
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.xml"));
    WriteLargeFile(path);
    TStrStrings globalized, reference, translation;
    LoadTranslatedLargeFile(path, globalized, reference, translation, false);
    const QString translationPath = dir.filePath(QStringLiteral("translation.xml"));
    translation.SaveToFile(translationPath);
    TGroupRows rows;
    rows.Build(globalized);

    // Saved against this reference, which then changes in every hundredth row.
    const QString recordPath = dir.filePath(QStringLiteral("basis/record"));
    {
        TReferenceBasis saved;
        saved.Reset(rows);
        saved.Settle(reference, translation);
        SaveBasis(saved, recordPath);
    }
    int edited = 0;
    for (int g = 0; g < globalized.SectionCount(); ++g)
        for (int e = g % 100; e < globalized.EntriesAt(g).Count(); e += 100, ++edited)
            reference.SetValue(globalized.SectionName(g), globalized.EntriesAt(g).NameAt(e),
                               QStringLiteral("A new reference text"));
    PrintFigure(QStringLiteral("record of 500,000 rows"), double(QFileInfo(recordPath).size()) / (1 << 20),
                QStringLiteral("MiB"));

    // The open: the translation read into a fresh table and indexed.
    const double openMs = BestMs(3, [&] {
        TStrStrings opened;
        opened.LoadFromFile(translationPath);
        TProgressIndex progress;
        progress.Build(rows, opened);
        TProblemIndex problems;
        problems.Build(rows, reference, opened, {});
    });
    TReferenceBasis basis;
    const double recordMs = BestMs(3, [&] {
        LoadBasis(basis, rows, recordPath);
        basis.Refresh(reference, translation);
    });
    if (basis.Changed() != edited)
        qFatal("%lld rows changed, not %d", basis.Changed(), edited);
    PrintFigure(QStringLiteral("open: load the translation, progress and problem index"), openMs, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("record read, changed rows found"), recordMs, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("  added to the open (target <= 0.10)"), recordMs / openMs, QStringLiteral("x"));

    const double saveMs = BestMs(3, [&] {
        basis.Settle(reference, translation);
        SaveBasis(basis, recordPath);
    });
    PrintFigure(QStringLiteral("record settled and written, as at a save"), saveMs, QStringLiteral("ms"));
}
