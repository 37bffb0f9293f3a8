// Checking a translation of the 500,000-entry bench file against a reference
// of the same size, one row as the user types, and exporting the whole file
// against saving it.
#include "Bench.h"

#include "check/UCheckFile.h"
#include "data/UStrStrings.h"
#include "exchange/UExchangeUnits.h"
#include "exchange/UPoFile.h"
#include "exchange/UXliffFile.h"

#include <QTemporaryDir>

namespace {

// Gives 0 rather than dividing when b is zero or negative, as with a save timed at 0 ms.
double Ratio(double a, double b)
{
    return b > 0 ? a / b : 0;
}

} // namespace

// Rows are numbered across sections, from 0: row 120 loses its last character, and with
// extraPlaceholders row 150 also gains " %d", as does row 0.
void LoadTranslatedLargeFile(const QString& path, TStrStrings& globalized, TStrStrings& reference,
                             TStrStrings& translation, bool extraPlaceholders)
{
    // KeepEmpty is set before the load, so it governs how the globalized table is read; the
    // reference comes from the same file.
    globalized.KeepEmpty = true;
    globalized.LoadFromFile(path);
    reference.LoadFromFile(path);
    int row = 0;
    for (int s = 0; s < reference.SectionCount(); ++s) {
        const TEntryList& entries = reference.EntriesAt(s);
        for (int e = 0; e < entries.Count(); ++e, ++row) {
            QString text = entries.ValueAt(e).toUpper();
            if (row % 10 == 0)
                text.chop(1);
            if (extraPlaceholders && row % 50 == 0)
                text += QStringLiteral(" %d");
            // Each reference row gets a translated row under the same section and name.
            translation.SetValue(reference.SectionName(s), entries.NameAt(e), text);
        }
    }
}

LINGRID_BENCH("checks and exchange")
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.xml"));
    WriteLargeFile(path);
    TStrStrings globalized, reference, translation;
    LoadTranslatedLargeFile(path, globalized, reference, translation, true);

    size_t rows = 0;
    const double fileMs = BestMs(3, [&] { rows = CheckFile(globalized, reference, translation).size(); });
    PrintFigure(QStringLiteral("rows with problems of 500,000"), double(rows), QStringLiteral("rows"));
    PrintFigure(QStringLiteral("CheckFile, every row (target <= 500)"), fileMs, QStringLiteral("ms"));

    // One row as the editor checks it after a keystroke: both texts looked up
    // by name, then checked.
    const QString section = globalized.SectionName(1000);
    const QString name = globalized.EntriesAt(1000).NameAt(125);
    constexpr int Repeats = 100000;
    size_t problems = 0;
    const double rowMs = BestMs(3, [&] {
        for (int i = 0; i < Repeats; ++i)
            problems += CheckTranslation(reference.GetValue(section, name),
                                         translation.GetValue(section, name) + QStringLiteral("&Übersetzung %s."))
                            .size();
    });
    if (problems == 0)
        qWarning("the row showed no problem");
    // The loop's best time divided by 100,000 gives the time of one row.
    PrintFigure(QStringLiteral("one row: two lookups and CheckTranslation (target <= 0.05)"), rowMs / Repeats,
                QStringLiteral("ms"));

    const QString saved = dir.filePath(QStringLiteral("saved.xml"));
    // Every save overwrites the same file.
    const double saveMs = BestMs(3, [&] { translation.SaveToFile(saved); });
    const TExchangeHeader header{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("large.xml")};
    const QString xliff = dir.filePath(QStringLiteral("large.xlf"));
    // The units are built once, outside the timings, so the XLIFF and PO figures cover only the
    // writing.
    const TExchangeUnits units(globalized, reference, translation);
    const double xliffMs = BestMs(3, [&] { WriteXliffFile(xliff, units, header); });
    const QString po = dir.filePath(QStringLiteral("large.po"));
    const double poMs = BestMs(3, [&] { WritePoFile(po, units, header); });
    PrintFigure(QStringLiteral("SaveToFile of the translation"), saveMs, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("export as XLIFF"), xliffMs, QStringLiteral("ms"));
    // Each export is set against SaveToFile of the same translation: 2 means twice as long.
    PrintFigure(QStringLiteral("  ratio to saving (target <= 2)"), Ratio(xliffMs, saveMs), QStringLiteral("x"));
    PrintFigure(QStringLiteral("export as PO"), poMs, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("  ratio to saving (target <= 2)"), Ratio(poMs, saveMs), QStringLiteral("x"));
}
