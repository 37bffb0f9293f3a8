// lingrid-tool memory: the user's translation memory from scripts: filling it
// from a language folder, TMX import and export, and what it holds.
#include "tool/ToolCommands.h"

#include "data/ULingridError.h"
#include "editor/UUserFolders.h"
#include "memory/UMemoryDatabase.h"
#include "memory/UMemoryExchange.h"
#include "memory/UMemoryFill.h"
#include "memory/UTmxFile.h"
#include "tool/ToolOptions.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

namespace {

const char* const MemoryUsage = "memory fill --from REF | import FILE.tmx | "
                                "export --source-lang L --target-lang L OUT.tmx | stats";

// The memory, or none after printing why it cannot be had.
std::unique_ptr<TMemoryDatabase> OpenMemory()
{
    try {
        return std::make_unique<TMemoryDatabase>(MemoryFile());
    } catch (const ELingridError& e) {
        PrintError(QStringLiteral("lingrid-tool: ") + e.Message());
        return nullptr;
    }
}

int Failed(const ELingridError& e)
{
    PrintError(QStringLiteral("lingrid-tool: ") + e.Message());
    return ExitFailure;
}

int RunFill(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("from"), QString(), QStringLiteral("REF")}});
    if (!ParseCommandLine(parser, args, {QStringLiteral("from")}, 0, "memory fill --from REF"))
        return ExitUsage;
    const QString reference = parser.value(QStringLiteral("from"));
    if (!QFileInfo(reference).isFile()) {
        PrintError(QStringLiteral("lingrid-tool: Cannot read \"%1\": no such file").arg(reference));
        return ExitUnreadable;
    }
    const std::unique_ptr<TMemoryDatabase> db = OpenMemory();
    if (!db)
        return ExitFailure;
    TFillReport report;
    try {
        report = FillFromLanguageFolder(*db, reference, u'.' + QFileInfo(reference).suffix());
    } catch (const ELingridError& e) {
        return Failed(e);
    }
    for (const QString& problem : report.Problems)
        PrintError(QStringLiteral("lingrid-tool: ") + problem);
    PrintError(QStringLiteral("%1 files read, %2 unchanged, %3 removed; %4 segments")
                   .arg(report.Read)
                   .arg(report.Unchanged)
                   .arg(report.Removed)
                   .arg(report.Segments));
    return report.Problems.isEmpty() ? ExitSuccess : ExitUnreadable;
}

int RunMemoryImport(const QStringList& args)
{
    QCommandLineParser parser;
    if (!ParseCommandLine(parser, args, {}, 1, "memory import FILE.tmx"))
        return ExitUsage;
    const QString path = parser.positionalArguments().first();
    std::vector<TTmxUnit> units;
    try {
        units = ReadTmxUnits(path);
    } catch (const ELingridError& e) {
        PrintError(QStringLiteral("lingrid-tool: ") + e.Message());
        return ExitUnreadable;
    }
    const std::unique_ptr<TMemoryDatabase> db = OpenMemory();
    if (!db)
        return ExitFailure;
    try {
        const TTmxImport report = StoreTmxUnits(*db, path, units);
        PrintError(QStringLiteral("%1 units read, %2 translations stored, %3 skipped")
                       .arg(report.Units)
                       .arg(report.Segments)
                       .arg(report.Skipped));
    } catch (const ELingridError& e) {
        return Failed(e);
    }
    return ExitSuccess;
}

int RunMemoryExport(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("source-lang"), QString(), QStringLiteral("L")},
                       {QStringLiteral("target-lang"), QString(), QStringLiteral("L")}});
    if (!ParseCommandLine(parser, args, {QStringLiteral("source-lang"), QStringLiteral("target-lang")}, 1,
                          "memory export --source-lang L --target-lang L OUT.tmx"))
        return ExitUsage;
    const std::unique_ptr<TMemoryDatabase> db = OpenMemory();
    if (!db)
        return ExitFailure;
    try {
        const TTmxExport report = ExportTmx(*db, parser.value(QStringLiteral("source-lang")),
                                            parser.value(QStringLiteral("target-lang")),
                                            parser.positionalArguments().first());
        PrintError(QStringLiteral("%1 units written").arg(report.Units));
        if (report.Skipped > 0)
            PrintError(QStringLiteral("%1 units left out: they hold characters XML cannot carry")
                           .arg(report.Skipped));
    } catch (const ELingridError& e) {
        return Failed(e);
    }
    return ExitSuccess;
}

int RunMemoryStats(const QStringList& args)
{
    QCommandLineParser parser;
    if (!ParseCommandLine(parser, args, {}, 0, "memory stats"))
        return ExitUsage;
    const std::unique_ptr<TMemoryDatabase> db = OpenMemory();
    if (!db)
        return ExitFailure;
    TMemoryStats stats;
    try {
        stats = MemoryStats(*db);
    } catch (const ELingridError& e) {
        return Failed(e);
    }
    QJsonArray pairs;
    for (const TMemoryStats::TPair& pair : stats.Pairs)
        pairs.append(QJsonObject{{QStringLiteral("source"), pair.Source},
                                 {QStringLiteral("target"), pair.Target},
                                 {QStringLiteral("segments"), pair.Segments}});
    const QJsonObject json{
        {QStringLiteral("file"), db->Path()},
        {QStringLiteral("bytes"), stats.Bytes},
        {QStringLiteral("segments"), stats.Segments},
        {QStringLiteral("sources"), stats.Sources},
        {QStringLiteral("textBytes"), stats.TextBytes},
        {QStringLiteral("languageFiles"), stats.LanguageFiles},
        {QStringLiteral("exchangeFiles"), stats.ExchangeFiles},
        {QStringLiteral("pairs"), pairs},
    };
    PrintOut(QJsonDocument(json).toJson());
    return ExitSuccess;
}

} // namespace

int RunMemory(const QStringList& args)
{
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
    if (command == QLatin1String("fill"))
        return RunFill(rest);
    if (command == QLatin1String("import"))
        return RunMemoryImport(rest);
    if (command == QLatin1String("export"))
        return RunMemoryExport(rest);
    if (command == QLatin1String("stats"))
        return RunMemoryStats(rest);
    PrintError(QStringLiteral("Usage: lingrid-tool ") + QString::fromUtf8(MemoryUsage));
    return ExitUsage;
}
