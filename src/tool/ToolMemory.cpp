// lingrid-tool memory: the user's translation memory from scripts: filling it
// from a language folder, TMX import and export, and what it holds.
#include "tool/ToolCommands.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "settings/UUserFolders.h"
#include "memory/UMemoryDatabase.h"
#include "memory/UMemoryExchange.h"
#include "memory/UMemoryStats.h"
#include "memory/UMemoryFill.h"
#include "memory/UTmxFile.h"
#include "tool/ToolExchangeFormat.h"
#include "tool/ToolOptions.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

namespace {

// Printed when the subcommand word is missing or unknown. Each subcommand prints its own narrower
// usage on bad arguments.
const char* const MemoryUsage = "memory fill --from REF | import FILE.tmx | "
                                "export --source-lang L --target-lang L OUT.tmx | stats";

// Runs fn on the user's memory: a failure, after printing why, when the
// memory cannot be had or fails; else what fn gives.
int OnMemory(const std::function<int(TMemoryDatabase&)>& fn)
{
    // The database is opened inside the try, so a failure to open MemoryFile() and an
    // ELingridError thrown from fn both end as ExitFailure. Exceptions of other types pass
    // through. db is destroyed when fn returns, so fn must not keep a reference to it.
    try {
        TMemoryDatabase db(MemoryFile());
        return fn(db);
    } catch (const ELingridError& e) {
        PrintError(QStringLiteral("lingrid-tool: ") + e.Message());
        return ExitFailure;
    }
}

// Exit codes: ExitUsage on bad arguments. ExitUnreadable when the reference cannot be loaded or
// the fill reports any problem. ExitFailure when the memory fails. Otherwise ExitSuccess.
int RunFill(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("from"), QString(), QStringLiteral("REF")}});
    if (!ParseCommandLine(parser, args, {QStringLiteral("from")}, 0, "memory fill --from REF"))
        return ExitUsage;
    const QString reference = parser.value(QStringLiteral("from"));
    // Read once here, so that an unreadable reference is told apart from a
    // failing memory.
    TStrStrings readable;
    // LoadLanguageFile prints the reason itself. The table it fills is only a readability test and
    // is dropped afterwards.
    if (!LoadLanguageFile(readable, reference))
        return ExitUnreadable;
    return OnMemory([&](TMemoryDatabase& db) {
        // The extension is the reference's own suffix with a dot in front, so "en.lng" gives
        // ".lng". This is the same rule as LanguageExtension.
        const TFillReport report = FillFromLanguageFolder(db, reference, u'.' + QFileInfo(reference).suffix());
        for (const QString& problem : report.Problems)
            PrintError(QStringLiteral("lingrid-tool: ") + problem);
        // The summary goes to stderr like the problems, so nothing is written on stdout.
        PrintError(QStringLiteral("%1 files read, %2 unchanged, %3 removed; %4 segments")
                       .arg(report.Read)
                       .arg(report.Unchanged)
                       .arg(report.Removed)
                       .arg(report.Segments));
        // The problems were already printed. Any one of them turns a finished fill into
        // ExitUnreadable.
        return report.Problems.isEmpty() ? ExitSuccess : ExitUnreadable;
    });
}

int RunMemoryImport(const QStringList& args)
{
    QCommandLineParser parser;
    if (!ParseCommandLine(parser, args, {}, 1, "memory import FILE.tmx"))
        return ExitUsage;
    // ParseCommandLine has demanded exactly one positional argument, so first() always has an
    // element.
    const QString path = parser.positionalArguments().first();
    std::vector<TTmxUnit> units;
    // The TMX file is read completely before the memory is opened, so a bad file gives
    // ExitUnreadable and the memory is never touched.
    try {
        units = ReadTmxUnits(path);
    } catch (const ELingridError& e) {
        PrintError(QStringLiteral("lingrid-tool: ") + e.Message());
        return ExitUnreadable;
    }
    return OnMemory([&](TMemoryDatabase& db) {
        const TTmxImport report = StoreTmxUnits(db, path, units);
        PrintError(QStringLiteral("%1 units read, %2 translations stored, %3 skipped")
                       .arg(report.Units)
                       .arg(report.Segments)
                       .arg(report.Skipped));
        // Skipped units are only counted in the report and do not change the exit code.
        return ExitSuccess;
    });
}

int RunMemoryExport(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("source-lang"), QString(), QStringLiteral("L")},
                       {QStringLiteral("target-lang"), QString(), QStringLiteral("L")}});
    // Both languages must be given and pass LanguageOptionsValid before the memory is opened.
    // Either failure gives ExitUsage.
    if (!ParseCommandLine(parser, args, {QStringLiteral("source-lang"), QStringLiteral("target-lang")}, 1,
                          "memory export --source-lang L --target-lang L OUT.tmx") ||
        !LanguageOptionsValid(parser, {QStringLiteral("source-lang"), QStringLiteral("target-lang")}))
        return ExitUsage;
    return OnMemory([&](TMemoryDatabase& db) {
        const TTmxExport report = ExportTmx(db, parser.value(QStringLiteral("source-lang")),
                                            parser.value(QStringLiteral("target-lang")),
                                            parser.positionalArguments().first());
        PrintError(QStringLiteral("%1 units written").arg(report.Units));
        // Units left out are only reported; the export still exits with ExitSuccess.
        if (report.Skipped > 0)
            PrintError(QStringLiteral("%1 units left out: they hold characters XML cannot carry")
                           .arg(report.Skipped));
        return ExitSuccess;
    });
}

int RunMemoryStats(const QStringList& args)
{
    QCommandLineParser parser;
    if (!ParseCommandLine(parser, args, {}, 0, "memory stats"))
        return ExitUsage;
    return OnMemory([&](TMemoryDatabase& db) {
        const TMemoryStats stats = MemoryStats(db);
        // Prints one JSON object on stdout: the database path, the totals from MemoryStats, and
        // one {source, target, segments} object per pair, in the order stats.Pairs holds them.
        QJsonArray pairs;
        for (const TMemoryStats::TPair& pair : stats.Pairs)
            pairs.append(QJsonObject{{QStringLiteral("source"), pair.Source},
                                     {QStringLiteral("target"), pair.Target},
                                     {QStringLiteral("segments"), pair.Segments}});
        const QJsonObject json{
            {QStringLiteral("file"), db.Path()},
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
    });
}

} // namespace

// Dispatches on the first word. With no arguments, args.value(0) gives an empty string, which
// reaches the usage message and ExitUsage. The word is removed before the subcommand parses, so
// its parser sees only the remaining arguments.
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
