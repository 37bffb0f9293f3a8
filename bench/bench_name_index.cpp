// The name index under deletion and under chosen names: bulk deletion against
// a plain list removing the same positions, Delete Orphants, `lingrid-tool
// write` with many empty values, and loading names crafted to collide under a
// hash that an attacker can compute.
#include "Bench.h"

#include "data/UNameIndex.h"
#include "data/UStrStrings.h"
#include "data/UOrphans.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr int Entries = 100000;
constexpr int Deleted = Entries / 2;
const QString Section = QStringLiteral("Main");

QString EntryName(int i)
{
    return QStringLiteral("Entry%1Name").arg(i);
}

void FillSection(TStrStrings& table, int count)
{
    for (int i = 0; i < count; ++i)
        table.SetValue(Section, EntryName(i), QStringLiteral("v"));
}

double Ratio(double a, double b)
{
    return b > 0 ? a / b : 0;
}

// Deletes every other one of Entries entries, the odd ones: from the end as
// Delete Orphants goes, or from the start as a run of emptied values does.
// `remove(pos, original)` deletes the entry first at `original`, now at `pos`.
double EveryOtherMs(bool fromEnd, const std::function<void(int, int)>& remove)
{
    return BestMs(1, [&] {
        for (int k = 0; k < Deleted; ++k) {
            const int original = fromEnd ? Entries - 1 - 2 * k : 2 * k + 1;
            remove(fromEnd ? original : k + 1, original);
        }
    });
}

void BulkDeleteFigures()
{
    for (const bool fromEnd : {true, false}) {
        QStringList plain;
        for (int i = 0; i < Entries; ++i)
            plain.append(EntryName(i) + QStringLiteral("=v"));
        const double plainMs = EveryOtherMs(fromEnd, [&](int pos, int) { plain.removeAt(pos); });

        TStrStrings table;
        FillSection(table, Entries);
        TEntryList& list = *table.GetSection(Section);
        // From the start through SetValue, so each deletion follows a lookup.
        const double tableMs = fromEnd ? EveryOtherMs(fromEnd, [&](int pos, int) { list.DeleteAt(pos); })
                                       : EveryOtherMs(fromEnd, [&](int, int original) {
                                             table.SetValue(Section, EntryName(original), QString());
                                         });
        if (list.Count() != Entries - Deleted || list.FindEntry(EntryName(0)) != 0 || list.NameAt(1) != EntryName(2))
            qFatal("bulk deletion left the wrong entries");
        const QString order = fromEnd ? QStringLiteral("from the end") : QStringLiteral("from the start");
        PrintFigure(QStringLiteral("baseline: QStringList, remove 50,000 of 100,000 %1").arg(order), plainMs,
                    QStringLiteral("ms"));
        PrintFigure(fromEnd ? QStringLiteral("DeleteAt, the same") : QStringLiteral("SetValue empty, the same"),
                    tableMs, QStringLiteral("ms"));
        PrintFigure(QStringLiteral("  ratio (target <= 10)"), Ratio(tableMs, plainMs), QStringLiteral("x"));
    }
}

void OrphanFigures()
{
    constexpr int Orphans = 40000;
    TStrStrings globalized, to;
    for (int i = 0; i < 2 * Orphans; ++i) {
        if (i % 2 == 0)
            globalized.SetValue(Section, EntryName(i), QStringLiteral("v"));
        to.SetValue(Section, EntryName(i), QStringLiteral("v"));
    }
    int deleted = 0;
    const double ms = BestMs(1, [&] { deleted = DeleteOrphants(to, globalized); });
    if (deleted != Orphans)
        qFatal("Delete Orphants missed orphans");
    PrintFigure(QStringLiteral("Delete Orphants, 40,000 of 80,000 entries"), ms, QStringLiteral("ms"));
}

// The JSON of count entries, then, with emptied, the odd half again with empty
// values: the tool deletes them.
QByteArray EntriesJson(int count, bool emptied)
{
    QJsonArray entries;
    for (int i = 0; i < count; ++i)
        entries.append(QJsonArray{EntryName(i), QStringLiteral("v")});
    for (int i = 1; emptied && i < count; i += 2)
        entries.append(QJsonArray{EntryName(i), QString()});
    return QJsonDocument(
               QJsonArray{QJsonObject{{QStringLiteral("name"), Section}, {QStringLiteral("entries"), entries}}})
        .toJson(QJsonDocument::Compact);
}

double ToolWriteMs(const QTemporaryDir& dir, const QByteArray& json)
{
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/lingrid-tool");
    return BestChildMs(1, [&] {
        QProcess process;
        process.start(tool, {QStringLiteral("write"), dir.filePath(QStringLiteral("written.xml"))});
        process.write(json);
        process.closeWriteChannel();
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            qFatal("lingrid-tool write failed");
    });
}

// Deleting half the entries grows with the entries as the plain write does:
// the same ratio at every size.
void WriteWithEmptiesFigures(const QTemporaryDir& dir)
{
    for (const int count : {Entries, 2 * Entries, 4 * Entries}) {
        const double plainMs = ToolWriteMs(dir, EntriesJson(count, false));
        const double emptiedMs = ToolWriteMs(dir, EntriesJson(count, true));
        const QString size = QLocale(QLocale::English).toString(count);
        PrintFigure(QStringLiteral("lingrid-tool write, %1 entries").arg(size), plainMs, QStringLiteral("ms"));
        PrintFigure(QStringLiteral("  the same, then half of them emptied"), emptiedMs, QStringLiteral("ms"));
        PrintFigure(QStringLiteral("  ratio (target <= 5)"), Ratio(emptiedMs, plainMs), QStringLiteral("x"));
    }
}

// ---- chosen names

constexpr int CraftedCount = 200000;
// The index of 200,000 names has 2^19 slots; crafted names all start their
// probe in the first Window of them, so they pile up into one run.
constexpr quint32 FinalMask = (1u << 19) - 1;
constexpr quint32 Window = CraftedCount / 8;

// What a fixed, publicly known seed gives; an attacker can compute it.
quint32 UnseededHash(QStringView name)
{
    return NameHash(name, 0);
}

// Brute force: about one candidate in 21 qualifies.
QStringList CraftedNames()
{
    QStringList names;
    QString name = QStringLiteral("k");
    for (quint64 n = 0; names.size() < CraftedCount; ++n) {
        name.resize(1);
        name += QString::number(n, 36);
        if ((UnseededHash(name) & FinalMask) < Window)
            names.append(name);
    }
    return names;
}

void WriteNames(const QString& path, const QStringList& names)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create the bench file");
    QByteArray xml = "<s><a name=\"Main\">";
    for (const QString& name : names)
        xml += "<b name=\"" + name.toUtf8() + "\">v</b>";
    file.write(xml + "</a></s>");
}

double LoadMs(const QString& path)
{
    return BestMs(2, [&] {
        TStrStrings table;
        table.LoadFromFile(path);
        if (table.EntryCount(Section) != CraftedCount)
            qFatal("the bench file did not load whole");
    });
}

void CraftedFigures(const QTemporaryDir& dir)
{
    QElapsedTimer craftTimer;
    craftTimer.start();
    const QStringList crafted = CraftedNames();
    PrintFigure(QStringLiteral("crafting 200,000 colliding names"), craftTimer.nsecsElapsed() / 1e6,
                QStringLiteral("ms"));
    QStringList ordinary;
    for (int i = 0; i < CraftedCount; ++i)
        ordinary.append(EntryName(i));
    const QString ordinaryPath = dir.filePath(QStringLiteral("ordinary.xml"));
    const QString craftedPath = dir.filePath(QStringLiteral("crafted.xml"));
    WriteNames(ordinaryPath, ordinary);
    WriteNames(craftedPath, crafted);
    const double ordinaryMs = LoadMs(ordinaryPath);
    const double craftedMs = LoadMs(craftedPath);
    PrintFigure(QStringLiteral("LoadFromFile, 200,000 ordinary names"), ordinaryMs, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("LoadFromFile, 200,000 crafted names"), craftedMs, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("  ratio crafted/ordinary"), Ratio(craftedMs, ordinaryMs), QStringLiteral("x"));

    // The index itself, fed the crafted names' hashes: it shows what the
    // process seed prevents. 15,000 names keep the fixed-seed case short; their
    // index has 2^16 slots, so they are those that start within its first 2,500.
    QStringList some;
    for (const QString& name : crafted)
        if ((UnseededHash(name) & 0xFFFF) < 2500 && some.size() < 15000)
            some.append(name);
    const auto indexMs = [&](const std::function<quint32(QStringView)>& hash) {
        return BestMs(1, [&] {
            TNameIndex index;
            const auto nameAt = [&](int i) { return std::optional<QStringView>(some[i]); };
            for (int i = 0; i < int(some.size()); ++i)
                index.Appended(i, hash(some[i]), nameAt);
        });
    };
    PrintFigure(QStringLiteral("index of 15,000 crafted names, fixed seed 0"), indexMs(UnseededHash),
                QStringLiteral("ms"));
    PrintFigure(QStringLiteral("index of 15,000 crafted names, process seed"),
                indexMs([](QStringView name) { return NameHash(name); }), QStringLiteral("ms"));
}

} // namespace

LINGRID_BENCH("name index")
{
    QTemporaryDir dir;
    BulkDeleteFigures();
    OrphanFigures();
    WriteWithEmptiesFigures(dir);
    CraftedFigures(dir);
}
