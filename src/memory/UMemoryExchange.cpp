/*
 * Moves translations between the memory and TMX files. An import runs every unit through
 * TTmxImporter inside one write transaction under a single TMX origin. TTmxImporter counts what it
 * reads, stores and skips. If the progress callback refuses, the transaction is rolled back and an
 * empty report flagged Stopped is returned. An export reads on one snapshot, joining each source
 * to its units, segments and origin, and writes one TMX unit per distinct translation of each
 * source.
 */
#include "memory/UMemoryExchange.h"

#include "data/ULingridError.h"
#include "exchange/UExchangeUnits.h"
#include "exchange/UUtf8Text.h"
#include "memory/UMemoryFill.h"
#include "memory/UMemoryStore.h"
#include "memory/UTmxFile.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace {

// "1, 4, 7": ids for an IN list; they are numbers, so they go into the SQL text.
QByteArray IdList(const std::vector<qint64>& ids)
{
    // Each id is a formatted integer, so splicing the list into SQL text cannot add quotes or
    // other syntax.
    QByteArrayList list;
    for (qint64 id : ids)
        list << QByteArray::number(id);
    return list.join(", ");
}

class TTmxImporter {
public:
    explicit TTmxImporter(TMemoryStore& store) : FStore(store) {}

    void Add(const TTmxUnit& unit)
    {
        ++FReport.Units;
        const auto source = std::find_if(unit.Variants.begin(), unit.Variants.end(), [&](const TTmxVariant& v) {
            return v.Language.compare(unit.SourceLanguage, Qt::CaseInsensitive) == 0;
        });
        // Without a nonempty source text nothing can be stored, so every variant is counted as
        // skipped, the source one included.
        if (source == unit.Variants.end() || source->Text.isEmpty()) {
            FReport.Skipped += qint64(unit.Variants.size());
            return;
        }
        qint64 unitId = 0;
        for (const TTmxVariant& variant : unit.Variants) {
            // Compares addresses, so a second variant with the source's own language is still
            // treated as a candidate translation.
            if (&variant == &*source)
                continue;
            if (!IsTranslation(source->Text, variant.Text)) {
                ++FReport.Skipped;
                continue;
            }
            // The source and unit are created only at the first real translation, so a unit with
            // none leaves no rows behind.
            if (unitId == 0)
                unitId = FStore.AddUnit(FStore.AddSource(FStore.AddLanguage(source->Language), source->Text), unit.Id);
            FStore.AddSegment(unitId, FStore.AddLanguage(variant.Language), variant.Text, unit.Time);
            ++FReport.Segments;
        }
    }

    const TTmxImport& Report() const { return FReport; }

private:
    TMemoryStore& FStore;
    TTmxImport FReport;
};

} // namespace

TTmxImport StoreTmxUnits(TMemoryDatabase& db, const QString& path, const std::vector<TTmxUnit>& units,
                         const TFillProgress& progress)
{
    constexpr size_t ProgressStep = 1000;
    struct TStop {};
    TMemoryStore store(db);
    TTmxImporter importer(store);
    try {
        db.Write([&] {
            TOrigin origin;
            origin.Kind = TOriginKind::Tmx;
            origin.Path = OriginPath(path);
            origin.Stamp = FileStamp(path);
            origin.Time = QFileInfo(path).lastModified().toSecsSinceEpoch();
            store.BeginOrigin(origin);
            for (size_t i = 0; i < units.size(); ++i) {
                importer.Add(units[i]);
                // Example: 2500 units report at 1000, 2000 and 2500.
                const bool report = (i + 1) % ProgressStep == 0 || i + 1 == units.size();
                if (report && progress && !progress(int(i + 1), int(units.size())))
                    throw TStop(); // rolls the import back
            }
            store.EndOrigin();
        });
    } catch (const TStop&) {
        // The counts gathered so far are dropped, since the rollback stored none of them.
        TTmxImport stopped;
        stopped.Stopped = true;
        return stopped;
    }
    return importer.Report();
}

TTmxExport ExportTmx(TMemoryDatabase& db, const QString& sourceLanguage, const QString& targetLanguage,
                     const QString& path)
{
    TMemoryStore store(db);
    TTmxExport report;
    db.Read([&] {
        const std::vector<qint64> sources = store.LanguagesLike(sourceLanguage);
        const std::vector<qint64> targets = store.LanguagesLike(targetLanguage);
        const QByteArray sql = R"sql(
            SELECT source.id, source.text, segment.text, unit.name, coalesce(segment.time, origin.time)
            FROM source JOIN unit ON unit.source = source.id JOIN segment ON segment.unit = unit.id
                 JOIN origin ON origin.id = segment.origin
            WHERE source.language IN ()sql" + IdList(sources) + ") AND segment.language IN (" + IdList(targets) +
                               ") ORDER BY source.id, segment.id";
        TSqlStatement rows(db, sql.constData());
        // The first row is fetched before the output file is touched, so an empty result writes no
        // file.
        if (!rows.Step())
            throw ELingridError(QStringLiteral("The translation memory holds no translations from \"%1\" into \"%2\".")
                                    .arg(sourceLanguage, targetLanguage));
        StoreExchangeText(path, [&](TUtf8Text& text) {
            TTmxWriter writer(text, sourceLanguage);
            qint64 source = -1;
            QSet<QString> written; // translations of the current source
            do {
                // ORDER BY source.id groups each source's rows, so clearing the set when the id
                // changes removes duplicates within one source.
                if (rows.Int(0) != source) {
                    source = rows.Int(0);
                    written.clear();
                }
                const QString translation = rows.Text(2);
                // Inside do-while, continue jumps to the condition, so rows.Step still advances.
                if (written.contains(translation))
                    continue;
                written.insert(translation);
                TTmxUnit unit;
                unit.Id = rows.Text(3);
                // This column is the segment's own time when it has one, otherwise its origin's
                // time.
                unit.Time = rows.Int(4);
                unit.Variants = {{sourceLanguage, rows.Text(1)}, {targetLanguage, translation}};
                if (writer.Add(unit))
                    ++report.Units;
                else
                    ++report.Skipped;
            } while (rows.Step());
            writer.Finish();
        });
    });
    return report;
}
