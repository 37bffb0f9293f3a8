/*
 * Fills the memory from language files that pair with a reference file: for each entry the
 * translation finishes, a segment under a unit of the reference's source text.
 * FillFromLanguageFolder first removes origins of the reference whose files left the folder. Each
 * file whose pair stamp changed is then loaded and stored by FillPair in a write transaction of
 * its own. TReferenceUnits is shared across all files of one reference, so each reference entry
 * gets its source and unit only once.
 */
#include "memory/UMemoryFill.h"

#include "check/UCheckRules.h"
#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "exchange/UExchangeUnits.h"
#include "memory/UMemoryLanguages.h"
#include "memory/UMemoryStore.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <unordered_map>

namespace {

bool IsFinished(QStringView source, QStringView target)
{
    if (!IsTranslation(source, target))
        return false;
    // A finished translation differs from its source and has no problem of Error severity;
    // warnings do not count.
    const std::vector<TCheckProblem> problems = CheckTranslation(source, target);
    return std::none_of(problems.begin(), problems.end(),
                        [](const TCheckProblem& p) { return p.Severity == TCheckSeverity::Error; });
}

QString PairStamp(const QString& path, const QString& reference)
{
    // The stamp covers both files, so a change to either one makes the pair read again.
    return FileStamp(path) + u'|' + FileStamp(reference);
}

// The reference's entries and, as they are needed, the memory's units of
// them: the same for every file paired with the reference.
class TReferenceUnits {
public:
    TReferenceUnits(TMemoryStore& store, const TStrStrings& reference, const QString& language)
        : FStore(store), FReference(reference), FLanguage(language)
    {
    }

    // Adds the segments of translation's finished entries to the origin the store is filling.
    void AddSegments(const TStrStrings& translation, qint64 language)
    {
        // The cached unit ids are kept only while the store's Dropped() value stays what it was
        // when they were cached.
        if (FDropped != FStore.Dropped()) {
            FUnits.clear();
            FDropped = FStore.Dropped();
        }
        qsizetype index = 0;
        for (int s = 0; s < FReference.SectionCount(); ++s) {
            const TEntryList& entries = FReference.EntriesAt(s);
            const TEntryList* other = translation.GetSection(FReference.SectionName(s));
            // index counts across every section and advances even when the translation lacks the
            // section, so it is the entry's position in the whole reference.
            for (int e = 0; e < entries.Count(); ++e, ++index) {
                if (!other)
                    continue;
                const QStringView target = other->LookupValueOf(entries, e);
                if (IsFinished(entries.ValueViewAt(e), target))
                    FStore.AddSegment(Unit(index, s, e), language, target.toString(), std::nullopt);
            }
        }
    }

private:
    qint64 Unit(qsizetype index, int s, int e)
    {
        // Inserts a 0 placeholder so that the source and unit are created only when the entry is
        // first added.
        auto [it, added] = FUnits.try_emplace(index, 0);
        if (added) {
            if (!FSourceLanguage)
                FSourceLanguage = FStore.AddLanguage(FLanguage);
            const TEntryList& entries = FReference.EntriesAt(s);
            const qint64 source = FStore.AddSource(FSourceLanguage, entries.ValueAt(e));
            it->second = FStore.AddUnit(source, RowId(FReference.SectionName(s), entries.NameAt(e)));
        }
        return it->second;
    }

    TMemoryStore& FStore;
    const TStrStrings& FReference;
    QString FLanguage;
    qint64 FSourceLanguage = 0;
    std::unordered_map<qsizetype, qint64> FUnits; // by the entry's position in the reference
    qint64 FDropped = 0;
};

qint64 FillPair(TMemoryStore& store, TReferenceUnits& units, const TStrStrings& translation, const QString& path,
                const QString& reference, const QString& extension)
{
    qint64 segments = 0;
    store.Db().Write([&] {
        TOrigin origin;
        origin.Path = path;
        origin.Reference = reference;
        origin.Stamp = PairStamp(path, reference);
        origin.Time = QFileInfo(path).lastModified().toSecsSinceEpoch();
        store.BeginOrigin(origin);
        units.AddSegments(translation, store.AddLanguage(LanguageOfFile(path, extension)));
        // EndOrigin returns the count stored, which becomes the file's share of the report.
        segments = store.EndOrigin();
    });
    return segments;
}

} // namespace

bool IsTranslation(QStringView source, QStringView target)
{
    // Example: "  " and an unchanged "File" for "File" are both no translation.
    return !target.trimmed().isEmpty() && target != source;
}

TFillReport FillFromLanguageFolder(TMemoryDatabase& db, const QString& referencePath, const QString& extension,
                                   const QStringList& skipped, const TFillProgress& progress)
{
    const QString reference = OriginPath(referencePath);
    QStringList others;
    QStringList skippedPaths;
    for (const QString& path : skipped)
        skippedPaths << OriginPath(path);
    const QDir folder = QFileInfo(reference).absoluteDir();
    // others holds the folder's language files minus the reference and the skipped ones.
    for (const QString& path : LanguageFilesIn(folder.path(), extension))
        if (path != reference && !skippedPaths.contains(path))
            others << path;

    TFillReport report;
    TMemoryStore store(db);
    db.Write([&] {
        for (const TOrigin& origin : store.OriginsOf(reference)) {
            // Drops origins of this reference for files in the same folder that are no longer
            // listed, because they were deleted or skipped.
            if (QFileInfo(origin.Path).absolutePath() == folder.absolutePath() && !others.contains(origin.Path)) {
                store.RemoveOrigin(origin.Id);
                ++report.Removed;
            }
        }
    });

    TStrStrings referenceTable;
    bool referenceLoaded = false;
    // The reference table is loaded only when some file has changed, but units is bound to it from
    // the start.
    TReferenceUnits units(store, referenceTable, LanguageOfFile(reference, extension));
    for (int i = 0; i < others.size(); ++i) {
        const QString& path = others[i];
        std::optional<TOrigin> known;
        db.Read([&] { known = store.FindOrigin(path, reference); });
        if (known && known->Stamp == PairStamp(path, reference)) {
            ++report.Unchanged;
        } else {
            if (!referenceLoaded) {
                // Only the translation's load below is caught; a failure to load the reference
                // propagates out of this function.
                referenceTable.LoadFromFile(reference);
                referenceLoaded = true;
            }
            TStrStrings translation;
            bool loaded = true;
            try {
                translation.LoadFromFile(path);
            } catch (const ELingridError& e) {
                report.Problems << e.Message();
                loaded = false;
            }
            if (loaded) {
                report.Segments += FillPair(store, units, translation, path, reference, extension);
                ++report.Read;
            }
        }
        // Progress is called after every file, unchanged ones included. Stopping keeps the files
        // already stored, since each had its own transaction.
        if (progress && !progress(i + 1, int(others.size()))) {
            report.Stopped = true;
            break;
        }
    }
    return report;
}

qint64 FillFromTranslation(TMemoryDatabase& db, const TStrStrings& reference, const QString& referencePath,
                           const TStrStrings& translation, const QString& translationPath, const QString& extension)
{
    const QString path = OriginPath(translationPath);
    const QString referenceFile = OriginPath(referencePath);
    // The reference is never paired with itself.
    if (path == referenceFile)
        return 0;
    // No stamp is compared here, and the tables come from the caller, so the pair is stored
    // without reading either file.
    TMemoryStore store(db);
    TReferenceUnits units(store, reference, LanguageOfFile(referenceFile, extension));
    return FillPair(store, units, translation, path, referenceFile, extension);
}
