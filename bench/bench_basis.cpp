// What changed in the reference, over the 500,000-entry bench file: reading
// the record of reference texts and finding the changed rows, against the
// open of the translation it is part of; a record of the first version
// (every text in it, UTF-16) against one of today (hashes; the texts apart).
#include "Bench.h"

#include "basis/UBasisHash.h"
#include "basis/UReferenceBasis.h"
#include "check/UProblemIndex.h"
#include "data/UStrStrings.h"
#include "rows/UProgressIndex.h"
#include "storage/UBasisFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The record the first version wrote of the translated rows' reference texts.
void WriteFirstVersionRecord(const QString& path, const TGroupRows& rows, const TStrStrings& reference,
                             const TStrStrings& translation)
{
    // The buffer is built in memory and written at once; every number is four bytes in this
    // machine's byte order, written after the fixed header.
    QByteArray bytes("LGBASIS\1");
    const auto number = [&](quint32 n) { bytes.append(reinterpret_cast<const char*>(&n), sizeof n); };
    // A text is its length in UTF-16 units followed by those units, two bytes each: "Group0" takes
    // 4 + 12 = 16 bytes.
    const auto text = [&](QStringView t) {
        number(quint32(t.size()));
        bytes.append(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
    };
    number(0x01020304);
    number(quint32(rows.GroupCount()));
    // After the group count, each group gives its name, index and row count, then each row gives
    // its index, name and reference text.
    for (int g = 0; g < rows.GroupCount(); ++g) {
        const TEntryList& names = rows.Names(g);
        text(rows.GroupName(g));
        number(quint32(g));
        number(quint32(names.Count()));
        for (int r = 0; r < names.Count(); ++r) {
            // Every row is written, so every row must have a translation; LoadTranslatedLargeFile
            // gives each row a text of at least 39 characters.
            if (translation.GetSection(rows.GroupName(g))->LookupValueOf(names, r).isEmpty())
                qFatal("the bench translates every row");
            number(quint32(r));
            text(names.NameViewAt(r));
            text(reference.GetSection(rows.GroupName(g))->LookupValueOf(names, r));
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the record");
}

} // namespace

LINGRID_BENCH("reference basis")
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.xml"));
    WriteLargeFile(path);
    TStrStrings globalized, reference, translation;
    LoadTranslatedLargeFile(path, globalized, reference, translation, false);
    const QString translationPath = dir.filePath(QStringLiteral("translation.xml"));
    // Written out so that the open below reads a real file.
    translation.SaveToFile(translationPath);
    TGroupRows rows;
    rows.Build(globalized);

    // Saved against this reference, which then changes in every hundredth row.
    const QString recordPath = dir.filePath(QStringLiteral("basis/record"));
    const QString firstVersionPath = dir.filePath(QStringLiteral("first-version-record"));
    {
        // The saved basis is settled and written while the reference is still the one it was saved
        // against; the edits come after this block.
        TReferenceBasis saved;
        saved.Reset(rows);
        saved.Settle(reference, translation);
        SaveBasis(saved, reference, recordPath);
        WriteFirstVersionRecord(firstVersionPath, rows, reference, translation);
    }
    int edited = 0;
    // Section g has entries g % 100, g % 100 + 100, and so on edited: 3 of its 250 when g % 100 <
    // 50, else 2. For example, g = 0 gets 0, 100 and 200, and g = 70 gets 70 and 170; over 2,000
    // sections that makes 5,000 edits.
    for (int g = 0; g < globalized.SectionCount(); ++g)
        for (int e = g % 100; e < globalized.EntriesAt(g).Count(); e += 100, ++edited)
            reference.SetValue(globalized.SectionName(g), globalized.EntriesAt(g).NameAt(e),
                               QStringLiteral("A new reference text"));
    const auto mib = [](const QString& file) { return double(QFileInfo(file).size()) / (1 << 20); };
    PrintFigure(QStringLiteral("record of 500,000 rows, first version"), mib(firstVersionPath), QStringLiteral("MiB"));
    PrintFigure(QStringLiteral("record of 500,000 rows"), mib(recordPath), QStringLiteral("MiB"));

    // The open: the translation read into a fresh table and indexed.
    const double openMs = BestMs(3, [&] {
        TStrStrings opened;
        opened.LoadFromFile(translationPath);
        TProgressIndex progress;
        progress.Build(rows, opened);
        TProblemIndex problems;
        problems.Build(rows, reference, opened, {});
    });
    PrintFigure(QStringLiteral("open: load the translation, progress and problem index"), openMs, QStringLiteral("ms"));
    TReferenceBasis basis;
    // Both records are read into the same basis and refreshed against the edited reference; each
    // must report exactly the rows edited above, so the two formats are checked to agree.
    const auto readRecord = [&](const QString& record) {
        const double ms = BestMs(3, [&] {
            LoadBasis(basis, rows, record);
            basis.Refresh(reference, translation);
        });
        if (basis.Changed() != edited)
            qFatal("%lld rows changed, not %d", basis.Changed(), edited);
        return ms;
    };
    const double firstVersionMs = readRecord(firstVersionPath);
    PrintFigure(QStringLiteral("first version's record read, changed rows found"), firstVersionMs, QStringLiteral("ms"));
    // How much reading the record adds, as a share of the open: 0.05 means 5% more time.
    PrintFigure(QStringLiteral("  added to the open"), firstVersionMs / openMs, QStringLiteral("x"));
    const double recordMs = readRecord(recordPath);
    PrintFigure(QStringLiteral("record read, changed rows found"), recordMs, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("  added to the open (target <= 0.10)"), recordMs / openMs, QStringLiteral("x"));
    // The hashes are folded by XOR into one value that is then tested, so none of them goes
    // unused.
    const double hashMs = BestMs(3, [&] {
        TBasisHash sum = 0;
        for (int g = 0; g < globalized.SectionCount(); ++g)
            for (int e = 0; e < reference.EntriesAt(g).Count(); ++e)
                sum ^= HashOfBasis(reference.EntriesAt(g).ValueViewAt(e));
        if (sum == NoBasis)
            qFatal("no hash");
    });
    PrintFigure(QStringLiteral("  of which hashing every reference text"), hashMs, QStringLiteral("ms"));

    // The first changed row's tooltip reads the texts.
    const TRowPos first{0, basis.ChangedRows(0).front()};
    const double textMs = BestMs(1, [&] {
        if (basis.BasisText(first).isNull())
            qFatal("no text");
    });
    PrintFigure(QStringLiteral("first old text shown: the texts read"), textMs, QStringLiteral("ms"));

    // Each run settles the basis against the edited reference and overwrites the record written at
    // the start.
    const double saveMs = BestMs(3, [&] {
        basis.Settle(reference, translation);
        SaveBasis(basis, reference, recordPath);
    });
    PrintFigure(QStringLiteral("record settled and written, as at a save"), saveMs, QStringLiteral("ms"));
}
