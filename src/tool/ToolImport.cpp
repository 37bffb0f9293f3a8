// lingrid-tool import: the targets of an XLIFF or PO file into a translation.
#include "tool/ToolCommands.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "exchange/UPoFile.h"
#include "exchange/UXliffFile.h"
#include "tool/ToolExchangeFormat.h"
#include "tool/ToolOptions.h"

#include <QFileInfo>

int RunImport(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("globalized"), QString(), QStringLiteral("G")},
                       {QStringLiteral("format"), QString(), QStringLiteral("FORMAT")}});
    if (!ParseCommandLine(parser, args, {QStringLiteral("globalized"), QStringLiteral("format")}, 2,
                          "import --globalized G --format xliff|po IN TRANSLATION"))
        return ExitUsage;
    const std::optional<TExchangeFormat> format = ExchangeFormatByName(parser.value(QStringLiteral("format")));
    if (!format)
        return ExitUsage;
    const QString in = parser.positionalArguments().at(0);
    const QString path = parser.positionalArguments().at(1);
    const bool existed = QFileInfo::exists(path);
    TStrStrings globalized, to;
    globalized.KeepEmpty = true;
    if (!LoadLanguageFile(globalized, parser.value(QStringLiteral("globalized"))) ||
        (existed && !LoadLanguageFile(to, path)))
        return ExitUnreadable;
    std::vector<TImportedUnit> units;
    try {
        units = *format == TExchangeFormat::Xliff ? ReadXliffFile(in) : ReadPoFile(in);
    } catch (const ELingridError& e) {
        PrintError(e);
        return ExitUnreadable;
    }

    const TImportCounts counts = ImportUnits(units, globalized, to);
    for (const QString& id : counts.UnknownIds)
        PrintError(QStringLiteral("%1: unknown id \"%2\"").arg(in, id));
    try {
        if (counts.Updated > 0 || !existed)
            to.SaveToFile(path);
    } catch (const ELingridError& e) {
        PrintError(e);
        return ExitFailure;
    }
    PrintError(QStringLiteral("%1 updated, %2 unchanged, %3 unknown ids")
                   .arg(counts.Updated)
                   .arg(counts.Unchanged)
                   .arg(counts.UnknownIds.size()));
    return ExitSuccess;
}
